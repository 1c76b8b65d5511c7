#pragma once
// The phase of a ladder's transmission S21 in degrees, unwrapped: continuous from the first
// frequency asked for, where it takes its principal value, on through every frequency after it.
//
// Between two frequencies the change is the principal value of the ratio of their S21 once
// the interval is fine enough that it cannot be off by a turn: the interval is halved until
// that change is within 30 degrees and the change the group delay predicts (its mean over the
// interval times the width in radians) within 60, so that a steep transition sampled coarsely
// is followed turn by turn rather than read modulo a turn.
//
// A loss pole on the frequency axis (a lossless ladder's transmission zero) is a true jump of
// half a turn, which no refinement smooths; it is found as a change still near 180 degrees
// over an interval of 1e-12 of its frequency, and taken as +180: the limit of the same ladder
// with any loss at all, whose zero moves into the left half-plane and whose phase then rises
// by half a turn through the notch (so the lossy and lossless curves agree either side). A
// frequency on the pole itself, where S21 is 0, has no phase (NaN); the phase after it counts
// the jump all the same.

#include <vector>

#include "laddersim/engine/response.h"

namespace laddersim {

// At each of the ascending frequencies f_hz (all above 0).
std::vector<long double> unwrapped_phase_deg(const Response& response, const std::vector<long double>& f_hz);

}  // namespace laddersim
