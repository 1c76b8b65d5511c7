/*
 * Gathers the results for one design into an Analysis. The printed ladder is measured and judged
 * first, then its rounded copy if a series was asked for. Losses, trials and sensitivity work on
 * the ladder that built_ladder picks, so rounding has to be settled before that call. One
 * requirement, fixed early, serves these checks. Traces hold shared ownership of their responses.
 */
#include "laddersim/figures/analysis.h"

#include <cmath>
#include <limits>

namespace laddersim {

namespace {

// A response shared by the functions that sample it, so that they outlive the analysis call.
// `shift_db` refers a lossy ladder's loss to the lossless one's reference.
Trace trace_of(std::string parts, std::shared_ptr<const Response> r, long double shift_db = 0) {
    // The shift moves the loss alone; a constant level in dB has no effect on the delay.
    return {std::move(parts), [r, shift_db](long double f) { return r->loss_db(f) + shift_db; },
            [r](long double f) { return r->group_delay_s(f); }};
}

}  // namespace

Analysis analyse(const Design& d, const Asked& asked) {
    Analysis a;
    a.negative = negative_parts(d);
    if (asked.series) a.rounding = round_to_series(d.ladder, *asked.series);
    a.figures = measure_figures(d, a.rounding ? &a.rounding->ladder : nullptr);
    const auto exact = std::make_shared<const Response>(d.ladder);
    a.reference_db = peak_reference(*exact, bands_of(d));

    // The asked limits apply on top of either source, so they override a supplied requirement too.
    a.requirement = asked.requirement ? with_limits(*asked.requirement, asked.limits)
                                      : with_limits(requirement_of(d), asked.limits);
    const Requirement& req = a.requirement;
    const Search search = search_for(d.ladder, req);
    a.printed = compliance(*exact, req, search);
    // An open load absorbs no power: a lossless ladder then reflects everything, and the figure
    // stays unset.
    if (!exact->open_load()) a.return_loss_db = least_return_loss_db(*exact, req, search);
    if (a.rounding) a.rounded = compliance(a.rounding->ladder, {}, req);

    const Ladder& built = built_ladder(d, a);
    if (!asked.losses.lossless()) a.dissipation = dissipation_figures(built, asked.losses, req);
    if (asked.trials) a.yield = run_trials(built, req, *asked.trials, asked.envelope_hz);
    if (asked.sensitivity) a.sensitivity = sensitivity(built, asked.losses, req);

    if (asked.traces) {
        a.traces.push_back(trace_of("", exact));
        if (a.rounding)
            a.traces.push_back(trace_of(std::string(series_name(*asked.series)) + " parts",
                                        std::make_shared<const Response>(a.rounding->ladder)));
        if (!asked.losses.lossless()) {
            const auto lossy = std::make_shared<const Response>(built, asked.losses);
            a.traces.push_back(
                trace_of("lossy parts", lossy, lossless_reference_shift_db(built, Response(built), *lossy)));
        }
        if (!exact->open_load())
            a.return_loss_db_at = [exact](long double f) {
                // An |s11| of 0.1 gives 20 dB; a perfect match gives infinity instead of the log
                // of zero.
                const long double g = std::abs(exact->s11(f));
                return g > 0 ? -20 * std::log10(g) : std::numeric_limits<long double>::infinity();
            };
    }
    return a;
}

}  // namespace laddersim
