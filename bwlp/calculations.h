// The calculations of a maximally flat low-pass ladder, with the console out of the way:
// each operation reads and writes the design state and prints nothing. A calculation that
// cannot be carried out raises a console::Fault, which the entry point reports.
#pragma once

#include "bwlp/design_state.h"
#include "console/checked_math.h"

namespace bwlp {

// --- order, attenuation and delay -------------------------------------------------------

// log10(x) as ln(x) times the single constant K; x is rounded to single first, so an
// argument beyond the single range faults with "Overflow". The caller stores the result.
console::ext common_log(const DesignState& s, console::ext x);

// Sets the normalised frequencies and constants, then either finds the smallest whole order
// that reaches Amin at FS (answer "N" or "n") or, for a named order, the attenuation at FS,
// which then also becomes Amin. Needs FC > 0, FS > FC and, when the order is found, Amin > 3.
void order_and_attenuation(DesignState& s);

// The equal-termination prototype G(1..N) and the zero-frequency group delay TD.
void equal_termination_values(DesignState& s);

// --- element values ----------------------------------------------------------------------

// The extreme-termination prototype G(1..N), through the sine terms A and cosine-square
// terms B of its recurrence.
void extreme_termination_values(DesignState& s);

// Inductors at the odd positions, capacitors at the even ones (even orders).
void scale_l_first(DesignState& s);

// Capacitors at the odd positions, inductors at the even ones (odd orders).
void scale_c_first(DesignState& s);

using lowpass::Ladder;
using lowpass::LadderForm;
using lowpass::Termination;

// The element step: the impedance scales, the prototype for the termination, its scaling,
// and TD from the equal-termination values. Returns the ladder the report draws.
Ladder compute_element_values(DesignState& s);

}  // namespace bwlp
