#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "cauerdsn/calculations.h"
#include "cauerdsn/tests/design_fixture.h"

namespace cauerdsn::fixture {
namespace {

TEST(StartUpConstants, AreTheStoredSingleAndDouble) {
    const DesignState s = started_state();
    EXPECT_EQ(s.DBF, 0.23025850929940456);
    EXPECT_EQ(s.PI, 3.1415927410125732f);
}

TEST(EllipticApproximation, WorkedLowPassExample) {
    const DesignState s = approximated(1, 1.2, 3, 50);
    EXPECT_EQ(s.DEG, 7.0f);
    EXPECT_TRUE(shows(s.F0, "1.095"));
    EXPECT_TRUE(shows(s.RHO, "2.907"));
    EXPECT_TRUE(shows(s.QN, "0.3394"));
    EXPECT_TRUE(shows(s.QC, "28.14"));
    EXPECT_TRUE(shows(s.SR, "316.2"));
    EXPECT_TRUE(shows(s.TP, "0.4984"));
    EXPECT_TRUE(shows(s.Amax, "0.08030"));
    EXPECT_TRUE(shows(s.F3, "1.037"));
}

TEST(EllipticApproximation, WorkedHighPassExampleMovesOnlyThe3dBEstimate) {
    const DesignState s = approximated(1.2, 1, 3, 50);
    EXPECT_TRUE(shows(s.QC, "28.14"));
    EXPECT_TRUE(shows(s.Amax, "0.08030"));
    EXPECT_TRUE(shows(s.F3, "1.157"));
}

TEST(EllipticApproximation, EdgesCloserTogetherRaiseTheCriticalQAndTheRipple) {
    struct Case {
        double FS;
        const char* QC;
        const char* Amax;
    };
    for (const Case& c : {Case{1.01, "149.1", "17.27"}, Case{1.5, "20.73", "0.0006196"}}) {
        SCOPED_TRACE(c.FS);
        const DesignState s = approximated(1, c.FS, 3, 50);
        EXPECT_TRUE(shows(s.QC, c.QC)) << s.QC;
        EXPECT_TRUE(shows(s.Amax, c.Amax)) << s.Amax;
    }
}

TEST(EllipticApproximation, ExchangedEdgesGiveTheSameQAndRippleBitForBit) {
    struct Case {
        double FC, FS;
        float NZ, Amin;
    };
    const Case cases[] = {
        {1, 1.2, 3, 50}, {1, 1.01, 3, 50}, {1, 1.5, 3, 50},   {0.3, 7.1, 1, 20},
        {2, 2.5, 15, 90}, {10, 13, 8, 65}, {1e-3, 2e-3, 5, 40}, {400, 401, 2, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.FC << " " << c.FS << " " << c.NZ << " " << c.Amin);
        const DesignState low = approximated(c.FC, c.FS, c.NZ, c.Amin);
        const DesignState high = approximated(c.FS, c.FC, c.NZ, c.Amin);
        EXPECT_EQ(0, std::memcmp(&low.QC, &high.QC, sizeof(float)));
        EXPECT_EQ(0, std::memcmp(&low.Amax, &high.Amax, sizeof(float)));
        EXPECT_EQ(0, std::memcmp(&low.TP, &high.TP, sizeof(float)));
        EXPECT_EQ(low.F0, high.F0);
        // The 3 dB estimate lies between the two edges in both forms.
        EXPECT_GT(low.F3, c.FC);
        EXPECT_LT(low.F3, c.FS);
        EXPECT_LT(high.F3, c.FS);
        EXPECT_GT(high.F3, c.FC);
    }
}

TEST(EllipticApproximation, MoreZerosLowerTheRipple) {
    float previous = approximated(1, 1.2, 1, 50).Amax;
    for (float NZ = 2; NZ <= 6; ++NZ) {
        const float Amax = approximated(1, 1.2, NZ, 50).Amax;
        EXPECT_LT(Amax, previous) << NZ;
        previous = Amax;
    }
}

TEST(EllipticApproximation, RippleBelowTheExtendedResolutionIsZero) {
    // With RHO large the ripple ratio is far below 2^-64 of 1, so ln(1 + x) is exactly 0.
    EXPECT_EQ(approximated(1, 4, 12, 3).Amax, 0.0f);
}

TEST(LadderSynthesis, WorkedExampleElementTable) {
    const DesignState s = synthesized(1, 1.2, 3, 50);
    const char* expected[4][3] = {
        {"0.7282", "1.097", "0.2416"},
        {"1.048", "0.7721", "0.6181"},
        {"1.096", "1.586", "0.8109"},
        {"1.096", "1.377", "0.8109"},
    };
    for (int row = 1; row <= 4; ++row)
        for (int column = 0; column <= 2; ++column)
            EXPECT_TRUE(shows(s.E[row][column], expected[row - 1][column]))
                << "E(" << row << ", " << column << ") = " << s.E[row][column];
    const char* poles[] = {"0.4915", "0.7862", "0.9005"};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(shows(s.P[k], poles[k - 1])) << "P(" << k << ") = " << s.P[k];
    }
    EXPECT_LT(std::fabs(s.PT), 1e-12f);
}

TEST(LadderSynthesis, EveryOrderGivesPolesInsideTheUnitIntervalAndASmallTestValue) {
    for (float NZ = 1; NZ <= max_zeros; ++NZ) {
        SCOPED_TRACE(NZ);
        const DesignState s = synthesized(1, 1.3, NZ, 40 + 4 * NZ);
        const int nz = zero_count(s);
        for (int k = 1; k <= 2 * nz; ++k) {
            EXPECT_GT(s.P[k], 0.0);
            EXPECT_LT(s.P[k], 1.0);
        }
        // The two routes to the middle resonator agree to the accumulated rounding error.
        EXPECT_LT(std::fabs(s.PT), 1e-6f);
    }
}

// The precision test is the relative difference of two long chains of roundings, so it shows
// every extra rounding in its leading digits. These values come from an independent
// re-computation that rounds each extended operation once (a power included, like a division)
// and each store to its single or double; a power multiplied out by squaring prints 2.982629E-13
// for the first design.
TEST(LadderSynthesis, PrecisionTestTakesEachPowerAsOneOperation) {
    struct Case {
        double FC, FS;
        float NZ, Amin;
        const char* PT;
    };
    const Case cases[] = {
        {0.740158921076, 0.741055654, 6, 14.7192f, "2.986173e-13"},
        {1, 1.2, 3, 50, "3.423011e-14"},
        {1, 1.2, 15, 200, "-6.478072e-05"},
    };
    for (const Case& c : cases) {
        const DesignState s = synthesized(c.FC, c.FS, c.NZ, c.Amin);
        EXPECT_TRUE(shows(s.PT, c.PT)) << c.NZ << " zeros: " << s.PT;
    }
}

TEST(LadderSynthesis, OneZeroCopiesTheRowAndReportsNoStaleTestValue) {
    DesignState s = synthesized(1, 1.2, 3, 50);
    s.PT = 0.25f;  // left behind by an earlier design
    s.NZ = 1;
    compute_critical_q(s);
    compute_ripple_and_3db(s);
    synthesize_ladder(s);
    for (int column = 0; column <= 2; ++column) EXPECT_EQ(s.E[2][column], s.E[1][column]);
    EXPECT_EQ(s.PT, 0.0f);
}

}  // namespace
}  // namespace cauerdsn::fixture
