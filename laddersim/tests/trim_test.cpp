// Tuning in the tolerance run: the trimmed yield of a narrow coupled band-pass against a Monte
// Carlo of the test's own with the same trimming rule, the ranges the trimmers need, and the
// command line that asks for it.

#include <cmath>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "laddersim/command_line.h"
#include "laddersim/analysis/transformed_design.h"
#include "laddersim/analysis/yield.h"
#include "laddersim/reading/session.h"
#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

using test::run;
using test::TempDir;

// A 5-pole 0.1 dB Chebyshev low-pass, as the narrow coupled band-pass from 10.6 to 10.8 MHz
// (a fractional bandwidth of 1.9%) with resonators of 1 µH.
const char* const chebyshev = "10000\n0.1\ny\n5\n20000\n50\n1\nq";

Design coupled_band_pass() {
    std::istringstream in(test::session(EQRIPLP_PROGRAM, chebyshev));
    return transformed_design(read_session(in).at(0), TransformKind::band_pass, 10.6e6L, 10.8e6L, 1e-6L);
}

TEST(Trim, PerfectTrimmingOfEveryResonatorGivesTheYieldOfAnIndependentMonteCarlo) {
    const Design d = coupled_band_pass();
    const Requirement r = with_limits(requirement_of(d), {0.5L, 30.0L, {}});
    const long double t = 0.02L;
    const int n = 1000;
    const TrimPlan plan = trim_plan(d.ladder, TrimRequest{TrimRequest::By::capacitor, {}, {}}, 1);
    ASSERT_EQ(plan.trimmers.size(), 5u);  // the five shunt resonators, not the couplings
    const YieldResult y = run_trials(d.ladder, r, {{t, t}, {}, n, 3}, {}, &plan);
    ASSERT_TRUE(y.trimmed);

    // The test's own trials: other random numbers, and each shunt resonator's capacitor set
    // so that it resonates with its inductor as drawn at the nominal resonance.
    std::mt19937_64 engine(2027);
    std::uniform_real_distribution<double> off(-1, 1);
    int met = 0;
    for (int k = 0; k < n; ++k) {
        Ladder l = d.ladder;
        for_each_part(l, [&](Part& p) { p.value.v *= 1 + t * static_cast<long double>(off(engine)); });
        for (std::size_t b = 0; b < l.branches.size(); ++b) {
            Network& net = l.branches[b].network;
            if (net.join != Network::Join::parallel || net.members.size() != 2) continue;
            const auto nominal = resonator_of(d.ladder.branches[b].network);
            const long double w = 2 * pi * resonance_hz(nominal->inductor->value.v, nominal->capacitor->value.v);
            Part& ll = net.members[0].part.kind == PartKind::inductor ? net.members[0].part : net.members[1].part;
            Part& cc = net.members[0].part.kind == PartKind::capacitor ? net.members[0].part : net.members[1].part;
            cc.value.v = 1 / (w * w * ll.value.v);
        }
        met += compliance(l, {}, r).meets;
    }
    EXPECT_LT(y.yield_percent(), 1);  // untrimmed, the band-pass is lost
    const long double p = (met + y.trimmed->met) / (2.0L * n);
    const long double error = std::sqrt(p * (1 - p) * 2 / n);
    EXPECT_GT(p, 0.5L);
    EXPECT_NEAR(static_cast<double>(y.trimmed->met) / n, static_cast<double>(met) / n, static_cast<double>(4 * error));

    // A trimmer of a capacitor compensates both parts' draws: L and C of 2% each need from
    // about -4% to +4% (the first and last percentiles just inside the sum's ends).
    for (const TrimmerRange& range : y.trimmed->needed) {
        EXPECT_LT(range.low, -0.03L);
        EXPECT_GT(range.low, -0.0401L);
        EXPECT_GT(range.high, 0.03L);
        EXPECT_LT(range.high, 0.0417L);  // 1/(0.98 * 0.98) - 1
    }

    // A range narrower than the trials need gives fewer filters that pass.
    TrimPlan narrow = plan;
    narrow.range = 0.01L;
    const YieldResult y1 = run_trials(d.ladder, r, {{t, t}, {}, n, 3}, {}, &narrow);
    EXPECT_LT(y1.trimmed->met, y.trimmed->met);
    EXPECT_EQ(y1.met, y.met);  // the same trials, untrimmed
}

TEST(Trim, TheCommandLineNamesWhatItTrimsAndASeedRepeatsIt) {
    TempDir dir;
    const std::string session = dir.write("cheb.txt", test::session(EQRIPLP_PROGRAM, chebyshev));
    const std::string bp = "--band-pass 10.6M,10.8M --coupled 1u --tolerance 2% --ripple-max 0.5 --stop-min 30 ";
    const auto a = run(test::laddersim(bp + "--trials 300 --seed 5 --trim C2_2@10.75M,C4_2:5% '" + session + "'"));
    const auto b = run(test::laddersim(bp + "--trials 300 --seed 5 --trim C2_2@10.75M,C4_2:5% '" + session + "'"));
    const auto c = run(test::laddersim(bp + "--trials 300 --seed 6 --trim C2_2@10.75M,C4_2:5% '" + session + "'"));
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
    for (const char* text : {"yield trimmed: ", "trimmers: 2, each set within +-5.0% of its part as built",
                             "range each trimmer needed, 1st to 99th percentile", "\n    C2_2     10.75 ", "\n    C4_2     10.8429"})
        EXPECT_NE(a.out.find(text), std::string::npos) << text << "\n" << a.out;

    struct Refusal {
        const char* args;
        const char* says;
    } refusals[] = {
        {"--trim C", "--trim goes with --tolerance"},
        {"--tolerance 2% --trim C:0%", "--trim takes"},
        {"--tolerance 2% --trim C2_2@fast", "--trim takes"},
        {"--tolerance 2% --trim X9", "--trim: design 1 has no part named X9"},
        {"--tolerance 2% --trim C1", "--trim: C1 of design 1 is not one of a resonator's two parts"},
        {"--tolerance 2% --trim C2_2,L2_1", "is trimmed once"},
    };
    for (const Refusal& f : refusals) {
        SCOPED_TRACE(f.args);
        const auto r = run(test::laddersim("--band-pass 10.6M,10.8M --coupled 1u " + std::string(f.args) + " '" +
                                           session + "' 2>&1"));
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find(f.says), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace laddersim
