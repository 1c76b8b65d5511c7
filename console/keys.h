// Key codes shared by the terminal layer, the line editor and the programs' key waits.
#pragma once

namespace console {

// Enter arrives as carriage return, whichever of CR and LF the terminal or the pipe sent.
inline constexpr int enter_key = 13;

}  // namespace console
