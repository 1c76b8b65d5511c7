#pragma once
// The loss plot with the group delay, as an SVG document.

#include <string>

#include "laddersim/session/session.h"

namespace laddersim {

std::string svg_plot(const Design& design, int number, const Ladder* rounded = nullptr,
                     const char* series_name = nullptr);

}  // namespace laddersim
