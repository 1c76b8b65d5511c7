// The entry point every program runs through, and the in-process harness of the tests.
#pragma once

#include <string>
#include <string_view>

namespace console {

using ProgramBody = void (*)();

// The exit status of each way out of a program. SIGTERM and SIGHUP have none of their own:
// once the terminal is restored, the program ends by that signal.
namespace exit_status {
inline constexpr int finished = 0;      // Q, q, the end of the input, a reader gone away
inline constexpr int fault = 1;         // a calculation fault, after its report line
inline constexpr int interrupted = 130; // Ctrl-C or SIGINT, after "*Break*": 128 + SIGINT
}  // namespace exit_status

// Runs a program on the process's stdin and stdout: picks terminal or piped mode, reports a
// calculation's Fault, unwinds end_program, Ctrl-C and end of input to here, restores the
// terminal, and returns the exit status of the way out.
int run_program(ProgramBody body);

// Runs a program in-process on the given input, treated as piped input, and returns what
// it wrote to stdout, a fault report included; its exit status goes to *status if given.
std::string run_in_process(ProgramBody body, std::string_view input, int* status = nullptr);

}  // namespace console
