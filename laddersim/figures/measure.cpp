#include "laddersim/figures/measure.h"

#include <algorithm>
#include <cmath>
#include <limits>


namespace laddersim {

namespace {

// A high-pass response at u = 0 is its limit at infinite frequency; a frequency far above
// every resonance of the ladder stands for it.
constexpr long double far_above = 1e12L;

long double frequency(const Bands& b, long double u) {
    if (!b.high_pass) return u;
    return u > 0 ? 1.0L / u : b.pass_edge_hz * far_above;
}

long double view(const Bands& b, long double f) { return b.high_pass ? 1.0L / f : f; }

struct Extremum {
    long double x, value;
};

// Golden-section search for the extremum of a function unimodal on [a, b], to a relative
// width of the bracket. A smooth extremum needs little: its value errs by the square of the
// width. A zero of |H| is a corner, located only as well as the bracket is narrow.
constexpr long double smooth = 1e-10L, corner = 1e-18L;

template <class F>
Extremum golden(F f, long double a, long double b, bool maximum, long double width = smooth) {
    const long double r = (std::sqrt(5.0L) - 1.0L) / 2.0L;
    const long double sign = maximum ? -1.0L : 1.0L;
    long double c = b - r * (b - a), d = a + r * (b - a);
    long double fc = sign * f(c), fd = sign * f(d);
    for (int i = 0; i < 200 && std::fabs(b - a) > width * std::fabs(b); ++i) {
        if (fc < fd) {
            b = d; d = c; fd = fc;
            c = b - r * (b - a); fc = sign * f(c);
        } else {
            a = c; c = d; fc = fd;
            d = a + r * (b - a); fd = sign * f(d);
        }
    }
    // The ends count too: an extremum may lie at the end of its bracket.
    Extremum best{(a + b) / 2, f((a + b) / 2)};
    for (long double x : {a, b}) {
        const long double v = f(x);
        if (sign * v < sign * best.value) best = {x, v};
    }
    return best;
}

// Samples of a function and the refined extremum near every local extremum among them.
template <class F>
Extremum sampled_extremum(F f, const std::vector<long double>& xs, bool maximum,
                          long double width = smooth) {
    std::vector<long double> ys(xs.size());
    for (std::size_t k = 0; k < xs.size(); ++k) ys[k] = f(xs[k]);
    const long double sign = maximum ? 1.0L : -1.0L;
    Extremum best{xs[0], ys[0]};
    for (std::size_t k = 0; k < xs.size(); ++k) {
        const bool left = k == 0 || sign * ys[k] >= sign * ys[k - 1];
        const bool right = k + 1 == xs.size() || sign * ys[k] >= sign * ys[k + 1];
        if (!left || !right) continue;
        const Extremum e = golden(f, xs[k == 0 ? 0 : k - 1], xs[std::min(k + 1, xs.size() - 1)], maximum, width);
        if (sign * e.value > sign * best.value) best = e;
    }
    return best;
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
    const Extremum hi = sampled_extremum(loss, us, true);
    const Extremum lo = sampled_extremum(loss, us, false);
    const long double f = bands.high_pass && lo.x <= 0 ? std::numeric_limits<long double>::infinity()
                                                       : frequency(bands, lo.x);
    return {hi.value, lo.value, f};
}

long double half_power_frequency(const Response& response, const Bands& bands,
                                 long double reference_db) {
    const long double level = reference_db + 10.0L * std::log10(2.0L);
    auto loss = [&](long double u) { return response.loss_db(frequency(bands, u)); };
    const long double up = view(bands, bands.pass_edge_hz);
    long double top = std::max(view(bands, bands.stop_edge_hz), 2 * up);
    for (int i = 0; i < 64 && loss(top) <= level; ++i) top *= 2;
    const int m = 4096;
    long double below = 0, above = top;
    for (int k = m; k >= 0; --k) {
        const long double u = top * k / m;
        if (loss(u) <= level) {
            below = u;
            above = k == m ? top : top * (k + 1) / m;
            break;
        }
    }
    for (int i = 0; i < 128; ++i) {
        const long double mid = (below + above) / 2;
        (loss(mid) <= level ? below : above) = mid;
    }
    return frequency(bands, (below + above) / 2);
}

long double transmission_zero(const Response& response, long double lo_hz, long double hi_hz) {
    // Work on the log of the frequency: |H| falls to zero linearly in f at a zero.
    auto gain = [&](long double x) {
        return std::abs(response.voltage_ratio(std::exp(x)));
    };
    const int m = 48;
    std::vector<long double> xs(m + 1);
    const long double a = std::log(lo_hz), b = std::log(hi_hz);
    for (int k = 0; k <= m; ++k) xs[static_cast<std::size_t>(k)] = a + (b - a) * k / m;
    return std::exp(sampled_extremum(gain, xs, false, corner).x);
}

long double stop_band_minimum(const Response& response, const Bands& bands,
                              std::vector<long double> zeros_hz) {
    auto loss = [&](long double u) { return response.loss_db(frequency(bands, u)); };
    std::vector<long double> edges{view(bands, bands.stop_edge_hz)};
    for (long double z : zeros_hz) edges.push_back(view(bands, z));
    std::sort(edges.begin() + 1, edges.end());
    // Past the last finite zero the loss dips once more before it rises to the zero at infinity.
    edges.push_back(edges.back() * 100);
    long double least = std::numeric_limits<long double>::infinity();
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        const int m = 32;
        std::vector<long double> us(m + 1);
        for (int i = 0; i <= m; ++i)
            us[static_cast<std::size_t>(i)] = edges[k] + (edges[k + 1] - edges[k]) * i / m;
        least = std::min(least, sampled_extremum(loss, us, false).value);
    }
    return least;
}

long double matched_load(const Response& response, const Bands& bands) {
    const PassBand p = pass_band(response, bands);
    const long double f = std::isinf(p.least_loss_hz) ? bands.pass_edge_hz * far_above : p.least_loss_hz;
    return response.output_impedance(f).real();
}

}  // namespace laddersim
