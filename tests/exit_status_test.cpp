// Each way out of each of the four programs and the exit status a caller sees, on a pipe as a
// script runs them and on a terminal as a person does; on a terminal, its settings after the
// program are those it had before, whichever way the program ended.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <string>
#include <type_traits>

#include "console/keys.h"
#include "console/tests/pty_session.h"
#include "tests/programs.h"

namespace {

using lcladder_test::Program;
using lcladder_test::programs;
using lcladder_test::typed;
namespace key = console::key;

enum class Channels { pipe, terminal, both };
enum class Place { prompt, key_wait, fault };  // where the program is brought first
enum class Shows { prompt, key_wait, fault, broken, anything };  // what the output ends with

// How the program ended: its exit status, or the signal that ended it.
struct Ending {
    int status;  // as a shell reports it: 128 + the signal's number when one ended it
    bool by_signal;
};
constexpr Ending exits(int status) { return {status, false}; }
constexpr Ending ended_by(int signal) { return {128 + signal, true}; }

struct WayOut {
    const char* name;
    Channels channels;
    Place place;
    std::string keys;  // typed there
    int signal;        // then sent; 0 for none
    bool end_input;    // then the input ends
    Ending ending;
    Shows shows;
};

const std::string ctrl_c = typed(key::ctrl_c);

const WayOut ways_out[] = {
    {"Q at the key wait", Channels::both, Place::key_wait, typed(key::quit), 0, false, exits(0),
     Shows::key_wait},
    {"q at the key wait", Channels::both, Place::key_wait, typed(key::quit_lower), 0, false, exits(0),
     Shows::key_wait},
    {"end of input at a prompt", Channels::pipe, Place::prompt, "", 0, true, exits(0), Shows::prompt},
    {"end of input at the key wait", Channels::pipe, Place::key_wait, "", 0, true, exits(0),
     Shows::key_wait},
    {"a calculation fault", Channels::both, Place::fault, "", 0, false, exits(1), Shows::fault},
    {"Ctrl-C in a reply", Channels::terminal, Place::prompt, "12" + ctrl_c, 0, false, exits(130),
     Shows::broken},
    {"Ctrl-C at the key wait", Channels::terminal, Place::key_wait, ctrl_c, 0, false, exits(130),
     Shows::broken},
    {"SIGINT at a prompt", Channels::both, Place::prompt, "", SIGINT, false, exits(130), Shows::broken},
    {"SIGINT at the key wait", Channels::both, Place::key_wait, "", SIGINT, false, exits(130),
     Shows::broken},
    {"SIGTERM at a prompt", Channels::both, Place::prompt, "", SIGTERM, false, ended_by(SIGTERM),
     Shows::anything},
    {"SIGTERM at the key wait", Channels::both, Place::key_wait, "", SIGTERM, false, ended_by(SIGTERM),
     Shows::anything},
    {"SIGHUP at a prompt", Channels::both, Place::prompt, "", SIGHUP, false, ended_by(SIGHUP),
     Shows::anything},
};

std::string last_chars(const std::string& text, std::size_t count) {
    return text.substr(text.size() - std::min(text.size(), count));
}

// The last line of an output that ends with a newline, without that newline.
std::string last_line(const std::string& out) {
    if (out.empty() || out.back() != '\n') return {};
    const std::string lines = out.substr(0, out.size() - 1);
    return lines.substr(lines.rfind('\n') + 1);  // npos + 1 is 0: a single line
}

void check_ending(const Program& program, const WayOut& way, const std::string& out) {
    const std::string tail = last_chars(out, 200);
    switch (way.shows) {
        case Shows::prompt:
            EXPECT_EQ(last_chars(out, 2), "? ") << "nothing more at the prompt: " << tail;
            break;
        case Shows::key_wait:
            EXPECT_NE(last_line(out).find(program.key_wait_line), std::string::npos)
                << "nothing more after the key wait: " << tail;
            break;
        case Shows::fault:
            EXPECT_EQ(last_line(out), program.fault_line) << tail;
            break;
        case Shows::broken:
            EXPECT_EQ(last_chars(out, 8), "*Break*\n") << tail;
            break;
        case Shows::anything:
            break;
    }
}

template <class Session>
void take_way_out(const Program& program, const WayOut& way) {
    constexpr bool terminal = std::is_same_v<Session, lcladder_test::PtySession>;
    Session session({program.path});
    const int end_key = terminal ? key::enter : key::line_feed;
    ASSERT_TRUE(session.wait_for("? ")) << session.output();
    if (way.place == Place::key_wait) {
        session.send(lcladder_test::replies(program.to_key_wait, end_key));
        ASSERT_TRUE(session.wait_for(program.key_wait_line)) << session.output();
    } else if (way.place == Place::fault) {
        session.send(lcladder_test::replies(program.to_fault, end_key));
    }
    session.send(way.keys);
    if (way.signal != 0) kill(session.pid(), way.signal);
    if constexpr (!terminal) {
        if (way.end_input) session.close_input();
    }

    EXPECT_EQ(session.wait_exit(), way.ending.status);
    EXPECT_EQ(session.end_signal(), way.ending.by_signal ? way.signal : 0)
        << "ended by the signal itself";
    check_ending(program, way, lcladder_test::without_cr(session.output()));
    if constexpr (terminal) {
        EXPECT_TRUE(session.settings_restored());
    }
}

class ExitStatus : public testing::TestWithParam<Program> {};

TEST_P(ExitStatus, OfEachWayOutOnAPipeAndOnATerminal) {
    const Program& program = GetParam();
    for (const WayOut& way : ways_out) {
        if (way.channels != Channels::terminal) {
            SCOPED_TRACE(std::string("pipe: ") + way.name);
            take_way_out<lcladder_test::PipeSession>(program, way);
        }
        if (way.channels != Channels::pipe) {
            SCOPED_TRACE(std::string("terminal: ") + way.name);
            take_way_out<lcladder_test::PtySession>(program, way);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachProgram, ExitStatus, testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<Program>& param) {
                             return lcladder_test::program_name(param.param);
                         });

}  // namespace
