// The element loops count with a single, as every quantity of the design does; a table
// position is the counter rounded to the nearest whole number.
#pragma once

#include <cmath>

#include "console/checked_math.h"

namespace bwlp {

inline float advance(float counter, int step) {
    return console::store_single(console::ext{counter} + step);
}

inline int position(float counter) { return static_cast<int>(std::lround(counter)); }

}  // namespace bwlp
