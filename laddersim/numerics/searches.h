#pragma once
// The one-dimensional searches every measurement is built from, taken from Boost.Math rather
// than written again: Brent's minimisation (parabolic steps where they make progress, golden
// section where they do not) and the TOMS 748 bracketing root finder (cubic inverse
// interpolation inside a bracket that always shrinks).
//
// Error bounds, in long double (a 64-bit significand):
//  - least_on: the abscissa to 2^-31 of its size (plus 2^-33 absolute), the most Brent's
//    method can resolve, since near a smooth minimum the function is flat to the square of
//    the distance. The value there then errs by f''/2 times the square of that, below 1e-16
//    of the function's scale for any minimum the samples of a band resolve.
//  - least_within(bits): the abscissa to 2^-(bits - 1) of the bracket; the value errs by
//    f''/2 times its square, for bits = 24 and a bracket of two samples of a band below
//    1e-12 dB.
//  - root_of: the bracket shrunk to 4 ulp of the root; a bracket whose ends do not straddle a
//    sign change returns the end nearer to zero.

#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace laddersim::numerics {

struct Point {
    long double x = 0, value = 0;
};

// The most evaluations either search takes: both converge long before on the functions here.
inline constexpr std::uintmax_t most_evaluations = 100;

// The least value of f on [a, b] by Brent's method, as finely as it resolves: the abscissa
// to 2^-31 of its size.
template <class F>
Point least_on(F f, long double a, long double b) {
    std::uintmax_t count = most_evaluations;
    const auto p = boost::math::tools::brent_find_minima(f, a, b, std::numeric_limits<long double>::digits / 2, count);
    return {p.first, p.second};
}

// The same to 2^-(bits - 1) of the bracket, in the bracket's own coordinate
// y = (x - a) / (b - a): a narrow bracket far from x = 0 (in the log of a frequency) is
// resolved as finely as any other, and no evaluations are spent below what a value needs.
template <class F>
Point least_within(F f, long double a, long double b, int bits) {
    std::uintmax_t count = most_evaluations;
    const long double w = b - a;
    const auto p =
        boost::math::tools::brent_find_minima([&](long double y) { return f(a + w * y); }, 0.0L, 1.0L, bits, count);
    return {a + w * p.first, p.second};
}

// The x in [a, b] at which g changes sign, g(a) and g(b) of opposite signs (either may be
// infinite: a transmission zero met on the dot). An infinite value is taken as the largest
// finite one, so that the interpolation stays inside the bracket.
template <class G>
long double root_of(G g, long double a, long double b) {
    constexpr long double big = std::numeric_limits<long double>::max() / 4;
    auto finite = [&](long double x) {
        const long double v = g(x);
        return std::isnan(v) ? big : std::clamp(v, -big, big);
    };
    if (b < a) std::swap(a, b);
    const long double ga = finite(a), gb = finite(b);
    if (ga == 0) return a;
    if (gb == 0) return b;
    if ((ga < 0) == (gb < 0)) return std::fabs(ga) < std::fabs(gb) ? a : b;
    std::uintmax_t count = most_evaluations;
    const auto r = boost::math::tools::toms748_solve(finite, a, b, ga, gb,
                                                     boost::math::tools::eps_tolerance<long double>(), count);
    return (r.first + r.second) / 2;
}

}  // namespace laddersim::numerics
