#pragma once
// The yield of a tolerance run: how many trials meet the requirement, the parts they were
// drawn from, and the spread of their figures against the limits.

#include <ostream>

#include "laddersim/analysis/requirement.h"
#include "laddersim/analysis/yield.h"
#include "laddersim/reading/session.h"

namespace laddersim {

// The yield line, "yield: P% of N trials meet the requirement", and the spread of the figures.
void print_yield(std::ostream& out, const Design& design, const YieldResult& yield, const TrialRun& run,
                 const Requirement& requirement, const char* series_name);

}  // namespace laddersim
