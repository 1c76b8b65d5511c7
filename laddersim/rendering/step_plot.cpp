#include "laddersim/rendering/step_plot.h"

#include <algorithm>
#include <cmath>

#include "laddersim/model/units.h"

namespace laddersim {

namespace {

const char* const step_colour = "#1f4e9c";
const char* const impulse_colour = "#b03020";
const char* const band_colour = "#40a040";
const LineStyle level_style{"#777777", "2 3", 0.8};
const LineStyle peak_style{"#5b8fd9", "6 3", 0.8};

// A unit with the prefixes from 10^from down to 10^to: a volt reads as mV or µV, an impulse in
// V/s as MV/s where a fast ladder's is large.
Unit unit_of(const char* base, int from, int to) {
    Unit u{base, {}};
    for (int e = from; e >= to; e -= 3) u.prefixes.push_back(*si_prefix(e));
    return u;
}

// The samples up to `end` that a picture of `columns` columns needs: in each column its first
// and last, its least and its greatest, in their order. A ringing of many periods keeps its
// envelope, and a picture of 20,000 samples is not twenty times the size it needs to be.
Curve thinned(Curve c, const std::vector<long double>& t, const std::vector<long double>& v, long double end,
              std::size_t columns) {
    std::size_t n = std::min(t.size(), v.size());
    while (n > 0 && t[n - 1] > end) --n;
    for (std::size_t k = 0; k < n;) {
        const auto column = [&](std::size_t j) {
            return static_cast<std::size_t>(t[j] / end * static_cast<long double>(columns));
        };
        const std::size_t here = column(k);
        std::size_t j = k, lo = k, hi = k;
        for (; j < n && column(j) == here; ++j) {
            if (v[j] < v[lo]) lo = j;
            if (v[j] > v[hi]) hi = j;
        }
        std::vector<std::size_t> keep{k, lo, hi, j - 1};
        std::sort(keep.begin(), keep.end());
        keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
        for (std::size_t i : keep) {
            c.x.push_back(t[i]);
            c.y.push_back(v[i]);
        }
        k = j;
    }
    return c;
}

// An axis over the values with a twentieth of their span to spare either side, 0 among them.
Axis value_axis(const std::string& name, Unit unit, const std::vector<long double>& v, long double also) {
    long double lo = std::min(0.0L, also), hi = std::max(0.0L, also);
    for (long double x : v)
        if (std::isfinite(x)) lo = std::min(lo, x), hi = std::max(hi, x);
    if (hi <= lo) hi = lo + 1;
    const long double room = (hi - lo) / 20;
    return {name, std::move(unit), lo - room, hi + room, false, false};
}

Curve level(std::string label, const LineStyle& style, long double v, long double end) {
    return {std::move(label), "", style, Side::left, {0, end}, {v, v}};
}

}  // namespace

Plot step_plot(const std::string& title, const StepResponse& r) {
    constexpr std::size_t columns = 1600;  // twice the picture's width: no column shows a step
    const StepFigures& f = r.figures;
    // The samples run out to where every mode has died; the picture ends a round time after
    // the step has settled, where nothing more happens to see.
    const long double last = r.t_s.empty() ? 0 : r.t_s.back();
    // A step that never overshoots has its largest value at the end of the samples: its peak is
    // no figure, and only the settling sets the span.
    const long double shown = 1.5L * std::max(f.settling_s, f.returns_to_zero ? f.peak_s : 0);
    const long double step = round_step(shown, 10);
    const long double end = shown > 0 ? std::min(last, std::ceil(shown / step) * step) : last;
    const Axis time{"time", second_unit(), 0, end > 0 ? end : 1, false, false};
    Plot plot;
    plot.title = title;

    // The step: to the figures' band about the final value, or about 0 for a step that
    // returns to it, 1% of the peak wide.
    Panel& m = plot.main;
    m.x = time;
    const long double centre = f.returns_to_zero ? 0 : f.final_v;
    const long double band = 0.01L * std::fabs(f.returns_to_zero ? f.peak_v : f.final_v);
    // As the lines after the table say, a constant Q's losses are not in it.
    const std::string without = r.modes.losses_left_out() ? ", without the losses of a constant Q" : "";
    m.curves.push_back(thinned({"step response, per volt of the source" + without, "", {step_colour, "", 1.6}, Side::left, {}, {}},
                               r.t_s, r.samples.step, time.hi, columns));
    m.y = value_axis("step response", unit_of("V", 0, -9), m.curves[0].y, centre + band);
    const std::string final_text = format_number(f.final_v, 6) + " V";
    Area settled{f.returns_to_zero ? "within 1% of the peak of the final value 0 V" : "within 1% of the final value " + final_text,
                 band_colour, 0.18, Side::left, {0, time.hi}, {centre - band, centre - band}, {centre + band, centre + band}};
    m.areas.push_back(std::move(settled));
    if (!f.returns_to_zero) {
        for (long double p : {0.1L, 0.5L, 0.9L})
            m.curves.push_back(level(p == 0.1L ? "10%, 50% and 90% of the final value" : "", level_style, p * f.final_v, time.hi));
        if (f.overshoot_percent > 0)
            m.curves.push_back(level("the peak: overshoot " + fixed_number(f.overshoot_percent, 1) + "%", peak_style,
                                     f.peak_v, time.hi));
        m.edges.push_back({f.t10_s, "10%", true, false, true});
        m.edges.push_back({f.delay_s, "50%", true, false, true});
        m.edges.push_back({f.t90_s, "90%", true, false, true});
    }
    // The peak is a figure only of a step that returns to 0; the overshoot shows against the band.
    if (f.returns_to_zero) m.edges.push_back({f.peak_s, "peak", true, false, true});
    m.edges.push_back({f.settling_s, "settled", true, false, true});
    // Placed from the right, each label of a row above those it reaches over: no mark's line
    // runs through another's label.
    std::sort(m.edges.begin(), m.edges.end(), [](const EdgeMark& a, const EdgeMark& b) { return a.x > b.x; });

    // The impulse: without the part that passes straight through, which has no height to draw.
    Panel p;
    p.title = r.modes.initial_value() != 0 ? "impulse response, less the impulse passed straight through"
                                           : "impulse response";
    p.x = time;
    p.curves.push_back(thinned({"impulse response, per volt second of the source" + without, "", {impulse_colour, "", 1.4}, Side::left, {}, {}},
                               r.t_s, r.samples.impulse, time.hi, columns));
    p.y = value_axis("impulse", unit_of("V/s", 12, -9), p.curves[0].y, 0);
    plot.below.push_back(std::move(p));
    return plot;
}

}  // namespace laddersim
