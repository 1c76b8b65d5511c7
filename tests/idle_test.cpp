// A program waiting for a reply or a key sleeps in the kernel: one second at each kind of
// wait costs it next to no CPU time.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "console/tests/pty_session.h"

namespace {

struct Program {
    const char* path;
    const char* keys_to_key_wait;  // typed at the first prompt, ending at the key wait
    const char* key_wait_line;
};

const Program programs[] = {
    {CAUERDSN, "1\r1.2\r3\r50\r600\r", "TO EXIT PROGRAM PRESS <Q>"},
    {EQRIPLP, "1000\r.5\rN\r40\r2000\r50\r1\r", "TO EXIT PROGRAM PRESS <Q>"},
    {BWLP, "1000\rN\r40\r2000\r50\r1\r", "TO EXIT PROGRAM PRESS <Q>"},
    {CAUERLOSS, "0.5,40\r1000,1500\r1000\r", "TO EXIT PRESS <Q>"},
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.path; }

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
    session.send(program.keys_to_key_wait);
    ASSERT_TRUE(session.wait_for(program.key_wait_line)) << program.path << session.output();
    EXPECT_LT(idle_cpu_ms(session), 20.0) << program.path << " at its key wait";
    session.send("q");
    EXPECT_EQ(session.wait_exit(), 0) << program.path;
}

INSTANTIATE_TEST_SUITE_P(EachProgram, Idle, testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<Program>& param) {
                             const std::string path = param.param.path;
                             return path.substr(path.rfind('/') + 1);
                         });

}  // namespace
