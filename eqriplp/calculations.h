// The calculations of eqriplp: order, 3 dB bandwidth and stop-band attenuation of the
// equal-ripple low-pass, then the element values of its ladder, the group delay and the
// load resistance. They work on the design state and print nothing, so that tests and
// benchmarks can run them with the console out of the way; a fault (division by zero, a
// value beyond the single range) is raised as a console::Fault for the entry point to report.
#pragma once

#include <cstddef>

#include "console/checked_math.h"
#include "console/loop_counter.h"
#include "eqriplp/design_state.h"

namespace eqriplp {

using lowpass::Ladder;
using lowpass::LadderForm;
using lowpass::Termination;

// ln(x) times the single 0.4342945; x is the stored single X.
console::ext common_log(float x);

// The normalised stop-band edge, the attenuation AS at FS and the 3 dB bandwidth F3; N is
// found from Amin when the order is to be found, and Amin set to AS when the user named N.
// Needs FC > 0, 0 < Amax <= 3, FS > FC, and Amin > Amax when the order is to be found.
void order_and_attenuation(DesignState& s);

// The normalised values G(1..N) of the termination.
void prototype_values(DesignState& s, Termination termination);

// Inductors at the odd positions and capacitors at the even ones (even N).
void scale_l_first(DesignState& s);
// Capacitors at the odd positions and inductors at the even ones (odd N).
void scale_c_first(DesignState& s);

// Element values, TD and, for an equal termination of even order, RL for the accepted R
// and T; returns the ladder to print.
Ladder compute_element_values(DesignState& s);

using console::advance;
using console::table_position;

}  // namespace eqriplp
