#pragma once
// The standard preferred-number series of part values.

#include <optional>
#include <string_view>
#include <vector>

#include "laddersim/model/ladder.h"

namespace laddersim {

enum class Series { e12, e24, e96 };

std::optional<Series> series_named(std::string_view name);
std::string_view series_name(Series s);

// The series value nearest to v, nearest by ratio: the series are spaced evenly on a log
// scale, so a part's tolerance and the gap between neighbours are both relative.
long double nearest_in_series(long double v, Series s);

// The series values either side of v: equal when v is one.
struct Bracket {
    long double below, above;
};
Bracket bracket_in_series(long double v, Series s);

// A ladder rounded to a series, with what the rounding did: every part before and after, and
// every resonator's resonance before and after.
struct RoundedPart {
    std::size_t branch = 0;  // from the source end
    std::size_t index = 0;   // the part's place in for_each_part order
    Part exact, rounded;
};
// A resonator is an L and a C joined in series or in parallel, a branch of its own or one
// member of a branch: a band form's branch holds two, tuned to the centre, and its loss poles
// lie where neither of them resonates.
struct MovedResonance {
    std::size_t branch = 0;
    std::size_t inductor = 0, capacitor = 0;  // the parts' places in for_each_part order
    long double exact_hz = 0, rounded_hz = 0;
};
struct Rounding {
    Ladder ladder;
    std::vector<RoundedPart> parts;             // every inductor and capacitor, in for_each_part order
    std::vector<MovedResonance> resonators;     // every one, source end first, members in order
};

// Every inductor and capacitor rounded to the series. A resonator (an L and a C in series or
// in parallel) is rounded as a pair, so that its pole, where the stop band relies on it,
// moves as little as the series allows. Of the four pairs of neighbouring values, the one
// taken has the least error of the product LC (the pole) plus an eighth of the error of the
// ratio L/C (the section's impedance level), both on a log scale: a notch moved by 1% costs
// rejection where the stop band meets it, while the impedance level of one section moves
// the ripple only a little, so a pair whose pole lies a little nearer does not buy an
// impedance far off. The terminations stay: they are the impedances of the source and load
// the filter works between, not parts of it.
Rounding round_to_series(const Ladder& ladder, Series s);

// The rounded ladder alone.
Ladder rounded_ladder(const Ladder& ladder, Series s);

}  // namespace laddersim
