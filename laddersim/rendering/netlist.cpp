#include "laddersim/rendering/netlist.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "laddersim/rendering/design_text.h"
#include "laddersim/rendering/plot.h"

namespace laddersim {

namespace {

std::string value(long double v) { return format_number(v, 10); }

// A resonator's loss pole, from the parts the netlist holds (rounded ones move it).
long double resonance(const Resonator& r) { return resonance_hz(r.inductor->value.v, r.capacitor->value.v); }

// Writes the parts of a ladder under their names, each lossy one with its loss: a resistor in
// series with an inductor (through a node of its own), across a capacitor. A constant Q makes
// the resistance follow the analysis frequency, ngspice's `hertz`.
class PartWriter {
public:
    PartWriter(std::ostringstream& s, const Ladder& ladder, const Losses& losses)
        : s_(s), names_(part_names(ladder)), losses_(losses) {
        for_each_part(ladder, [&](const Part& p) { parts_.push_back(&p); });
    }

    const std::string& name(const Part& p) const {
        for (std::size_t k = 0; k < parts_.size(); ++k)
            if (parts_[k] == &p) return names_[k];
        return names_.front();
    }

    void write(const Part& p, const std::string& from, const std::string& to) {
        const std::string& n = name(p);
        const long double v = p.value.v;
        if (p.kind == PartKind::inductor && !losses_.inductor.lossless()) {
            const Quality& q = losses_.inductor;
            s_ << n << ' ' << from << " x" << n << ' ' << value(v) << "\n"
               << 'R' << n << " x" << n << ' ' << to << ' '
               << (q.at_hz > 0 ? value(2 * pi * q.at_hz * v / q.q)
                               : "R='" + value(2 * pi * v / q.q) + "*hertz'")
               << "\n";
            return;
        }
        s_ << n << ' ' << from << ' ' << to << ' ' << value(v) << "\n";
        if (p.kind == PartKind::capacitor && !losses_.capacitor.lossless()) {
            const Quality& q = losses_.capacitor;
            s_ << 'R' << n << ' ' << from << ' ' << to << ' '
               << (q.at_hz > 0 ? value(q.q / (2 * pi * q.at_hz * v))
                               : "R='" + value(q.q / (2 * pi * v)) + "/hertz'")
               << "\n";
        }
    }

private:
    std::ostringstream& s_;
    std::vector<std::string> names_;
    std::vector<const Part*> parts_;
    Losses losses_;
};

std::string quality_text(const Quality& q, const char* kind) {
    std::string s = std::string("* ") + kind + " of Q " + format_number(q.q, 6);
    if (q.at_hz > 0)
        return s + " at " + engineering(q.at_hz, "Hz", frequency_digits) + ": a fixed resistance each\n";
    return s + " at every frequency: a resistance each that follows the frequency\n";
}

// Writes any network between two nodes. Parts are named by their branch and their order in
// it (L4_1, C4_2), the nodes inside a series join likewise (b4_1), so that every name is
// unique and says where the part sits.
class NetworkWriter {
public:
    NetworkWriter(PartWriter& parts, const std::string& branch) : parts_(parts), branch_(branch) {}

    void write(const Network& n, const std::string& from, const std::string& to) {
        if (n.join == Network::Join::part) {
            parts_.write(n.part, from, to);
            return;
        }
        if (n.join == Network::Join::parallel) {
            for (const Network& m : n.members) write(m, from, to);
            return;
        }
        std::string here = from;
        for (std::size_t k = 0; k < n.members.size(); ++k) {
            std::string next = to;
            if (k + 1 < n.members.size()) {
                next = "b" + branch_;
                next += '_';
                next += std::to_string(++nodes_);
            }
            write(n.members[k], here, next);
            here = next;
        }
    }

private:
    PartWriter& parts_;
    std::string branch_;
    int nodes_ = 0;
};

// The node the first branch starts at: out when no branch lies in the signal path.
std::string first_node(const Ladder& l) {
    for (const Branch& b : l.branches)
        if (b.placement == Placement::series) return "in";
    return "out";
}

// The ladder's branches between node in (out when no branch lies in the signal path) and node
// out, with the commentary that names each section.
void write_branches(std::ostringstream& s, const Design& d, const Ladder& l, const Losses& losses) {
    const FrequencyUnit unit = frequency_unit(d);
    const std::string& f_unit = unit.name;
    const long double f_shown = unit.per_hz;
    std::size_t series_left = 0;
    for (const Branch& b : l.branches) series_left += b.placement == Placement::series;
    int node = 0;
    std::string here = first_node(l);
    auto next = [&] {
        --series_left;
        // Built by appending: GCC 12 warns falsely on "n" + std::to_string(...).
        std::string name = series_left == 0 ? "out" : "n";
        if (series_left != 0) name += std::to_string(++node);
        return name;
    };
    const std::vector<std::string> numbers = branch_numbers(l);
    PartWriter parts(s, l, losses);
    for (std::size_t index = 0; index < l.branches.size(); ++index) {
        const Branch& b = l.branches[index];
        const std::string& k = numbers[index];
        const bool series = b.placement == Placement::series;
        const std::string from = here;
        const std::string to = series ? next() : std::string("0");
        if (series) here = to;
        const Network& n = b.network;
        const auto r = resonator_of(n);
        if (n.join == Network::Join::part && n.part.kind != PartKind::resistor) {
            // The single parts of the reports, named as the reports number them.
            const char* where = series ? "series " : "shunt ";
            const bool cauer_shunt_c = !series && d.program.elliptic;
            s << "* " << where << part_kind(n.part.kind).name << ' '
              << (series ? (n.part.kind == PartKind::inductor ? "at position " : "")
                         : (cauer_shunt_c ? "" : "at position "))
              << k << "\n";
            parts.write(n.part, from, to);
        } else if (r && series && n.join == Network::Join::parallel) {
            s << "* section " << k << ": parallel LC in the signal path, resonant at "
              << value(resonance(*r) * f_shown) << ' ' << f_unit << "\n";
            parts.write(*r->inductor, from, to);
            parts.write(*r->capacitor, from, to);
        } else if (r && !series && n.join == Network::Join::series) {
            s << "* section " << k << ": series LC arm to ground, resonant at "
              << value(resonance(*r) * f_shown) << ' ' << f_unit << "\n";
            parts.write(*r->inductor, from, "a" + k);
            parts.write(*r->capacitor, "a" + k, "0");
        } else {
            s << "* branch " << k << ": network " << (series ? "in the signal path" : "to ground") << "\n";
            NetworkWriter(parts, k).write(n, from, to);
        }
    }
}

// The comment lines that head both forms: what the design is, its bands, its parts' rounding
// and losses.
void write_heading(std::ostringstream& s, const Design& d, int number, const char* series_name,
                   const Losses& losses) {
    s << "* lcladder laddersim: design " << number << " (" << origin_text(d) << "), " << describe(d) << "\n"
      << "* " << bands_text(d, 10) << "\n";
    if (series_name) s << "* every inductor and capacitor rounded to the nearest " << series_name << " value\n";
    if (!losses.inductor.lossless()) s << quality_text(losses.inductor, "inductors");
    if (!losses.capacitor.lossless()) s << quality_text(losses.capacitor, "capacitors");
}

}  // namespace

std::string spice_netlist(const Design& d, int number, const Ladder& l, const char* series_name,
                          const Losses& losses) {
    std::ostringstream s;
    write_heading(s, d, number, series_name, losses);
    if (l.source_r.v == 0) {
        // An ideal source has no resistor: V1 drives the ladder's first node itself.
        s << "* 1 V AC source V1, ideal (no source resistance); the load is across node out\n"
          << "V1 " << first_node(l) << " 0 DC 0 AC 1\n";
    } else {
        s << "* 1 V AC source V1 behind the source resistor RS; the load is across node out\n"
          << "V1 src 0 DC 0 AC 1\n";
        s << "RS src " << first_node(l) << ' ' << value(l.source_r.v) << "\n";
    }
    write_branches(s, d, l, losses);
    if (l.load_r)
        s << "* load resistor\nRL out 0 " << value(l.load_r->v) << "\n";
    else
        s << "* load: open (extreme termination)\n";
    // Nodes between capacitors have no path to ground at DC; the operating point that precedes
    // the AC analysis needs one. A shunt this large moves the response by parts in 1e10.
    s << ".options rshunt=1e13\n";
    const Span span = frequency_span(d);
    // A transformed design's span may be a small part of a decade: it gets 500 points at least.
    const long double decades = std::log10(span.hi_hz / span.lo_hz);
    const long double per_decade = d.map.transformed() ? std::max(50.0L, std::ceil(500 / decades)) : 50.0L;
    s << ".ac dec " << value(per_decade) << ' ' << value(span.lo_hz) << ' ' << value(span.hi_hz) << "\n"
      << ".print ac vdb(out) vp(out)\n"
      << ".end\n";
    return s.str();
}

std::string spice_subckt(const Design& d, int number, const Ladder& l, const char* series_name,
                         const Losses& losses) {
    const std::string name = subckt_name(number);
    std::ostringstream s;
    write_heading(s, d, number, series_name, losses);
    s << "* the filter alone, for use inside a larger circuit: drive port in "
      << (l.source_r.v == 0 ? std::string("from an ideal voltage\n* source")
                            : "through a source\n* resistance of " + value(l.source_r.v) + " ohm")
      << " and load port out with "
      << (l.load_r ? value(l.load_r->v) + " ohm" : std::string("an open end")) << ":\n"
      << "*   X1 a b " << name << "\n"
      << ".subckt " << name << " in out\n";
    // With no branch in the signal path the ports are one node: a 0 V source joins them.
    if (first_node(l) == "out") s << "Vthrough in out DC 0\n";
    write_branches(s, d, l, losses);
    s << ".ends " << name << "\n";
    return s.str();
}

std::string subckt_name(int number) { return "lcladder_design" + std::to_string(number); }

}  // namespace laddersim
