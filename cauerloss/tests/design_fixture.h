// For the tests of cauerloss: a filter record as the dialogue sets it up, and an independent
// reference for the complete elliptic integral K, the arithmetic-geometric mean in long
// double, which converges quadratically for every modulus below 1 and shares nothing with
// the program's Landen routine.
#pragma once

#include <cmath>
#include <numbers>

#include "cauerloss/elliptic_design.h"
#include "cauerloss/elliptic_functions.h"

namespace cauerloss {

// The record of a new filter with its four values typed, before the degree step.
inline EllipticDesign design_for(float AMAX, float AMIN, float FB, float FH) {
    EllipticDesign d;
    d.PI = compute_pi();
    d.AMAX = AMAX;
    d.AMIN = AMIN;
    d.FB = FB;
    d.FH = FH;
    return d;
}

namespace reference {

// K for the modulus whose complement is mc: pi / (2 AGM(1, mc)). Given the complement, it
// stays exact as the modulus nears 1, where 1 - m^2 would cancel.
inline long double k_of_complement(long double mc) {
    long double a = 1;
    long double b = mc;
    for (int i = 0; i < 40 && a != b; ++i) {
        const long double mean = (a + b) / 2;
        b = std::sqrt(a * b);
        a = mean;
    }
    return std::numbers::pi_v<long double> / (2 * a);
}

// K of the modulus m.
inline long double k(long double m) { return k_of_complement(std::sqrt(1 - m * m)); }

}  // namespace reference
}  // namespace cauerloss
