// The 80-column model of the console: where the cursor stands, and the automatic move to the
// next line when a character arrives after the 80th. Internal to the console library.
#pragma once

#include <string_view>

namespace console::screen {

inline constexpr int width = 80;

int column();                      // 1 to 81; 81 means 80 characters stand on the line
void put(std::string_view text);   // each character at the cursor, wrapping after column 80
void end_line();
void home();                       // column 1, after the screen was cleared

// Erases the last character of a reply being typed on a terminal, including across a wrap.
void erase_back();

}  // namespace console::screen
