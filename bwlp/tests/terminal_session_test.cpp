// What only a terminal shows of a design session: the screen is cleared once at start-up
// and never again, and the keys pressed at the key wait are not echoed.
#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"
#include "console/tests/pty_session.h"

namespace {

using lcladder_test::PtySession;
using lcladder_test::replies;
using lcladder_test::typed;
using lcladder_test::without_cr;
namespace key = console::key;

constexpr std::string_view clear = "\x1b[H\x1b[2J";
constexpr std::string_view fc_prompt = "Amax = 3DB,   ENTER PASSBAND FREQUENCY (FC) IN HZ ? ";
// Ends in a bare newline, so it matches only after without_cr; the wait on raw output below stops
// short of the line end.
constexpr std::string_view key_wait = "TO CONTINUE PRESS <ENTER> : TO EXIT PROGRAM PRESS <Q> \n";

TEST(TerminalSession, ClearsOnceAndTakesTheContinueKeysSilently) {
    PtySession s({BWLP_PROGRAM});
    ASSERT_TRUE(s.wait_for(fc_prompt));
    // Order to be found for 40 dB at 2000 Hz, which gives 7, with T = 2 for extreme termination.
    s.send(replies({"1000", "n", "40", "2000", "50", "2"}, key::enter));
    ASSERT_TRUE(s.wait_for("EXIT PROGRAM PRESS <Q> "));
    // A letter and the three bytes of an Up arrow key precede the Enter that continues.
    s.send(std::string("x") + typed(key::escape) + "[A" + typed(key::enter));
    s.send(replies({"1000", "y", "1", "2000", "50", "1"}, key::enter));
    // Raw output still has its carriage returns. A resistor line directly before the key wait
    // marks the end of this equally terminated first-order design.
    ASSERT_TRUE(s.wait_for("R=  50.000E+00(OHMS)\r\n\r\nTO CONTINUE"));
    s.send(typed(key::quit));
    EXPECT_EQ(s.wait_exit(), 0);

    const std::string out = without_cr(s.output());
    EXPECT_EQ(out.rfind(clear, 0), 0u) << "the screen is cleared first";
    EXPECT_EQ(out.find(clear, clear.size()), std::string::npos) << "and only once";
    const std::size_t first_wait = out.find(key_wait);
    ASSERT_NE(first_wait, std::string::npos);
    // Two newlines, the prompt and the five characters of "1000" with its newline; an echoed key
    // would shift this slice and break the comparison.
    const std::string next_design = out.substr(first_wait + key_wait.size(), 2 + fc_prompt.size() + 5);
    EXPECT_EQ(next_design, "\n\n" + std::string(fc_prompt) + "1000\n") << "keys at the key wait are not shown";
    EXPECT_EQ(out.substr(out.size() - key_wait.size()), key_wait) << "nor the Q that ends the program";
}

}  // namespace
