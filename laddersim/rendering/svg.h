#pragma once
// A Plot as an SVG document: the main panel with its band-edge labels, the detail panels below
// it, and the legend. Every label is placed from the text's own extents, clear of the others
// and inside the picture.

#include <string>

#include "laddersim/rendering/plot_model.h"

namespace laddersim {

std::string svg_of(const Plot& plot);

}  // namespace laddersim
