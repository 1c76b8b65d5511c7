// cauerdsn: the requirements for which the synthesis prints a negative capacitance. The
// values are not a numerical accident: the printed ladder, negative element and all, has the
// printed ripple and rejection. It just cannot be built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cauerdsn/calculations.h"
#include "cauerdsn/ladder_report.h"
#include "console/checked_math.h"
#include "laddersim/engine/response.h"
#include "man/tests/printed_ladders.h"

namespace {

using cauerdsn::DesignState;
using man_limits::Ladder;

// A whole design at 600 ohms, scaled as the report prints it.
DesignState design(double FC, double FS, float NZ, float Amin) {
    DesignState s = cauerdsn::started_state();
    s.FC = FC;
    s.FS = FS;
    s.NZ = NZ;
    cauerdsn::compute_critical_q(s);
    s.Amin = Amin;
    cauerdsn::compute_ripple_and_3db(s);
    s.R = 600;
    cauerdsn::synthesize_ladder(s);
    cauerdsn::scale_ladder(s);
    return s;
}

int zeros(const DesignState& s) { return static_cast<int>(s.NZ); }

// Every printed capacitance and inductance, in either form.
bool has_negative_element(const DesignState& s) {
    for (int k = 1; k <= zeros(s); ++k)
        for (int column = 0; column < 3; ++column)
            if (s.E[k][column] < 0) return true;
    return s.E[zeros(s) + 1][1] < 0;
}

// The low-pass ladder in the printed order: odd sections from the source, the middle
// capacitor, even sections towards the load.
Ladder low_pass_ladder(const DesignState& s) {
    using man_limits::BranchKind;
    Ladder ladder = man_limits::terminated(s.R, s.R);
    const int nz = zeros(s);
    for (int k = 1; k <= nz; k += 2) {
        man_limits::add(ladder, BranchKind::shunt_capacitor, 0, s.E[k][1]);
        man_limits::add(ladder, BranchKind::series_tank, s.E[k][0], s.E[k][2]);
    }
    man_limits::add(ladder, BranchKind::shunt_capacitor, 0, s.E[nz + 1][1]);
    for (int k = nz / 2 * 2; k >= 2; k -= 2) {
        man_limits::add(ladder, BranchKind::series_tank, s.E[k][0], s.E[k][2]);
        man_limits::add(ladder, BranchKind::shunt_capacitor, 0, s.E[k][1]);
    }
    return ladder;
}

TEST(CauerdsnLimits, FarMoreZerosThanTheRejectionNeedsPrintANegativeCapacitance) {
    const DesignState s = design(1, 1.5, 4, 40);
    EXPECT_NEAR(s.Amax, 8.332e-8, 0.001e-8);
    // The capacitor between section 2 and the load termination, the last one printed.
    EXPECT_NEAR(s.E[2][1], -2.5896e-8, 0.0001e-8);
    EXPECT_TRUE(has_negative_element(design(1.5, 1, 4, 40))) << "the high-pass form too";

    // The ladder as printed meets its requirements exactly, so the values are right.
    const Ladder ladder = low_pass_ladder(s);
    double pass_band = 0;
    for (int i = 0; i <= 1000; ++i) pass_band = std::max(pass_band, man_limits::loss_db(ladder, i));
    EXPECT_NEAR(pass_band, s.Amax, 1e-10);
    double stop_band = 1000;
    for (int i = 0; i <= 8500; ++i) stop_band = std::min(stop_band, man_limits::loss_db(ladder, 1500 + i));
    EXPECT_NEAR(stop_band, 40, 0.001);

    EXPECT_FALSE(has_negative_element(design(1, 1.5, 3, 40))) << "fewer zeros";
    EXPECT_FALSE(has_negative_element(design(1, 1.5, 4, 50))) << "a higher rejection";
}

// The highest rejection, in 0.5 dB steps, that still gives a negative value, per edge ratio
// and number of zeros; 0.5 dB more gives a ladder that can be built. The value that turns
// negative is always the last capacitor, between section 2 and the load.
TEST(CauerdsnLimits, HighestRejectionWithANegativeCapacitance) {
    struct Case {
        double FS;
        float NZ;
        float Amin;
    };
    const Case cases[] = {
        {1.05, 2, 13.0}, {1.05, 3, 22.0}, {1.05, 4, 30.5}, {1.05, 5, 39.0},
        {1.2, 2, 17.0},  {1.2, 3, 29.0},  {1.2, 4, 40.5},  {1.2, 5, 51.5},
        {1.5, 2, 20.0},  {1.5, 3, 34.5},  {1.5, 4, 47.5},  {1.5, 5, 60.5},
        {2, 2, 21.5},    {2, 3, 37.5},    {2, 4, 52.5},    {2, 5, 67.0},
    };
    for (const Case& c : cases) {
        DesignState s = design(1, c.FS, c.NZ, c.Amin);
        EXPECT_LT(s.E[2][1], 0) << "FS " << c.FS << ", " << c.NZ << " zeros, " << c.Amin << " dB";
        s.E[2][1] = 0;
        EXPECT_FALSE(has_negative_element(s)) << "only the capacitor beside section 2 turns negative";
        EXPECT_FALSE(has_negative_element(design(1, c.FS, c.NZ, c.Amin + 0.5f)))
            << "FS " << c.FS << ", " << c.NZ << " zeros, " << c.Amin + 0.5f << " dB";
    }
}

// The ripple at which the values turn negative is no guide: it spans ten decades.
TEST(CauerdsnLimits, TheRippleAtTheLimitVariesWidely) {
    EXPECT_NEAR(design(1, 1.05, 2, 13).Amax, 0.082, 0.001);
    EXPECT_NEAR(design(1, 1.5, 3, 34.5).Amax, 1.75e-5, 0.01e-5);
    EXPECT_NEAR(design(1, 2, 5, 67).Amax, 2.2e-11, 0.1e-11);
}

// One zero turns negative only at a rejection far below any filter's, and below it at every
// rejection. From FS/FC 1.2 outwards the limit is the rejection whose voltage ratio rounds to
// exactly 1 as a single (20*log10(1 + 2^-24) dB): the ripple then prints 0. Closer edges raise
// it. Both the low-pass and the high-pass form, up to 300 dB.
TEST(CauerdsnLimits, OneZeroGivesANegativeValueOnlyBelowATinyRejection) {
    struct Case {
        double FS;
        float highest_negative, lowest_positive;
    };
    const Case cases[] = {
        {1.0001, 0.0246f, 0.0247f}, {1.01, 6.28e-4f, 6.30e-4f}, {1.05, 3.98e-5f, 3.99e-5f},
        {1.2, 5.17e-7f, 5.19e-7f},  {2, 5.17e-7f, 5.19e-7f},    {5, 5.17e-7f, 5.19e-7f},
    };
    for (const Case& c : cases)
        for (bool high_pass : {false, true}) {
            const double FC = high_pass ? c.FS : 1, FS = high_pass ? 1 : c.FS;
            SCOPED_TRACE(::testing::Message() << "FC " << FC << ", FS " << FS);
            for (float Amin = c.highest_negative; Amin > 1e-9f; Amin /= 3)
                ASSERT_TRUE(has_negative_element(design(FC, FS, 1, Amin))) << Amin << " dB";
            for (float Amin = c.lowest_positive; Amin <= 300; Amin *= 1.01f)
                ASSERT_FALSE(has_negative_element(design(FC, FS, 1, Amin))) << Amin << " dB";
        }
    EXPECT_EQ(design(1, 1.2, 1, 5e-7f).Amax, 0.0f);
}

// The precision test grows with the rejection and the number of zeros. Over the rejections
// users type, 10 to 200 dB, for 2 to 15 zeros and FS/FC from 1.01 to 4: below 1E-10 up to
// 50 dB, below 1E-7 up to 100 dB, about 1E-3 at 200 dB.
TEST(CauerdsnLimits, ThePrecisionTestGrowsWithTheRejection) {
    struct Band {
        float lowest, highest;
        double bound, largest = 0;
    };
    Band bands[] = {{10, 50, 1e-10}, {50.5f, 100, 1e-7}, {100.5f, 200, 1e-2}};
    for (float NZ = 2; NZ <= 15; ++NZ)
        for (double FS : {1.01, 1.02, 1.05, 1.1, 1.2, 1.5, 2.0, 3.0, 4.0})
            for (Band& band : bands)
                for (float Amin = band.lowest; Amin <= band.highest; Amin += 0.5f)
                    band.largest = std::max(band.largest, std::fabs(double{design(1, FS, NZ, Amin).PT}));
    for (const Band& band : bands) {
        SCOPED_TRACE(::testing::Message() << band.lowest << " to " << band.highest << " dB");
        EXPECT_LT(band.largest, band.bound);
        EXPECT_GT(band.largest, band.bound / 10) << "the quoted figure is the size, not only a bound";
    }
}

}  // namespace
