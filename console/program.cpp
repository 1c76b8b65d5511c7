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

// The one place where a way out of the program becomes its exit status.
int run(ProgramBody body) {
    try {
        body();
    } catch (const Fault& fault) {
        report(fault);
        return exit_status::fault;
    } catch (const ProgramBreak&) {
        return exit_status::interrupted;
    } catch (const ProgramEnd&) {
        // every other way out of a program arrives here: Q, end of input, a broken output
    }
    return exit_status::finished;
}

}  // namespace

int run_program(ProgramBody body) {
    terminal::open_process();
    try {
        OpenConsole console{nullptr};
        return run(body);
    } catch (...) {
        // Without a handler the runtime may end the program without unwinding, and the
        // terminal would stay raw: this one unwinds through OpenConsole, then lets it go on.
        throw;
    }
}

std::string run_in_process(ProgramBody body, std::string_view input, int* status) {
    std::string output;
    {
        terminal::open_memory(input);
        OpenConsole console{&output};
        const int ended = run(body);
        if (status) *status = ended;
    }
    return output;
}

}  // namespace console
