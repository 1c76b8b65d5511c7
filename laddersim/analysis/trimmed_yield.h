#pragma once
// The trimmed half of a tolerance run: each trial's parts as drawn, then trimmed as a
// technician would set them before the filter is judged, and the range each trimmer needed.

#include <cstddef>
#include <vector>

#include "laddersim/analysis/compliance.h"
#include "laddersim/model/losses.h"
#include "laddersim/design/trim.h"

namespace laddersim {

struct TrimmerRange {
    long double low = 0, high = 0;  // the 1st and 99th percentiles of the change it needed
};

struct TrimmedYield {
    int trials = 0;
    int met = 0;
    long double median_ripple_db = 0, worst_ripple_db = 0;
    long double median_stop_min_db = 0, worst_stop_min_db = 0;
    std::vector<TrimmerRange> needed;  // by trimmer, in the plan's order

    long double yield_percent() const { return trials ? 100.0L * met / trials : 0; }
};

// What the trials found once trimmed, by trial index: trials may be judged in any order, or
// at once on several threads, each trial writing only its own entries.
class TrimTally {
public:
    TrimTally(const TrimPlan& plan, const Requirement& requirement, const Losses& losses, std::size_t trials);

    // Trims trial n's ladder (the parts as drawn) and judges it; `search` is the run's, its
    // resonances set for this ladder.
    void judge(std::size_t n, const Ladder& drawn, Search& search);

    TrimmedYield result() const;

private:
    const TrimPlan& plan_;
    const Requirement& requirement_;
    Losses losses_;
    std::vector<char> met_;
    std::vector<long double> ripple_db_, stop_min_db_;
    std::vector<std::vector<long double>> needed_;  // by trimmer, then trial
};

}  // namespace laddersim
