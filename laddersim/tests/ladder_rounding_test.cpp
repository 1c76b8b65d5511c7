// Rounding to the standard series: the values either side of a part, and resonators rounded
// as pairs that keep their poles, against values worked out by hand.

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "laddersim/design/rounding.h"
#include "laddersim/reading/session.h"
#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

TEST(Series, BracketsAValueBetweenItsNeighbours) {
    struct Case {
        long double v;
        Series s;
        long double below, above;
    };
    for (const Case c : {Case{4.7e-9L, Series::e12, 4.7e-9L, 4.7e-9L},
                         Case{42.601e-9L, Series::e12, 39e-9L, 47e-9L},
                         Case{9.5L, Series::e24, 9.1L, 10},
                         Case{0.985L, Series::e96, 0.976L, 1},
                         Case{1.0L, Series::e96, 1, 1}}) {
        SCOPED_TRACE(static_cast<double>(c.v));
        const Bracket b = bracket_in_series(c.v, c.s);
        EXPECT_NEAR(static_cast<double>(b.below / c.below), 1, 1e-15);
        EXPECT_NEAR(static_cast<double>(b.above / c.above), 1, 1e-15);
    }
}

// The worked example (3 zeros, FC 1 kHz, FS 1.2 kHz): section 3 resonates at 1216.5 Hz, just
// above FS; section 2 at 1393.3 Hz.
TEST(Rounding, ResonatorsKeepTheirPolesAsTheSeriesAllows) {
    std::istringstream in(test::session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"));
    const Design d = read_session(in).at(0);
    struct Case {
        Series s;
        int section;
        long double l, c, exact_hz, rounded_hz;
    };
    // By hand: of the neighbours (E24) 0.075/0.082 H and 0.20/0.22 uF of section 3, rounding
    // each part alone gives 0.082 H and 0.22 uF, whose pole falls to 1185.0 Hz, below FS; the
    // pair 0.075 H, 0.22 uF keeps it at 1239.0 Hz. E12 has no pair nearer than 1185.0 Hz.
    for (const Case& c : {Case{Series::e24, 3, 0.075L, 0.22e-6L, 1216.49L, 1239.02L},
                         Case{Series::e24, 2, 0.082L, 0.16e-6L, 1393.32L, 1389.48L},
                         Case{Series::e12, 3, 0.082L, 0.22e-6L, 1216.49L, 1184.96L},
                         Case{Series::e12, 1, 0.12L, 39e-9L, 2228.57L, 2326.47L}}) {
        SCOPED_TRACE(std::string(series_name(c.s)) + " section " + std::to_string(c.section));
        const Rounding r = round_to_series(d.ladder, c.s);
        bool found = false;
        for (const MovedResonance& p : r.resonators) {
            if (d.ladder.branches[p.branch].position != c.section) continue;
            found = true;
            EXPECT_NEAR(static_cast<double>(p.exact_hz), static_cast<double>(c.exact_hz), 0.01);
            EXPECT_NEAR(static_cast<double>(p.rounded_hz), static_cast<double>(c.rounded_hz), 0.01);
            const auto res = resonator_of(r.ladder.branches[p.branch].network);
            ASSERT_TRUE(res);
            EXPECT_NEAR(static_cast<double>(res->inductor->value.v / c.l), 1, 1e-15);
            EXPECT_NEAR(static_cast<double>(res->capacitor->value.v / c.c), 1, 1e-15);
        }
        EXPECT_TRUE(found);
    }
}

// The high-pass counterpart (FC 1.2 kHz, FS 1 kHz), section 1 an arm of 63.476 mH and
// 1.3764 uF at 538.45 Hz. Of its E24 neighbours, 62 mH with 1.5 uF keeps the impedance level
// a little better but moves the pole by -3.1%; 68 mH with 1.3 uF moves it by -0.59%.
TEST(Rounding, AMixedPairIsChosenForItsPoleFirst) {
    std::istringstream in(test::session(CAUERDSN_PROGRAM, "1.2\n1\n3\n50\n600\nq"));
    const Design d = read_session(in).at(0);
    const Rounding r = round_to_series(d.ladder, Series::e24);
    for (const MovedResonance& p : r.resonators) {
        if (d.ladder.branches[p.branch].position != 1) continue;
        EXPECT_NEAR(static_cast<double>(p.exact_hz), 538.45, 0.01);
        EXPECT_NEAR(static_cast<double>(p.rounded_hz), 535.30, 0.01);
        const auto res = resonator_of(r.ladder.branches[p.branch].network);
        ASSERT_TRUE(res);
        EXPECT_NEAR(static_cast<double>(res->inductor->value.v / 0.068L), 1, 1e-15);
        EXPECT_NEAR(static_cast<double>(res->capacitor->value.v / 1.3e-6L), 1, 1e-15);
        return;
    }
    ADD_FAILURE() << "no section 1";
}

TEST(Rounding, ListsEveryPartAndLeavesTheTerminations) {
    std::istringstream in(test::session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"));
    const Design d = read_session(in).at(0);
    const Rounding r = round_to_series(d.ladder, Series::e12);
    ASSERT_EQ(r.parts.size(), 10u);
    EXPECT_EQ(r.resonators.size(), 3u);
    EXPECT_EQ(r.ladder.source_r.v, d.ladder.source_r.v);
    EXPECT_EQ(r.ladder.load_r->v, d.ladder.load_r->v);
    // The first shunt capacitor, 0.26553 uF, alone: to the nearest value by ratio.
    EXPECT_EQ(r.parts[0].branch, 0u);
    EXPECT_EQ(r.parts[0].exact.value.v, d.ladder.branches[0].network.part.value.v);
    EXPECT_NEAR(static_cast<double>(r.parts[0].rounded.value.v / 0.27e-6L), 1, 1e-15);
    for (const RoundedPart& p : r.parts) {
        EXPECT_NE(p.exact.line, 0);
        EXPECT_EQ(p.rounded.line, 0);
        EXPECT_EQ(p.rounded.value.step, 0);
        EXPECT_LT(std::fabs(std::log(p.rounded.value.v / p.exact.value.v)), std::log(1.22L));
    }
}

}  // namespace
}  // namespace laddersim
