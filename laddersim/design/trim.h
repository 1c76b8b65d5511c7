#pragma once
// Tuning in a tolerance run: what a technician adjusts on the bench before a filter is judged.
// Each trimmer is one part of a resonator (a tank or an arm of one inductor and one capacitor),
// set so that the resonator alone resonates at its target: its nominal resonance, which is its
// loss pole when it makes one, or a frequency named for it. The setting lies within the
// trimmer's range of the part as built; a trial that needs more gets the end of the range.

#include <cstddef>
#include <limits>
#include <vector>

#include "laddersim/model/ladder.h"

namespace laddersim {

struct Trimmer {
    std::size_t part = 0;     // the part adjusted, in for_each_part order
    std::size_t partner = 0;  // the other part of its resonator
    long double target_hz = 0;
};

struct TrimPlan {
    std::vector<Trimmer> trimmers;
    // How far a trimmer may move its part, relative to the part as built: 0.1 for +-10%.
    long double range = std::numeric_limits<long double>::infinity();
};

// Sets every trimmer of `trial` (a ladder of the nominal's shape). needed[k] gets the relative
// change trimmer k would need to reach its target, before the range limits it.
void trim(Ladder& trial, const TrimPlan& plan, std::vector<long double>& needed);

// The resonator partner of every part that has one, by for_each_part index; parts outside a
// resonator have none (the index of the part itself).
std::vector<std::size_t> resonator_partners(const Ladder& ladder);

}  // namespace laddersim
