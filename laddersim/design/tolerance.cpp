#include "laddersim/design/tolerance.h"

#include <cmath>

namespace laddersim {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random(std::uint64_t seed) {
    for (std::uint64_t& s : s_) s = splitmix64(seed);
}

Random::Random(std::uint64_t seed, std::uint64_t stream) {
    // The seed's splitmix64 value with the stream's index xored into its low bits, then four
    // steps of splitmix64 from there. The starts of two streams (fewer than 2^32 of them) lie
    // less than 2^32 apart, and one to three steps of 0x9e3779b97f4a7c15 move much further,
    // so no two streams take a step from the same point; the mixing of each step leaves
    // neighbouring starts unrelated.
    std::uint64_t x = seed;
    x = splitmix64(x) ^ stream;
    for (std::uint64_t& s : s_) s = splitmix64(x);
}

std::uint64_t Random::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

long double Random::uniform() {
    // The top 64 bits as a fraction: exact in the 64-bit significand of a long double.
    return std::ldexp(static_cast<long double>(next()), -64);
}

long double Random::normal() {
    // Marsaglia's polar method, one value of each pair kept: no state beyond the generator's.
    // Beyond six standard deviations a draw is taken again, so that a part within the largest
    // tolerance stays positive.
    for (;;) {
        const long double u = 2 * uniform() - 1, v = 2 * uniform() - 1;
        const long double s = u * u + v * v;
        if (s >= 1 || s == 0) continue;
        const long double z = u * std::sqrt(-2 * std::log(s) / s);
        if (std::fabs(z) <= 6) return z;
    }
}

Ladder trial_ladder(const Ladder& nominal, const Tolerance& t, Random& random) {
    Ladder trial = nominal;
    for_each_part(trial, [&](Part& p) {
        const long double tol = p.kind == PartKind::inductor ? t.inductor
                                : p.kind == PartKind::capacitor ? t.capacitor
                                                                : 0;
        if (tol <= 0) return;
        const long double draw = t.distribution == Distribution::uniform ? 2 * random.uniform() - 1
                                                                         : random.normal() / 3;
        p.value.v *= 1 + tol * draw;
    });
    return trial;
}

}  // namespace laddersim
