#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "cauerloss/elliptic_design.h"
#include "cauerloss/elliptic_functions.h"
#include "cauerloss/loss_calculations.h"
#include "cauerloss/tests/design_fixture.h"
#include "console/checked_math.h"

namespace cauerloss {
namespace {

// Degree, poles and normalisation, as the program runs them for one filter.
std::vector<float> design_filter(EllipticDesign& d) {
    std::vector<float> poles;
    compute_degree(d);
    compute_loss_poles(d, [&poles](float pole) { poles.push_back(pole); });
    normalise_loss(d);
    return poles;
}

TEST(WorkedExample, DegreePolesAndLoss) {
    EllipticDesign d = design_for(0.5f, 40, 1000, 1500);
    const std::vector<float> poles = design_filter(d);
    EXPECT_EQ(d.N, 5);
    EXPECT_EQ(d.P, 0);
    EXPECT_EQ(d.M, 2);
    ASSERT_EQ(poles.size(), 2u);
    EXPECT_NEAR(poles[0], 2331.88, 0.005);
    EXPECT_NEAR(poles[1], 1557.41, 0.005);
    EXPECT_NEAR(d.SN[1], 0.64326, 0.000005);
    EXPECT_NEAR(d.SN[2], 0.96314, 0.000005);
    EXPECT_NEAR(loss_at(d, 1000), 0.5, 1E-6);
    EXPECT_NEAR(loss_at(d, 1200), 18.49, 0.005);
    EXPECT_NEAR(loss_at(d, 1500), 50.61, 0.005);
}

// The accuracy table of complete_elliptic_k's header, row by row: the largest relative
// error over moduli spread across each range (log-spaced in the first, which spans decades).
TEST(CompleteEllipticK, MeetsTheAccuracyTableOfItsHeader) {
    struct Row {
        double from, to;
        double bound;
    };
    const Row table[] = {
        {3E-17, 0.9, 2.5E-10},   {0.9, 0.99, 5E-10},       {0.99, 0.999, 3.5E-9},
        {0.999, 0.9999, 3E-8},   {0.9999, 0.99999, 3E-7},  {0.99999, 0.999999, 2.5E-6},
    };
    const double PI = compute_pi();
    for (const Row& row : table) {
        const bool by_decades = row.to / row.from > 100;
        double largest = 0;
        for (int i = 0; i <= 400; ++i) {
            const double t = i / 400.0;
            const double m = by_decades ? row.from * std::pow(row.to / row.from, t)
                                        : row.from + (row.to - row.from) * t;
            const long double want = reference::k(m);
            const double error = static_cast<double>(std::fabs((complete_elliptic_k(m, PI) - want) / want));
            largest = std::fmax(largest, error);
        }
        EXPECT_LT(largest, row.bound) << row.from << " to " << row.to;
        // The bound is the measured figure rounded up, not a loose ceiling.
        EXPECT_GT(largest, row.bound / 4) << row.from << " to " << row.to;
    }
}

TEST(CompleteEllipticK, ModulusOneEndsWithALargeFiniteValue) {
    // The saturation of the table's last row.
    EXPECT_NEAR(complete_elliptic_k(1, compute_pi()), 13.61, 0.005);
}

TEST(CompleteEllipticK, RefusesModuliTooSmallToConverge) {
    const double PI = compute_pi();
    for (const double m : {0.0, 1E-20, 1E-17}) {
        EXPECT_THROW(complete_elliptic_k(m, PI), DesignRefused) << "m = " << m;
    }
}

TEST(Series, TruncatedSeriesStayCloseToTheLibraryOnTheirRange) {
    for (const double x : {0.0, 0.3, 1.0, 1.5707963267948966}) {
        EXPECT_NEAR(sine_series(x), std::sin(x), 1E-8) << x;
        EXPECT_NEAR(cosine_series(x), std::cos(x), 1E-9) << x;
    }
}

TEST(DegreeRule, OneMoreThanTheWholePartOfTheRatio) {
    struct Case {
        long double ratio;
        float N;
    };
    const Case cases[] = {{0.25L, 1}, {2.999L, 3}, {3, 4}, {4.261L, 5}};
    for (const Case& c : cases) EXPECT_EQ(degree_from_ratio(c.ratio), c.N) << c.ratio;
}

// The characteristic function is normalised to 1 at FB, so the loss there is the ripple, for
// either parity; at 0 Hz an odd degree has a zero of loss, an even one the ripple-bound
// value RN * product of SN^2 / W^2.
TEST(LossAt, PassBandEdgeAndZeroFrequencyForBothParities) {
    struct Case {
        float AMAX, AMIN, FB, FH;
        float N;
    };
    const Case cases[] = {{0.5f, 40, 1000, 1500, 5}, {0.1f, 40, 1000, 1300, 6}, {1, 30, 400, 1000, 3},
                          {0.25f, 50, 2000, 2200, 8}, {0.2f, 70, 1000, 1100, 10}};
    for (const Case& c : cases) {
        EllipticDesign d = design_for(c.AMAX, c.AMIN, c.FB, c.FH);
        design_filter(d);
        EXPECT_EQ(d.N, c.N);
        EXPECT_NEAR(loss_at(d, c.FB), c.AMAX, 2E-6 * c.AMAX) << "N = " << d.N;
        double R0 = d.RN;
        for (int i = 1; i <= d.M; ++i) R0 *= d.SN[i] * d.SN[i] / (d.W[i] * d.W[i]);
        const double expected = d.P == 1 ? 10 * std::log10(1 + d.EPS2 * R0 * R0) : 0;
        EXPECT_NEAR(loss_at(d, 0), expected, 1E-5 * c.AMAX) << "N = " << d.N;
    }
}

TEST(LossAt, DegreeOneHasNoPolesAndAPlainChebyshevLoss) {
    EllipticDesign d = design_for(3, 10, 1000, 8000);
    const std::vector<float> poles = design_filter(d);
    EXPECT_EQ(d.N, 1);
    EXPECT_TRUE(poles.empty());
    EXPECT_EQ(d.RN, 1);
    for (const float F : {0.0f, 500.0f, 1000.0f, 3000.0f}) {
        const double X = F / 1000.0;
        EXPECT_NEAR(loss_at(d, F), 10 * std::log10(1 + d.EPS2 * X * X), 1E-5) << F;
    }
}

TEST(LossPoles, DegreeAboveTheTablesIsRefusedBeforeAnyPole) {
    EllipticDesign d = design_for(0.5f, 40, 1000, 1500);
    compute_degree(d);
    d.N = max_degree + 1;
    int reported = 0;
    EXPECT_THROW(compute_loss_poles(d, [&reported](float) { ++reported; }), DesignRefused);
    EXPECT_EQ(reported, 0);
}

// A frequency exactly on a pole: a record with W(1) = 2 puts the pole at 2 * FB.
TEST(LossAt, FrequencyOnAPoleIsADivisionByZero) {
    EllipticDesign d = design_for(0.5f, 40, 1000, 1500);
    d.EPS2 = 0.1220184543019634;
    d.M = 1;
    d.P = 0;
    d.SN[1] = 0.75;
    d.W[1] = 2;
    d.RN = 1;
    try {
        const float loss = loss_at(d, 2000);
        ADD_FAILURE() << "no fault; loss " << loss;
    } catch (const console::Fault& fault) {
        EXPECT_STREQ(fault.message, "Division by zero");
        EXPECT_STREQ(fault.operation, "loss_at");
    }
}

}  // namespace
}  // namespace cauerloss
