#pragma once
// The numbers of a session: figures as the programs print them, with the step of their last
// digit, and replies as the programs read them.

#include <optional>
#include <string_view>

#include "laddersim/model/ladder.h"

namespace laddersim {

// A number as the programs print it: sign, digits with at most one point, and an exponent
// with E (single) or D (double), by the console's own scanner. The step is one unit of the
// last digit shown. Empty for anything else, and for a number that is not finite.
std::optional<Value> printed_number(std::string_view text);

// A free-format number hides its trailing zeros: its true step is that of its last
// significant digit (7 for a single, 16 for a double), which may be finer than the digits shown.
std::optional<Value> free_format_number(std::string_view text, int significant);

// A reply as the dialogue read it: by the console's own reply rules, straight into a single
// or a double, as the program's target was. Its step is 0: the program took it exactly.
std::optional<Value> reply_number(std::string_view raw, bool single);

}  // namespace laddersim
