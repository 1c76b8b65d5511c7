#pragma once
// A ladder's two-port S-parameters as a Touchstone file (.s2p), in hertz, each port referred
// to its termination: port 1 to the source resistance, port 2 to the load resistance.

#include <string>
#include <vector>

#include "laddersim/engine/response.h"

namespace laddersim {

// `heading` is a comment line or more (without the "!"), such as the design's description.
// Equal references give a version 1 file, which every reader takes; unequal ones need the
// per-port references of version 2. A ladder whose far end is open has no load resistance:
// its port 2 is referred to the source resistance, and the header says so.
std::string touchstone_text(const Ladder& ladder, const Losses& losses,
                            const std::vector<long double>& f_hz, const std::string& heading);

}  // namespace laddersim
