#include "laddersim/rendering/plot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "laddersim/rendering/design_text.h"
#include "laddersim/rendering/response_plot.h"

namespace laddersim {

namespace {

long double nice_below(long double v) {
    const long double d = std::pow(10.0L, std::floor(std::log10(v)));
    for (long double m : {5.0L, 2.0L, 1.0L})
        if (m * d <= v) return m * d;
    return d;
}

long double nice_above(long double v) {
    const long double d = std::pow(10.0L, std::floor(std::log10(v)));
    for (long double m : {1.0L, 2.0L, 5.0L, 10.0L})
        if (m * d >= v) return m * d;
    return 10 * d;
}

}  // namespace

Span frequency_span(const Design& d) {
    long double lo = std::min(d.pass_edge_hz, d.stop_edge_hz);
    long double hi = std::max(d.pass_edge_hz, d.stop_edge_hz);
    for (const Printed& p : d.poles_hz) {
        lo = std::min(lo, p.value.v);
        hi = std::max(hi, p.value.v);
    }
    if (!d.map.transformed()) return {nice_below(lo / 4), nice_above(hi * 4)};
    // A transformed design shows the image of the low-pass's span, on both sides of a band
    // form's centre, out to twice the highest edge or pole rather than four times: a band
    // form's image already spreads on both sides. A narrow band would vanish between 1-2-5
    // ends: the span is taken as it comes.
    long double first = INFINITY, end = 0;
    for (long double u : {lo / 4, hi * 2})
        for (long double f : d.map.images(u)) {
            first = std::min(first, f);
            end = std::max(end, f);
        }
    return {first, end};
}

namespace {

View view_of(const Design& d, const PlotView& pv) {
    const Span span = frequency_span(d);
    View view{pv.from_hz.value_or(span.lo_hz), pv.to_hz.value_or(span.hi_hz), pv.points, {}};
    // An end given alone may lie beyond the other's default: the view then keeps the span's
    // width on a log scale.
    if (view.from_hz >= view.to_hz) {
        if (pv.from_hz) view.to_hz = view.from_hz * (span.hi_hz / span.lo_hz);
        else view.from_hz = view.to_hz / (span.hi_hz / span.lo_hz);
    }
    // The printed loss poles join the samples, so that each notch shows its depth rather than
    // wherever the grid happened to fall near it.
    for (const Printed& p : d.poles_hz) {
        if (!d.map.transformed()) view.also_hz.push_back(p.value.v);
        else
            for (long double f : d.map.images(p.value.v)) view.also_hz.push_back(f);
    }
    return view;
}

// The envelope as an area of the main panel and of every pass-band panel, within its view.
Area envelope_area(const Envelope& e, long double lo, long double hi) {
    Area a{"the loss of " + std::to_string(e.trials) + " trials", "#1f4e9c", 0.22, Side::left, {}, {}, {}};
    a.text_mark = '~';
    for (std::size_t k = 0; k < e.f_hz.size(); ++k)
        if (e.f_hz[k] >= lo && e.f_hz[k] <= hi) {
            a.x.push_back(e.f_hz[k]);
            a.lower.push_back(e.low_db[k]);
            a.upper.push_back(e.high_db[k]);
        }
    return a;
}

std::vector<long double> sweep(const View& view, int points) {
    std::vector<long double> f;
    for (int k = 0; k < points; ++k)
        f.push_back(k == points - 1 ? view.to_hz
                                    : view.from_hz * std::pow(view.to_hz / view.from_hz,
                                                              static_cast<long double>(k) / (points - 1)));
    return f;
}

// The digits of a printed figure: from its first to its last printed one.
int printed_digits(const Printed& p) {
    if (!(p.value.step > 0) || !(p.value.v != 0) || !std::isfinite(p.value.v)) return 6;
    const int digits = static_cast<int>(std::floor(std::log10(std::fabs(p.value.v))) -
                                        std::floor(std::log10(p.value.step) + 1e-9L)) + 1;
    return std::clamp(digits, 1, 10);
}

// The report's limits with the digits it printed them with: a rejection found at FS reads as
// the report's 36.16925 dB, not as six digits of it. The user's own limits keep six.
LimitDigits limit_digits(const Design& d, const Requirement& r) {
    LimitDigits digits;
    if (r.user_limits) return digits;
    if (d.ripple_db && d.ripple_db->value.v == r.ripple_max_db) digits.ripple = printed_digits(*d.ripple_db);
    for (const auto& p : {d.stop_min_db, d.stop_edge_loss_db})
        if (p && p->value.v == r.stop_min_db) {
            digits.rejection = printed_digits(*p);
            break;
        }
    return digits;
}

// The measured 3 dB points, marked as the band edges are wherever a panel shows them: where
// the pass band ends for one who reads the loss rather than the requirement.
void mark_half_power_points(Plot& plot, const std::vector<Figure>& figures) {
    auto add = [](Panel& p, long double f) {
        if (f < p.x.lo || f > p.x.hi) return;
        // At an edge itself (a flat response's FC) the edge's mark says it already.
        for (const EdgeMark& e : p.edges)
            if (std::fabs(std::log(f / e.x)) < 1e-3L) return;
        p.edges.push_back({f, "3 dB", true, false, true});
        std::sort(p.edges.begin(), p.edges.end(), [](const EdgeMark& a, const EdgeMark& b) { return a.x < b.x; });
    };
    for (const Figure& f : figures) {
        if (f.open || f.name.rfind("3 dB", 0) != 0 || !std::isfinite(f.measured) || !(f.measured > 0)) continue;
        add(plot.main, f.measured);
        for (Panel& d : plot.details) add(d, f.measured);
    }
}

// The return loss on a panel of its own under the main one, on the same frequencies and band
// edges: high in the pass band where the ladder matches, near 0 dB in the stop band where it
// reflects all. Its scale runs down as the loss's does, to the next 10 dB past its pass-band
// dips, with no mask: the requirement says nothing of it.
Panel return_loss_panel(const Panel& main, const Analysis& a) {
    Panel p;
    p.title = "return loss";
    p.x = main.x;
    p.edges = main.edges;
    Curve rl;
    rl.label = "return loss";
    rl.column = "return_loss_dB";
    rl.style = {"#2a8a3a", "", 1.4};
    rl.x = main.curves.front().x;
    rl.text_mark = 'r';
    rl.marks_off_scale = true;
    for (long double f : rl.x) rl.y.push_back(a.return_loss_db_at(f));
    const long double least = a.return_loss_db ? *a.return_loss_db : 20;
    const long double bottom = std::max(20.0L, std::ceil((least + 10) / 10) * 10);
    p.y = Axis{"return loss", decibel_unit(), -0.04L * bottom, bottom, false, true};
    p.curves.push_back(std::move(rl));
    return p;
}

}  // namespace

std::vector<long double> envelope_sweep(const Design& d, const PlotView& pv) {
    // A fixed count, whatever --points asks: every trial pays for each of them.
    return sweep(view_of(d, pv), 2 * default_points);
}

std::vector<long double> view_sweep(const Design& d, const PlotView& pv) {
    const View view = view_of(d, pv);
    return sweep(view, view.points);
}

Plot design_plot(const Design& d, int number, const PlotView& pv, const Analysis& a, bool return_loss) {
    View view = view_of(d, pv);
    // The rounded ladder's zeros lie off the printed poles: sampled on the dot, its notches
    // too reach beyond the scale and say so, rather than stopping short at some 80 dB.
    if (a.rounding)
        for (long double f : resonances_hz(a.rounding->ladder)) view.also_hz.push_back(f);
    std::string title = "Design " + std::to_string(number) + ": " + describe(d);
    // A curve of a ladder that cannot be built must not pass for one that meets its mask.
    if (!a.negative.empty())
        title += " - CANNOT BE BUILT: the " + a.negative.front().what + " at line " +
                 std::to_string(a.negative.front().line) + " is negative";
    Plot plot = response_plot(title, a.requirement, a.traces, view, a.reference_db, limit_digits(d, a.requirement));
    if (a.dissipation) {
        // The lossy parts' trace, last: its own mark in the text plot, apart from the rounded
        // parts' 'o'. Each trace gives the main panel a loss and a delay curve, each pass-band
        // panel a loss curve.
        const std::size_t k = a.traces.size() - 1;
        if (2 * k < plot.main.curves.size()) plot.main.curves[2 * k].text_mark = 'q';
        for (Panel& p : plot.details)
            if (k < p.curves.size()) p.curves[k].text_mark = 'q';
    }
    mark_half_power_points(plot, a.figures);
    if (return_loss && a.return_loss_db_at) plot.below.push_back(return_loss_panel(plot.main, a));
    if (a.yield && !a.yield->envelope_low_db.empty()) {
        // Behind the mask and the curves.
        const Envelope envelope{envelope_sweep(d, pv), a.yield->envelope_low_db, a.yield->envelope_high_db,
                                a.yield->trials};
        plot.main.areas.insert(plot.main.areas.begin(), envelope_area(envelope, plot.main.x.lo, plot.main.x.hi));
        for (Panel& p : plot.details) p.areas.insert(p.areas.begin(), envelope_area(envelope, p.x.lo, p.x.hi));
        // The same band in numbers, on the trials' own frequencies.
        for (const auto& [column, y] : {std::pair{"trials_least_loss_dB", &envelope.low_db},
                                        std::pair{"trials_greatest_loss_dB", &envelope.high_db}}) {
            Curve c;
            c.column = column;
            c.x = envelope.f_hz;
            c.y = *y;
            plot.data_only.push_back(std::move(c));
        }
    }
    return plot;
}

}  // namespace laddersim
