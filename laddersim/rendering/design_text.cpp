/*
 * Turns a design into the short strings that label it in other outputs: part names, band edges, a
 * one-line description and the losses. part_names builds on branch_numbers, so a branch's number
 * is settled in one place. Frequencies arrive in hertz and are scaled to the design's own unit as
 * they are printed.
 */
#include "laddersim/rendering/design_text.h"

#include <cstdio>

namespace laddersim {

namespace {

std::string quality_text(const Quality& q, const FrequencyUnit& u) {
    if (q.lossless()) return "ideal";
    std::string s = "of Q " + format_number(q.q, 6);
    if (q.at_hz > 0) s += " at " + u.text(q.at_hz);
    return s;
}

}  // namespace

std::vector<std::string> branch_numbers(const Ladder& ladder) {
    std::vector<std::string> out;
    // Position 0 marks a branch without a number; such branches count up from 1001 in ladder
    // order, so positions 1, 0, 3, 0 give 1, 1001, 3, 1002.
    int unnumbered = 0;
    for (const Branch& b : ladder.branches)
        out.push_back(std::to_string(b.position != 0 ? b.position : 1000 + ++unnumbered));
    return out;
}

std::vector<std::string> part_names(const Ladder& ladder) {
    std::vector<std::string> out;
    const std::vector<std::string> numbers = branch_numbers(ladder);
    for (std::size_t b = 0; b < ladder.branches.size(); ++b) {
        const Branch& branch = ladder.branches[b];
        const Network& n = branch.network;
        const std::string& k = numbers[b];
        const bool series = branch.placement == Placement::series;
        if (n.join == Network::Join::part && n.part.kind != PartKind::resistor) {
            // Only a parallel pair in the signal path or a series pair to ground gets a section
            // name. The netlist's write_branches sorts branches by the same tests, so its section
            // comments match these names only while the two agree.
            out.push_back(part_kind(n.part.kind).letter + k);
        } else if (resonator_of(n) && (series ? n.join == Network::Join::parallel : n.join == Network::Join::series)) {
            const char* tag = series ? "S" : "A";
            for_each_part_of(n, [&](const Part& p) { out.push_back(part_kind(p.kind).letter + (tag + k)); });
        } else {
            // A lone resistor lands here too and still takes the suffix _1; the count restarts
            // with each branch.
            int index = 0;
            for_each_part_of(n, [&](const Part& p) {
                out.push_back(part_kind(p.kind).letter + k + '_' + std::to_string(++index));
            });
        }
    }
    return out;
}

std::string bands_text(const Design& d, int significant) {
    const FrequencyUnit unit = frequency_unit(d);
    // n gives the bare number and f adds the unit, so a pair of edges names its unit once: "900 to
    // 1100 Hz".
    auto n = [&](long double hz) { return format_number(hz * unit.per_hz, significant); };
    auto f = [&](long double hz) { return n(hz) + ' ' + unit.name; };
    if (!d.map.transformed()) {
        const bool high_pass = d.map.form() == FilterForm::high_pass;
        return std::string("pass band ") + (high_pass ? "from " : "to ") + f(d.pass_edge_hz) +
               ", stop band " + (high_pass ? "below " : "from ") + f(d.stop_edge_hz);
    }
    // The band-pass and band-stop cases need two images of each edge, the lower one first; the
    // high-pass case reads just the first.
    const std::vector<long double> pass = d.map.images(d.pass_edge_hz);
    const std::vector<long double> stop = d.map.images(d.stop_edge_hz);
    switch (d.map.form()) {
    // A transformed design whose form is low-pass leaves the switch here and gets the empty
    // string.
    case FilterForm::low_pass: break;
    case FilterForm::high_pass:
        return "pass band from " + f(pass[0]) + ", stop band below " + f(stop[0]);
    case FilterForm::band_pass:
        return "pass band " + n(pass[0]) + " to " + f(pass[1]) + ", stop bands below " + n(stop[0]) +
               " and from " + f(stop[1]);
    case FilterForm::band_stop:
        return "pass bands to " + n(pass[0]) + " and from " + f(pass[1]) + ", stop band " + n(stop[0]) +
               " to " + f(stop[1]);
    }
    return "";
}

// An empty response string makes the line open with the design's own text instead of the program's
// name. The order of the termination tests matters: a missing load comes first because the later
// ones dereference load_r, and a zero source resistance comes before the comparison so that it is
// reported as an ideal source.
std::string describe(const Design& d) {
    // The form the ladder has: the report's own, or what a transform made of its low-pass.
    std::string form;
    switch (d.map.form()) {
    case FilterForm::low_pass: form = "low-pass"; break;
    case FilterForm::high_pass: form = "high-pass"; break;
    case FilterForm::band_pass: form = d.map.is_coupled() ? "coupled band-pass" : "band-pass"; break;
    case FilterForm::band_stop: form = "band-stop"; break;
    }
    const ProgramFacts& program = d.program;
    // A designed ladder names its own response; a report's is its program's.
    std::string s = *program.response ? std::string(program.name) + ' ' + program.response + ' ' : d.designed + " ";
    s += form + ", " + std::to_string(part_count(d.ladder)) + " parts, ";
    // An even-order equal-ripple ladder asked to be "equal" ends in RL, not R: say so.
    if (!d.ladder.load_r) s += "open at the load end";
    else if (d.ladder.source_r.v == 0) s += "driven from an ideal source";
    else if (d.ladder.load_r->v == d.ladder.source_r.v) s += "equally terminated";
    else s += "unequally terminated";
    return s;
}

std::string losses_text(const Losses& l, const FrequencyUnit& u) {
    return "inductors " + quality_text(l.inductor, u) + ", capacitors " + quality_text(l.capacitor, u);
}

}  // namespace laddersim
