/*
 * Trims drawn ladders, judges them and sums up what the trials found. The constructor sizes every
 * array for the whole run, judge fills the entries of one trial, and result reads them once the
 * trials are done.
 */
#include "laddersim/analysis/trimmed_yield.h"

#include <algorithm>
#include <cmath>

namespace laddersim {

namespace {

// The p-th quantile by the nearest rank: a value some trial really needed.
long double quantile(std::vector<long double> v, long double p) {
    if (v.empty()) return 0;
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<long double>(v.size())));
    // The rank counts from 1: of 5 values the median is rank 3, index 2; of 4 it is rank 2, the
    // lower middle one, with no averaging.
    const std::size_t at = std::min(v.size() - 1, rank > 0 ? rank - 1 : 0);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

}  // namespace

// The plan and requirement are held by reference and must outlive the tally.
TrimTally::TrimTally(const TrimPlan& plan, const Requirement& requirement, const Losses& losses, std::size_t trials)
    : plan_(plan),
      requirement_(requirement),
      losses_(losses),
      met_(trials),
      ripple_db_(trials),
      stop_min_db_(trials),
      needed_(plan.trimmers.size(), std::vector<long double>(trials)) {}

void TrimTally::judge(std::size_t n, const Ladder& drawn, Search& search) {
    Ladder trimmed = drawn;
    std::vector<long double> needed;
    trim(trimmed, plan_, needed);
    for (std::size_t k = 0; k < needed.size(); ++k) needed_[k][n] = needed[k];
    // Trimming moves the resonances, so those of the ladder as drawn would mislead the search; the
    // caller's search is overwritten.
    search.resonances_hz = resonances_hz(trimmed);
    const Compliance c = compliance(Response(trimmed, losses_), requirement_, search);
    met_[n] = c.meets;
    ripple_db_[n] = c.ripple_db;
    stop_min_db_[n] = c.stop_min_db;
}

TrimmedYield TrimTally::result() const {
    TrimmedYield y;
    y.trials = static_cast<int>(met_.size());
    y.met = static_cast<int>(std::count(met_.begin(), met_.end(), 1));
    // Without trials there is no greatest or least element to read, so the figures stay at 0.
    if (!met_.empty()) {
        y.median_ripple_db = quantile(ripple_db_, 0.5L);
        y.worst_ripple_db = *std::max_element(ripple_db_.begin(), ripple_db_.end());
        y.median_stop_min_db = quantile(stop_min_db_, 0.5L);
        y.worst_stop_min_db = *std::min_element(stop_min_db_.begin(), stop_min_db_.end());
    }
    for (const auto& v : needed_) y.needed.push_back({quantile(v, 0.01L), quantile(v, 0.99L)});
    return y;
}

}  // namespace laddersim
