#pragma once
// Part tolerances and the trial ladders of a tolerance run.

#include <cstdint>

#include "laddersim/model/ladder.h"

namespace laddersim {

enum class Distribution {
    uniform,  // anywhere within the tolerance, evenly
    normal,   // Gaussian with the tolerance as three standard deviations
};

struct Tolerance {
    long double inductor = 0;   // relative: 0.05 for 5%
    long double capacitor = 0;
    Distribution distribution = Distribution::uniform;
};

// The largest tolerance taken: within it no part can reach zero or change sign (a normal
// draw is kept within six standard deviations, twice the tolerance).
inline constexpr long double max_tolerance = 0.5L;

// A random generator of the project's own (xoshiro256**, seeded by splitmix64), so that the
// same seed gives the same trials, and the same figures, with any compiler or library.
class Random {
public:
    explicit Random(std::uint64_t seed);
    // Stream `stream` of a seed: one of many independent generators, such as one for each
    // trial of a tolerance run, whose draws do not depend on which thread takes which stream.
    Random(std::uint64_t seed, std::uint64_t stream);
    std::uint64_t next();
    long double uniform();   // in [0, 1)
    long double normal();    // standard normal, within six standard deviations
private:
    std::uint64_t s_[4];
};

// A trial ladder: every inductor and capacitor of the nominal one off by a draw within its
// tolerance. The terminations stay: they are the system's impedances, not parts of the filter.
Ladder trial_ladder(const Ladder& nominal, const Tolerance& tolerance, Random& random);

}  // namespace laddersim
