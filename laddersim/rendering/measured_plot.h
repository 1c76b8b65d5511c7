#pragma once
// The measured filter laid over the design's curves: its loss (from S21) on the loss panel and
// in every pass-band panel, and its return loss and S11 (from S11) where the plot draws the
// design's.

#include "laddersim/analysis/analysis.h"
#include "laddersim/rendering/plot_model.h"

namespace laddersim {

// The measurement as the analysis referred it to the ladder's terminations, so that its loss
// is the one the design's curves show.
void add_measured_curves(Plot& plot, const Analysis::MeasuredTrace& measured, bool return_loss);

}  // namespace laddersim
