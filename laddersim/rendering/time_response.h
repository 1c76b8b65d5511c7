#pragma once
// The step and impulse response into the load: its figures as lines after the table, and the
// response itself as comma-separated values over time.

#include <ostream>
#include <string>

#include "laddersim/analysis/step_figures.h"

namespace laddersim {

// "  step response into the load, per volt of the source:" then the final value, rise time,
// overshoot, settling time and delay, or for a step that returns to 0 its peak and its
// settling. It says so when the losses of a constant Q are left out.
void print_step_figures(std::ostream& out, const StepResponse& response);

// time_s, step_V, impulse_V_per_s: one row per sample, in SI units with ten significant
// digits, for a 1 V step and a 1 V s impulse of the source.
std::string step_csv(const StepResponse& response);

}  // namespace laddersim
