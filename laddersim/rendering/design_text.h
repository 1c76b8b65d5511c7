#pragma once
// The texts every output of a design shares: its numbers and its one-line description.

#include <string>
#include <vector>

#include "laddersim/model/losses.h"
#include "laddersim/model/units.h"
#include "laddersim/reading/session.h"

namespace laddersim {

// The names of a ladder's parts, in for_each_part order, as the netlist gives them: a single
// part by the report's position (C1, L2), a tank's as LSk and CSk, an arm's as LAk and CAk for
// section k, the parts of any other network by branch and order (L4_1, C4_2). A branch a
// transform made has no number in the report: it gets one past them all (1001, 1002, ...).
std::vector<std::string> part_names(const Ladder& ladder);

// The line of the report a part was printed on, or "-" for a part no report printed (a
// ladder designed from requirements, a transform's new branch).
inline std::string line_text(int line) { return line > 0 ? std::to_string(line) : "-"; }

// The number a branch goes by in the names, in the order of the ladder's branches.
std::vector<std::string> branch_numbers(const Ladder& ladder);

// "pass band to 10000 Hz, stop band from 20000 Hz", or for a transformed design its bands,
// in the design's frequency unit, to `significant` digits.
std::string bands_text(const Design& design, int significant);

// A one-line description of the design, such as "cauerdsn elliptic low-pass, 7 parts, equally
// terminated".
std::string describe(const Design& design);

// "inductors of Q 80, capacitors of Q 500 at 1 kHz" for the headings.
std::string losses_text(const Losses& losses, const FrequencyUnit& unit);

}  // namespace laddersim
