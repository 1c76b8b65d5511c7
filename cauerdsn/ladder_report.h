// The report of a cauerdsn design: the normalised ladder scaled to ohms, farads, henrys and
// kHz, drawn as a column of text with every value beside it.
#pragma once

#include "cauerdsn/design_state.h"

namespace cauerdsn {

// Sets CS and LS and scales E and P in place for the low-pass (FS >= FC) or the high-pass
// form: the scaling that print_ladder_report does, callable on its own so that the scaled
// values can be checked and timed without the console.
void scale_ladder(DesignState& s);

// Scales as scale_ladder does and draws the ladder, ending with the precision test line.
void print_ladder_report(DesignState& s);

}  // namespace cauerdsn
