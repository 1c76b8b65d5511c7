#pragma once
// A measured two-port referred to other port resistances: an analyser measures at its own
// (50 ohm), the design works between its terminations.

#include "laddersim/measured/touchstone_reader.h"

namespace laddersim {

// The same two-port's S-parameters referred to r1 at port 1 and r2 at port 2, through its chain
// matrix. A frequency where the measured S21 is nothing (a notch below the analyser's noise)
// has no chain matrix and is left out.
Measurement referred_to(const Measurement& m, long double r1, long double r2);

}  // namespace laddersim
