/*
 * Writes a ladder out as text, from its source to its load, and judges how far apart its part
 * values lie. The report prints the coupled-resonator figures first when the design has them, then
 * the parts list, then the element spread with a warning if it is too wide. The list walks the
 * branches in order and hands each network to a printer that calls itself for nested networks.
 * Nothing is kept between calls: all text goes straight to the caller's stream.
 */
#include "laddersim/rendering/parts_list.h"

#include "laddersim/model/transform.h"
#include "laddersim/rendering/design_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace laddersim {

namespace {


std::string part_text(const Part& p) {
    return std::string(1, part_kind(p.kind).letter) + ' ' + engineering(p.value.v, part_kind(p.kind).unit, part_digits);
}

// An inductor and a capacitor joined alone: a resonator, with the frequency it resonates at.
std::string resonator_text(const Network& n, const Resonator& r) {
    const long double lc = r.inductor->value.v * r.capacitor->value.v;
    std::string s = part_text(*r.inductor) +
                    (n.join == Network::Join::series ? " in series with " : " in parallel with ") +
                    part_text(*r.capacitor);
    // f = 1 / (2 pi sqrt(LC)): 1 uH with 1 nF gives about 5.033 MHz. A zero or negative product
    // has no real resonance, so the frequency is left out.
    if (lc > 0) s += ", resonant at " + engineering(1.0L / (2 * pi * std::sqrt(lc)), "Hz", 5);
    return s;
}

// The caller has already indented the first line; indent serves only the member lines below it.
// Every path ends its line, so calls can follow one another.
void print_network(std::ostream& out, const Network& n, const std::string& indent) {
    if (n.join == Network::Join::part) {
        out << part_text(n.part) << "\n";
    } else if (const auto r = resonator_of(n)) {
        out << resonator_text(n, *r) << "\n";
    } else {
        out << (n.join == Network::Join::series ? "in series:" : "in parallel:") << "\n";
        for (const Network& m : n.members) {
            out << indent << "  ";
            print_network(out, m, indent + "  ");
        }
    }
}

}  // namespace

ElementSpread element_spread(const Ladder& l) {
    // Index 0 holds inductors, 1 capacitors. A greatest value still 0 afterwards means that no
    // part of the kind counted.
    long double lo[2] = {INFINITY, INFINITY}, hi[2] = {0, 0};
    for_each_part(l, [&](const Part& p) {
        // A zero value would become the least one and make the ratio infinite.
        if (p.kind == PartKind::resistor || p.value.v == 0) return;
        const int k = p.kind == PartKind::inductor ? 0 : 1;
        lo[k] = std::min(lo[k], std::fabs(p.value.v));
        hi[k] = std::max(hi[k], std::fabs(p.value.v));
    });
    ElementSpread s;
    // Inductors of 2 uH and -50 uH give 25.
    if (hi[0] > 0) s.inductance = hi[0] / lo[0];
    if (hi[1] > 0) s.capacitance = hi[1] / lo[1];
    return s;
}

void print_parts_list(std::ostream& out, const Ladder& l) {
    out << "  parts from source to load:\n\n";
    if (l.source_r.v == 0) out << "    source  ideal, no resistance\n";
    else out << "    source  R " << engineering(l.source_r.v, "ohm", part_digits) << "\n";
    // Numbered in order: an elliptic report numbers its capacitors and its sections apart.
    int number = 0;
    for (const Branch& b : l.branches) {
        char head[32];
        // The head is 14 columns wide for numbers up to 99, matching the indent passed below, so
        // members line up under their branch's text.
        std::snprintf(head, sizeof head, "    %-2d %-6s ", ++number,
                      b.placement == Placement::series ? "series" : "shunt");
        out << head;
        print_network(out, b.network, "              ");
    }
    out << "    load    " << (l.load_r ? "R " + engineering(l.load_r->v, "ohm", part_digits) : std::string("open")) << "\n";
}

namespace {

// Needs d.lowpass to be set, which the caller checks.
void print_couplings(std::ostream& out, const Design& d) {
    const Transform& t = d.map.edges();
    const std::vector<long double> g = prototype_g(*d.lowpass, t.fc_hz);
    const long double f0 = centre_hz(t), fbw = (t.f2_hz - t.f1_hz) / f0;
    const Couplings c = couplings(g, fbw);
    out << "\n  coupled resonators tuned to " << engineering(f0, "Hz", 6) << ", fractional bandwidth "
        << format_number(fbw, 4) << ";\n  element values g of the low-pass:";
    // Starts at g[1]; the line breaks before g[8], so the first line holds seven values and later
    // ones up to eight.
    for (std::size_t i = 1; i < g.size(); ++i)
        out << (i % 8 == 0 ? "\n   " : "") << ' ' << (std::isinf(g[i]) ? std::string("open") : format_number(g[i], 5));
    out << "\n  external Q " << format_number(c.qe_source, 5) << " at the source, "
        << (std::isinf(c.qe_load) ? std::string("none at the open load") : format_number(c.qe_load, 5) + " at the load")
        << "\n  couplings k:";
    for (std::size_t i = 0; i < c.k.size(); ++i)
        out << (i > 0 && i % 6 == 0 ? "\n   " : "") << ' ' << format_number(c.k[i], 4);
    out << "\n  Each resonator, its coupling capacitors taken to ground, tunes to the centre.\n";
}

}  // namespace

void print_transform_report(std::ostream& out, const Design& d) {
    if (d.map.is_coupled() && d.lowpass) print_couplings(out, d);
    out << "\n";
    print_parts_list(out, d.ladder);
    const ElementSpread s = element_spread(d.ladder);
    out << "\n  element spread: inductance " << format_number(s.inductance, 4) << " to 1, capacitance "
        << format_number(s.capacitance, 4) << " to 1\n";
    // The wider of the two ratios decides; exactly 100 draws no note.
    if (std::max(s.inductance, s.capacitance) > buildable_spread) {
        out << "  Note: parts this far apart cannot be built well: the small ones are of the\n"
               "  size of the strays and leads of the large ones.";
        // The note above ends without a newline, so that this advice can continue its line; the
        // other branch only closes it.
        if (d.map.form() == FilterForm::band_pass && !d.map.is_coupled() && !d.program.elliptic)
            out << " For a narrow band, --coupled L\n"
                   "  gives equal resonators of inductance L coupled by capacitors.\n";
        else
            out << "\n";
    }
}

}  // namespace laddersim
