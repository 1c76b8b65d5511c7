// bwlp: the attenuation line against the loss of the ladder it prints. The printed figure
// takes the pass-band term 10^0.3 - 1 for exactly 3 dB at FC; the maximally flat ladder has
// 10 log10 2 = 3.0103 dB there, so its stop-band loss is a little higher than printed.
#include <gtest/gtest.h>

#include "bwlp/calculations.h"
#include "laddersim/engine/response.h"
#include "man/tests/printed_ladders.h"

namespace {

using bwlp::DesignState;
using man_limits::Ladder;

DesignState design(float FS, float N, float T) {
    return man_limits::all_pole_design(DesignState{.FC = 1000, .answer = "Y", .N = N, .FS = FS}, T);
}

// Equal termination closes with R, extreme termination is open.
Ladder printed_ladder(const DesignState& s) {
    return man_limits::lowpass_ladder(static_cast<int>(s.N), s.L, s.C, s.R, s.T == 2 ? 0 : s.R);
}

TEST(BwlpLimits, TheLadderHas3_0103dBAtFC) {
    for (float N : {1.0f, 2.0f, 7.0f, 20.0f})
        for (float T : {1.0f, 2.0f}) {
            const DesignState s = design(2000, N, T);
            EXPECT_NEAR(man_limits::loss_db(printed_ladder(s), s.FC), 3.0103, 0.00005) << "N " << N << ", T " << T;
        }
}

// The shortfall grows with the attenuation towards 10 log10(2 / 10^0.3) = 0.0206 dB.
TEST(BwlpLimits, ThePrintedAttenuationIsUpTo0_02dBBelowTheLadders) {
    struct Case {
        float FS, N;
        double below;  // dB
    };
    for (const Case c : {Case{1100, 1, 0.0113}, Case{1500, 2, 0.0172}, Case{2000, 3, 0.0203},
                         Case{2000, 7, 0.0206}, Case{9000, 20, 0.0206}})
        for (float T : {1.0f, 2.0f}) {
            const DesignState s = design(c.FS, c.N, T);
            const double ladder = man_limits::loss_db(printed_ladder(s), c.FS);
            EXPECT_NEAR(ladder - s.AS, c.below, 0.00015) << "FS " << c.FS << ", N " << c.N << ", T " << T;
        }
}

TEST(BwlpLimits, TheWorkedExample) {
    const DesignState s = design(2000, 7, 1);
    EXPECT_NEAR(s.AS, 42.1238, 0.0001);
    EXPECT_NEAR(man_limits::loss_db(printed_ladder(s), 2000), 42.1445, 0.0001);
}

// The low figure can ask for one order more than the ladder needs.
TEST(BwlpLimits, AFoundOrderCanBeOneMoreThanTheLadderNeeds) {
    DesignState found{.FC = 1000, .answer = "N", .Amin = 42.13f, .FS = 2000};
    bwlp::order_and_attenuation(found);
    EXPECT_EQ(found.N, 8);
    const DesignState smaller = design(2000, 7, 1);
    EXPECT_GT(man_limits::loss_db(printed_ladder(smaller), 2000), 42.13);
}

// Unlike the equal-ripple ladders of even order, these delays are the ladder's own.
TEST(BwlpLimits, TheDelayIsExact) {
    for (float N : {1.0f, 2.0f, 7.0f, 20.0f})
        for (float T : {1.0f, 2.0f}) {
            const DesignState s = design(2000, N, T);
            EXPECT_NEAR(man_limits::delay_at_dc(printed_ladder(s)) / s.TD, 1, 2e-6) << "N " << N << ", T " << T;
        }
}

}  // namespace
