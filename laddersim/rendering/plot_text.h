#pragma once
// The loss of a Plot's main panel as a text plot within 80 columns: the same points, round
// ticks, the requirement's mask, the band edges and what runs beyond the scale.

#include <ostream>
#include <string>

#include "laddersim/rendering/plot_model.h"

namespace laddersim {

// `name` heads the plot, such as "design 1"; with `right_axis`, the main panel's right-hand
// axis (the group delay) follows it as a panel of its own.
void print_text_plot(std::ostream& out, const Plot& plot, const std::string& name, bool right_axis = true);

}  // namespace laddersim
