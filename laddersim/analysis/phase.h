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
// A loss pole on the frequency axis (a lossless ladder's transmission zero) is a true jump,
// which no refinement smooths. Each zero of order m is taken as a rise of m half turns: the
// limit of the same ladder with any loss at all, whose zeros move into the left half-plane
// and whose phase then rises by half a turn for each through the notch, so that the lossy and
// lossless curves agree either side, and every ladder of the same order ends on the same
// turn. Coinciding zeros (sections rounded to the same pair of values) are one zero of higher
// order, its order read from how fast |S21| falls towards it; a jump the samples show where no
// zero is known counts as one. An interval holding a zero is halved down to 1e-12 of its
// frequency, where the smooth part of the change is less than a degree. A frequency within
// 1e-12 of a zero has no phase (NaN); the phase after it counts the zero all the same.

#include <vector>

#include "laddersim/engine/response.h"

namespace laddersim {

// At each of the ascending frequencies f_hz (all above 0). `zeros_hz`: the ladder's
// transmission zeros on the frequency axis, each once (compliance.h's resonances_hz); none
// for a ladder with losses, whose zeros lie off the axis.
std::vector<long double> unwrapped_phase_deg(const Response& response, const std::vector<long double>& f_hz,
                                             const std::vector<long double>& zeros_hz = {});

}  // namespace laddersim
