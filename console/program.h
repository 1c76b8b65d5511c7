// The entry point every program runs through, and the in-process harness of the tests.
#pragma once

#include <string>
#include <string_view>

namespace console {

using ProgramBody = void (*)();

// Runs a program on the process's stdin and stdout: picks terminal or piped mode, reports a
// calculation's Fault, unwinds end_program, Ctrl-C and end of input to here, restores the
// terminal. Always returns 0.
int run_program(ProgramBody body);

// Runs a program in-process on the given input, treated as piped input, and returns what
// it wrote to stdout, a fault report included.
std::string run_in_process(ProgramBody body, std::string_view input);

}  // namespace console
