#pragma once
// A root of a function that falls steadily across a bracket, kept below the root: for a limit
// that must not be passed (the largest value a part may take), the lower end of the final
// bracket is the answer, not its midpoint. TOMS 748 from Boost.Math, as root_of in searches.h.
//
// Error bound: the bracket shrunk to 2^-(bits - 1) of its size or better; the value returned
// lies at or below the root by at most that.

#include <boost/math/tools/toms748_solve.hpp>

#include <cstdint>

namespace laddersim::numerics {

template <class G>
long double root_from_below(G g, long double a, long double b, int bits) {
    std::uintmax_t iterations = 200;
    const auto bracket =
        boost::math::tools::toms748_solve(g, a, b, boost::math::tools::eps_tolerance<long double>(bits), iterations);
    return bracket.first;
}

}  // namespace laddersim::numerics
