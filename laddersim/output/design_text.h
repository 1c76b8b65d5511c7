#pragma once
// The texts every output of a design shares: its numbers and its one-line description.

#include <string>

#include "laddersim/session/session.h"

namespace laddersim {

// A number in C's %g form to the given significant digits.
std::string format_number(long double v, int significant);

// A one-line description of the design, such as "cauerdsn elliptic low-pass, 7 parts, equally
// terminated".
std::string describe(const Design& design);

}  // namespace laddersim
