// eqriplp: the zero-frequency delay line against the delay of the ladder it prints. The
// printed figure is the sum of the normalised values over 4 pi FC, the delay between equal
// resistances; an even order has the load RL instead, and its real delay is lower.
#include <gtest/gtest.h>

#include <cmath>

#include "eqriplp/calculations.h"
#include "laddersim/engine/response.h"
#include "man/tests/printed_ladders.h"

namespace {

using eqriplp::DesignState;
using man_limits::Ladder;

DesignState design(float Amax, float N, float T) {
    return man_limits::all_pole_design(
        DesignState{.FC = 1000, .Amax = Amax, .answer = "Y", .N = N, .FS = 2000}, T);
}

// Equal termination closes with R (odd) or RL (even), extreme termination is open.
Ladder printed_ladder(const DesignState& s) {
    const int n = static_cast<int>(s.N);
    return man_limits::lowpass_ladder(n, s.L, s.C, s.R, s.T == 2 ? 0 : n % 2 == 0 ? s.RL : s.R);
}

TEST(EqriplpLimits, TheDelayIsExactForOddOrders) {
    for (float Amax : {0.1f, 0.5f, 1.0f, 3.0f})
        for (float N : {1.0f, 3.0f, 5.0f, 9.0f, 19.0f})
            for (float T : {1.0f, 2.0f}) {
                const DesignState s = design(Amax, N, T);
                EXPECT_NEAR(man_limits::delay_at_dc(printed_ladder(s)) / s.TD, 1, 2e-6)
                    << Amax << " dB, N " << N << ", T " << T;
            }
}

// For an even order the printed delay is 10^(Amax/10) times the ladder's, with either
// termination (both ladders have the same transfer function).
TEST(EqriplpLimits, TheDelayOfAnEvenOrderIsTooHigh) {
    struct Case {
        float Amax;
        double printed_over_real;
    };
    for (const Case c : {Case{0.1f, 1.023}, Case{0.5f, 1.122}, Case{1, 1.259}, Case{3, 1.995}})
        for (float N : {2.0f, 4.0f, 6.0f, 10.0f, 20.0f})
            for (float T : {1.0f, 2.0f}) {
                const DesignState s = design(c.Amax, N, T);
                const double real = man_limits::delay_at_dc(printed_ladder(s));
                EXPECT_NEAR(s.TD / real, c.printed_over_real, 0.0005) << c.Amax << " dB, N " << N << ", T " << T;
            }
}

TEST(EqriplpLimits, TheWorkedEvenOrder) {
    const DesignState s = design(0.5f, 4, 1);
    EXPECT_NEAR(s.TD, 4.831e-4, 0.0005e-4);
    const double real = man_limits::delay_at_dc(printed_ladder(s));
    EXPECT_NEAR(real, 4.306e-4, 0.0005e-4);
    EXPECT_NEAR(1 - real / s.TD, 0.109, 0.0005) << "the real delay is 10.9% lower";
}

}  // namespace
