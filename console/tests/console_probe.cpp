// A minimal dialogue on the console library, for the tests that need a real process: on a
// pseudo-terminal, on a pipe, and under signals.
#include <stdexcept>
#include <string>

#include "console/number_display.h"
#include "console/program.h"
#include "console/prompted_input.h"

namespace {

void probe() {
    using namespace console;
    clear_screen();
    for (;;) {
        double value = 0;
        print_text("NUMBER", same_line);
        ask_number("", value);
        print_text("VALUE=", same_line);
        print_number(value, end_line);
        std::string text;
        ask_text("TEXT ", text);
        // An exception the entry point does not know of, as a defect in a program would throw.
        if (text == "unforeseen") throw std::runtime_error(text);
        print_text("TEXT=[" + text + "]", end_line);
        print_text("KEY", end_line);
        const int code = wait_for_key({key::enter, 'x', key::quit_lower});
        print_text("CODE=", same_line);
        print_number(static_cast<float>(code), end_line);
        if (code == key::quit_lower) end_program();
    }
}

}  // namespace

int main() { return console::run_program(probe); }
