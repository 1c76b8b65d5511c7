// Reading sessions: the forms a saved session takes, and every kind of bad input.

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "laddersim/tests/run.h"
#include "laddersim/design/rounding.h"
#include "laddersim/reading/printed_numbers.h"
#include "laddersim/reading/session.h"

namespace laddersim {
namespace {

using test::session;

std::vector<Design> read(const std::string& text) {
    std::istringstream in(text);
    return read_session(in);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string joined(const std::vector<std::string>& lines, std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) s += lines[i] + "\n";
    return s;
}

std::size_t line_starting(const std::vector<std::string>& lines, const std::string& start,
                          std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].rfind(start, 0) == 0) return i;
    throw std::runtime_error("no line " + start);
}

const std::string elliptic = "1\n1.2\n3\n50\n600\nq";
const std::string chebyshev = "1000\n0.5\ny\n4\n2000\n50\n1\nq";

TEST(Session, EllipticLadderInSourceToLoadOrder) {
    const auto designs = read(session(CAUERDSN_PROGRAM, elliptic));
    ASSERT_EQ(designs.size(), 1u);
    const Ladder& l = designs[0].ladder;
    // Sections 1, 3, the middle capacitor, then 2: C, tank 1, C, tank 3, C, tank 2, C.
    ASSERT_EQ(l.branches.size(), 7u);
    const int order[] = {1, 1, 2, 3, 3, 2, 4};
    for (std::size_t k = 0; k < 7; ++k) {
        const Branch& b = l.branches[k];
        EXPECT_EQ(b.placement, k % 2 ? Placement::series : Placement::shunt);
        EXPECT_EQ(b.network.join, k % 2 ? Network::Join::parallel : Network::Join::part);
        EXPECT_EQ(b.position, order[k]);
    }
    const auto tank = resonator_of(l.branches[1].network);
    ASSERT_TRUE(tank);
    EXPECT_DOUBLE_EQ(static_cast<double>(tank->inductor->value.v), 0.11972);
    EXPECT_DOUBLE_EQ(static_cast<double>(tank->inductor->value.step), 1e-5);
    // Each part names the line that printed it, below its section's header line.
    EXPECT_GT(tank->inductor->line, l.branches[1].line);
    EXPECT_GT(tank->capacitor->line, l.branches[1].line);
    EXPECT_DOUBLE_EQ(static_cast<double>(designs[0].poles_hz[0].value.v), 2228.6);
    // The reply 1.2 (kHz) as the double the program held.
    EXPECT_EQ(designs[0].stop_edge_hz, 1000.0L * 1.2);
    ASSERT_TRUE(l.load_r);
    EXPECT_EQ(l.load_r->v, 600.0L);
}

TEST(Session, SeveralDesignsRefusedRepliesAndATerminalCapture) {
    // A refused reply is replaced by the one after it; a session saved from a terminal carries
    // the clear-screen sequence, carriage returns and the echo of line editing.
    std::string text = session(CAUERDSN_PROGRAM, "1\n1.3x\n1.2\n3\n50\n600\n\n1.2\n1\n2\n50\n600\nq");
    const auto plain = read(text);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].stop_edge_hz, 1000.0L * 1.2);
    EXPECT_EQ(plain[0].map.form(), FilterForm::low_pass);
    EXPECT_EQ(plain[1].map.form(), FilterForm::high_pass);

    std::string terminal = "\x1b[H\x1b[2J";
    for (char c : text) {
        if (c == '\n') terminal += "\r\n";
        else terminal += c;
    }
    const auto at = terminal.find("= ? 1.2");
    terminal.insert(at + 4, "7\b");  // typed 7, erased it
    const auto captured = read(terminal);
    ASSERT_EQ(captured.size(), 2u);
    EXPECT_EQ(captured[0].stop_edge_hz, plain[0].stop_edge_hz);
    EXPECT_EQ(captured[1].ladder.branches.size(), plain[1].ladder.branches.size());
}

// The step of a printed figure is one unit of its last digit, and a free-format figure's that of
// its last significant digit; the powers of ten are kept once worked out, so each case is read
// twice, and the exponents run past the kept range on both sides.
TEST(Session, StepOfAPrintedFigureIsItsLastDigit) {
    struct Case {
        const char* text;
        int significant;  // 0: as printed
        long double v;
        int step_exponent;
    };
    const Case cases[] = {
        {"0.11972", 0, 0.11972L, -5},      {"-2045.7D-02", 0, -20.457L, -3}, {"60.000E+01", 0, 600, -2},
        {"140", 0, 140, 0},                {"1D40", 0, 1e40L, 40},          {"1D41", 0, 1e41L, 41},
        {"1.5E-39", 0, 1.5e-39L, -40},     {"1.5E-40", 0, 1.5e-40L, -41},  {"1D-300", 0, 1e-300L, -300},
        {".6192834", 7, 0.6192834L, -7},   {"10", 7, 10, -5},              {"10.00040021209473", 16, 10.00040021209473L, -14},
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const auto n = c.significant ? free_format_number(c.text, c.significant) : printed_number(c.text);
            ASSERT_TRUE(n);
            EXPECT_EQ(n->v, c.v);
            EXPECT_EQ(n->step, std::pow(10.0L, static_cast<long double>(c.step_exponent)));
        }
}

struct BadInput {
    const char* what;
    std::string text;
    int line;            // 0: any line
    const char* message;
};

TEST(Session, BadInputNamesTheProblemAndTheLine) {
    const std::string e = session(CAUERDSN_PROGRAM, elliptic);
    const std::string c = session(EQRIPLP_PROGRAM, chebyshev);
    const auto el = lines_of(e), cl = lines_of(c);
    const std::size_t cap = line_starting(el, "        ****C****");
    const std::size_t inductor = line_starting(cl, "        *       L");
    const std::size_t closing = line_starting(cl, "        ****R****", line_starting(cl, "        ****R****") + 1);

    std::vector<std::string> bad_value = el;
    bad_value[cap] = "        ****C****     C= 0.2x553D-06    (FARADS)";
    std::vector<std::string> cut_line = cl;
    cut_line[inductor] = cut_line[inductor].substr(0, 30);
    std::vector<std::string> bad_reply = el;
    const std::size_t stop = line_starting(el, "STOP BAND EDGE");
    bad_reply[stop] = "STOP BAND EDGE  (KHZ)= ? 1..2";
    std::vector<std::string> no_dialogue(el.begin() + static_cast<long>(line_starting(el, "NOMINAL")), el.end());

    const BadInput cases[] = {
        {"elliptic report cut in its drawing", joined(el, cap + 3), static_cast<int>(cap + 3),
         "truncated"},
        {"elliptic report without its precision line", joined(el, line_starting(el, "PRECISION")),
         static_cast<int>(line_starting(el, "PRECISION")), "truncated"},
        {"ladder report without its closing resistor", joined(cl, closing), 0, "truncated"},
        {"a value line cut short", joined(cut_line, cut_line.size()), static_cast<int>(inductor + 1),
         "cut short"},
        {"a value that does not parse", joined(bad_value, bad_value.size()), static_cast<int>(cap + 1),
         "cannot read the capacitance '0.2x553D-06'"},
        {"a reply that does not parse", joined(bad_reply, bad_reply.size()), static_cast<int>(stop + 1),
         "cannot read the stop-band edge '1..2'"},
        {"a report without its dialogue", joined(no_dialogue, no_dialogue.size()), 0,
         "without the pass-band edge"},
    };
    // Text without a report reads as no designs, not as an error: the command line says so.
    EXPECT_TRUE(read("just some text\nand more\n").empty());

    for (const BadInput& b : cases) {
        SCOPED_TRACE(b.what);
        try {
            const auto designs = read(b.text);
            ADD_FAILURE() << "accepted as " << designs.size() << " designs";
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what()).find(b.message), std::string::npos) << error.what();
            if (b.line) {
                EXPECT_EQ(error.line, b.line) << error.what();
            }
            EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
        }
    }
}

TEST(Series, NearestStandardValueByRatio) {
    struct Case {
        long double v;
        Series s;
        long double nearest;
    };
    const Case cases[] = {
        {2.6553e-7L, Series::e12, 2.7e-7L}, {2.6553e-7L, Series::e24, 2.7e-7L},
        {2.6553e-7L, Series::e96, 2.67e-7L}, {0.11972L, Series::e24, 0.12L},
        {9.6e-3L, Series::e12, 1e-2L},       // rounds up into the next decade
        {1.04L, Series::e24, 1.0L},          {1.06L, Series::e24, 1.1L},
        {4.7e-12L, Series::e12, 4.7e-12L},   {9.9L, Series::e96, 10.0L},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(static_cast<double>(nearest_in_series(c.v, c.s)), static_cast<double>(c.nearest),
                    static_cast<double>(c.nearest) * 1e-12)
            << static_cast<double>(c.v) << " in " << series_name(c.s);
    // The terminations are not parts: they stay.
    Ladder l;
    l.source_r = {600, 0.01L};
    l.load_r = Value{600, 0.01L};
    l.branches.push_back({Placement::shunt, capacitor({2.6553e-7L, 1e-11L}, 7), 1, 7});
    const Ladder r = rounded_ladder(l, Series::e12);
    EXPECT_EQ(r.source_r.v, 600.0L);
    EXPECT_EQ(r.load_r->v, 600.0L);
    const Part& p = r.branches[0].network.part;
    EXPECT_NEAR(static_cast<double>(p.value.v), 2.7e-7, 1e-18);
    EXPECT_EQ(p.value.step, 0.0L) << "a rounded value is exact";
    EXPECT_EQ(p.line, 0) << "no session line printed it";
}

}  // namespace
}  // namespace laddersim
