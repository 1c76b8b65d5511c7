#include "laddersim/rendering/plot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "laddersim/analysis/compliance.h"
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
    View view{pv.from_hz.value_or(span.lo_hz), pv.to_hz.value_or(span.hi_hz), pv.points, {}, pv.linear_pass_band};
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
    // A mark is sampled on the dot, so that every curve passes through the figures printed
    // for it.
    for (long double f : pv.marks_hz) view.also_hz.push_back(f);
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

// A trace's curve on a panel of its own: the printed ladder solid, the others dashed; in the
// text plot the marks of the loss curves ('*', then 'o', and 'q' for the lossy parts).
// Its CSV column is `name` with the parts' suffix and the unit after it: group_delay_E12_s.
Curve quantity_curve(const std::string& what, const std::string& name, const std::string& unit,
                     const std::string& colour, std::size_t k, const Trace& t, char text_mark) {
    Curve c;
    c.label = t.parts.empty() ? what : what + ", " + t.parts;
    std::string suffix;
    if (!t.parts.empty()) (suffix += '_') += t.parts.substr(0, t.parts.find(' '));
    c.column = name + suffix + (unit.empty() ? "" : "_" + unit);
    c.style = {colour, trace_dash(k), k == 0 ? 1.5 : 1.2};
    c.text_mark = text_mark;
    return c;
}

// The least and greatest finite value of a panel's curves.
std::pair<long double, long double> extent_of(const Panel& p) {
    long double lo = INFINITY, hi = -INFINITY;
    for (const Curve& c : p.curves)
        for (long double v : c.y)
            if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
    if (!(lo <= hi)) lo = hi = 0;
    return {lo, hi};
}

// The panels of the quantities under the loss, on the main panel's frequencies and band
// edges, one curve per trace. Each trace's text mark is its loss curve's.
Panel quantity_panel(Quantity q, const Panel& main, const std::vector<Trace>& traces, const Analysis& a,
                     const std::vector<char>& marks) {
    Panel p;
    p.x = main.x;
    p.edges = main.edges;
    const std::vector<long double>& f = main.curves.front().x;
    for (std::size_t k = 0; k < traces.size(); ++k) {
        const Trace& t = traces[k];
        Curve c;
        switch (q) {
        case Quantity::delay:
            c = quantity_curve("group delay", "group_delay", "s", k == 0 ? "#b03020" : "#e0806c", k, t, marks[k]);
            for (long double x : f) {
                // No delay where the loss has no value: on a transmission zero.
                const long double loss = t.loss_db(x);
                c.y.push_back(std::isfinite(loss) ? t.delay_s(x) : NAN);
            }
            break;
        case Quantity::s11:
            c = quantity_curve("S11", "S11", "dB", k == 0 ? "#2a8a3a" : "#74b47c", k, t, marks[k]);
            for (long double x : f) c.y.push_back(-t.return_loss_db(x));
            break;
        case Quantity::vswr:
            c = quantity_curve("VSWR", "VSWR", "", k == 0 ? "#8a5a00" : "#c09a50", k, t, marks[k]);
            c.marks_off_scale = true;
            for (long double x : f) {
                const long double v = vswr_of(t.return_loss_db(x));
                c.y.push_back(std::isfinite(v) ? v : INFINITY);
            }
            break;
        case Quantity::phase:
            c = quantity_curve("phase of S21", "phase", "deg", k == 0 ? "#6a3d9a" : "#a68cc8", k, t, marks[k]);
            c.y = t.phase_deg(f);
            break;
        case Quantity::loss: break;
        }
        c.x = f;
        p.curves.push_back(std::move(c));
    }
    const auto [least, most] = extent_of(p);
    switch (q) {
    case Quantity::delay:
        p.title = "group delay";
        p.y = main.y2 ? *main.y2 : Axis{"group delay", second_unit(), 0, std::max(most, 1e-9L), false, false};
        break;
    case Quantity::s11: {
        // Down to the next 10 dB past the pass band's worst match, as the return loss is drawn.
        p.title = "S11";
        const long double worst = a.return_loss_db ? *a.return_loss_db : 20;
        const long double bottom = std::max(20.0L, std::ceil((worst + 10) / 10) * 10);
        p.y = Axis{"S11", decibel_unit(), -bottom, 0.04L * bottom, false, false};
        break;
    }
    case Quantity::vswr: {
        // Room for twice the pass band's worst standing-wave ratio: the stop band reflects all
        // and runs off the top, marked.
        p.title = "VSWR";
        const long double worst = a.return_loss_db ? vswr_of(*a.return_loss_db) : 2;
        const long double top = 1 + nice_above(std::max(1.0L, 2 * (worst - 1)));
        p.y = Axis{"VSWR", ratio_unit(), 1 - 0.04L * (top - 1), top, false, false};
        break;
    }
    case Quantity::phase: {
        p.title = "phase of S21";
        const long double room = std::max(0.04L * (most - least), 1.0L);
        p.y = Axis{"phase", degree_unit(), least - room, most + room, false, false};
        break;
    }
    case Quantity::loss: break;
    }
    return p;
}

// The panels the view asks for, in its order: the loss panel first when it is shown (its pass
// bands after all), with the delay on its right-hand axis; else the first of the others in its
// place.
void show_quantities(Plot& plot, const PlotView& pv, const Analysis& a) {
    const std::vector<Quantity>& shown = pv.shown;
    auto is_shown = [&](Quantity q) { return std::find(shown.begin(), shown.end(), q) != shown.end(); };
    const bool loss = is_shown(Quantity::loss), delay = is_shown(Quantity::delay);
    std::vector<char> marks;
    for (std::size_t k = 0; k < a.traces.size(); ++k)
        marks.push_back(plot.main.curves.at(2 * k).text_mark ? plot.main.curves[2 * k].text_mark : k == 0 ? '*' : 'o');
    std::vector<Panel> panels;
    for (Quantity q : shown) {
        if (q == Quantity::loss) continue;
        if ((q == Quantity::s11 || q == Quantity::vswr) && !a.traces.front().return_loss_db) continue;
        // The delay with the loss stays on the loss panel's right-hand axis.
        if (q == Quantity::delay && loss) continue;
        panels.push_back(quantity_panel(q, plot.main, a.traces, a, marks));
    }
    if (!delay) {
        plot.main.curves.erase(std::remove_if(plot.main.curves.begin(), plot.main.curves.end(),
                                              [](const Curve& c) { return c.side == Side::right; }),
                               plot.main.curves.end());
        plot.main.y2.reset();
    }
    plot.below.insert(plot.below.end(), panels.begin(), panels.end());
    if (loss || plot.below.empty()) return;
    // No loss: the first other panel heads the plot, with no mask and no pass-band panels.
    plot.main = plot.below.front();
    plot.main.title.clear();
    plot.below.erase(plot.below.begin());
    plot.details.clear();
    plot.data_only.clear();
}

// Each mark as a line across every panel that covers it, named M1, M2, ... in the order given.
void mark_frequencies(Plot& plot, const std::vector<long double>& marks_hz) {
    auto add = [&](Panel& p) {
        for (std::size_t k = 0; k < marks_hz.size(); ++k) {
            if (marks_hz[k] < p.x.lo || marks_hz[k] > p.x.hi) continue;
            EdgeMark m{marks_hz[k], "M" + std::to_string(k + 1), true, false, false};
            m.mark = true;
            p.edges.push_back(m);
        }
        std::stable_sort(p.edges.begin(), p.edges.end(), [](const EdgeMark& a, const EdgeMark& b) { return a.x < b.x; });
    };
    add(plot.main);
    for (Panel& p : plot.below) add(p);
    for (Panel& p : plot.details) add(p);
}

// The loss axis's ends as asked, on the loss panel (not the pass-band panels, whose scale is
// the ripple's).
void set_loss_range(Plot& plot, const std::pair<long double, long double>& range) {
    plot.main.y.lo = range.first;
    plot.main.y.hi = range.second;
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

Span view_span(const Design& d, const PlotView& pv) {
    const View view = view_of(d, pv);
    return {view.from_hz, view.to_hz};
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
    // The mask stands on the least pass-band loss, as the requirement counts both limits from
    // it: a ladder between very unequal ends carries a flat loss that is not ripple.
    const long double mask_from = std::max(a.reference_db, a.printed.least_pass_db);
    Plot plot = response_plot(title, a.requirement, a.traces, view, mask_from, limit_digits(d, a.requirement));
    if (a.dissipation) {
        // The lossy parts' trace, last: its own mark in the text plot, apart from the rounded
        // parts' 'o'. Each trace gives the main panel a loss and a delay curve, each pass-band
        // panel a loss curve.
        const std::size_t k = a.traces.size() - 1;
        if (2 * k + 1 < plot.main.curves.size()) plot.main.curves[2 * k].text_mark = plot.main.curves[2 * k + 1].text_mark = 'q';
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
    if (pv.loss_range_db) set_loss_range(plot, *pv.loss_range_db);
    if (!a.traces.empty()) show_quantities(plot, pv, a);
    mark_frequencies(plot, pv.marks_hz);
    return plot;
}

}  // namespace laddersim
