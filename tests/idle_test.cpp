// A program waiting for a reply or a key sleeps in the kernel: one second at each kind of
// wait costs it next to no CPU time.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "console/keys.h"
#include "console/tests/pty_session.h"
#include "tests/programs.h"

namespace {

using lcladder_test::Program;
using lcladder_test::programs;
namespace key = console::key;

// CPU time the program uses while it is left alone for a second.
double idle_cpu_ms(const lcladder_test::PtySession& session) {
    const double before = session.cpu_ms();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return session.cpu_ms() - before;
}

class Idle : public testing::TestWithParam<Program> {};

TEST_P(Idle, AtAPromptAndAtTheKeyWait) {
    const Program& program = GetParam();
    lcladder_test::PtySession session({program.path});
    ASSERT_TRUE(session.wait_for("? ")) << program.path;
    EXPECT_LT(idle_cpu_ms(session), 20.0) << program.path << " at its first prompt";
    session.send(lcladder_test::replies(program.to_key_wait, key::enter));
    ASSERT_TRUE(session.wait_for(program.key_wait_line)) << program.path << session.output();
    EXPECT_LT(idle_cpu_ms(session), 20.0) << program.path << " at its key wait";
    session.send(lcladder_test::typed(key::quit_lower));
    EXPECT_EQ(session.wait_exit(), 0) << program.path;
}

INSTANTIATE_TEST_SUITE_P(EachProgram, Idle, testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<Program>& param) {
                             return lcladder_test::program_name(param.param);
                         });

}  // namespace
