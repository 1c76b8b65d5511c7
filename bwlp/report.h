// The printed result of a design: the group delay, the title and the ladder drawn as a
// column of text with every element value beside it.
#pragma once

#include "bwlp/calculations.h"
#include "bwlp/design_state.h"

namespace bwlp {

void print_report(const DesignState& s, Ladder ladder);

}  // namespace bwlp
