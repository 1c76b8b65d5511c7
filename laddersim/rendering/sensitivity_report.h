#pragma once
// The parts of a ladder ranked by how much each matters to its figures.

#include <ostream>
#include <vector>

#include "laddersim/analysis/sensitivity.h"
#include "laddersim/reading/session.h"

namespace laddersim {

// The parts ranked by how much each matters, named as in the printed ladder.
void print_sensitivity(std::ostream& out, const Design& design,
                       const std::vector<PartSensitivity>& parts);

}  // namespace laddersim
