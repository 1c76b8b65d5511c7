// Loop counters of the calculations are singles, like the quantities they count: each pass
// adds the step and stores the sum as a single, and the loop tests before each pass. A
// table position is the counter rounded to the nearest whole number.
#pragma once

#include <cstddef>

#include "console/checked_math.h"

namespace console {

inline float advance(float counter, float step) { return store_single(ext{counter} + step); }

// Counters that name positions are never negative; adding one half and truncating rounds
// them to nearest without a library call.
inline std::size_t table_position(float counter) {
    return static_cast<std::size_t>(double{counter} + 0.5);
}

}  // namespace console
