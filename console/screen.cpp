#include "console/screen.h"

#include "console/terminal.h"

namespace console::screen {
namespace {
int current_column = 1;
}

int column() { return current_column; }

void put(std::string_view text) {
    while (!text.empty()) {
        if (current_column > width) {
            terminal::write("\n");
            current_column = 1;
        }
        const std::size_t room = static_cast<std::size_t>(width + 1 - current_column);
        const std::string_view part = text.substr(0, room);
        terminal::write(part);
        current_column += static_cast<int>(part.size());
        text.remove_prefix(part.size());
    }
}

void end_line() {
    terminal::write("\n");
    current_column = 1;
}

void home() { current_column = 1; }

void erase_back() {
    if (terminal::output_is_plain_terminal()) {
        // Without cursor sequences only the backspace is left, and it cannot climb to the
        // line above: a character erased there stays shown, though it is gone from the reply,
        // and the cursor stays where it really is.
        if (current_column > 1) {
            terminal::write("\b \b");
            --current_column;
        }
        return;
    }
    if (current_column > width) {
        // The cursor waits in the last column for the wrap: blank that cell and stand on it.
        terminal::write("\x1b[80G \x1b[80G");
        current_column = width;
    } else if (current_column == 1) {
        // The character erased is the last one of the line above, where the reply wrapped.
        terminal::write("\x1b[A\x1b[80G \x1b[80G");
        current_column = width;
    } else {
        terminal::write("\b \b");
        --current_column;
    }
}

}  // namespace console::screen
