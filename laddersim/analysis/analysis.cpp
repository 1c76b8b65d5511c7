#include "laddersim/analysis/analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "laddersim/analysis/phase.h"
#include "laddersim/measured/referred.h"

namespace laddersim {

namespace {

// A transmission or reflection as a loss in dB; none at all is an infinite loss.
long double db_down(const std::complex<long double>& s) {
    const long double g = std::abs(s);
    return g > 0 ? -20 * std::log10(g) : std::numeric_limits<long double>::infinity();
}

// A ladder the views show: its response, shared by the functions that sample it so that they
// outlive the analysis call, and `shift_db`, which refers a lossy ladder's loss to the
// lossless one's reference.
struct Shown {
    std::string parts;
    std::shared_ptr<const Response> response;
    long double shift_db = 0;
    std::vector<long double> zeros_hz;  // on the frequency axis: none with losses
};

// The phase of `r` over f, on the turn of the printed ladder's phase at f's first frequency:
// a rounded or lossy ladder differs from it by a few degrees there, never by a turn.
std::vector<long double> phase_on_turn_of(const Response& printed, const Shown& s, const std::vector<long double>& f) {
    std::vector<long double> phase = unwrapped_phase_deg(*s.response, f, s.zeros_hz);
    if (&printed == s.response.get() || f.empty()) return phase;
    const std::vector<long double> anchor = unwrapped_phase_deg(printed, {f.front()});
    if (std::isnan(anchor.front()) || phase.empty()) return phase;
    long double first = std::numeric_limits<long double>::quiet_NaN();
    for (long double p : phase)
        if (!std::isnan(p)) {
            first = p;
            break;
        }
    if (std::isnan(first)) return phase;
    const long double turns = std::round((anchor.front() - first) / 360);
    for (long double& p : phase) p += 360 * turns;
    return phase;
}

Trace trace_of(const Shown& s, std::shared_ptr<const Response> printed) {
    const std::shared_ptr<const Response> r = s.response;
    Trace t{s.parts, [r, shift = s.shift_db](long double f) { return r->loss_db(f) + shift; },
            [r](long double f) { return r->group_delay_s(f); }, {},
            [s, printed](const std::vector<long double>& f) { return phase_on_turn_of(*printed, s, f); }};
    if (!r->singly_terminated()) t.return_loss_db = [r](long double f) { return db_down(r->s11(f)); };
    return t;
}

// A frequency's figures of a ladder shown, its phase unwrapped from `from_hz`.
MarkFigures mark_figures(const Shown& s, const Response& printed, long double f, long double from_hz) {
    const Response& r = *s.response;
    MarkFigures m;
    m.f_hz = f;
    m.parts = s.parts;
    m.loss_db = r.loss_db(f) + s.shift_db;
    if (!r.singly_terminated()) m.return_loss_db = db_down(r.s11(f));
    const std::vector<long double> phase = phase_on_turn_of(printed, s, {std::min(from_hz, f), f});
    m.phase_deg = phase.back();
    m.delay_s = std::isfinite(m.loss_db) ? r.group_delay_s(f) : std::numeric_limits<long double>::quiet_NaN();
    return m;
}

// The measured loss and return loss between the ladder's own terminations, so that they read
// as the design's curves do.
Analysis::MeasuredTrace measured_trace(const Measurement& measured, const Ladder& ladder) {
    const Measurement m = referred_to(measured, ladder.source_r.v, ladder.load_r->v);
    Analysis::MeasuredTrace t;
    t.f_hz = m.f_hz;
    for (std::size_t k = 0; k < m.f_hz.size(); ++k) {
        t.loss_db.push_back(db_down(m.s21[k]));
        t.return_loss_db.push_back(db_down(m.s11[k]));
    }
    return t;
}

}  // namespace

FitRequest fit_request(const Requirement& r, bool fit_q, const Losses& losses) {
    long double lo = std::numeric_limits<long double>::infinity(), hi = 0;
    bool from_dc = false, without_end = false;
    auto edge = [&](long double f) {
        if (f > 0 && std::isfinite(f)) lo = std::min(lo, f), hi = std::max(hi, f);
    };
    for (const Band& b : r.pass) {
        from_dc |= b.lo_hz <= 0;
        without_end |= !std::isfinite(b.hi_hz);
        edge(b.lo_hz), edge(b.hi_hz);
    }
    for (const Band& b : r.stop) edge(b.lo_hz), edge(b.hi_hz);
    FitRequest q;
    q.fit_q = fit_q;
    q.losses = losses;
    q.band_lo_hz = from_dc ? lo / 5 : lo;
    q.band_hi_hz = without_end ? 2 * hi : hi;
    return q;
}

Analysis analyse(const Design& d, const Asked& asked) {
    Analysis a;
    a.negative = negative_parts(d);
    if (asked.series) a.rounding = round_to_series(d.ladder, *asked.series);
    std::optional<Found> found;
    a.figures = measure_figures(d, a.rounding ? &a.rounding->ladder : nullptr, &found);
    if (a.rounding) a.moved_poles = moved_loss_poles(d.ladder, a.figures);
    const auto exact = std::make_shared<const Response>(d.ladder);
    a.reference_db = peak_reference(*exact, bands_of(d));

    // The printed ladder is searched once: the slack's search, when the requirement's bands
    // are the ones it searched, else a search of its own. The limits are the verdict's alone.
    std::optional<Searched> printed;
    a.requirement = asked.requirement ? with_limits(*asked.requirement, asked.limits)
                                      : with_limits(requirement_of(d, &printed, found ? &*found : nullptr), asked.limits);
    const Requirement& req = a.requirement;
    if (!printed) printed = searched(d.ladder, req);
    a.printed = printed->compliance;
    a.printed.meets = meets(req, a.printed.ripple_db, a.printed.stop_min_db);
    if (!exact->singly_terminated()) a.return_loss_db = least_return_loss_db(d.ladder, *exact, req, *printed);
    if (a.rounding) a.rounded = compliance(a.rounding->ladder, {}, req);

    const Ladder& built = built_ladder(d, a);
    if (!asked.losses.lossless()) a.dissipation = dissipation_figures(built, asked.losses, req);
    if (asked.trials) {
        if (asked.trim) a.trim = asked.trim(built);
        a.yield = run_trials(built, req, *asked.trials, asked.envelope_hz, a.trim ? &*a.trim : nullptr);
    }
    if (asked.sensitivity) a.sensitivity = sensitivity(built, asked.losses, req);
    if (asked.measured)
        a.fit = fit_measurement(built, *asked.measured, fit_request(req, asked.fit_q, asked.losses));
    if (asked.s_parameters) a.s_parameters = s_parameters(built, asked.losses, *asked.s_parameters);
    if (asked.step) a.step = step_response(built, asked.losses);
    if (asked.reflection_hz) a.reflection = reflection_trace(built, asked.losses, *asked.reflection_hz, req.pass);

    // A part no shop can make stays in the rounded, lossy and trial ladders too: none of them
    // can be built, and a ladder that cannot be built meets no requirement, whatever its
    // response would be.
    if (!a.negative.empty()) {
        a.printed.meets = false;
        if (a.rounded) a.rounded->meets = false;
        if (a.dissipation) a.dissipation->ideal.meets = a.dissipation->real.meets = false;
        if (a.yield) a.yield->met = 0;
    }

    if (!asked.traces && asked.marks_hz.empty()) return a;
    // The ladders the views show: the printed one, then the rounded one, then the lossy built one.
    std::vector<Shown> shown{{"", exact, 0, resonances_hz(d.ladder)}};
    if (a.rounding)
        shown.push_back({std::string(series_name(*asked.series)) + " parts",
                         std::make_shared<const Response>(a.rounding->ladder), 0, resonances_hz(a.rounding->ladder)});
    if (!asked.losses.lossless()) {
        const auto lossy = std::make_shared<const Response>(built, asked.losses);
        shown.push_back({"lossy parts", lossy, lossless_reference_shift_db(built, Response(built), *lossy), {}});
    }
    for (long double f : asked.marks_hz)
        for (const Shown& s : shown) a.marks.push_back(mark_figures(s, *exact, f, asked.phase_from_hz));
    if (asked.traces) {
        for (const Shown& s : shown) a.traces.push_back(trace_of(s, exact));
        a.return_loss_db_at = a.traces.front().return_loss_db;
        if (asked.measured && built.load_r) a.measured = measured_trace(*asked.measured, built);
    }
    return a;
}

}  // namespace laddersim
