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

// The ladder with every inductor and capacitor rounded to the series. The terminations stay:
// they are the impedances of the source and load the filter works between, not parts of it.
Ladder rounded_ladder(const Ladder& ladder, Series s);

}  // namespace laddersim
