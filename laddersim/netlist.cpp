/*
 * Builds the whole SPICE deck in one walk from source to load: header comments, V1 and RS, the
 * cards of each branch, the load, then the analysis cards. The string here holds the node the
 * signal path has reached. Shunt branches hang from it to node 0 and leave it alone; series
 * branches ask next() for a new node and move here onto it. The series branches are counted
 * beforehand so that the last one ends on out, the node that RL and the .print card name.
 */
#include "netlist.h"

#include <cmath>
#include <sstream>

#include "analysis.h"

#include "figures.h"
#include "plot.h"

namespace laddersim {

namespace {

// Plain %g digits without a scale letter, since SPICE reads a trailing M as milli, not mega.
std::string value(long double v) { return format_number(v, 10); }

// A section's loss pole, from the parts the netlist holds (rounded ones move it).
long double resonance(const Branch& b) { return 1.0L / (2 * pi * std::sqrt(b.L.v * b.C.v)); }

}  // namespace

std::string spice_netlist(const Design& d, int number, const Ladder& l, const char* series_name) {
    const char* f_unit = d.frequencies_in_khz ? "kHz" : "Hz";
    const long double f_shown = d.frequencies_in_khz ? 1e-3L : 1.0L;
    std::ostringstream s;
    s << "* lcladder laddersim: design " << number << " (report at line " << d.report_line
      << "), " << describe(d) << "\n"
      << "* pass band " << (d.high_pass ? "from " : "to ") << value(d.pass_edge_hz * f_shown) << ' '
      << f_unit << ", stop band " << (d.high_pass ? "below " : "from ")
      << value(d.stop_edge_hz * f_shown) << ' ' << f_unit << "\n";
    if (series_name) s << "* every inductor and capacitor rounded to the nearest " << series_name << " value\n";
    s << "* 1 V AC source V1 behind the source resistor RS; the load is across node out\n"
      << "V1 src 0 DC 0 AC 1\n";

    // Three series branches give the path in, n1, n2, out. With none, RS feeds out directly and
    // the shunt branches hang there.
    std::size_t series_left = 0;
    for (const Branch& b : l.branches)
        series_left += b.kind == BranchKind::series_inductor || b.kind == BranchKind::series_capacitor ||
                       b.kind == BranchKind::series_tank;
    int node = 0;
    std::string here = series_left == 0 ? "out" : "in";
    s << "RS src " << here << ' ' << value(l.source_r.v) << "\n";
    // Call this exactly once per series branch, in ladder order. The kinds counted above must be
    // the ones whose cases call it: a kind missing from the count would bring out too early, and
    // one counted without a call would leave out unconnected to the path.
    auto next = [&] {
        --series_left;
        // Built by appending: GCC 12 warns falsely on "n" + std::to_string(...).
        std::string name = series_left == 0 ? "out" : "n";
        if (series_left != 0) name += std::to_string(++node);
        return name;
    };
    for (const Branch& b : l.branches) {
        const std::string k = std::to_string(b.position);
        switch (b.kind) {
        case BranchKind::shunt_capacitor:
            s << "* shunt capacitor " << (d.program == Program::cauerdsn ? "" : "at position ") << k << "\n"
              << "C" << k << ' ' << here << " 0 " << value(b.C.v) << "\n";
            break;
        case BranchKind::series_inductor: {
            const std::string to = next();
            s << "* series inductor at position " << k << "\n"
              << "L" << k << ' ' << here << ' ' << to << ' ' << value(b.L.v) << "\n";
            here = to;
            break;
        }
        case BranchKind::series_capacitor: {
            const std::string to = next();
            s << "* series capacitor " << k << "\n"
              << "C" << k << ' ' << here << ' ' << to << ' ' << value(b.C.v) << "\n";
            here = to;
            break;
        }
        // Both parts span the same two nodes, which makes them parallel, so next() is called once
        // for the pair.
        case BranchKind::series_tank: {
            const std::string to = next();
            s << "* section " << k << ": parallel LC in the signal path, resonant at "
              << value(resonance(b) * f_shown) << ' ' << f_unit << "\n"
              << "LS" << k << ' ' << here << ' ' << to << ' ' << value(b.L.v) << "\n"
              << "CS" << k << ' ' << here << ' ' << to << ' ' << value(b.C.v) << "\n";
            here = to;
            break;
        }
        // The arm's inner node takes its name from the branch number (a4 for section 4), apart
        // from the n nodes, and the signal path stays where it was.
        case BranchKind::shunt_arm:
            s << "* section " << k << ": series LC arm to ground, resonant at "
              << value(resonance(b) * f_shown) << ' ' << f_unit << "\n"
              << "LA" << k << ' ' << here << " a" << k << ' ' << value(b.L.v) << "\n"
              << "CA" << k << " a" << k << " 0 " << value(b.C.v) << "\n";
            break;
        }
    }
    if (l.load_r)
        s << "* load resistor\nRL out 0 " << value(l.load_r->v) << "\n";
    else
        s << "* load: open (extreme termination)\n";
    // Nodes between capacitors have no path to ground at DC; the operating point that precedes
    // the AC analysis needs one. A shunt this large moves the response by parts in 1e10.
    s << ".options rshunt=1e13\n";
    // The sweep limits go out unscaled, as .ac takes hertz, even where the comment lines above
    // show kHz.
    const Span span = frequency_span(d);
    s << ".ac dec 50 " << value(span.lo_hz) << ' ' << value(span.hi_hz) << "\n"
      << ".print ac vdb(out) vp(out)\n"
      << ".end\n";
    return s.str();
}

}  // namespace laddersim
