#pragma once
// One reader per kind of ladder report. Each starts on the report's first line, reads the
// dialogue's replies and figures from `dialogue`, and leaves `lines` on the report's last line.
// Throws InputError.

#include "laddersim/reading/dialogue.h"
#include "laddersim/reading/lines.h"

namespace laddersim {

// cauerdsn's elliptic report, from its "** LOW-PASS FILTER **" or "** HIGH-PASS FILTER **"
// title to its PRECISION TEST line.
Design read_elliptic_report(Lines& lines, Dialogue& dialogue, bool high_pass);

// The all-pole report of eqriplp or bwlp, from its group delay line to its load.
Design read_all_pole_report(Lines& lines, Dialogue& dialogue);

}  // namespace laddersim
