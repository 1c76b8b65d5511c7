#pragma once
// The plot of a design: the frequencies it covers by default, and the Plot that the SVG, the
// text plot and the CSV are all drawn from.

#include <optional>
#include <string>
#include <vector>

#include "laddersim/analysis/analysis.h"
#include "laddersim/rendering/plot_model.h"
#include "laddersim/rendering/response_plot.h"
#include "laddersim/reading/session.h"

namespace laddersim {

// The frequencies a plot covers: from below the lowest to above the highest of the band edges
// and loss poles, out to 1-2-5 values.
struct Span {
    long double lo_hz, hi_hz;
};
Span frequency_span(const Design& design);

// What a plot shows, each on a panel of its own under the first: the loss (with the
// requirement's mask, and a panel for each pass band), the group delay (in the SVG on the loss
// panel's right-hand axis, where the loss is shown), S11 in dB, the VSWR, and the unwrapped
// phase of S21.
enum class Quantity { loss, delay, s11, vswr, phase };

// What the command line asks of the view; an empty end is the span's.
struct PlotView {
    std::optional<long double> from_hz, to_hz;
    int points = default_points;
    std::vector<Quantity> shown{Quantity::loss, Quantity::delay};  // in the order of their panels
    // Whether --show chose them. The text plot has always been the loss alone, and scripts
    // read it: it adds the delay's panel only when asked.
    bool shown_asked = false;
    std::vector<long double> marks_hz;  // a line on every panel, M1, M2, ... in this order
    std::optional<std::pair<long double, long double>> loss_range_db;  // the loss axis's ends
    bool linear_pass_band = false;  // the pass-band panels on a linear frequency axis
};

// The band of losses a tolerance run spans, at the frequencies of envelope_sweep.
struct Envelope {
    std::vector<long double> f_hz, low_db, high_db;
    int trials = 0;
};
// Twice as fine as the plot's default samples, so that a notch that moves with the parts
// shows; over the plot's view.
std::vector<long double> envelope_sweep(const Design& design, const PlotView& view);

// The plot's own frequencies, log-spaced over its view, ends included.
std::vector<long double> view_sweep(const Design& design, const PlotView& view);

// The view's ends: where a mark may stand, and where the phase takes its principal value.
Span view_span(const Design& design, const PlotView& view);

// The loss and delay of the ladder as printed and, as the analysis has them, with its parts
// rounded and with lossy parts, against the requirement, with the band of a tolerance run's
// trials behind them; with return_loss, the printed ladder's return loss too; then the other
// quantities the view shows, its marks, and its loss range.
Plot design_plot(const Design& design, int number, const PlotView& view, const Analysis& analysis,
                 bool return_loss = false);

}  // namespace laddersim
