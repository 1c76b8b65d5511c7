#pragma once
// The figures at the frequencies --mark names, after the table: for each mark and each ladder
// shown, the loss, the return loss and the VSWR it means, the phase of S21 as the plots unwrap
// it, and the group delay.

#include <ostream>

#include "laddersim/analysis/analysis.h"
#include "laddersim/reading/session.h"

namespace laddersim {

void print_mark_figures(std::ostream& out, const Design& design, const Analysis& analysis);

}  // namespace laddersim
