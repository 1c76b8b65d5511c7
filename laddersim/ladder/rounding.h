#pragma once
// The standard preferred-number series of part values.

#include <optional>
#include <string_view>
#include <vector>

#include "laddersim/ladder/ladder.h"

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
// every resonator's pole before and after.
struct RoundedPart {
    std::size_t branch = 0;  // from the source end
    Part exact, rounded;
};
struct MovedPole {
    std::size_t branch = 0;
    long double exact_hz = 0, rounded_hz = 0;
};
struct Rounding {
    Ladder ladder;
    std::vector<RoundedPart> parts;  // in for_each_part order
    std::vector<MovedPole> poles;    // source end first
};

// Every inductor and capacitor rounded to the series. A resonator (an L and a C in series or
// in parallel) is rounded as a pair, so that its pole, where the stop band relies on it,
// moves as little as the series allows: of the four pairs of neighbouring values, those that
// round one part up and the other down keep the pole best and the impedance level too; the
// pair that keeps the pole nearest is taken, and between the two mixed pairs the one that
// keeps the ratio L/C nearest. The terminations stay: they are the impedances of the source
// and load the filter works between, not parts of it.
Rounding round_to_series(const Ladder& ladder, Series s);

// The rounded ladder alone.
Ladder rounded_ladder(const Ladder& ladder, Series s);

}  // namespace laddersim
