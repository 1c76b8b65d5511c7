#pragma once
// Running text of the real-parts report, wrapped to the console's width.

#include <cstddef>
#include <ostream>
#include <string>

namespace laddersim {

// Text wrapped to 78 columns, the first line after `lead`, the rest indented by `indent`; a
// unit symbol stays on the line of the number before it.
void print_wrapped(std::ostream& out, const std::string& lead, const std::string& text, std::size_t indent);

}  // namespace laddersim
