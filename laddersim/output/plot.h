#pragma once
// The loss against frequency on a log axis: the span both plots share, and the text plot.

#include <ostream>

#include "laddersim/session/session.h"

namespace laddersim {

// The frequencies a plot covers: from below the lowest to above the highest of the band edges
// and loss poles, out to 1-2-5 values.
struct Span {
    long double lo_hz, hi_hz;
};
Span frequency_span(const Design& design);

// The loss scale in dB: top and bottom of the plots, a multiple of 40 dB apart.
struct LossScale {
    long double top_db, bottom_db;
};
LossScale loss_scale(const Design& design);

// A text plot within 80 columns; with a rounded ladder its loss is drawn beside the exact one.
void print_plot(std::ostream& out, const Design& design, int number,
                const Ladder* rounded = nullptr, const char* series_name = nullptr);

}  // namespace laddersim
