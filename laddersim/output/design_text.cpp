/*
 * Makes the shared texts of a design: printed numbers, branch numbers, part names and the one-line
 * description. The part names are built on the branch numbers, matched to the ladder's branches by
 * index.
 */
#include "laddersim/output/design_text.h"

#include <cstdio>

namespace laddersim {

std::string format_number(long double v, int significant) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Lg", significant, v);
    return buf;
}

// A position of 0 means no number of its own, and such branches count up from 1001: positions 2,
// 0, 4, 0 give 2, 1001, 4, 1002.
std::vector<std::string> branch_numbers(const Ladder& ladder) {
    std::vector<std::string> out;
    int unnumbered = 0;
    for (const Branch& b : ladder.branches)
        out.push_back(std::to_string(b.position != 0 ? b.position : 1000 + ++unnumbered));
    return out;
}

namespace {

char letter(PartKind kind) {
    switch (kind) {
    case PartKind::inductor: return 'L';
    case PartKind::capacitor: return 'C';
    case PartKind::resistor: return 'R';
    }
    return 'R';
}

}  // namespace

// Names come out in branch order, and within a branch in the order for_each_part_of visits. For
// branch 4, a lone inductor is L4, a parallel resonator in series LS4 and CS4, a series resonator
// in shunt LA4 and CA4. Anything else, a lone resistor included, is numbered by part, as in R4_1.
std::vector<std::string> part_names(const Ladder& ladder) {
    std::vector<std::string> out;
    const std::vector<std::string> numbers = branch_numbers(ladder);
    for (std::size_t b = 0; b < ladder.branches.size(); ++b) {
        const Branch& branch = ladder.branches[b];
        const Network& n = branch.network;
        const std::string& k = numbers[b];
        const bool series = branch.placement == Placement::series;
        if (n.join == Network::Join::part && n.part.kind != PartKind::resistor) {
            out.push_back(letter(n.part.kind) + k);
        } else if (resonator_of(n) && (series ? n.join == Network::Join::parallel : n.join == Network::Join::series)) {
            const char* tag = series ? "S" : "A";
            // The inner parentheses matter: a char added straight to tag would be pointer
            // arithmetic, not text.
            for_each_part_of(n, [&](const Part& p) { out.push_back(letter(p.kind) + (tag + k)); });
        } else {
            // One index runs through the whole branch whatever the kind, so an inductor followed
            // by a capacitor reads L4_1, C4_2.
            int index = 0;
            for_each_part_of(n, [&](const Part& p) {
                out.push_back(letter(p.kind) + k + '_' + std::to_string(++index));
            });
        }
    }
    return out;
}

std::string describe(const Design& d) {
    std::string s = program_name(d.program);
    switch (d.program) {
    case Program::cauerdsn: s += d.high_pass ? " elliptic high-pass" : " elliptic low-pass"; break;
    case Program::eqriplp: s += " equal-ripple low-pass"; break;
    case Program::bwlp: s += " maximally flat low-pass"; break;
    }
    s += ", " + std::to_string(part_count(d.ladder)) + " parts, ";
    // An even-order equal-ripple ladder asked to be "equal" ends in RL, not R: say so.
    if (!d.ladder.load_r) s += "open at the load end";
    else if (d.ladder.load_r->v == d.ladder.source_r.v) s += "equally terminated";
    else s += "unequally terminated";
    return s;
}

}  // namespace laddersim
