// The calculations against the worked figures of the equal-ripple design, and the places
// where the single stores decide a result.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "eqriplp/calculations.h"

namespace eqriplp {
namespace {

// Holds what both kinds of design share. The caller must still set Amin, or N for a named order,
// before order_and_attenuation runs.
DesignState requirements(float FC, float Amax, float FS, std::string answer) {
    DesignState s;
    s.answer = std::move(answer);
    s.FC = FC;
    s.Amax = Amax;
    s.FS = FS;
    return s;
}

// Any answer that does not name an order makes the calculation search for N from Amin.
DesignState order_found(float FC, float Amax, float Amin, float FS) {
    DesignState s = requirements(FC, Amax, FS, "N");
    s.Amin = Amin;
    order_and_attenuation(s);
    return s;
}

// Amin stays 0 here until the calculation sets it to AS.
DesignState order_named(float FC, float Amax, float N, float FS) {
    DesignState s = requirements(FC, Amax, FS, "Y");
    s.N = N;
    order_and_attenuation(s);
    return s;
}

// A whole design up to the ladder, as the dialogue runs it.
DesignState ladder(float FC, float Amax, float N, float R, float T, Ladder* chosen = nullptr) {
    // The order step must come first: the element step reads the N, K and PI it leaves in the
    // state. With FS at twice FC the normalised stop-band edge is 2.
    DesignState s = order_named(FC, Amax, N, 2 * FC);
    s.R = R;
    s.T = T;
    const Ladder c = compute_element_values(s);
    if (chosen != nullptr) *chosen = c;
    return s;
}

// With WN = 2, UA is about 1.317. The ripple gives EP = 0.122 and Amin gives ES = 9999, so Q is
// about 286.3 and UQ about 6.350. The quotient 4.82 is rounded up to 5.
TEST(OrderAndAttenuation, FindsTheOrderOfTheWorkedExample) {
    for (const char* answer : {"N", "n"}) {
        DesignState s = requirements(1000, 0.5f, 2000, answer);
        s.Amin = 40;
        order_and_attenuation(s);
        EXPECT_EQ(s.N, 5);
        EXPECT_NEAR(s.AS, 42.04, 0.005);
        EXPECT_NEAR(s.F3 / s.FC, 1.0593, 0.00005);
        EXPECT_EQ(s.Amin, 40) << "a found order leaves Amin as asked";
    }
}

TEST(OrderAndAttenuation, NamedOrderIsUsedAsGivenAndSetsAminToAS) {
    for (const char* answer : {"Y", "y"}) {
        DesignState s = requirements(1000, 0.5f, 2000, answer);
        s.N = 5;
        // A leftover Amin that the named order must overwrite.
        s.Amin = 99;
        order_and_attenuation(s);
        EXPECT_EQ(s.N, 5);
        EXPECT_NEAR(s.AS, 42.04, 0.005);
        EXPECT_EQ(s.Amin, s.AS);
    }
    EXPECT_EQ(order_named(1000, 0.5f, 20, 2000).N, 20);
}

// Exact equality is fair: once N is stored, both paths run the same formulas on the same singles.
TEST(OrderAndAttenuation, TheSameOrderGivesTheSameResultsOnBothPaths) {
    const DesignState found = order_found(1000, 0.5f, 40, 2000);
    const DesignState named = order_named(1000, 0.5f, 5, 2000);
    EXPECT_EQ(found.AS, named.AS);
    EXPECT_EQ(found.F3, named.F3);
}

// The order is rounded up from the quotient as stored in a single, not from the extended
// quotient: the fixtures sit within a rounding step of a whole order.
TEST(OrderAndAttenuation, RoundsTheStoredQuotientUp) {
    struct Case {
        float FS;
        float Amin;
        float N;
        const char* why;
    };
    // The second and third rows use neighbouring singles for Amin. One step up moves the stored
    // quotient from 2 to 2.00000024, which is no longer whole, and the order jumps to 3. In the
    // first row, rounding up before the store would give 4.
    const Case cases[] = {
        {1200, 3.68930483f, 3, "extended quotient 3.0000000958 is stored as exactly 3"},
        {2000, 8.43787384f, 2, "quotient exactly 2"},
        {2000, 8.43787479f, 3, "quotient stored as 2.00000024"},
        {2000, 40, 5, "quotient well inside (4, 5)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(order_found(1000, 0.5f, c.Amin, c.FS).N, c.N) << c.why;
    }
}

TEST(OrderAndAttenuation, FoundOrderCanFallJustShortOfAmin) {
    // The order that meets Amin within one rounding step: its single AS lies just below.
    const DesignState s = order_found(1000, 0.5f, 3.97022867f, 1500);
    EXPECT_EQ(s.N, 2);
    // Code that follows the order step must not assume AS >= Amin for a found order.
    EXPECT_LT(s.AS, s.Amin);
}

// The 3 dB point lies beyond the edge only while 1/epsilon is above 1, that is, for a ripple under
// about 3.01 dB. At 3 dB, 1/epsilon is 1.0024 and N = 3 gives F3 of about 1000.3, hence the tight
// upper bound below.
TEST(OrderAndAttenuation, BandwidthLiesAboveThePassBandEdge) {
    for (float Amax : {0.01f, 0.5f, 1.0f, 3.0f}) {
        const DesignState s = order_named(1000, Amax, 3, 2000);
        EXPECT_GT(s.F3, s.FC) << "Amax " << Amax;
    }
    EXPECT_LT(order_named(1000, 3, 3, 2000).F3, 1001);
}

TEST(CommonLog, UsesTheSingleFactorNotALibraryLogarithm) {
    // The single 0.4342945 lies above log10(e), so a hundred comes out a hair above 2.
    EXPECT_GT(common_log(100), 2.0L);
    // The excess is about 0.00000005, less than one step of a single at 2, so it shows only
    // because the result is returned extended.
    EXPECT_NEAR(static_cast<double>(common_log(100)), 2.0, 1e-7);
}

// Four decimals are given, so the tolerance is one unit in the last. The first extreme value is
// half the equal one, 0.7981 against 1.5963, because its formula lacks the factor 2.
TEST(PrototypeValues, MatchTheTabulatedChebyshevLadders) {
    struct Case {
        float N;
        float T;
        std::vector<float> G;
    };
    const Case cases[] = {
        {3, 1, {1.5963f, 1.0967f, 1.5963f}},
        {4, 1, {1.6703f, 1.1926f, 2.3661f, 0.8419f}},
        {3, 2, {0.7981f, 1.3001f, 1.3465f}},
    };
    for (const Case& c : cases) {
        DesignState s = order_named(1000, 0.5f, c.N, 2000);
        prototype_values(s, c.T == 2 ? Termination::extreme : Termination::equal);
        for (std::size_t k = 1; k <= c.G.size(); ++k) {
            // The state's tables count from 1, the expected vector from 0.
            EXPECT_NEAR(s.G[k], c.G[k - 1], 0.0001) << "N " << c.N << " T " << c.T << " k " << k;
        }
    }
}

// T picks the termination and the parity of N picks the form: even orders start with an inductor,
// odd ones with a capacitor. The rows take low and high orders of both parities.
TEST(ElementValues, ChoosesTheLadderByTerminationAndParity) {
    struct Case {
        float T;
        float N;
        Ladder expected;
    };
    constexpr Ladder extreme_l_first{Termination::extreme, LadderForm::l_first};
    constexpr Ladder extreme_c_first{Termination::extreme, LadderForm::c_first};
    constexpr Ladder equal_c_first{Termination::equal, LadderForm::c_first};
    constexpr Ladder equal_l_first{Termination::equal, LadderForm::l_first};
    const Case cases[] = {
        {2, 2, extreme_l_first}, {2, 20, extreme_l_first},
        {2, 1, extreme_c_first}, {2, 5, extreme_c_first},
        {1, 1, equal_c_first},   {1, 3, equal_c_first},
        {1, 4, equal_l_first},   {1, 20, equal_l_first},
    };
    for (const Case& c : cases) {
        Ladder chosen{};
        const DesignState s = ladder(1000, 0.5f, c.N, 50, c.T, &chosen);
        EXPECT_TRUE(chosen == c.expected) << "T " << c.T << " N " << c.N;
        EXPECT_EQ(s.T, c.T) << "the accepted T is an input the element step leaves alone";
    }
}

// An extreme-termination ladder is scaled from its own values before G is made again for
// the equal-termination delay.
TEST(ElementValues, ScalesExtremeTerminationValuesBeforeTheDelayPass) {
    // A separate state keeps the extreme values for comparison, since the full element step leaves
    // the equal set in G.
    DesignState extreme_g = order_named(1000, 0.5f, 3, 2000);
    prototype_values(extreme_g, Termination::extreme);

    const DesignState s = ladder(1000, 0.5f, 3, 50, 2);
    // If G were made again before scaling, this capacitor would come out twice as large.
    EXPECT_FLOAT_EQ(s.C[1], extreme_g.G[1] * s.CS);
    EXPECT_FLOAT_EQ(s.L[2], extreme_g.G[2] * s.LS);
    EXPECT_FLOAT_EQ(s.C[3], extreme_g.G[3] * s.CS);
    EXPECT_NEAR(s.G[1], 1.5963, 0.0001) << "G holds the equal-termination set afterwards";
}

// For N = 1 the only sine is sin(pi/2), stored as exactly 1, so G(1) is 2/GAM for the equal
// termination and 1/GAM for the extreme one.
TEST(ElementValues, FirstOrderIsOneCapacitor) {
    const DesignState equal = ladder(1000, 0.5f, 1, 50, 1);
    EXPECT_EQ(equal.A[1], 1.0f);
    EXPECT_FLOAT_EQ(equal.C[1], 2 * equal.CS / equal.GAM);

    const DesignState extreme = ladder(1000, 0.5f, 1, 50, 2);
    EXPECT_FLOAT_EQ(extreme.C[1], extreme.CS / extreme.GAM);
}

TEST(ElementValues, EvenEqualTerminationNeedsTheLoadResistance) {
    const DesignState s = ladder(1000, 0.5f, 4, 50, 1);
    // BETA is about 3.548, and coth(BETA/4) about 1.4086; its square is the ratio, so 50 ohms
    // needs a load near 99.2.
    EXPECT_NEAR(s.RL / s.R, 1.9841, 0.0001);
}

TEST(ElementValues, DelayIsThatOfTheEqualTerminationLadder) {
    for (float N : {1.0f, 3.0f, 4.0f, 20.0f}) {
        const DesignState equal = ladder(1000, 0.5f, N, 50, 1);
        const DesignState extreme = ladder(1000, 0.5f, N, 50, 2);
        // The sums match exactly because the extreme path ends by making G with the same
        // equal-termination pass. The orders cover both parities and both ends of the range.
        EXPECT_EQ(equal.TD, extreme.TD) << "N " << N;
        EXPECT_GT(equal.TD, 0);
    }
}

TEST(ElementValues, RepeatedDesignGivesTheSameDelay) {
    // The design state is not cleared between designs: the delay sum starts from 0 anew.
    DesignState s = order_named(1000, 0.5f, 4, 2000);
    s.R = 50;
    // The extreme type makes each run fill G twice, so leftovers of either recurrence would show
    // in the second delay.
    s.T = 2;
    compute_element_values(s);
    const float first = s.TD;
    compute_element_values(s);
    EXPECT_EQ(s.TD, first);
}

}  // namespace
}  // namespace eqriplp
