#pragma once
// A tolerance run: trial ladders with their parts off by random draws within their
// tolerances, each held to the requirement. Trial n draws from stream n of the seed, and the
// trials are shared among threads: a seed gives the same figures, to the bit, on any number
// of them.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "laddersim/analysis/compliance.h"
#include "laddersim/analysis/trimmed_yield.h"
#include "laddersim/design/tolerance.h"

namespace laddersim {

struct TrialRun {
    Tolerance tolerance;
    Losses losses;        // finite Q and tolerances combine
    int trials = 1000;
    std::uint64_t seed = 1;
    int threads = 0;      // 0: one for each processor the process may run on
    // Told now and then how many trials are done, from the thread that called run_trials, so
    // that a long run can show that it is moving; empty: nobody is watching.
    std::function<void(std::size_t done, std::size_t total)> progress = nullptr;
};

struct Spread {
    long double median = 0;
    long double worst = 0;
};

struct YieldResult {
    int trials = 0;
    int met = 0;
    Spread ripple_db;       // worst: the greatest
    Spread stop_min_db;     // worst: the least
    // The least and greatest loss of all trials at each frequency asked for.
    std::vector<long double> envelope_low_db, envelope_high_db;
    std::optional<TrimmedYield> trimmed;  // the same trials, trimmed

    long double yield_percent() const { return trials ? 100.0L * met / trials : 0; }
    // Where the true fraction lies, in percent, at 95% confidence: Wilson's score interval,
    // which unlike one standard error stays meaningful when none or all of the trials meet
    // (200 of 200 still leaves 98.1% to 100%).
    struct Interval {
        long double lo_percent = 0, hi_percent = 100;
    };
    Interval interval_percent() const;
};

// With a trim plan, every trial is judged a second time, trimmed (YieldResult::trimmed).
YieldResult run_trials(const Ladder& nominal, const Requirement& requirement, const TrialRun& run,
                       const std::vector<long double>& envelope_hz = {}, const TrimPlan* trim = nullptr);

}  // namespace laddersim
