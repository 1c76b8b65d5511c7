#include "console/program.h"

#include "console/checked_math.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace console {
namespace {

// Closes the console on the way out, also when something unforeseen unwinds past the
// program, so that the terminal is never left in raw mode.
struct OpenConsole {
    std::string* output;
    ~OpenConsole() {
        std::string written = terminal::close();
        if (output) *output = std::move(written);
    }
};

// A fault report starts a line of its own, even at column 1, so that it never runs into a
// prompt or a half-printed result.
void report(const Fault& fault) {
    screen::end_line();
    screen::put(fault.message);
    screen::put(" in ");
    screen::put(fault.operation);
    screen::end_line();
}

void run(ProgramBody body) {
    try {
        body();
    } catch (const Fault& fault) {
        report(fault);
    } catch (const ProgramEnd&) {
        // every other way out of a program arrives here: Q, Ctrl-C, end of input
    }
}

}  // namespace

int run_program(ProgramBody body) {
    terminal::open_process();
    OpenConsole console{nullptr};
    run(body);
    return 0;
}

std::string run_in_process(ProgramBody body, std::string_view input) {
    std::string output;
    {
        terminal::open_memory(input);
        OpenConsole console{&output};
        run(body);
    }
    return output;
}

}  // namespace console
