#pragma once
// Lines of a saved session as the screen showed them, and the small tests on their text.

#include <string>
#include <string_view>

namespace laddersim {

// A session saved from a terminal carries what the screen was sent: the clear-screen sequence,
// carriage returns, and the echo of line editing. Keeps only what the screen finally showed.
// A line without control bytes is handed back as it came, without a copy.
std::string screen_line(std::string raw);

std::string_view trim(std::string_view s);  // blanks and tabs at both ends
bool starts_with(std::string_view s, std::string_view prefix);

}  // namespace laddersim
