#pragma once
// The one band search: the extremes of a ladder's loss over a band, for the figure table, the
// requirement's verdict, tolerance runs, sensitivity and rounding alike. A band is seen
// through a variable x of the caller's choosing (the low-pass view of a frequency, its log,
// an even spread of a band's ripples); the search itself knows only samples of a function.
//
// Error bound. Every local extremum among the samples is bracketed by its two neighbours and
// refined there by Brent's method (numerics/searches.h), whose abscissa errs by 2^-31 of its
// size (Resolution::finest) or 2^-23 of the bracket (Resolution::values): the value of a
// smooth extremum then errs by less than 1e-12 dB. That holds for every extremum the samples
// resolve, that is, when no two extrema of the same kind lie between neighbouring samples:
// the callers sample a band at least twice per ripple of the ladder's degree, and split a stop
// band at its transmission zeros, between which the loss has one dip. Where only the extreme
// value is wanted (Refine::contenders), an extremum is left unrefined when the parabola
// through its three samples lies worse than the best refined one by more than four times the
// parabola's own correction of its sample, which no resolved extremum does: a parabola
// through three samples of a resolved extremum errs by less than its correction. Samples
// may come from the engine's batch call (Samples::batch): they then only place the brackets
// and choose the extrema refined (the margin above widened by their error), and every value
// returned is still f's own. Level
// crossings are found by TOMS 748 to 4 ulp. Against dense sweeps the ripple, the stop-band
// minimum and the 3 dB edge agree to 1e-4 dB (tests/figures_band_search_test.cpp; 6e-6 dB at
// worst on its designs, the sweeps' own resolution).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "laddersim/engine/response.h"
#include "laddersim/numerics/searches.h"

namespace laddersim {

// A local extremum: where it lies (x), its value, and the bracket it was refined in.
struct Extremum {
    long double x = 0, value = 0;
    long double lo = 0, hi = 0;
};

// Which local extrema are refined: every one, where a ladder near this one is measured at
// their places (each must be a true extremum for that to hold to first order), or only those
// that may be the most extreme, where the extreme value alone is wanted.
enum class Refine { every, contenders };

// How finely: to the last digits of the abscissa, where a figure is printed to eight digits or
// read at the extremum's place (the matched load); or to 2^-23 of the bracket, where only
// values are wanted (a verdict, a trial), a third of the evaluations.
enum class Resolution { finest, values };
inline constexpr int values_bits = 24;

// Where the samples come from: f itself, or the engine's batch call (Response::loss_db over a
// span), whose double precision errs by batch_error_db. Batch samples only place the brackets;
// a batch sample within that error of an extremum's refined value is taken again from f, so
// that every value a search returns is f's own, as if all its samples had come from f.
enum class Samples { exact, batch };

// Every local extremum of f among its samples ys at xs (rising), the ends counted, refined
// between the neighbouring samples. A sample that ties keeps its place: at the end of a band
// it is the exact end.
template <class F>
std::vector<Extremum> local_extrema(F f, const std::vector<long double>& xs, const std::vector<long double>& ys,
                                    bool maximum, Refine refine = Refine::every,
                                    Resolution resolution = Resolution::finest, Samples samples = Samples::exact) {
    const long double sign = maximum ? 1.0L : -1.0L;
    std::vector<Extremum> out;
    std::vector<std::size_t> at;      // the sample of each extremum
    std::vector<long double> vertex;  // the parabola's estimate of each extremum
    for (std::size_t k = 0; k < xs.size(); ++k) {
        const bool left = k == 0 || sign * ys[k] >= sign * ys[k - 1];
        const bool right = k + 1 == xs.size() || sign * ys[k] >= sign * ys[k + 1];
        if (!left || !right) continue;
        const std::size_t lo = k == 0 ? 0 : k - 1, hi = std::min(k + 1, xs.size() - 1);
        out.push_back({xs[k], ys[k], xs[lo], xs[hi]});
        at.push_back(k);
        // Through (lo, k, hi): at an end of the samples there is no parabola, and the end is
        // always refined.
        long double v = -sign * std::numeric_limits<long double>::infinity();
        if (lo != k && hi != k) {
            const long double a = xs[lo] - xs[k], b = xs[hi] - xs[k];
            const long double da = ys[lo] - ys[k], db = ys[hi] - ys[k];
            const long double c2 = (db / b - da / a) / (b - a);  // half the curvature
            const long double c1 = da / a - c2 * a;
            if (sign * c2 < 0) v = ys[k] - c1 * c1 / (4 * c2);
        }
        vertex.push_back(v);
    }
    // Refined best first, so that the best refined value decides which others may be skipped.
    std::vector<std::size_t> order(out.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sign * vertex[a] > sign * vertex[b]; });
    long double best = -sign * std::numeric_limits<long double>::infinity();
    for (std::size_t n : order) {
        Extremum& e = out[n];
        const long double correction = std::fabs(vertex[n] - e.value);
        // Batch samples move a parabola's vertex by up to their own error, on either side.
        const long double noise = samples == Samples::batch ? 2 * batch_error_db(vertex[n]) : 0;
        if (refine == Refine::contenders && std::isfinite(vertex[n]) && std::isfinite(best) &&
            sign * (best - vertex[n]) > 4 * correction + noise)
            continue;
        // Only f's own values compete for the answer.
        if (samples == Samples::batch) e.value = -sign * std::numeric_limits<long double>::infinity();
        if (e.lo != e.hi) {
            auto g = [&](long double x) { return -sign * f(x); };
            const numerics::Point p = resolution == Resolution::finest ? numerics::least_on(g, e.lo, e.hi)
                                                                       : numerics::least_within(g, e.lo, e.hi, values_bits);
            const long double refined = -sign * p.value;
            if (sign * refined > sign * e.value) e.x = p.x, e.value = refined;
        }
        const std::size_t k = at[n], lo = k == 0 ? 0 : k - 1, hi = std::min(k + 1, xs.size() - 1);
        for (std::size_t j : {lo, k, hi}) {
            long double y = ys[j];
            if (samples == Samples::batch) {
                if (!(sign * (e.value - y) <= batch_error_db(y))) continue;
                y = f(xs[j]);
            }
            if (sign * y >= sign * e.value) e.x = xs[j], e.value = y;
        }
        if (!std::isfinite(best) || sign * e.value > sign * best) best = e.value;
    }
    return out;
}

// Samples of f at xs for local_extrema, from the batch values ys, each taken again from f
// wherever local_extrema reads more than its order: at both ends of every comparison of
// neighbours that the batch error (`error`, of a batch value: batch_error_db, or
// batch_pass_band_error_db where every x lies in a pass band) leaves undecided, and at every local extremum of either kind
// and its two neighbours. What is left are batch values whose order against each neighbour is
// the order of f's own by more than both their errors, all that local_extrema asks of them: it
// then finds the extrema that it finds from f's samples alone, with the same values and places,
// to the bit, for a point call's price only where the samples are close.
template <class F, class E>
std::vector<long double> decided_samples(F f, const std::vector<long double>& xs, std::vector<long double> ys,
                                         E error) {
    const std::size_t n = xs.size();
    std::vector<char> own(n, 0);
    auto take = [&](std::size_t k) {
        if (!own[k]) ys[k] = f(xs[k]), own[k] = 1;
    };
    for (std::size_t k = 0; k + 1 < n; ++k)
        if (!(std::fabs(ys[k] - ys[k + 1]) > error(ys[k]) + error(ys[k + 1]))) take(k), take(k + 1);
    // Every comparison is now decided as f's samples decide it, and so is every extremum.
    for (std::size_t k = 0; k < n; ++k) {
        const bool up = (k == 0 || ys[k] >= ys[k - 1]) && (k + 1 == n || ys[k] >= ys[k + 1]);
        const bool down = (k == 0 || ys[k] <= ys[k - 1]) && (k + 1 == n || ys[k] <= ys[k + 1]);
        if (!up && !down) continue;
        take(k);
        if (k > 0) take(k - 1);
        if (k + 1 < n) take(k + 1);
    }
    return ys;
}

// The most extreme of some extrema.
inline const Extremum& best_of(const std::vector<Extremum>& es, bool maximum) {
    return *std::max_element(es.begin(), es.end(), [&](const Extremum& a, const Extremum& b) {
        return maximum ? a.value < b.value : a.value > b.value;
    });
}

// The least value of f over [splits.front(), splits.back()], where f rises without bound (a
// transmission zero) at each inner split and has one dip between neighbouring splits: each
// piece is sampled evenly in x and its dip refined. Every local minimum found, in order.
inline constexpr int samples_per_piece = 8;

inline std::vector<long double> dip_samples(const std::vector<long double>& splits) {
    std::vector<long double> xs;
    for (std::size_t k = 0; k + 1 < splits.size(); ++k)
        for (int i = k == 0 ? 0 : 1; i <= samples_per_piece; ++i)
            xs.push_back(i == samples_per_piece ? splits[k + 1]
                                                : splits[k] + (splits[k + 1] - splits[k]) * i / samples_per_piece);
    return xs;
}

// The same with the samples at dip_samples(splits) taken by the caller: ys from f itself or
// from the batch call, as `samples` says.
template <class F>
std::vector<Extremum> dips_between(F f, const std::vector<long double>& splits, const std::vector<long double>& ys,
                                   Samples samples, Refine refine = Refine::every,
                                   Resolution resolution = Resolution::finest) {
    return local_extrema(f, dip_samples(splits), ys, false, refine, resolution, samples);
}

template <class F>
std::vector<Extremum> dips_between(F f, const std::vector<long double>& splits, Refine refine = Refine::every,
                                   Resolution resolution = Resolution::finest) {
    const std::vector<long double> xs = dip_samples(splits);
    std::vector<long double> ys;
    for (long double x : xs) ys.push_back(f(x));
    return local_extrema(f, xs, ys, false, refine, resolution);
}

// The x in [a, b] at which f passes through level, f(a) on one side of it and f(b) on the other,
// by TOMS 748.
template <class F>
long double crossing(F f, long double level, long double a, long double b) {
    return numerics::root_of([&](long double x) { return f(x) - level; }, a, b);
}

}  // namespace laddersim
