#pragma once
// The plot of a ladder's response: loss and group delay over the view with the requirement as
// a shaded mask, and the loss over each pass band on a scale of a few times the ripple.

#include <string>
#include <vector>

#include "laddersim/analysis/requirement.h"
#include "laddersim/analysis/trace.h"
#include "laddersim/rendering/plot_model.h"

namespace laddersim {

// The frequencies the plot covers and how many it samples, log-spaced, ends included; the
// frequencies `also_hz` within the view join the samples (a loss pole, to show its depth).
inline constexpr int default_points = 601;

struct View {
    long double from_hz = 1;
    long double to_hz = 10;
    int points = default_points;
    std::vector<long double> also_hz;
    bool linear_pass_band = false;  // every pass-band panel on a linear frequency axis
};

// The significant digits the mask's legend gives its limits: as many as the report printed
// them with, where they are the report's.
struct LimitDigits {
    int ripple = 6, rejection = 6;
};

// The dash of trace k's lines, the same on every panel: none for the ladder as printed.
std::string trace_dash(std::size_t k);

// The traces in order, the first being the ladder as printed. The requirement's limits count
// from `reference_db`, the loss the report's figures are referred to.
Plot response_plot(const std::string& title, const Requirement& requirement,
                   const std::vector<Trace>& traces, const View& view, long double reference_db = 0,
                   LimitDigits digits = {});

}  // namespace laddersim
