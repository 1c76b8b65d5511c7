#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"
#include "console/number_display.h"
#include "console/program.h"
#include "console/prompted_input.h"
#include "console/tests/pty_session.h"

namespace {

namespace key = console::key;
using lcladder_test::typed;

// The keys as a pipe carries them; the codes the probes print are the table's own.
const std::string cr = typed(key::enter), lf = typed(key::line_feed), esc = typed(key::escape);

// A small dialogue that exercises the asking cycle the way the programs use it.
float single_value;
double double_value;
std::string text_value;

void ask_with_printed_prompt() {
    console::print_text("EDGE= ", console::same_line);
    console::ask_number("", single_value);
    console::print_number(single_value, console::end_line);
}

void ask_with_handed_prompt() {
    console::ask_number("FC, FS ", single_value, double_value);
    console::print_number(single_value, console::same_line);
    console::print_number(double_value, console::end_line);
    console::ask_text("ANSWER ", text_value);
    console::print_text("[" + text_value + "]", console::end_line);
}

TEST(Asking, RefusalsAndTheirEmptyLines) {
    EXPECT_EQ(console::run_in_process(ask_with_printed_prompt, "abc\n1e39\n2.5%\n 7 \n"),
              "EDGE= ? abc\n"
              "\n"
              "Redo from start\n"
              "? 1e39\n"
              "\n"
              "Overflow\n"
              "Redo from start\n"
              "? 2.5%\n"
              "\n"
              "Type mismatch\n"
              "Redo from start\n"
              "?  7 \n"
              " 7 \n");
    EXPECT_EQ(console::run_in_process(ask_with_handed_prompt, "1\n1,2\ny,n\n\"y,n\"\n"),
              "FC, FS ? 1\n"
              "\n"
              "Redo from start\n"
              "FC, FS ? 1,2\n"
              " 1  2 \n"
              "ANSWER ? y,n\n"
              "\n"
              "Redo from start\n"
              "ANSWER ? \"y,n\"\n"
              "[y,n]\n");
}

TEST(Asking, PipedRepliesAreEditedAndEchoedAsTyped) {
    // Backspace, Ctrl-U, Tab to the next multiple of 8, CR dropped, escape sequences and
    // other control bytes ignored.
    EXPECT_EQ(console::run_in_process(ask_with_printed_prompt,
                                      "19" + typed(key::backspace) + "2" + cr + lf),
              "EDGE= ? 12\n 12 \n");
    EXPECT_EQ(console::run_in_process(ask_with_printed_prompt,
                                      "99" + typed(key::ctrl_u) + "3" + esc + "[A" + typed(1) + lf),
              "EDGE= ? 3\n 3 \n");
    EXPECT_EQ(console::run_in_process(ask_with_printed_prompt, std::string("1") + typed(key::tab) + "2" + lf),
              "EDGE= ? 1       2\n 12 \n");
    // The reply keeps at most 255 characters; the echo wraps at column 80 like all output.
    const std::string long_reply = std::string(300, '1');
    const std::string out = console::run_in_process(ask_with_printed_prompt, long_reply + "\n");
    const std::string echo = "EDGE= ? " + std::string(255, '1');
    EXPECT_EQ(out.substr(0, 80 + 1 + 80 + 1 + 80 + 1 + 23 + 1),
              echo.substr(0, 80) + "\n" + echo.substr(80, 80) + "\n" + echo.substr(160, 80) +
                  "\n" + echo.substr(240) + "\n");
}

TEST(Asking, EndOfInputEndsTheProgramQuietly) {
    // Nothing typed: the program ends where it stands, with nothing more printed.
    EXPECT_EQ(console::run_in_process(ask_with_printed_prompt, ""), "EDGE= ? ");
    EXPECT_EQ(console::run_in_process(ask_with_printed_prompt, "x\n"),
              "EDGE= ? x\n\nRedo from start\n? ");
    // A last line without its newline is still a reply.
    EXPECT_EQ(console::run_in_process(ask_with_printed_prompt, "4"), "EDGE= ? 4\n 4 \n");
}

void key_loop() {
    for (;;) {
        const int code =
            console::wait_for_key({key::enter, key::go_to_start, key::quit, key::quit_lower});
        console::print_number(static_cast<float>(code), console::end_line);
        if (code != key::enter && code != key::go_to_start) console::end_program();
    }
}

TEST(Keys, WaitForKeyDropsOtherKeysAndEscapeSequences) {
    // A cursor key, F5 (a sequence with digits), F1 (ESC O P), a lone ESC and letters are
    // dropped; LF is Enter and CR is dropped on a pipe.
    EXPECT_EQ(console::run_in_process(
                  key_loop, "x" + esc + "[A" + esc + "[15~" + esc + "OP" + esc + cr + lf + "1q1"),
              " 13 \n 49 \n 113 \n");
    // End of input at a key wait ends the program.
    EXPECT_EQ(console::run_in_process(key_loop, lf), " 13 \n");
}

void poll_then_wait() {
    const std::string first = console::poll_key();
    const std::string second = console::poll_key();
    console::print_number(static_cast<float>(first.size()), console::same_line);
    console::print_number(static_cast<float>(second[0]), console::same_line);
    console::print_number(static_cast<float>(second[1]), console::end_line);
    console::wait_enter_or_quit();
    console::print_text("again", console::end_line);
    console::wait_enter_or_quit();
    console::print_text("not reached", console::end_line);
}

TEST(Keys, PollKeyAndTheEnterOrQuitWait) {
    EXPECT_EQ(console::run_in_process(poll_then_wait, "a" + esc + "[Bz" + lf + "Q"),
              " 1  0  66 \nagain\n");
}

}  // namespace
