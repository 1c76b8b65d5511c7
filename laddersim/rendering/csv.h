#pragma once
// The data behind a plot as comma-separated values: a heading row, then one row per frequency
// of the main panel, for spreadsheets and scripts.

#include <string>

#include "laddersim/rendering/plot_model.h"

namespace laddersim {

// The frequency in hertz, then every main-panel curve that names a column, in SI units with
// ten significant digits. A value that is not finite leaves its cell empty: the loss at a
// transmission zero, and the group delay there, which has no value either.
std::string csv_of(const Plot& plot);

}  // namespace laddersim
