#pragma once
// What the fit of a measurement found: each part's value and change, the Q, the residual, and
// the parts to change to bring the filter back; or why its figures are not to be trusted.

#include <ostream>
#include <string>

#include "laddersim/measured/fit.h"
#include "laddersim/reading/session.h"

namespace laddersim {

void print_fit(std::ostream& out, const Design& design, const Ladder& fitted_ladder, const Measurement& m,
               const std::string& file, const Fit& fit);

}  // namespace laddersim
