// cauerloss: how far its complete elliptic integral can be trusted, and what that does to the
// degree it prints, against the arithmetic-geometric mean of cauerloss's own tests.
#include <gtest/gtest.h>

#include <cmath>

#include "cauerloss/elliptic_design.h"
#include "cauerloss/elliptic_functions.h"
#include "cauerloss/loss_calculations.h"
#include "cauerloss/tests/design_fixture.h"

namespace {

using namespace cauerloss;

using reference::k_of_complement;

// The discrimination in dB is 20 log10 L, with L as the degree step forms it from AMAX and
// AMIN; the complementary discrimination modulus sqrt(1 - 1/L^2) is then the one whose
// integral saturates.
double program_k_at_discrimination(double dB) {
    const long double L = std::pow(10.0L, dB / 20);
    const double m = static_cast<double>(std::sqrt(1 - 1 / (L * L)));
    return complete_elliptic_k(m, compute_pi());
}

double true_k_at_discrimination(double dB) {
    return static_cast<double>(k_of_complement(std::pow(10.0L, -dB / 20)));
}

TEST(CauerlossLimits, TheIntegralSaturatesNear13_61) {
    EXPECT_NEAR(complete_elliptic_k(1, compute_pi()), 13.61, 0.005);
    for (double dB : {130.0, 140.0, 150.0}) {
        EXPECT_NEAR(program_k_at_discrimination(dB), 13.61, 0.005) << dB << " dB";
        EXPECT_GT(true_k_at_discrimination(dB), 16) << dB << " dB";
    }
}

TEST(CauerlossLimits, TheIntegralFallsLowAsTheDiscriminationGrows) {
    struct Case {
        double dB;
        double relative_error;  // as quoted, to two figures
    };
    for (const Case c : {Case{60, -4.3e-6}, Case{80, -1.1e-4}, Case{100, -8.4e-3}, Case{120, -0.11}}) {
        const double got = program_k_at_discrimination(c.dB);
        const double want = true_k_at_discrimination(c.dB);
        const double error = (got - want) / want;
        EXPECT_NEAR(error, c.relative_error, std::fabs(c.relative_error) * 0.05) << c.dB << " dB";
    }
}

EllipticDesign filter(float AMAX, float AMIN, float FB, float FH) {
    EllipticDesign d = design_for(AMAX, AMIN, FB, FH);
    compute_degree(d);
    compute_loss_poles(d, [](float) {});
    normalise_loss(d);
    return d;
}

// The degree the filter needs: one more than the whole part of the exact degree ratio, by the
// program's own rounding rule.
float needed_degree(const EllipticDesign& d) {
    const long double L = d.L;
    const long double S = d.S;
    const long double discrimination = k_of_complement(1 / L) / k_of_complement(std::sqrt(1 - 1 / (L * L)));
    const long double selectivity = k_of_complement(std::sqrt(1 - 1 / (S * S))) / k_of_complement(1 / S);
    return static_cast<float>(std::floor(discrimination * selectivity) + 1);
}

// Requirements whose degree ratio lies just above a whole number: the low integral takes
// the printed degree one below it, and the loss at FH, asked in the program, shows it.
TEST(CauerlossLimits, TheDegreeCanBeShortAndTheLossAtFHShowsIt) {
    struct Case {
        float AMIN, FH;
        float printed, needed;
        double loss_at_FH;  // dB, as quoted
    };
    for (const Case c : {Case{71, 2208, 5, 6, 70.99}, Case{81, 2718, 5, 6, 80.90},
                         Case{91, 3314, 5, 6, 90.04}, Case{111, 1108, 12, 14, 96.88}}) {
        EllipticDesign d = filter(0.5f, c.AMIN, 1000, c.FH);
        EXPECT_EQ(d.N, c.printed) << "AMIN " << c.AMIN;
        EXPECT_EQ(needed_degree(d), c.needed) << "AMIN " << c.AMIN;
        EXPECT_NEAR(loss_at(d, c.FH), c.loss_at_FH, 0.005) << "AMIN " << c.AMIN;
    }
}

// The largest shortfall at FH over stop-band edges from 1001 to 4000 Hz, 1 Hz apart.
double worst_shortfall(float AMIN) {
    double worst = 0;
    for (float FH = 1001; FH <= 4000; FH += 1) {
        EllipticDesign d = filter(0.5f, AMIN, 1000, FH);
        if (d.N < needed_degree(d)) worst = std::fmax(worst, AMIN - loss_at(d, FH));
    }
    return worst;
}

TEST(CauerlossLimits, TheShortfallGrowsWithTheDiscrimination) {
    // With 0.5 dB of ripple the discrimination is AMIN + 9.14 dB.
    EXPECT_LT(worst_shortfall(61), 0.001) << "70 dB";
    EXPECT_NEAR(worst_shortfall(71), 0.01, 0.002) << "80 dB";
    EXPECT_NEAR(worst_shortfall(91), 1, 0.1) << "100 dB";
    EXPECT_NEAR(worst_shortfall(111), 14, 0.5) << "120 dB";
}

}  // namespace
