#pragma once
// What the losses of real parts do to a ladder: its figures with ideal parts beside those with
// lossy ones.

#include <ostream>

#include "laddersim/analysis/dissipation.h"
#include "laddersim/model/losses.h"
#include "laddersim/reading/session.h"

namespace laddersim {

// What the losses do: the ideal ladder beside the lossy one.
// With a series, the parts are the rounded ones.
void print_dissipation(std::ostream& out, const Design& design, const Losses& losses,
                       const DissipationFigures& figures, const char* series_name);

}  // namespace laddersim
