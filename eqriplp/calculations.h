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

// The four ladders, in the order in which the element step tests for them.
enum class LadderCase {
    extreme_l_first = 1,  // T = 2, N even
    extreme_c_first = 2,  // T = 2, N odd
    equal_c_first = 3,    // T = 1, N odd: closed by R
    equal_l_first = 4,    // otherwise: closed by the load RL
};

// ln(x) times the single 0.4342945; x is the stored single X.
console::ext common_log(float x);

// The normalised stop-band edge, the attenuation AS at FS and the 3 dB bandwidth F3; N is
// found from Amin when the order is to be found, and Amin set to AS when the user named N.
// Needs FC > 0, 0 < Amax <= 3, FS > FC, and Amin > Amax when the order is to be found.
void order_and_attenuation(DesignState& s);

// The normalised values G(1..N): the equal-termination set unless T is exactly 2.
void prototype_values(DesignState& s);

// Inductors at the odd positions and capacitors at the even ones (even N).
void scale_l_first(DesignState& s);
// Capacitors at the odd positions and inductors at the even ones (odd N).
void scale_c_first(DesignState& s);

// Element values, TD and (case 4) RL for the accepted R and T; returns the ladder to print.
LadderCase element_step(DesignState& s);

LadderCase ladder_case(const DesignState& s);

using console::advance;
using console::table_position;

}  // namespace eqriplp
