/*
 * Moves a ladder's parts to the nearest values of a standard series, and converts between a series
 * and its name. rounded_ladder works on a copy, passing each positive part other than a resistor
 * through nearest_in_series, so the ladder's shape and its terminations stay as they were.
 */
#include "laddersim/ladder/rounding.h"

#include <cmath>

namespace laddersim {

namespace {

// Values of one decade, from 1 up, times 100 (E96) or 10 (E12, E24).
const std::vector<int> e12{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
const std::vector<int> e24{10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                           33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
const std::vector<int> e96{100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137,
                           140, 143, 147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191,
                           196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255, 261, 267,
                           274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374,
                           383, 392, 402, 412, 422, 432, 442, 453, 464, 475, 487, 499, 511, 523,
                           536, 549, 562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732,
                           750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

}  // namespace

// The match is exact and case-sensitive; an unknown name gives an empty result.
std::optional<Series> series_named(std::string_view name) {
    if (name == "E12") return Series::e12;
    if (name == "E24") return Series::e24;
    if (name == "E96") return Series::e96;
    return std::nullopt;
}

std::string_view series_name(Series s) {
    switch (s) {
    case Series::e12: return "E12";
    case Series::e24: return "E24";
    case Series::e96: return "E96";
    }
    return "";
}

long double nearest_in_series(long double v, Series s) {
    // Zero, negative, infinite and NaN values come back unchanged, since the logarithms below need
    // a positive finite number. NaN fails the first test.
    if (!(v > 0) || !std::isfinite(v)) return v;
    const std::vector<int>& values = s == Series::e12 ? e12 : s == Series::e24 ? e24 : e96;
    const long double unit = s == Series::e96 ? 100.0L : 10.0L;
    // The power of ten at or below v: 1000 for 4700.
    const long double decade = std::pow(10.0L, std::floor(std::log10(v)));
    long double best = v, best_gap = INFINITY;
    // The neighbours below and above the decade count too: v may sit just inside either end.
    for (long double d : {decade / 10, decade, decade * 10})
        for (int n : values) {
            const long double candidate = d * n / unit;
            // Distance is measured as a ratio, so the boundary between 10 and 12 is their
            // geometric mean, about 10.95, and 10.97 goes to 12.
            const long double gap = std::fabs(std::log(v / candidate));
            // Candidates rise through the loops, so an exact tie keeps the lower one.
            if (gap < best_gap) {
                best_gap = gap;
                best = candidate;
            }
        }
    // For 97 in E12 the candidates on either side are 82 and 100; 100 wins, and it comes from the
    // decade above.
    return best;
}

Ladder rounded_ladder(const Ladder& ladder, Series s) {
    Ladder r = ladder;
    for_each_part(r, [s](Part& p) {
        // A rounded part is a new exact value: no printed digits stand behind it.
        if (p.kind == PartKind::resistor || !(p.value.v > 0)) return;
        p.value = {nearest_in_series(p.value.v, s), 0};
        p.line = 0;
    });
    return r;
}

}  // namespace laddersim
