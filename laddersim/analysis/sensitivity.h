#pragma once
// Which parts matter most: how much the ripple and the stop-band minimum change for a 1%
// change of each inductor and capacitor, ranked.
//
// The figures are extremes over bands, and move unevenly: a pole moved towards the stop-band
// edge costs far more rejection than the same move away gains. Each change is therefore
// taken in the direction that does harm, the worse of +1% and -1%.

#include <optional>
#include <vector>

#include "laddersim/analysis/compliance.h"

namespace laddersim {

struct PartSensitivity {
    Part part;                  // as in the ladder
    std::size_t index = 0;      // the part's place in for_each_part order
    std::size_t branch = 0;     // its branch, from the source end
    long double ripple_db = 0;    // the greater ripple of the part at +1% and at -1%, less the ripple
    long double stop_min_db = 0;  // the lesser stop-band minimum of the two, less the minimum
    // How far, in percent, the part alone may move before the ripple or the stop-band
    // minimum reaches its limit, to first order; empty when the ladder misses the
    // requirement as it is.
    std::optional<long double> drift_percent;
};

// Ranked, the part that most needs a tight tolerance first: by the larger of its two harms,
// each as a share of the margin left to its limit (a margin of less than margin_floor_db
// counts as that much).
std::vector<PartSensitivity> sensitivity(const Ladder& ladder, const Losses& losses,
                                         const Requirement& requirement);

inline constexpr long double margin_floor_db = 0.001L;

}  // namespace laddersim
