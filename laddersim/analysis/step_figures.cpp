/*
 * Reads the peak, settling, rise, delay and overshoot off a ladder's step response. An even time
 * grid gives samples that locate each feature, and a solver then refines it on the response itself
 * between neighbouring samples. The peak comes first, because it decides whether the final value
 * counts as zero and so which figures exist. The figures use a finer grid than the samples handed
 * back for display.
 */
#include "laddersim/analysis/step_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/roots.hpp>

namespace laddersim {

namespace {

// The searches' samples: a twentieth of the fastest ringing, out to where the modes have died.
std::vector<long double> search_times(const TimeResponse& r) {
    return time_sweep(r, 100001);
}

// Where f, which changes sign from t0 to t1, crosses zero.
template <class F>
long double crossing(F f, long double t0, long double t1) {
    // The ends must differ in sign or one must be zero, since TOMS 748 works on a bracket; an end
    // already at zero is the answer.
    const long double f0 = f(t0), f1 = f(t1);
    if (f0 == 0) return t0;
    if (f1 == 0) return t1;
    std::uintmax_t iterations = 200;
    const auto tol = boost::math::tools::eps_tolerance<long double>(60);
    const auto [lo, hi] = boost::math::tools::toms748_solve(f, t0, t1, f0, f1, tol, iterations);
    return (lo + hi) / 2;
}

}  // namespace

std::vector<long double> time_sweep(const TimeResponse& r, std::size_t most) {
    const long double end = r.settled_by_s();
    // The cap on the count wins over fineness: with an end of 1 s, a fastest time of 0.1 ms and
    // 20001 samples at most, the step is 50 us rather than 5 us.
    const long double step = std::max(r.fastest_s() / 20, end / static_cast<long double>(most - 1));
    const std::size_t n = std::min(most, static_cast<std::size_t>(std::ceil(end / step)) + 1);
    std::vector<long double> t(n);
    for (std::size_t k = 0; k < n; ++k) t[k] = end * static_cast<long double>(k) / static_cast<long double>(n - 1);
    return t;
}

StepFigures step_figures(const TimeResponse& r) {
    StepFigures s;
    s.final_v = r.final_value();
    const std::vector<long double> t = search_times(r);
    // The grid is even and starts at 0, so its second time is the spacing, and v[k] belongs to
    // t[k].
    const std::vector<long double> v = r.samples(t.size() > 1 ? t[1] : 0, t.size()).step;

    // The peak: the largest sample, refined between its neighbours.
    std::size_t top = 0;
    for (std::size_t k = 1; k < v.size(); ++k)
        if (std::fabs(v[k]) > std::fabs(v[top])) top = k;
    const long double sign = v[top] < 0 ? -1 : 1;
    // A peak on the first or last sample has no neighbour on one side to bracket it and is taken
    // as sampled. Elsewhere the sign turns a peak of either polarity into the minimum that Brent's
    // method looks for.
    if (top > 0 && top + 1 < t.size()) {
        const auto best = boost::math::tools::brent_find_minima(
            [&](long double x) { return -sign * r.step(x); }, t[top - 1], t[top + 1], 60);
        s.peak_s = best.first;
        s.peak_v = r.step(best.first);
    } else {
        s.peak_s = t[top];
        s.peak_v = v[top];
    }

    // Settling: the last sample outside the 1% band, then the crossing after it.
    const long double scale = std::fabs(s.final_v) > 1e-9L * std::fabs(s.peak_v) ? s.final_v : 0;
    // A final value within 1e-9 of the peak counts as zero, and the band is then 1% of the peak
    // around 0. A final value of 0.5 gives a band of 0.005 either side.
    s.returns_to_zero = scale == 0;
    const long double band = 0.01L * std::fabs(scale != 0 ? scale : s.peak_v);
    auto outside = [&](long double x) { return std::fabs(r.step(x) - scale) - band; };
    // Walking back from the end makes the first sample found outside the band the latest one. If
    // none is outside, settling_s stays 0.
    for (std::size_t k = t.size() - 1; k-- > 0;)
        if (std::fabs(v[k] - scale) > band) {
            s.settling_s = crossing(outside, t[k], t[k + 1]);
            break;
        }
    // The levels below divide by the final value, so rise, delay and overshoot keep their zeros
    // here.
    if (s.returns_to_zero) return s;

    // The first crossings of 10%, 50% and 90% of the final value.
    auto first = [&](long double level) {
        // Dividing by scale makes a negative final value read as rising too. With a final value of
        // 2, samples of 0.9 and 1.2 become 0.45 and 0.6 and bracket the 50% level. Without a
        // crossing the last time is returned.
        for (std::size_t k = 0; k + 1 < t.size(); ++k)
            if ((v[k] / scale - level) * (v[k + 1] / scale - level) <= 0 && v[k + 1] / scale >= level)
                return crossing([&](long double x) { return r.step(x) / scale - level; }, t[k], t[k + 1]);
        return t.back();
    };
    const long double t10 = first(0.1L), t50 = first(0.5L), t90 = first(0.9L);
    s.t10_s = t10;
    s.t90_s = t90;
    s.rise_s = t90 - t10;
    s.delay_s = t50;
    // A peak of 1.1 over a final value of 1 gives 10%; a peak of the opposite sign would come out
    // negative and is held at 0.
    s.overshoot_percent = std::max(0.0L, 100 * (s.peak_v / s.final_v - 1));
    return s;
}

StepResponse step_response(const Ladder& ladder, const Losses& losses) {
    // Only a std::domain_error becomes StepRefused, keeping its text; other exceptions pass
    // through. The modes are moved into the result last, once the figures and samples have been
    // taken from them.
    try {
        TimeResponse modes(ladder, losses);
        const StepFigures figures = step_figures(modes);
        std::vector<long double> t = time_sweep(modes);
        TimeResponse::Samples samples = modes.samples(t.size() > 1 ? t[1] : 0, t.size());
        return {std::move(modes), figures, std::move(t), std::move(samples)};
    } catch (const std::domain_error& e) {
        throw StepRefused(e.what());
    }
}

}  // namespace laddersim
