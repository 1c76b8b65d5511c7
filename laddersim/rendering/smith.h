#pragma once
// A Smith chart of S11: the reflection at the ladder's input over the plot's frequencies, on
// the usual grid of constant resistance and reactance, with the pass band drawn bold.

#include <string>
#include <vector>

#include "laddersim/engine/response.h"
#include "laddersim/analysis/requirement.h"

namespace laddersim {

// S11 referred to the response's source resistance at each frequency (ascending), with the
// parts of the trace inside the pass bands, their edges added as samples, drawn bold and their
// edges marked; the legend below names the sweep, the reference (`reference`, the resistance
// the response's source stands for) and the bands.
std::string smith_svg(const std::string& title, const Response& response, std::vector<long double> f_hz,
                      const std::vector<Band>& pass, const std::string& reference = "the source resistance");

}  // namespace laddersim
