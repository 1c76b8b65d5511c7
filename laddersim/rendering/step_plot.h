#pragma once
// The step and impulse response into the load as a Plot, drawn by the SVG plot's own panels,
// axes and label rules: the step over time with its figures marked (the first crossings of
// 10%, 50% and 90% of the final value on dotted levels, the band of 1% around it and when the
// step stays in it, the peak's level with the overshoot; for a step that returns to 0, when it
// peaks), and the impulse on a panel of its own below, out to a round time after the settling.

#include <string>

#include "laddersim/analysis/step_figures.h"
#include "laddersim/rendering/plot_model.h"

namespace laddersim {

Plot step_plot(const std::string& title, const StepResponse& response);

}  // namespace laddersim
