// The report of a cauerdsn design: the normalised ladder scaled to ohms, farads, henrys and
// kHz, drawn as a column of text with every value beside it.
#pragma once

#include "cauerdsn/design_state.h"

namespace cauerdsn {

// Scales E and P in place for the low-pass (FS >= FC) or the high-pass form and sets CS and
// LS. The first half of print_ladder_report, callable on its own so that the scaled values
// can be checked and timed without the console.
void scale_ladder(DesignState& s);

// scale_ladder, then the drawing, ending with the precision test line.
void print_ladder_report(DesignState& s);

}  // namespace cauerdsn
