#pragma once
// The trimmed yield beside the untrimmed one, and the range each trimmer needed.

#include <ostream>

#include "laddersim/analysis/yield.h"
#include "laddersim/reading/session.h"

namespace laddersim {

void print_trimmed_yield(std::ostream& out, const Design& design, const Ladder& ladder, const YieldResult& y,
                         const TrimPlan& plan);

}  // namespace laddersim
