#pragma once
// A Smith chart of S11: the reflection at the ladder's input over the plot's frequencies, on
// the usual grid of constant resistance and reactance, with the pass band drawn bold.

#include <string>
#include <vector>

#include "laddersim/analysis/requirement.h"
#include "laddersim/analysis/s_parameters.h"

namespace laddersim {

// The trace with its parts inside the pass bands drawn bold and the band edges among its
// samples ringed; the legend below names the sweep, the resistance S11 is referred to and the
// bands.
std::string smith_svg(const std::string& title, const ReflectionTrace& trace, const std::vector<Band>& pass);

}  // namespace laddersim
