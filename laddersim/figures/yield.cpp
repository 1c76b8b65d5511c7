/*
 * Estimates how a ladder fares when its parts vary, by building random trial ladders and checking
 * each against the requirement. Every trial adds to the count of passes, the lists of ripple and
 * stop-band loss, and the envelope of loss at the given frequencies. The medians and worst cases
 * are taken once the loop ends.
 */
#include "laddersim/figures/yield.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace laddersim {

namespace {

// Takes a copy because nth_element reorders it. For an even count the other middle value is the
// greatest of the lower half: 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
long double median(std::vector<long double> v) {
    if (v.empty()) return 0;
    const std::size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
    const long double upper = v[mid];
    if (v.size() % 2) return upper;
    return (*std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid)) + upper) / 2;
}

}  // namespace

// Binomial error of the pass rate: 90 met out of 100 gives 3 percent. It is zero when all or none
// pass.
long double YieldResult::standard_error_percent() const {
    if (trials == 0) return 0;
    const long double p = static_cast<long double>(met) / trials;
    return 100 * std::sqrt(p * (1 - p) / trials);
}

YieldResult run_trials(const Ladder& nominal, const Requirement& req, const TrialRun& run,
                       const std::vector<long double>& envelope_hz) {
    YieldResult y;
    y.trials = run.trials;
    // The ladder's shape is the same in every trial; its resonances move a little, and the
    // searches find the dips between them wherever they lie.
    Search search = search_for(nominal, req);
    seed_pass_bands(search, Response(nominal, run.losses), req);
    // One generator runs through all the trials, so each trial's parts depend on the draws before
    // it.
    Random random(run.seed);
    std::vector<long double> ripples, stops;
    ripples.reserve(static_cast<std::size_t>(run.trials));
    stops.reserve(static_cast<std::size_t>(run.trials));
    // Opposite infinities let the first trial's loss replace both bounds; with no trials they
    // remain.
    y.envelope_low_db.assign(envelope_hz.size(), std::numeric_limits<long double>::infinity());
    y.envelope_high_db.assign(envelope_hz.size(), -std::numeric_limits<long double>::infinity());
    for (int n = 0; n < run.trials; ++n) {
        const Ladder trial = trial_ladder(nominal, run.tolerance, random);
        // Only the resonances are renewed per trial; the rest of the search is reused.
        search.resonances_hz = resonances_hz(trial);
        const Response response(trial, run.losses);
        const Compliance c = compliance(response, req, search);
        y.met += c.meets;
        ripples.push_back(c.ripple_db);
        stops.push_back(c.stop_min_db);
        for (std::size_t k = 0; k < envelope_hz.size(); ++k) {
            const long double loss = bounded_loss_db(response, envelope_hz[k]);
            y.envelope_low_db[k] = std::min(y.envelope_low_db[k], loss);
            y.envelope_high_db[k] = std::max(y.envelope_high_db[k], loss);
        }
    }
    if (!ripples.empty()) {
        y.ripple_db = {median(ripples), *std::max_element(ripples.begin(), ripples.end())};
        y.stop_min_db = {median(stops), *std::min_element(stops.begin(), stops.end())};
    }
    return y;
}

}  // namespace laddersim
