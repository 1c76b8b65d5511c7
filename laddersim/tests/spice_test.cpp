// The netlist, run through ngspice, gives the response laddersim computes itself.

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "laddersim/engine/response.h"
#include "laddersim/analysis/transformed_design.h"
#include "laddersim/rendering/netlist.h"
#include "laddersim/tests/run.h"
#include "laddersim/design/rounding.h"
#include "laddersim/designed.h"
#include "laddersim/reading/session.h"

namespace laddersim {
namespace {

using test::run;
using test::session;
using test::TempDir;


void expect_ngspice_agrees(const Design& d, const Ladder& l, const Losses& losses = {}) {
    TempDir dir;
    const std::string cir = dir.write("design.cir", spice_netlist(d, 1, l, nullptr, losses));
    const auto r = run("cd '" + dir.path.string() + "' && ngspice -b design.cir 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto points = test::ac_listing(r.out);
    ASSERT_GT(points.size(), 50u) << r.out;
    const Response response(l, losses);
    auto db = [&](long double f) { return 20 * std::log10(std::abs(response.voltage_ratio(f))); };
    auto phase = [&](long double f) { return std::arg(response.voltage_ratio(f)); };
    for (const test::AcPoint& p : points) {
        const Complex h = response.voltage_ratio(p.f);
        const long double vdb = 20 * std::log10(std::abs(h));
        if (vdb < -200) continue;  // in a notch both are only rounding
        // ngspice prints six significant digits, and the frequency to seven: on the steep
        // skirts of a narrow band the response moves within the frequency's last digit.
        const long double df = 5e-7L * p.f;
        const long double db_slack = std::fabs(db(p.f + df) - db(p.f - df));
        const long double phase_slack = std::fabs(std::remainder(phase(p.f + df) - phase(p.f - df), 2 * pi));
        if (db_slack > 1) continue;  // the floor of a notch: nothing to compare
        EXPECT_LE(std::fabs(p.vdb - vdb), 1e-5L * std::fabs(vdb) + 1e-4L + db_slack) << "at " << p.f << " Hz";
        const long double dp = std::remainder(p.vp - std::arg(h), 2 * pi);
        EXPECT_LE(std::fabs(dp), 1e-4L + 1e-5L * std::fabs(p.vp) + phase_slack) << "phase at " << p.f << " Hz";
    }
}

Design only_design(const std::string& text) {
    std::istringstream in(text);
    auto designs = read_session(in);
    EXPECT_EQ(designs.size(), 1u);
    return designs.at(0);
}

// The tests that run the netlists need ngspice. CI installs it and must run them; on a
// machine without it they are skipped, saying what to install.
class NetlistInNgspice : public testing::Test {
protected:
    void SetUp() override {
        LADDERSIM_NEEDS_TOOL(test::have_command("ngspice"), "ngspice is not installed (Debian package ngspice)",
                             "the netlists are not checked");
    }
};

TEST_F(NetlistInNgspice, AgreesOnEveryLadderForm) {
    const std::string cases[][2] = {
        {CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"},          // tanks in series
        {CAUERDSN_PROGRAM, "1.2\n1\n2\n50\n600\nq"},          // series C, shunt arms
        {EQRIPLP_PROGRAM, "1000\n0.5\ny\n4\n2000\n50\n1\nq"}, // L first, RL above R
        {EQRIPLP_PROGRAM, "1000\n0.5\ny\n5\n2000\n50\n2\nq"}, // open load
        {BWLP_PROGRAM, "1000\ny\n3\n2000\n50\n1\nq"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c[0]) + " " + c[1]);
        const Design d = only_design(session(c[0].c_str(), c[1]));
        expect_ngspice_agrees(d, d.ladder);
    }
}

TEST_F(NetlistInNgspice, RoundedPartsAreTheOnesSimulated) {
    const Design d = only_design(session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"));
    const Ladder r = rounded_ladder(d.ladder, Series::e12);
    const std::string text = spice_netlist(d, 1, r, "E12");
    EXPECT_NE(text.find("E12"), std::string::npos);
    EXPECT_NE(text.find("C1 in 0 2.7e-07"), std::string::npos) << text;
    expect_ngspice_agrees(d, r);
}

// The netlist carries the losses as resistors: fixed ones for a Q given at a frequency, ones
// that follow the analysis frequency for a constant Q.
TEST_F(NetlistInNgspice, FiniteQIsTheSameResistanceInBoth) {
    struct Case {
        const char* program;
        const char* typed;
        Losses losses;
    };
    const Case cases[] = {
        {CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq", {{80, 0}, {500, 1000}}},
        {CAUERDSN_PROGRAM, "1.2\n1\n2\n50\n600\nq", {{40, 1000}, {300, 0}}},
        {EQRIPLP_PROGRAM, "1000\n0.5\ny\n5\n2000\n50\n2\nq", {{30, 1000}, {}}},  // open load
        {BWLP_PROGRAM, "1000\ny\n3\n2000\n50\n1\nq", {{}, {200, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.typed);
        const Design d = only_design(session(c.program, c.typed));
        const std::string text = spice_netlist(d, 1, d.ladder, nullptr, c.losses);
        EXPECT_NE(text.find("of Q "), std::string::npos) << text;
        expect_ngspice_agrees(d, d.ladder, c.losses);
    }
}

TEST_F(NetlistInNgspice, AgreesOnTransformedLadders) {
    // Every network a transform makes: resonators within resonators (an elliptic band-pass and
    // band-stop), the high-pass's swapped parts, an open load, the coupled form.
    struct Case {
        const char* program;
        const char* typed;
        TransformKind kind;
        long double f1, f2;
        std::optional<long double> coupled;
    };
    const Case cases[] = {
        {CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq", TransformKind::band_pass, 10.5e6L, 10.9e6L, {}},
        {CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq", TransformKind::band_stop, 455e3L, 470e3L, {}},
        {CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq", TransformKind::high_pass, 10.7e6L, 0, {}},
        {EQRIPLP_PROGRAM, "1000\n0.5\ny\n5\n2000\n50\n2\nq", TransformKind::band_pass, 300, 3400, {}},
        {EQRIPLP_PROGRAM, "10000\n0.1\ny\n5\n20000\n50\n1\nq", TransformKind::band_pass, 10.5e6L, 10.9e6L, 1e-6L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.typed + " transform " +
                     std::to_string(static_cast<int>(c.kind)));
        const Design d = transformed_design(only_design(session(c.program, c.typed)), c.kind, c.f1, c.f2, c.coupled);
        expect_ngspice_agrees(d, d.ladder);
    }
}

// A ladder driven from an ideal source: V1 on the first node, no source resistor; a low-pass
// of each parity, a band-pass made from one, and lossy parts.
TEST_F(NetlistInNgspice, AgreesOnLaddersFromAnIdealSource) {
    struct Case {
        synthesis::Response response;
        int order;
        std::optional<Transform> band;
        Losses losses;
    };
    const Case cases[] = {
        {synthesis::Response::chebyshev, 4, {}, {}},
        {synthesis::Response::bessel, 5, {}, {}},
        {synthesis::Response::butterworth, 3, Transform{TransformKind::band_pass, 0, 10.6e6L, 10.8e6L}, {}},
        {synthesis::Response::chebyshev, 5, {}, {{60, 0}, {400, 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(synthesis::response_name(c.response)) + " n=" + std::to_string(c.order));
        synthesis::Requirements q;
        q.response.response = c.response;
        q.response.ripple_db = c.response == synthesis::Response::chebyshev ? 0.5L : 0;
        q.order = c.order;
        q.cutoff_hz = 1e3L;
        q.band = c.band;
        q.source_ohms = 0;
        q.load_ohms = 75;
        const synthesis::Designed designed = synthesis::design(q);
        const Design lowpass = design_of(designed, q);
        const Design d = c.band ? transformed_design(lowpass, c.band->kind, c.band->f1_hz, c.band->f2_hz, std::nullopt)
                                : lowpass;
        const Ladder& l = d.ladder;
        const std::string text = spice_netlist(d, 1, l, nullptr, c.losses);
        EXPECT_EQ(text.find("RS "), std::string::npos) << text;
        EXPECT_NE(text.find("V1 in 0 DC 0 AC 1"), std::string::npos) << text;
        expect_ngspice_agrees(d, l, c.losses);
    }
}

TEST(Netlist, NamesFollowTheReport) {
    const Design d = only_design(session(EQRIPLP_PROGRAM, "1000\n0.5\ny\n3\n2000\n50\n1\nq"));
    const std::string text = spice_netlist(d, 1, d.ladder);
    for (const char* line : {"V1 src 0 DC 0 AC 1", "RS src in 50", "C1 in 0 ", "L2 in out ",
                             "C3 out 0 ", "RL out 0 50", ".ac dec ", ".end"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

}  // namespace
}  // namespace laddersim
