#include "laddersim/rendering/response_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "laddersim/model/units.h"

namespace laddersim {

std::string trace_dash(std::size_t k) {
    static const char* const dashes[] = {"6 3", "2 2", "8 3 2 3"};
    return k == 0 ? "" : dashes[(k - 1) % 3];
}

namespace {

constexpr long double infinity = std::numeric_limits<long double>::infinity();

const char* const mask_colour = "#e8a040";
constexpr double mask_opacity = 0.22;

struct TraceStyle {
    LineStyle loss, delay;
};

// The ladder as printed in solid lines; changed parts dashed, in lighter tones of the same hues.
TraceStyle style_of(std::size_t k) {
    if (k == 0) return {{"#1f4e9c", "", 1.6}, {"#b03020", "", 1.4}};
    const std::string dash = trace_dash(k);
    return {{"#5b8fd9", dash, 1.4}, {"#e0806c", dash, 1.2}};
}


std::vector<long double> log_grid(long double lo, long double hi, int points,
                                  const std::vector<long double>& also = {}) {
    std::vector<long double> f(static_cast<std::size_t>(points));
    for (int k = 0; k < points; ++k)
        f[static_cast<std::size_t>(k)] =
            k == points - 1 ? hi : lo * std::pow(hi / lo, static_cast<long double>(k) / (points - 1));
    for (long double a : also)
        if (a > lo && a < hi) f.push_back(a);
    std::sort(f.begin(), f.end());
    f.erase(std::unique(f.begin(), f.end()), f.end());
    return f;
}

std::string with_parts(const std::string& what, const Trace& t) {
    return t.parts.empty() ? what : what + ", " + t.parts;
}

bool inside_stop_band(const Requirement& r, long double f) {
    return std::any_of(r.stop.begin(), r.stop.end(),
                       [&](const Band& b) { return f > b.lo_hz && f < b.hi_hz; });
}

// The shaded mask: above the ripple over each pass band, below the rejection over each stop
// band, within [lo, hi].
std::vector<Area> mask(const Requirement& r, long double lo, long double hi, long double reference,
                       LimitDigits digits) {
    std::vector<Area> areas;
    std::string label = "outside the requirements (";
    if (!r.pass.empty()) label += "ripple " + format_number(r.ripple_max_db, digits.ripple) + " dB";
    if (!r.stop.empty())
        label += std::string(r.pass.empty() ? "" : ", ") + "rejection " + format_number(r.stop_min_db, digits.rejection) + " dB";
    label += ")";
    auto add = [&](const Band& b, long double lower, long double upper) {
        const long double a = std::max(b.lo_hz, lo), z = std::min(b.hi_hz, hi);
        if (a >= z) return;
        Area m{label, mask_colour, mask_opacity, Side::left, {a, z}, {lower, lower}, {upper, upper}};
        m.hatched = true;
        areas.push_back(std::move(m));
    };
    for (const Band& b : r.pass) add(b, reference + r.ripple_max_db, infinity);
    for (const Band& b : r.stop) add(b, -infinity, reference + r.stop_min_db);
    return areas;
}

// Each finite edge of the bands within [lo, hi], named FC (pass) or FS (stop), numbered when
// there are several of a kind; the label stands over the band it bounds.
std::vector<EdgeMark> edges(const Requirement& r, long double lo, long double hi, bool stops) {
    std::vector<EdgeMark> marks;
    auto collect = [&](const std::vector<Band>& bands, const char* name) {
        const bool pass = &bands == &r.pass;
        std::vector<EdgeMark> found;
        for (const Band& b : bands) {
            if (b.lo_hz > 0 && std::isfinite(b.lo_hz)) found.push_back({b.lo_hz, name, pass, false});
            if (b.hi_hz > 0 && std::isfinite(b.hi_hz)) found.push_back({b.hi_hz, name, pass, true});
        }
        std::sort(found.begin(), found.end(), [](const EdgeMark& a, const EdgeMark& b) { return a.x < b.x; });
        for (std::size_t k = 0; k < found.size(); ++k) {
            if (found.size() > 1) found[k].name += std::to_string(k + 1);
            if (found[k].x >= lo && found[k].x <= hi) marks.push_back(found[k]);
        }
    };
    collect(r.pass, "FC");
    if (stops) collect(r.stop, "FS");
    std::sort(marks.begin(), marks.end(), [](const EdgeMark& a, const EdgeMark& b) { return a.x < b.x; });
    return marks;
}

Axis frequency_axis(long double lo, long double hi) { return {"frequency", hertz_unit(), lo, hi, true, false}; }

// A loss axis from the least loss (0 dB at the most) to `bottom`, with a little room above so
// that a loss of 0 dB does not run along the frame.
Axis loss_axis(long double least, long double bottom) {
    const long double top = std::min(0.0L, least);
    return {"loss", decibel_unit(), top - 0.04L * (bottom - top), bottom, false, true};
}

Panel detail_panel(const Requirement& r, const Band& band, const std::vector<Trace>& traces,
                   const View& view, std::string title, long double reference, LimitDigits digits) {
    long double lo = std::max(view.from_hz, band.lo_hz), hi = std::min(view.to_hz, band.hi_hz);
    const long double margin = std::max(1.02L, std::pow(hi / lo, 0.04L));
    if (band.lo_hz > view.from_hz) lo = std::max(view.from_hz, lo / margin);
    if (band.hi_hz < view.to_hz) hi = std::min(view.to_hz, hi * margin);

    Panel p;
    p.title = std::move(title);
    const bool from_dc = band.lo_hz == 0;
    const bool linear = from_dc || view.linear_pass_band;
    std::vector<long double> f = log_grid(lo, hi, view.points);
    if (linear)
        for (std::size_t k = 0; k < f.size(); ++k)
            f[k] = k + 1 == f.size() ? hi : lo + (hi - lo) * static_cast<long double>(k) / static_cast<long double>(f.size() - 1);
    long double most = 0, most_printed = 0;  // the greatest loss within the band
    long double least = infinity;
    for (std::size_t k = 0; k < traces.size(); ++k) {
        Curve c{with_parts("loss", traces[k]), "", style_of(k).loss, Side::left, f, {}, true};
        for (long double x : f) {
            c.y.push_back(traces[k].loss_db(x));
            if (x >= band.lo_hz && x <= band.hi_hz && std::isfinite(c.y.back())) {
                least = std::min(least, c.y.back());
                most = std::max(most, c.y.back());
                if (k == 0) most_printed = std::max(most_printed, c.y.back());
            }
        }
        p.curves.push_back(std::move(c));
    }
    if (!std::isfinite(least)) least = 0;
    // A few times the ripple the requirement allows or the printed ladder shows, whichever is
    // more (a report may state a ripple of 1E-16 dB), and room for every trace within the band.
    const long double top = std::min(0.0L, least);
    const long double ripple = std::max({r.ripple_max_db, most_printed - top, 0.001L});
    const long double bottom = std::max(top + 3 * ripple, top + 1.15L * (most - top));
    p.x = frequency_axis(lo, hi);
    // A pass band from DC on a linear scale: on a log one its ripples, spaced as the cosine
    // of evenly spaced angles, crowd against the edge; a linear one spreads them out and ticks
    // the edge itself.
    // The same on request for any pass band: its edges ticked, its ripples evenly spread.
    if (linear) p.x.log = false;
    p.y = loss_axis(least, bottom);
    p.areas = mask(r, lo, hi, reference, digits);
    p.edges = edges(r, lo, hi, false);
    return p;
}

}  // namespace

Plot response_plot(const std::string& title, const Requirement& r, const std::vector<Trace>& traces,
                   const View& view, long double reference_db, LimitDigits digits) {
    Plot plot;
    plot.title = title;
    Panel& m = plot.main;
    const std::vector<long double> f = log_grid(view.from_hz, view.to_hz, view.points, view.also_hz);

    long double delay_most = 0, least_loss = 0;
    for (std::size_t k = 0; k < traces.size(); ++k) {
        const TraceStyle st = style_of(k);
        // Columns named after the first word of the parts: loss_E12_dB.
        std::string suffix;
        if (!traces[k].parts.empty()) (suffix += '_') += traces[k].parts.substr(0, traces[k].parts.find(' '));
        Curve loss{with_parts("loss", traces[k]), "loss" + suffix + "_dB", st.loss, Side::left, f, {}, true};
        Curve delay{with_parts("group delay", traces[k]), "group_delay" + suffix + "_s", st.delay, Side::right, f, {}, false};
        for (long double x : f) {
            loss.y.push_back(traces[k].loss_db(x));
            // At a transmission zero the phase jumps by half a turn: the delay has no value
            // there, and is missing wherever the loss is (a gap in the plots, an empty cell).
            delay.y.push_back(std::isfinite(loss.y.back()) ? traces[k].delay_s(x)
                                                           : std::numeric_limits<long double>::quiet_NaN());
            if (std::isfinite(loss.y.back())) least_loss = std::min(least_loss, loss.y.back());
            // The delay scale covers the pass bands and the transitions, not the spikes of
            // the stop bands.
            if (!inside_stop_band(r, x) && std::isfinite(delay.y.back()))
                delay_most = std::max(delay_most, delay.y.back());
        }
        m.curves.push_back(std::move(loss));
        m.curves.push_back(std::move(delay));
    }

    // Room for the rejection, for the loss at the stop-band edges, and 30 dB beyond.
    long double need = std::max(reference_db + r.stop_min_db, 10.0L);
    if (!traces.empty())
        for (const Band& b : r.stop)
            for (long double e : {b.lo_hz, b.hi_hz})
                if (e > 0 && std::isfinite(e)) {
                    const long double l = traces.front().loss_db(e);
                    if (std::isfinite(l)) need = std::max(need, l);
                }
    const long double bottom = std::min(std::ceil((need + 30) / 20) * 20, 200.0L);
    m.x = frequency_axis(view.from_hz, view.to_hz);
    m.y = loss_axis(least_loss, bottom);
    const long double delay_top = delay_most > 0 ? delay_most * 1.15L : 1e-3L;
    m.y2 = Axis{"group delay", second_unit(), -0.04L * delay_top, delay_top, false, false};
    m.areas = mask(r, view.from_hz, view.to_hz, reference_db, digits);
    m.edges = edges(r, view.from_hz, view.to_hz, true);

    for (std::size_t k = 0; k < r.pass.size(); ++k) {
        const Band& b = r.pass[k];
        if (std::max(view.from_hz, b.lo_hz) >= std::min(view.to_hz, b.hi_hz)) continue;
        plot.details.push_back(detail_panel(r, b, traces, view,
                                            r.pass.size() > 1 ? "pass band " + std::to_string(k + 1) : "pass band",
                                            reference_db, digits));
    }
    return plot;
}

}  // namespace laddersim
