#include "laddersim/output/netlist.h"

#include <cmath>
#include <sstream>

#include "laddersim/engine/response.h"
#include "laddersim/output/design_text.h"
#include "laddersim/output/plot.h"

namespace laddersim {

namespace {

std::string value(long double v) { return format_number(v, 10); }

// A resonator's loss pole, from the parts the netlist holds (rounded ones move it).
long double resonance(const Resonator& r) {
    return 1.0L / (2 * pi * std::sqrt(r.inductor->value.v * r.capacitor->value.v));
}

char letter(PartKind kind) {
    switch (kind) {
    case PartKind::inductor: return 'L';
    case PartKind::capacitor: return 'C';
    case PartKind::resistor: return 'R';
    }
    return 'R';
}

const char* kind_name(PartKind kind) {
    switch (kind) {
    case PartKind::inductor: return "inductor";
    case PartKind::capacitor: return "capacitor";
    case PartKind::resistor: return "resistor";
    }
    return "";
}

// Writes any network between two nodes. Parts are named by their branch and their order in
// it (L4_1, C4_2), the nodes inside a series join likewise (b4_1), so that every name is
// unique and says where the part sits.
class NetworkWriter {
public:
    NetworkWriter(std::ostringstream& s, const std::string& branch) : s_(s), branch_(branch) {}

    void write(const Network& n, const std::string& from, const std::string& to) {
        if (n.join == Network::Join::part) {
            s_ << letter(n.part.kind) << branch_ << '_' << ++parts_ << ' ' << from << ' ' << to << ' '
               << value(n.part.value.v) << "\n";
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
    std::ostringstream& s_;
    std::string branch_;
    int parts_ = 0, nodes_ = 0;
};

}  // namespace

std::string spice_netlist(const Design& d, int number, const Ladder& l, const char* series_name) {
    const FrequencyUnit unit = frequency_unit(d);
    const char* f_unit = unit.name;
    const long double f_shown = unit.per_hz;
    std::ostringstream s;
    s << "* lcladder laddersim: design " << number << " (report at line " << d.report_line
      << "), " << describe(d) << "\n"
      << "* pass band " << (d.high_pass ? "from " : "to ") << value(d.pass_edge_hz * f_shown) << ' '
      << f_unit << ", stop band " << (d.high_pass ? "below " : "from ")
      << value(d.stop_edge_hz * f_shown) << ' ' << f_unit << "\n";
    if (series_name) s << "* every inductor and capacitor rounded to the nearest " << series_name << " value\n";
    s << "* 1 V AC source V1 behind the source resistor RS; the load is across node out\n"
      << "V1 src 0 DC 0 AC 1\n";

    std::size_t series_left = 0;
    for (const Branch& b : l.branches) series_left += b.placement == Placement::series;
    int node = 0;
    std::string here = series_left == 0 ? "out" : "in";
    s << "RS src " << here << ' ' << value(l.source_r.v) << "\n";
    auto next = [&] {
        --series_left;
        // Built by appending: GCC 12 warns falsely on "n" + std::to_string(...).
        std::string name = series_left == 0 ? "out" : "n";
        if (series_left != 0) name += std::to_string(++node);
        return name;
    };
    int unnumbered = 0;
    for (const Branch& b : l.branches) {
        // A branch a transform made has no number in the report: it gets one past them all.
        const std::string k = std::to_string(b.position != 0 ? b.position : 1000 + ++unnumbered);
        const bool series = b.placement == Placement::series;
        const std::string from = here;
        const std::string to = series ? next() : std::string("0");
        if (series) here = to;
        const Network& n = b.network;
        const auto r = resonator_of(n);
        if (n.join == Network::Join::part && n.part.kind != PartKind::resistor) {
            // The single parts of the reports, named as the reports number them.
            const char* where = series ? "series " : "shunt ";
            const bool cauer_shunt_c = !series && d.program == Program::cauerdsn;
            s << "* " << where << kind_name(n.part.kind) << ' '
              << (series ? (n.part.kind == PartKind::inductor ? "at position " : "")
                         : (cauer_shunt_c ? "" : "at position "))
              << k << "\n"
              << letter(n.part.kind) << k << ' ' << from << ' ' << to << ' ' << value(n.part.value.v) << "\n";
        } else if (r && series && n.join == Network::Join::parallel) {
            s << "* section " << k << ": parallel LC in the signal path, resonant at "
              << value(resonance(*r) * f_shown) << ' ' << f_unit << "\n"
              << "LS" << k << ' ' << from << ' ' << to << ' ' << value(r->inductor->value.v) << "\n"
              << "CS" << k << ' ' << from << ' ' << to << ' ' << value(r->capacitor->value.v) << "\n";
        } else if (r && !series && n.join == Network::Join::series) {
            s << "* section " << k << ": series LC arm to ground, resonant at "
              << value(resonance(*r) * f_shown) << ' ' << f_unit << "\n"
              << "LA" << k << ' ' << from << " a" << k << ' ' << value(r->inductor->value.v) << "\n"
              << "CA" << k << " a" << k << " 0 " << value(r->capacitor->value.v) << "\n";
        } else {
            s << "* branch " << k << ": network " << (series ? "in the signal path" : "to ground") << "\n";
            NetworkWriter(s, k).write(n, from, to);
        }
    }
    if (l.load_r)
        s << "* load resistor\nRL out 0 " << value(l.load_r->v) << "\n";
    else
        s << "* load: open (extreme termination)\n";
    // Nodes between capacitors have no path to ground at DC; the operating point that precedes
    // the AC analysis needs one. A shunt this large moves the response by parts in 1e10.
    s << ".options rshunt=1e13\n";
    const Span span = frequency_span(d);
    s << ".ac dec 50 " << value(span.lo_hz) << ' ' << value(span.hi_hz) << "\n"
      << ".print ac vdb(out) vp(out)\n"
      << ".end\n";
    return s.str();
}

}  // namespace laddersim
