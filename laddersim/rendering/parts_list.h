#pragma once
// The parts list of a ladder made by a transform or designed from requirements: what to build,
// source to load.

#include <ostream>
#include <string>

#include "laddersim/model/ladder.h"
#include "laddersim/reading/session.h"

namespace laddersim {

// The ratio of the largest to the smallest inductance, and of capacitance; 1 with fewer than
// two parts of a kind. Negative values count by their size.
struct ElementSpread {
    long double inductance = 1;
    long double capacitance = 1;
};
ElementSpread element_spread(const Ladder& ladder);

// A spread beyond which a ladder is not worth building from standard parts: at a thousand to
// one, the small parts of a narrow band-pass are of the size of the strays of the large ones.
inline constexpr long double buildable_spread = 100;

// Every branch on a line of its own, a network of several parts on the lines below it; each
// inductor with capacitor, in series or in parallel, with its resonance frequency.
void print_parts_list(std::ostream& out, const Ladder& ladder);

// What a transformed or designed ladder is made of, after its figure table: for the coupled form its design
// values (the low-pass's g, the external Q and the couplings), then the parts list and the
// element spread, with a note when the spread is too wide to build.
void print_transform_report(std::ostream& out, const Design& design);

}  // namespace laddersim
