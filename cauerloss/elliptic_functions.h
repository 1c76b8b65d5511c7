// The elliptic functions cauerloss computes with routines of its own: truncated sine and
// cosine series, the complete integral K by the ascending Landen transformation, and the
// Jacobi elliptic sine by its Fourier series in the nome. Their series lengths and stopping
// constant are part of the printed results.
#pragma once

#include "cauerloss/elliptic_design.h"

namespace cauerloss {

// Both stopping tests compare with the single nearest to 1E-7, widened to a double.
inline constexpr double EPSILON = 1E-7f;

// The Landen tables hold steps 0 to 30; ordinary moduli need at most 9 steps.
inline constexpr int landen_steps = 30;

// 4 * arctan(1), rounded to a double once at start-up.
double compute_pi();

// x - x^3/3! + ... - x^15/15! and 1 - x^2/2! + ... + x^14/14!, term by term.
double sine_series(double x);
double cosine_series(double x);

// K(m). Throws DesignRefused for a modulus so small that the iteration would outrun its
// tables (it never ends for such moduli).
//
// Accuracy, measured against the arithmetic-geometric mean in long double (relative error,
// largest over the range; K always comes out a little low). The truncated cosine series of
// the last amplitude sets the error, and it grows as the modulus nears 1:
//
//     modulus m                 relative error of K
//     3E-17 to 0.9              below 2.5E-10
//     0.9 to 0.99               below 5E-10
//     0.99 to 0.999             below 3.5E-9
//     0.999 to 0.9999           below 3E-8
//     0.9999 to 0.99999         below 3E-7
//     0.99999 to 0.999999       below 2.5E-6
//     closer to 1               K saturates: 13.61 at m = 1, where the integral is infinite
//
// The saturation is what limits the discrimination a design may ask for: the complementary
// discrimination modulus of a 100 dB filter lies within 5E-11 of 1.
double complete_elliptic_k(double m, double PI);

// sn(u, k) for the modulus k of the design, from its KK, KP and PI.
float elliptic_sn(const EllipticDesign& design, double u);

}  // namespace cauerloss
