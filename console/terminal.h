// The terminal layer: the only code that touches stdin, stdout, termios and signals.
//
// Two backends: the process's own descriptors (a terminal in raw mode with our own line
// editor, or a pipe/file whose replies are echoed so that stdout reads as the screen), and an
// in-memory one for tests. Output is buffered and flushed before every blocking read.
// Internal to the console library.
#pragma once

#include <string>
#include <string_view>

namespace console {

// Unwinds to the program's entry point: end_program, end of input, a broken output.
struct ProgramEnd {};
// Unwinds to the program's entry point after Ctrl-C or SIGINT, once "*Break*" is printed.
struct ProgramBreak {};

namespace terminal {

struct Key {
    int code = 0;           // character code; key::extended for an escape sequence
    char second = 0;        // for an extended key: the final byte of its sequence
    bool end_of_input = false;
};

void open_process();                                  // stdin/stdout of this process
void open_memory(std::string_view input);             // piped-input semantics, for tests
std::string close();                                  // flush, restore; the memory output

bool input_is_terminal();
bool output_is_terminal();
// A terminal that cannot take escape sequences: TERM is dumb, empty or not set. It gets
// neither the clear-screen nor the erase sequences; a pipe is never one.
bool output_is_plain_terminal();

void write(std::string_view bytes);                   // buffered, no column accounting
void flush();

// The next key; blocks when wait is true, otherwise returns code -1 when none is waiting.
// Ctrl-C (byte 3 from a terminal) or SIGINT never returns: it breaks the program.
Key read_key(bool wait);

// Drops typed-ahead input, prints "*Break*" at the cursor and breaks the program.
[[noreturn]] void break_program();

}  // namespace terminal
}  // namespace console
