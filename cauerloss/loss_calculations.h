// The calculations of one filter: its degree, its loss poles, and its loss at a frequency.
// They work on the program's EllipticDesign record and print nothing.
#pragma once

#include <functional>

#include "cauerloss/elliptic_design.h"
#include "console/checked_math.h"

namespace cauerloss {

// Fills EPS2, L, S, k, the four integrals, N and P from AMAX, AMIN, FB and FH, and sets R
// to 1 for normalise_loss.
void compute_degree(EllipticDesign& design);

// The degree for a degree ratio: one more than its whole part, also when the ratio is itself
// a whole number.
float degree_from_ratio(console::ext ratio);

// Fills SN and W for poles 1 to M and hands each pole frequency in Hz to pole_found as soon
// as it is known. Throws DesignRefused when the degree needs more poles than the tables hold.
void compute_loss_poles(EllipticDesign& design, const std::function<void(float)>& pole_found);

// Sets RN so that the characteristic function is 1 at FB.
void normalise_loss(EllipticDesign& design);

// The loss in dB at F Hz.
float loss_at(EllipticDesign& design, float F);

}  // namespace cauerloss
