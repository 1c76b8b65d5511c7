/*
 * Checks the element values and pole frequencies of finished designs without drawing the report.
 * Each design goes through approximation, synthesis and then scaling, which overwrites E and P in
 * place.
 */
#include <gtest/gtest.h>

#include "cauerdsn/ladder_report.h"
#include "cauerdsn/tests/design_fixture.h"

namespace cauerdsn::fixture {
namespace {

DesignState scaled(double FC, double FS, float NZ, float Amin, float R) {
    DesignState s = synthesized(FC, FS, NZ, Amin);
    // Synthesis works with unit terminations, so R first matters here and must be set before the
    // scaling.
    s.R = R;
    scale_ladder(s);
    return s;
}

TEST(LadderScaling, WorkedLowPassExample) {
    const DesignState s = scaled(1, 1.2, 3, 50, 600);
    struct Value {
        double got;
        const char* figure;
    };
    // With three zeros, row 4 ends the even chain and repeats section 3's resonator, so only its
    // capacitor is checked.
    const Value values[] = {
        {s.E[1][1], "2.655e-7"}, {s.E[1][2], "4.260e-8"}, {s.E[1][0], "0.1197"},  {s.P[1], "2.229"},
        {s.E[3][1], "3.840e-7"}, {s.E[3][2], "2.153e-7"}, {s.E[3][0], "0.07952"}, {s.P[3], "1.216"},
        {s.E[4][1], "3.334e-7"}, {s.E[2][2], "1.569e-7"}, {s.E[2][0], "0.08318"}, {s.P[2], "1.393"},
        {s.E[2][1], "1.870e-7"},
    };
    for (const Value& v : values) EXPECT_TRUE(shows(v.got, v.figure)) << v.got << " vs " << v.figure;
}

TEST(LadderScaling, WorkedHighPassExample) {
    // FS below FC selects the high-pass form, where F0 multiplies the normalised pole instead of
    // being divided by it: 1.095 * 0.9005 gives 0.986, against 1.216 for low-pass.
    const DesignState s = scaled(1.2, 1, 3, 50, 600);
    EXPECT_TRUE(shows(s.P[1], "0.5385")) << s.P[1];
    EXPECT_TRUE(shows(s.P[3], "0.9864")) << s.P[3];
    EXPECT_TRUE(shows(s.P[2], "0.8613")) << s.P[2];
    EXPECT_TRUE(shows(s.E[4][1], "1.759e-7")) << s.E[4][1];
}

TEST(LadderScaling, PolesLieAboveF0ForLowPassAndBelowForHighPass) {
    for (float NZ : {1.0f, 2.0f, 7.0f, 15.0f}) {
        SCOPED_TRACE(NZ);
        const DesignState low = scaled(1, 1.4, NZ, 60, 50);
        const DesignState high = scaled(1.4, 1, NZ, 60, 50);
        for (int k = 1; k <= zero_count(low); ++k) {
            EXPECT_GT(low.P[k], low.F0);
            EXPECT_LT(high.P[k], high.F0);
        }
    }
}

}  // namespace
}  // namespace cauerdsn::fixture
