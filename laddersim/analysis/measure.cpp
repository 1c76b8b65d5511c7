#include "laddersim/analysis/measure.h"

#include "laddersim/analysis/band_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace laddersim {

namespace {

constexpr long double infinity = std::numeric_limits<long double>::infinity();

// A high-pass response at u = 0 is its limit at infinite frequency; a frequency far above
// every resonance of the ladder stands for it.
long double frequency(const Bands& b, long double u) {
    const long double f = b.map.image(u, b.side);
    return std::isfinite(f) ? f : b.pass_edge_hz * far_beyond_band;
}

long double view(const Bands& b, long double f) { return b.map.to_lowpass(f); }

// The loss at the frequencies of us by the engine's batch call: a search's samples, which
// place its brackets (band_search.h, Samples::batch).
std::vector<long double> sampled_loss(const Response& r, const Bands& b, const std::vector<long double>& us) {
    std::vector<long double> hz(us.size());
    for (std::size_t k = 0; k < us.size(); ++k) hz[k] = frequency(b, us[k]);
    return r.loss_db(hz);
}

// How finely a transmission zero is located, relative to the size of its abscissa: by the
// minimum of |H|^2, smooth there, to the last digits.
constexpr long double corner = 1e-13L;

// |H|^2 at or below this (a loss of 240 dB) is a transmission zero, not just a deep notch.
constexpr long double zero_gain = 1e-24L;

// A search near a first result measures how far a move of half a printed step takes it, a
// few parts in 1e5, to two digits: its own resolution may be coarser than a first search's.
// |H|^2 at most unmoved_gain where a zero lay puts it within some 1e-10 of there, for any
// zero with a slope of |H| of 1e-6 or more per unit of the log of the frequency.
constexpr long double near_zero = 1e-9L, unmoved_gain = 1e-32L;

using numerics::Point;

// Near a zero |H|^2 is a parabola in the log of the frequency: the vertex of the one through
// three close points lands near the zero, and each vertex from there gains as many digits
// again. Empty where the points make no such parabola or the vertex leaves [lo, hi].
template <class G>
std::optional<Point> zero_by_vertices(G gain, long double x, long double lo, long double hi,
                                      long double tol = corner, bool value_wanted = true,
                                      long double first_step = 1e-4L) {
    long double step = std::min(first_step, (hi - lo) / 4);
    for (int i = 0; i < 8; ++i) {
        const long double g0 = gain(x), gl = gain(x - step), gr = gain(x + step);
        const long double curvature = gr - 2 * g0 + gl;
        if (g0 == 0 && gl > 0 && gr > 0) return Point{x, 0};
        const long double move = -step * (gr - gl) / (2 * curvature);
        if (!(curvature > 0)) return std::nullopt;
        if (!(x + move >= lo && x + move <= hi)) return std::nullopt;
        x += move;
        if (std::fabs(move) <= tol * std::max(1.0L, std::fabs(x))) return Point{x, value_wanted ? gain(x) : 0};
        step = std::clamp(std::fabs(move), 1e-12L, step);
    }
    return Point{x, value_wanted ? gain(x) : 0};
}

// Each extremum of `near` moved to the ladder at hand, by its value where it lay: `loss_db`
// from `first` on, the batch call's at the places of extremes_hz. Its error (engine/response.h)
// is a millionth or less of what a half step of the printed digits moves a value, far below
// the two digits a spread is shown to.
std::vector<Extremum> moved(const std::vector<Extremum>& near, const std::vector<long double>& loss_db,
                            std::size_t first) {
    std::vector<Extremum> out = near;
    for (std::size_t k = 0; k < out.size(); ++k) out[k].value = loss_db.at(first + k);
    return out;
}

PassBand pass_band_of(const Bands& bands, std::vector<Extremum> maxima, std::vector<Extremum> minima,
                      std::size_t least) {
    const Extremum& l = minima[least];
    const long double f = frequency(bands, l.x);
    long double min_db = l.value;
    for (const Extremum& e : minima) min_db = std::min(min_db, e.value);
    return {best_of(maxima, true).value, min_db, f, std::move(maxima), std::move(minima), least};
}

}  // namespace

PassBand pass_band(const Response& response, const Bands& bands) {
    // Samples dense towards the edge, where the ripple of an equal-ripple response crowds:
    // some 16 to each ripple.
    const std::size_t m = 64 + 16 * (response.branch_count() + 1);
    const long double up = view(bands, bands.pass_edge_hz);
    std::vector<long double> us(m + 1);
    for (std::size_t k = 0; k <= m; ++k)
        us[k] = up * std::sin(pi / 2 * static_cast<long double>(k) / static_cast<long double>(m));
    us[m] = up;
    auto loss = [&](long double u) { return response.loss_db(frequency(bands, u)); };
    // Between the terminations every minimum lies at 0 dB, and which of them is least (where
    // the matched load is read) is decided by the last digits of the point call: the batch
    // samples are taken again from it wherever the extrema read them.
    const std::vector<long double> ys =
        decided_samples(loss, us, sampled_loss(response, bands, us), batch_pass_band_error_db);
    auto maxima = local_extrema(loss, us, ys, true);
    auto minima = local_extrema(loss, us, ys, false);
    // The matched load is read where the least loss lies: that place to the last digits, by
    // the vertices of the parabola the loss makes there between its terminations.
    for (Extremum& e : minima) {
        if (e.lo == e.hi) continue;
        const auto p = zero_by_vertices(loss, e.x, e.lo, e.hi);
        if (p && p->value <= e.value) e.x = p->x, e.value = p->value;
    }
    const auto least = static_cast<std::size_t>(&best_of(minima, false) - minima.data());
    return pass_band_of(bands, std::move(maxima), std::move(minima), least);
}

std::vector<long double> extremes_hz(const Bands& bands, const PassBand& pass, const std::optional<StopBand>& stop) {
    std::vector<long double> hz;
    for (const Extremum& e : pass.maxima) hz.push_back(frequency(bands, e.x));
    for (const Extremum& e : pass.minima) hz.push_back(frequency(bands, e.x));
    if (stop)
        for (const Extremum& e : stop->minima) hz.push_back(frequency(bands, e.x));
    return hz;
}

PassBand pass_band_near(const Response& response, const Bands& bands, const PassBand& near,
                        const std::vector<long double>& loss_db) {
    auto loss = [&](long double u) { return response.loss_db(frequency(bands, u)); };
    auto maxima = moved(near.maxima, loss_db, 0);
    auto minima = moved(near.minima, loss_db, near.maxima.size());
    // The least loss of the first ladder is followed to where it moved: the matched load is
    // read there, and its place moves that figure to first order. (The minima of a lossless
    // ladder between its terminations all lie at 0 dB; which one is least after a move of the
    // last digit is chance, and the same one is followed instead.)
    // Between the terminations the loss near a minimum is a parabola too (of |S11|^2). A least
    // loss at u = 0 (its bracket starts there) needs no search: the loss of any ladder is even
    // in u, so its minimum stays at u = 0 when the parts move, and the load read beside it, even
    // too, differs from the load at u = 0 only as u^2. The place found for the exact ladder
    // serves; the vertices find no parabola there, and Brent's search only followed the
    // rounding noise of a flat loss.
    Extremum& least = minima[near.least];
    if (least.lo != least.hi && least.lo > 0) {
        least.value = loss(least.x);  // the vertices' place, where the load is read, from the exact loss
        auto p = zero_by_vertices(loss, least.x, least.lo, least.hi, near_zero);
        if (!p) p = numerics::least_on(loss, least.lo, least.hi);
        if (p->value < least.value) least.x = p->x, least.value = p->value;
    }
    PassBand out = pass_band_of(bands, std::move(maxima), std::move(minima), near.least);
    return out;
}

namespace {

long double half_power_level(long double reference_db) { return reference_db + 10.0L * std::log10(2.0L); }

}  // namespace

long double half_power_frequency(const Response& response, const Bands& bands, long double reference_db) {
    const long double level = half_power_level(reference_db);
    auto loss = [&](long double u) { return response.loss_db(frequency(bands, u)); };
    const long double up = view(bands, bands.pass_edge_hz);
    long double top = std::max(view(bands, bands.stop_edge_hz), 2 * up);
    for (int i = 0; i < 64 && loss(top) <= level; ++i) top *= 2;
    // From the top down to the first sample at or below the level: the outermost crossing.
    // The samples come from the batch call; one within its error of the level is taken again
    // from the point call, so that each sample falls on the side the point call puts it.
    const int m = 256;
    std::vector<long double> us(m + 1);
    for (int k = 0; k <= m; ++k) us[static_cast<std::size_t>(k)] = top * k / m;
    const std::vector<long double> sampled = sampled_loss(response, bands, us);
    long double below = 0, above = top;
    for (int k = m; k >= 0; --k) {
        const long double u = top * k / m;
        const long double s = sampled[static_cast<std::size_t>(k)];
        if (std::fabs(s - level) <= batch_error_db(s) ? loss(u) <= level : s <= level) {
            below = u;
            above = k == m ? top : top * (k + 1) / m;
            break;
        }
    }
    if (below == above) return frequency(bands, below);
    return frequency(bands, crossing(loss, level, below, above));
}

long double half_power_near(const Response& response, const Bands& bands, long double reference_db,
                            long double near_hz) {
    const long double level = half_power_level(reference_db);
    auto g = [&](long double u) { return response.loss_db(frequency(bands, u)) - level; };
    const long double u0 = view(bands, near_hz);
    if (!(u0 > 0) || !std::isfinite(u0)) return half_power_frequency(response, bands, reference_db);
    // One secant step from the first crossing: the move is a few parts in 1e5, and the step
    // errs by its square.
    const long double du = u0 * 1e-7L;
    const long double g0 = g(u0), slope = (g(u0 + du) - g0) / du;
    const long double u = u0 - g0 / slope;
    if (!(slope > 0) || !(std::fabs(u - u0) < u0 * 1e-2L)) return half_power_frequency(response, bands, reference_db);
    return frequency(bands, u);
}

namespace {

// Samples of a loss pole's bracket, on the log of the frequency.
constexpr int zero_samples = 32;

// |H|^2 on the log of the frequency: smooth through a transmission zero, where |H| itself
// has a corner.
auto power_gain(const Response& response) {
    return [&response](long double x) { return response.power_ratio(std::exp(x)); };
}

// The batch loss at the frequencies whose logs are xs.
std::vector<long double> batch_loss_at_log(const Response& r, const std::vector<long double>& xs) {
    std::vector<long double> hz(xs.size());
    for (std::size_t k = 0; k < xs.size(); ++k) hz[k] = std::exp(xs[k]);
    return r.loss_db(hz);
}

}  // namespace


long double transmission_zero(const Response& response, long double lo_hz, long double hi_hz,
                              long double expected_hz) {
    const long double x_expected = std::log(expected_hz);
    const int m = zero_samples;
    std::vector<long double> xs(m + 1), ys(m + 1);
    const long double a = std::log(lo_hz), b = std::log(hi_hz);
    const auto gain = power_gain(response);
    for (int k = 0; k <= m; ++k) xs[static_cast<std::size_t>(k)] = a + (b - a) * k / m;
    // The samples only place the brackets: the batch loss orders them as |H|^2 does, reversed.
    // Every value compared below with a refined one is |H|^2 itself.
    ys = batch_loss_at_log(response, xs);
    for (long double& y : ys) y = -y;
    // Every local minimum of the samples, refined: by vertices where it is a zero's parabola,
    // by Brent's method otherwise (a notch that is no zero, or the bracket's end). A sample at
    // the bracket's end may be low because the next zero lies beyond it, with this one's zero
    // inside beside it: the refinement starts from the least of finer samples between the
    // neighbours, so that it takes the deeper of the two. The deepest samples are refined
    // first: once a true zero is found, a minimum that is no zero's parabola cannot be the
    // answer (it is neither deeper nor a zero to be told apart), and Brent's search of it,
    // which crept up to a bracket's end from every pole, is left out.
    std::vector<std::size_t> candidates;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        const bool left = k == 0 || ys[k] <= ys[k - 1];
        const bool right = k + 1 == xs.size() || ys[k] <= ys[k + 1];
        if (left && right) candidates.push_back(k);
    }
    std::vector<std::size_t> deepest_first = candidates;
    std::stable_sort(deepest_first.begin(), deepest_first.end(),
                     [&](std::size_t i, std::size_t j) { return ys[i] < ys[j]; });
    std::vector<Extremum> minima(candidates.size());
    bool zero_found = false;
    for (const std::size_t k : deepest_first) {
        const std::size_t lo = k == 0 ? 0 : k - 1, hi = std::min(k + 1, xs.size() - 1);
        const long double sample_gain = gain(xs[k]);
        Extremum e{xs[k], sample_gain, xs[lo], xs[hi]};
        constexpr int finer = 16;
        const long double h = (xs[hi] - xs[lo]) / finer;
        std::vector<long double> between(finer - 1);
        for (int i = 1; i < finer; ++i) between[static_cast<std::size_t>(i - 1)] = xs[lo] + h * i;
        const std::vector<long double> loss = batch_loss_at_log(response, between);
        long double x0 = xs[k], l0 = -ys[k];
        for (std::size_t i = 0; i < between.size(); ++i)
            if (loss[i] > l0) x0 = between[i], l0 = loss[i];
        const long double a0 = std::max(xs[lo], x0 - h), b0 = std::min(xs[hi], x0 + h);
        auto p = zero_by_vertices(gain, x0, a0, b0);
        if (!p && !(zero_found && e.value > zero_gain)) p = numerics::least_on(gain, a0, b0);
        if (p && p->value < e.value) e.x = p->x, e.value = p->value;
        // The sample's own |H|^2 ties the batch loss to |H|^2 (the loss is a constant less
        // 10 log10 |H|^2): a neighbour whose batch loss lies more than 3 dB below what e's value
        // means, far beyond the batch error, cannot reach that value and is not taken again.
        const long double sample_db = -ys[k], offset_db = sample_db + 10 * std::log10(sample_gain);
        for (std::size_t j : {lo, hi}) {
            const long double neighbour_db = -ys[j];
            if (sample_db <= 300 && neighbour_db <= 300 && std::isfinite(offset_db) &&
                offset_db - 10 * std::log10(e.value) > neighbour_db + 3)
                continue;
            if (const long double g = gain(xs[j]); g <= e.value) e.x = xs[j], e.value = g;
        }
        zero_found = zero_found || e.value <= zero_gain;
        minima[static_cast<std::size_t>(std::lower_bound(candidates.begin(), candidates.end(), k) - candidates.begin())] = e;
    }
    // Two zeros in one bracket (parts moved off their values) are told apart by the one
    // expected: of the true zeros the nearest to it, not the one that rounding made deeper.
    const Extremum* pick = &best_of(minima, false);
    if (pick->value <= zero_gain)
        for (const Extremum& e : minima)
            if (e.value <= zero_gain && std::fabs(e.x - x_expected) < std::fabs(pick->x - x_expected))
                pick = &e;
    return std::exp(pick->x);
}

long double transmission_zero_near(const Response& response, long double lo_hz, long double hi_hz,
                                   long double near_hz) {
    const long double a = std::log(lo_hz), b = std::log(hi_hz), x = std::log(near_hz);
    const long double h = (b - a) / zero_samples;
    const auto gain = power_gain(response);
    // A zero that the move left where it was: most moves touch one resonator of many.
    if (gain(x) <= unmoved_gain) return near_hz;
    // The zero has moved by about as much as the parts, a few parts in 1e5: the first
    // parabola spans no more, so that a dip beside the zero (FS a part in 1e4 below the
    // lowest pole of a narrow transition) does not bend it. The zero is found to the last
    // digits: the spread adds up some fifty such moves, and an error of 1e-9 in each was a
    // third of a band form's spread.
    const auto p = zero_by_vertices(gain, x, std::max(a, x - h), std::min(b, x + h), corner, false, 1e-6L);
    // Not a zero's parabola here: a search of the whole bracket.
    return p ? std::exp(p->x) : transmission_zero(response, lo_hz, hi_hz, near_hz);
}

StopBand stop_band_minimum(const Response& response, const Bands& bands, std::vector<long double> zeros_hz) {
    auto loss = [&](long double u) { return response.loss_db(frequency(bands, u)); };
    std::vector<long double> splits{view(bands, bands.stop_edge_hz)};
    for (long double z : zeros_hz) splits.push_back(view(bands, z));
    std::sort(splits.begin() + 1, splits.end());
    // Past the last finite zero the loss dips once more before it rises to the zero at infinity.
    splits.push_back(splits.back() * 100);
    StopBand out{infinity, dips_between(loss, splits, sampled_loss(response, bands, dip_samples(splits)), Samples::batch)};
    for (const Extremum& e : out.minima) out.min_db = std::min(out.min_db, e.value);
    return out;
}

StopBand stop_band_near(const PassBand& near_pass, const StopBand& near, const std::vector<long double>& loss_db) {
    StopBand out{infinity, moved(near.minima, loss_db, near_pass.maxima.size() + near_pass.minima.size())};
    for (const Extremum& e : out.minima) out.min_db = std::min(out.min_db, e.value);
    return out;
}

long double matched_load(const Response& response, const PassBand& pass) {
    return response.output_impedance(pass.least_loss_hz).real();
}

long double matched_load_near(const Response& response, const PassBand& pass) {
    return response.output_impedance_near(static_cast<double>(pass.least_loss_hz)).real();
}

}  // namespace laddersim
