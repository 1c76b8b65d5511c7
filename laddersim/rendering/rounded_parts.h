#pragma once
// The parts to buy when a ladder is rounded to a series, where their resonances and loss poles
// move, and whether the rounded ladder still meets the requirement.

#include <ostream>

#include "laddersim/analysis/analysis.h"
#include "laddersim/design/rounding.h"
#include "laddersim/reading/session.h"

namespace laddersim {

// The parts list of a rounded ladder and how far each resonator's pole moved.
// The analysis has a rounding to the series.
void print_rounded_parts(std::ostream& out, const Design& design, const Analysis& analysis, Series series);

}  // namespace laddersim
