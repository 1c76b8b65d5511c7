// The requirement and what a ladder shows against it: the report's own limits against the
// exact printed ladders, and tolerance runs against an independent Monte Carlo estimate. (The
// searches themselves meet dense sweeps in figures_band_search_test.cpp.)

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "laddersim/analysis/sensitivity.h"
#include "laddersim/analysis/yield.h"
#include "laddersim/tests/run.h"
#include "laddersim/reading/session.h"

namespace laddersim {
namespace {

struct Held {
    Ladder ladder;
    Requirement requirement;
};

Held design(const char* program, const std::string& typed) {
    std::istringstream in(test::session(program, typed));
    const std::vector<Design> designs = read_session(in);
    if (designs.empty()) throw std::runtime_error("no design for " + typed);
    return {designs[0].ladder, requirement_of(designs[0])};
}

const std::string worked_example = "1\n1.2\n3\n50\n600\nq";       // 3 zeros, FS/FC 1.2
const std::string fifteen_zeros = "10\n10.02\n15\n140\n600\nq";    // the benchmark's ladder

// The ripple and stop-band minimum of a low-pass ladder from plain sweeps, dense enough to
// resolve every ripple and dip of the ladders here: the pass band densest at its edge, where
// the ripples crowd, the stop band
// evenly in f up to 10% above FS, where the poles of a narrow transition crowd, then evenly
// in log f to far beyond the last pole.
struct Dense {
    long double ripple_db, stop_min_db;
};

Dense dense(const Ladder& ladder, const Losses& losses, const Requirement& r, int n = 20000) {
    const Response response(ladder, losses);
    const long double fc = r.pass[0].hi_hz, fs = r.stop[0].lo_hz;
    long double hi = -INFINITY, lo = INFINITY, stop = INFINITY;
    for (int k = 0; k <= n; ++k) {
        const long double loss = response.loss_db(fc * std::sin(pi / 2 * k / n));
        hi = std::max(hi, loss);
        lo = std::min(lo, loss);
    }
    for (int k = 0; k <= n; ++k) stop = std::min(stop, response.loss_db(fs * (1 + 0.1L * k / n)));
    for (int k = 0; k <= n; ++k) stop = std::min(stop, response.loss_db(1.1L * fs * std::pow(1000.0L, 1.0L * k / n)));
    return {hi - lo, stop - lo};
}

TEST(Requirement, ExactPrintedLaddersMeetTheirReportsOwnLimits) {
    struct Case {
        const char* program;
        std::string typed;
    };
    std::vector<Case> cases;
    for (int nz : {1, 2, 3, 5, 8, 15}) {
        cases.push_back({CAUERDSN_PROGRAM, "1\n1.2\n" + std::to_string(nz) + "\n50\n600\nq"});
        cases.push_back({CAUERDSN_PROGRAM, "1.2\n1\n" + std::to_string(nz) + "\n50\n600\nq"});  // high-pass
        // With one or two zeros that narrow transition is a design that misses its own
        // rejection, as the figure table says.
        if (nz > 2) cases.push_back({CAUERDSN_PROGRAM, "10\n10.02\n" + std::to_string(nz) + "\n140\n600\nq"});
    }
    for (int n : {1, 2, 5, 10, 19})
        for (const char* type : {"1", "2"}) {
            cases.push_back({EQRIPLP_PROGRAM, "1000\n0.5\nY\n" + std::to_string(n) + "\n1500\n50\n" + type + "\nq"});
            cases.push_back({BWLP_PROGRAM, "1000\nY\n" + std::to_string(n) + "\n1500\n50\n" + type + "\nq"});
        }
    // The order found from Amin: Amin is the limit.
    for (const char* type : {"1", "2"}) {
        cases.push_back({EQRIPLP_PROGRAM, std::string("1000\n0.25\nN\n40\n1300\n50\n") + type + "\nq"});
        cases.push_back({BWLP_PROGRAM, std::string("1000\nN\n40\n2000\n50\n") + type + "\nq"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const Held h = design(c.program, c.typed);
        const Compliance m = compliance(h.ladder, {}, h.requirement);
        EXPECT_TRUE(m.meets) << "ripple " << m.ripple_db << " of " << h.requirement.ripple_max_db
                             << ", stop-band min " << m.stop_min_db << " of " << h.requirement.stop_min_db
                             << ", slack " << h.requirement.slack_db;
    }
}

TEST(Yield, NoToleranceMeetsAlwaysAndASeedRepeatsItsRun) {
    const Held h = design(CAUERDSN_PROGRAM, worked_example);
    const YieldResult exact = run_trials(h.ladder, h.requirement, {{0, 0}, {}, 50, 1});
    EXPECT_EQ(exact.met, 50);
    const TrialRun five{{0.05L, 0.05L}, {{80}, {}}, 300, 42};
    const YieldResult a = run_trials(h.ladder, h.requirement, five);
    const YieldResult b = run_trials(h.ladder, h.requirement, five);
    EXPECT_EQ(a.met, b.met);
    EXPECT_EQ(a.ripple_db.median, b.ripple_db.median);
    EXPECT_EQ(a.stop_min_db.worst, b.stop_min_db.worst);
    TrialRun other = five;
    other.seed = 43;
    const YieldResult c = run_trials(h.ladder, h.requirement, other);
    EXPECT_NE(a.ripple_db.median, c.ripple_db.median);
    EXPECT_LE(a.stop_min_db.worst, a.stop_min_db.median);
    EXPECT_GE(a.ripple_db.worst, a.ripple_db.median);
}

// Trial n draws from stream n of the seed, whichever thread runs it: every figure of a run,
// its envelope too, is the same to the bit on one thread or many, for a count of trials that
// the threads' turns do not divide.
TEST(Yield, ASeedGivesTheSameFiguresOnAnyNumberOfThreads) {
    const Held h = design(CAUERDSN_PROGRAM, worked_example);
    const std::vector<long double> sweep{500, 1000, 1100, 1200, 1500, 3000};
    const Requirement r = with_limits(h.requirement, {1.5L, 40.0L, {}});
    TrialRun run{{0.05L, 0.03L, Distribution::normal}, {{80}, {}}, 301, 11};
    run.threads = 1;
    const YieldResult one = run_trials(h.ladder, r, run, sweep);
    for (int threads : {2, 5, 15}) {
        SCOPED_TRACE(threads);
        run.threads = threads;
        const YieldResult many = run_trials(h.ladder, r, run, sweep);
        EXPECT_EQ(many.met, one.met);
        EXPECT_EQ(many.ripple_db.median, one.ripple_db.median);
        EXPECT_EQ(many.ripple_db.worst, one.ripple_db.worst);
        EXPECT_EQ(many.stop_min_db.median, one.stop_min_db.median);
        EXPECT_EQ(many.stop_min_db.worst, one.stop_min_db.worst);
        EXPECT_EQ(many.envelope_low_db, one.envelope_low_db);
        EXPECT_EQ(many.envelope_high_db, one.envelope_high_db);
    }
    EXPECT_GT(one.met, 0);  // a run whose trials differ in outcome
    EXPECT_LT(one.met, 301);
}

TEST(Yield, FallsAsTheToleranceGrowsOnTheFifteenZeroLadder) {
    const Held h = design(CAUERDSN_PROGRAM, fifteen_zeros);
    const Requirement r = with_limits(h.requirement, {1.0L, 100.0L, {}});
    int last = 101;
    for (long double t : {0.0L, 1e-5L, 1e-4L, 1e-3L}) {
        const YieldResult y = run_trials(h.ladder, r, {{t, t}, {}, 100, 5});
        SCOPED_TRACE(static_cast<double>(t));
        if (t == 0) {
            EXPECT_EQ(y.met, 100);
        }
        EXPECT_LE(y.met, last);
        last = y.met;
    }
    EXPECT_LT(last, 100);
}

// The yield from a plain loop of the test's own: other random numbers, parts moved by its
// own code, the figures from dense sweeps.
TEST(Yield, AgreesWithAnIndependentMonteCarloEstimate) {
    const Held h = design(CAUERDSN_PROGRAM, worked_example);
    const Requirement r = with_limits(h.requirement, {0.5L, 45.0L, {}});
    const long double t = 0.03L;
    const int n = 400;
    std::mt19937_64 engine(99);
    std::uniform_real_distribution<double> off(-1, 1);
    int met = 0;
    for (int k = 0; k < n; ++k) {
        Ladder l = h.ladder;
        for_each_part(l, [&](Part& p) { p.value.v *= 1 + t * static_cast<long double>(off(engine)); });
        const Dense d = dense(l, {}, r, 2000);
        met += d.ripple_db <= r.ripple_max_db + r.slack_db && d.stop_min_db >= r.stop_min_db - r.slack_db;
    }
    const YieldResult y = run_trials(h.ladder, r, {{t, t}, {}, n, 7});
    const long double p = (met + y.met) / (2.0L * n);
    const long double error = std::sqrt(p * (1 - p) * 2 / n);
    EXPECT_GT(p, 0.2L);  // a case where the yield says something
    EXPECT_LT(p, 0.8L);
    EXPECT_NEAR(static_cast<double>(y.met) / n, static_cast<double>(met) / n, static_cast<double>(4 * error));
}

TEST(Sensitivity, RanksThePartsByHowLittleTheyMayDrift) {
    const Held h = design(CAUERDSN_PROGRAM, worked_example);
    const Requirement r = with_limits(h.requirement, {0.5L, 45.0L, {}});
    const std::vector<PartSensitivity> s = sensitivity(h.ladder, {}, r);
    ASSERT_EQ(s.size(), 10u);  // every L and C, not the terminations
    for (std::size_t k = 0; k + 1 < s.size(); ++k) {
        ASSERT_TRUE(s[k].drift_percent);
        EXPECT_LE(*s[k].drift_percent, *s[k + 1].drift_percent);
    }
    // Moved by twice its drift, in the direction that does harm, the first part breaks the
    // requirement; the last part moved as far either way keeps it.
    auto harm = [&](const PartSensitivity& p, long double change) {
        long double worst = -INFINITY;
        for (const long double sign : {1.0L, -1.0L}) {
            Ladder l = h.ladder;
            std::size_t k = 0;
            for_each_part(l, [&](Part& q) {
                if (k++ == p.index) q.value.v *= 1 + sign * change;
            });
            const Compliance c = compliance(l, {}, r);
            worst = std::max({worst, c.ripple_db - r.ripple_max_db, r.stop_min_db - c.stop_min_db});
        }
        return worst;
    };
    const long double drift = *s.front().drift_percent / 100;
    EXPECT_GT(harm(s.front(), 2 * drift), r.slack_db);
    EXPECT_LT(harm(s.back(), 2 * drift), -r.slack_db);
}

}  // namespace
}  // namespace laddersim

namespace laddersim {
namespace {

// The yield's interval where one standard error says nothing: none or all of the trials met.
// The bounds are Wilson's score interval at 95%, as tables of it give them.
TEST(Yield, IntervalMeansSomethingAtNoneAndAll) {
    const struct {
        int met, trials;
        long double lo, hi;  // percent
    } cases[] = {
        {200, 200, 98.1155L, 100},
        {0, 200, 0, 1.8845L},
        {100, 200, 43.1361L, 56.8639L},
        {1, 10, 1.7876L, 40.4150L},
    };
    for (const auto& c : cases) {
        YieldResult y;
        y.met = c.met;
        y.trials = c.trials;
        const YieldResult::Interval in = y.interval_percent();
        EXPECT_NEAR(static_cast<double>(in.lo_percent), static_cast<double>(c.lo), 1e-4) << c.met << " of " << c.trials;
        EXPECT_NEAR(static_cast<double>(in.hi_percent), static_cast<double>(c.hi), 1e-4) << c.met << " of " << c.trials;
    }
}

}  // namespace
}  // namespace laddersim
