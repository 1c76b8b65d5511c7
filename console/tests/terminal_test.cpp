// What only a terminal shows: the line editor's echo, the key decoding of a real keyboard,
// Ctrl-C, the terminal's settings after the program, and a key wait that uses no CPU.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "console/keys.h"
#include "console/tests/pty_session.h"

namespace {

using lcladder_test::PtySession;
using lcladder_test::replies;
using lcladder_test::typed;
using lcladder_test::without_cr;
namespace key = console::key;

const std::string enter = typed(key::enter), del = typed(key::del), esc = typed(key::escape);
// The probe's reply, text and key wait, up to its KEY line.
const std::string to_key_wait = replies({"1", "t"}, key::enter);

const std::string probe = CONSOLE_PROBE;

TEST(Terminal, LineEditorEchoesEditsAsTyped) {
    PtySession s({probe});
    ASSERT_TRUE(s.wait_for("NUMBER? "));
    s.send("19" + del);
    ASSERT_TRUE(s.wait_for("19\b \b"));
    s.send("2" + enter);
    ASSERT_TRUE(s.wait_for("VALUE= 12 "));
    s.send(std::string("a") + typed(key::tab) + "b" + enter);
    ASSERT_TRUE(s.wait_for("TEXT=[a       b]"));
    EXPECT_NE(s.output().find("TEXT ? a       b\r\n"), std::string::npos);
    // The screen is cleared at start only because stdout is a terminal.
    EXPECT_EQ(s.output().rfind("\x1b[H\x1b[2J", 0), 0u);
}

// A terminal that takes no escape sequences is not cleared, and an erase is a backspace on
// the cursor's line only: across the wrap of a long reply the cursor cannot go up.
TEST(Terminal, PlainTerminalGetsNoEscapeSequences) {
    for (const char* term : {"dumb", "", static_cast<const char*>(nullptr)}) {
        const std::string name = term == nullptr ? "no TERM" : std::string("TERM=") + term;
        PtySession s({probe}, term);
        ASSERT_TRUE(s.wait_for("NUMBER? ")) << name;
        s.send("19" + del);
        ASSERT_TRUE(s.wait_for("19\b \b")) << name;
        // 72 digits fill the line after the prompt; the next erases stand at the wrap.
        s.send(typed(key::ctrl_u) + std::string(73, '7') + del + del + del + enter);
        ASSERT_TRUE(s.wait_for("VALUE= ")) << name;
        EXPECT_EQ(s.output().find('\x1b'), std::string::npos) << name << ": " << s.output();
        EXPECT_EQ(s.output().rfind("NUMBER? ", 0), 0u) << name;
    }
}

TEST(Terminal, ReplyLimitRingsTheBell) {
    PtySession s({probe});
    ASSERT_TRUE(s.wait_for("NUMBER? "));
    s.send(std::string(255, '1'));
    s.send("23" + enter);  // two more characters refused, each with a bell
    ASSERT_TRUE(s.wait_for("VALUE= 1.111111111111111D+254 "));
    const std::string out = s.output();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 2);
    const std::size_t start = out.find("NUMBER? ");
    const std::string echoed = out.substr(start, out.find("VALUE=") - start);
    EXPECT_EQ(echoed.find_first_of("23"), std::string::npos) << echoed;
}

TEST(Terminal, KeyWaitIgnoresCursorAndFunctionKeys) {
    PtySession s({probe});
    ASSERT_TRUE(s.wait_for("NUMBER? "));
    s.send(to_key_wait);
    ASSERT_TRUE(s.wait_for("KEY\r\n"));
    s.send(esc + "[A" + esc + "[15~" + esc + "OP" + "a");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    s.send("x");
    ASSERT_TRUE(s.wait_for("CODE= 120 "));
    const std::string after_key = s.output().substr(s.output().find("KEY\r\n") + 5);
    EXPECT_EQ(after_key.rfind("CODE= 120 \r\n", 0), 0u) << after_key;
}

TEST(Terminal, TypedAheadKeysAreReadInOrder) {
    PtySession s({probe});
    ASSERT_TRUE(s.wait_for("NUMBER? "));
    s.send(replies({"5", "hello", "", "7", "bye"}, key::enter) + typed(key::quit_lower));
    EXPECT_EQ(s.wait_exit(), 0);
    const std::string out = without_cr(s.output());
    EXPECT_NE(out.find("VALUE= 5 \nTEXT ? hello\nTEXT=[hello]\nKEY\nCODE= 13 \nNUMBER? 7\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("TEXT=[bye]\nKEY\nCODE= 113 \n"), std::string::npos) << out;
}

TEST(Terminal, CtrlCBreaksAsAnInterruptedProgram) {
    PtySession s({probe});
    ASSERT_TRUE(s.wait_for("NUMBER? "));
    s.send("12" + typed(key::ctrl_c));
    EXPECT_EQ(s.wait_exit(), 130);
    EXPECT_NE(s.output().find("NUMBER? 12*Break*"), std::string::npos) << s.output();
}

TEST(Terminal, SigintBreaksAtAKeyWait) {
    PtySession s({probe});
    ASSERT_TRUE(s.wait_for("NUMBER? "));
    s.send(to_key_wait);
    ASSERT_TRUE(s.wait_for("KEY\r\n"));
    kill(s.pid(), SIGINT);
    EXPECT_EQ(s.wait_exit(), 130);
    EXPECT_NE(s.output().find("KEY\r\n*Break*"), std::string::npos) << s.output();
}

// The settings of the terminal before and after the program, in stty's own notation.
TEST(Terminal, SettingsAreRestoredOnEveryWayOut) {
    const std::string script = "stty -g; " + probe + "; stty -g";
    struct Case {
        std::string keys;
        bool terminate;
    };
    const Case cases[] = {{to_key_wait + typed(key::quit_lower), false},
                          {typed(key::ctrl_c), false},
                          {replies({"1", "unforeseen"}, key::enter), false},
                          {"", true}};
    for (const auto& c : cases) {
        PtySession s({"/bin/sh", "-c", script});
        ASSERT_TRUE(s.wait_for("NUMBER? "));
        if (c.terminate) {
            // SIGTERM to the program only: the shell then reads the settings again.
            const std::string shell = std::to_string(s.pid());
            std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
            pid_t program = 0;
            ASSERT_TRUE(children >> program);
            kill(program, SIGTERM);
        } else {
            s.send(c.keys);
        }
        EXPECT_EQ(s.wait_exit(), 0);
        const std::string out = without_cr(s.output());
        const std::string before = out.substr(0, out.find('\n'));
        const std::string tail = out.substr(0, out.size() - 1);
        const std::string after = tail.substr(tail.rfind('\n') + 1);
        EXPECT_EQ(before, after) << out;
    }
}

TEST(Terminal, WaitingUsesNoCpu) {
    PtySession s({probe});
    ASSERT_TRUE(s.wait_for("NUMBER? "));
    const double at_prompt = s.cpu_ms();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_LT(s.cpu_ms() - at_prompt, 20.0);
    s.send(to_key_wait);
    ASSERT_TRUE(s.wait_for("KEY\r\n"));
    const double at_key_wait = s.cpu_ms();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_LT(s.cpu_ms() - at_key_wait, 20.0);
}

}  // namespace
