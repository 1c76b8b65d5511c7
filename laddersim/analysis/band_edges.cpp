#include "laddersim/analysis/band_edges.h"

#include <cmath>

#include "laddersim/engine/response.h"
#include "laddersim/analysis/band_search.h"

namespace laddersim {

namespace {

// From `outside` towards `inside` on a log scale, the first sample at or below the level,
// then the crossing between it and the sample before it.
long double edge(const Response& l, long double inside, long double outside, long double level) {
    constexpr int samples = 400;
    const long double ratio = std::log(inside / outside);
    long double before = outside;
    for (int k = 0; k <= samples; ++k) {
        const long double f = outside * std::exp(ratio * k / samples);
        if (l.loss_db(f) <= level) {
            if (k == 0) return outside;
            auto loss = [&](long double x) { return l.loss_db(std::exp(x)); };
            return std::exp(crossing(loss, level, std::log(f), std::log(before)));
        }
        before = f;
    }
    return inside;
}

}  // namespace

Edges pass_band_edges(const Response& l, long double f1, long double f2, long double level) {
    const long double f0 = std::sqrt(f1 * f2);
    const long double reach = 1 + 2 * (f2 - f1) / f0;
    return {edge(l, f0, f1 / reach, level), edge(l, f0, f2 * reach, level)};
}

}  // namespace laddersim
