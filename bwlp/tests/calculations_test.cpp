// The calculations against the worked figures of the maximally flat design: orders and
// attenuations, the two prototypes, their scaling into a ladder, and the group delay.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bwlp/calculations.h"
#include "console/checked_math.h"

namespace bwlp {
namespace {

DesignState found_order(float FC, float FS, float Amin) {
    DesignState s{.FC = FC, .answer = "n", .Amin = Amin, .FS = FS};
    order_and_attenuation(s);
    return s;
}

DesignState named_order(float FC, float FS, float N) {
    DesignState s{.FC = FC, .answer = "Y", .N = N, .FS = FS};
    order_and_attenuation(s);
    return s;
}

// A whole design up to its element values, as the dialogue runs it.
DesignState ladder(float N, float T, float R = 50, float FC = 1000) {
    DesignState s = named_order(FC, 2 * FC, N);
    s.R = R;
    s.T = T;
    compute_element_values(s);
    return s;
}

void expect_values(const ElementTable& table, const std::vector<double>& expected, double tolerance) {
    for (std::size_t k = 1; k <= expected.size(); ++k)
        EXPECT_NEAR(table[k], expected[k - 1], tolerance) << "position " << k;
}

TEST(OrderAndAttenuation, FindsTheSmallestOrderReachingAmin) {
    // The unrounded order is about 6.647.
    const DesignState s = found_order(1000, 2000, 40);
    EXPECT_EQ(s.N, 7);
    EXPECT_NEAR(s.AS, 42.12, 0.005);
    EXPECT_EQ(s.Amin, 40) << "the user's Amin is kept";
    EXPECT_EQ(s.PI, 3.1415927f);
}

// FC is the 3 dB point of the attenuation formula: with the stop-band edge on it, every order
// gives the 3 dB of 10^0.3 (with the single 0.1), whatever the order.
TEST(OrderAndAttenuation, TheAttenuationAtFCIsThreeDecibels) {
    for (float N : {1.0f, 2.0f, 7.0f, 20.0f}) EXPECT_NEAR(named_order(1000, 1000, N).AS, 3, 1e-6) << "order " << N;
}

TEST(OrderAndAttenuation, ANamedOrderGivesItsAttenuationAsAmin) {
    const DesignState fifth = named_order(1000, 2000, 5);
    EXPECT_NEAR(fifth.AS, 30.09, 0.005);
    EXPECT_EQ(fifth.Amin, fifth.AS);
    EXPECT_EQ(fifth.N, 5);

    // The same order reached either way gives the same attenuation to the last bit.
    EXPECT_EQ(named_order(1000, 2000, 7).AS, found_order(1000, 2000, 40).AS);
}

TEST(OrderAndAttenuation, OrdersAtTheEdgesOfTheFormula) {
    struct Case {
        float FC, FS, Amin, N;
    };
    const Case cases[] = {
        {1000, 2000, 3.001f, 1},  // unrounded order a small positive fraction
        {1000, 1e6f, 60, 2},      // unrounded order just above 1 (about 1.0003)
        {1000, 1010, 100, 1158},  // far beyond the tables: still found and stored
    };
    for (const Case& c : cases) {
        const DesignState s = found_order(c.FC, c.FS, c.Amin);
        EXPECT_EQ(s.N, c.N) << "FS " << c.FS << " Amin " << c.Amin;
        EXPECT_GE(s.AS, c.Amin);
    }
}

// An unrounded order that is already whole as a single is not raised, and then the
// attenuation reached can fall short of Amin by a rounding.
TEST(OrderAndAttenuation, AWholeOrderIsNotRaised) {
    const DesignState s = found_order(1000, 2000, 30.0866356f);
    EXPECT_EQ(s.N, 5);
    EXPECT_LT(s.AS, s.Amin);
}

// WS rounding to 1 leaves nothing to divide the order by. The dialogue refuses FS = FC, and
// a single FS above FC never gives a quotient that rounds to 1, but the order formula still
// reports the division instead of producing an infinite order.
TEST(OrderAndAttenuation, AStopBandAtThePassBandEdgeIsADivisionByZero) {
    DesignState s{.FC = 1000, .answer = "N", .Amin = 40, .FS = 1000};
    try {
        order_and_attenuation(s);
        ADD_FAILURE() << "no fault; N = " << s.N;
    } catch (const console::Fault& fault) {
        EXPECT_STREQ(fault.message, "Division by zero");
        EXPECT_STREQ(fault.operation, "order_and_attenuation");
    }
}

TEST(EqualTerminationValues, SeventhOrderPrototypeAndDelay) {
    DesignState s = named_order(1000, 2000, 7);
    equal_termination_values(s);
    expect_values(s.G, {0.44504, 1.24698, 1.80194, 2, 1.80194, 1.24698, 0.44504}, 5e-6);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(s.G[k], s.G[8 - k], 1e-6);
    EXPECT_NEAR(s.TD, 7.152e-4, 5e-8);
}

TEST(EqualTerminationValues, FirstOrderIsASingleCapacitorOfTwo) {
    DesignState s = named_order(1000, 2000, 1);
    equal_termination_values(s);
    EXPECT_EQ(s.G[1], 2);
    EXPECT_EQ(s.TD, static_cast<float>(2 / (console::ext{1000} * s.PI * 4)));
}

TEST(ExtremeTerminationValues, PrototypesOfOrdersOneToFive) {
    const std::vector<std::vector<double>> prototypes = {
        {1},
        {0.70711, 1.41421},
        {0.5, 1.33333, 1.5},
        {0.38268, 1.08239, 1.57716, 1.53073},
        {0.30902, 0.89443, 1.38197, 1.69443, 1.54508},
    };
    for (std::size_t n = 1; n <= prototypes.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "order " << n);
        DesignState s = named_order(1000, 2000, static_cast<float>(n));
        extreme_termination_values(s);
        expect_values(s.G, prototypes[n - 1], 5e-6);
    }
    // sin(PI / 2) is 1 as a single.
    DesignState first = named_order(1000, 2000, 1);
    extreme_termination_values(first);
    EXPECT_EQ(first.G[1], 1);
}

TEST(ParityOfTheOrder, OnlyEvenWholeNumbersAreEven) {
    struct Case {
        float N;
        bool even;
    };
    for (const Case c : {Case{1, false}, {2, true}, {7, false}, {20, true}, {4.5f, false}, {3.99f, false}})
        EXPECT_EQ(lowpass::is_even_order(c.N), c.even) << c.N;
}

// The scaling writes only the element that stands at each position; a position holding a
// capacitor never receives an inductance, so the other table keeps what it had. Each element
// is its prototype value 2*sin((2k - 1)*pi/(2N)) times the scale of its kind.
TEST(Scaling, EachPositionHoldsOneKindOfElement) {
    constexpr float untouched = -1;
    struct Case {
        float N;
        void (*scale)(DesignState&);
        bool capacitor_at_odd;
        std::vector<double> prototype;
    };
    const Case cases[] = {
        {4, scale_l_first, false, {0.76537, 1.84776, 1.84776, 0.76537}},
        {5, scale_c_first, true, {0.61803, 1.61803, 2, 1.61803, 0.61803}},
        {1, scale_c_first, true, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.N);
        DesignState s = named_order(1000, 2000, c.N);
        equal_termination_values(s);
        s.CS = 1e-6f;
        s.LS = 1e-2f;
        s.C.fill(untouched);
        s.L.fill(untouched);
        c.scale(s);
        for (int k = 1; k <= lowpass::largest_order; ++k) {
            const bool in_ladder = static_cast<float>(k) <= c.N;
            const bool capacitor = (k % 2 == 1) == c.capacitor_at_odd;
            EXPECT_EQ(s.C[k] != untouched, in_ladder && capacitor) << "C at " << k;
            EXPECT_EQ(s.L[k] != untouched, in_ladder && !capacitor) << "L at " << k;
            if (!in_ladder) continue;
            const double scaled = capacitor ? s.C[k] / s.CS : s.L[k] / s.LS;
            EXPECT_NEAR(scaled, c.prototype[k - 1], 5e-6) << "position " << k;
        }
    }
}

TEST(ElementStep, ScalesWithFrequencyAndResistance) {
    const DesignState s = ladder(3, 1, 50, 1000);
    const double two_pi_fc = 2 * 3.1415927 * 1000;
    EXPECT_NEAR(s.CS, 1 / (two_pi_fc * 50), 1e-12);
    EXPECT_NEAR(s.LS, 50 / two_pi_fc, 1e-8);
    // Equal termination, odd order: the prototype 1, 2, 1 at 1 kHz between 50 ohms is
    // 1/(2 pi 1000 50) F, 2*50/(2 pi 1000) H and the first capacitor again.
    EXPECT_NEAR(s.C[1], 3.18310e-6, 0.00001e-6);
    EXPECT_NEAR(s.L[2], 15.9155e-3, 0.0001e-3);
    EXPECT_NEAR(s.C[3], 3.18310e-6, 0.00001e-6);
}

TEST(ElementStep, FormFollowsTheParityAndTerminationTheType) {
    struct Case {
        float N, T;
        LadderForm form;
    };
    for (const Case c : {Case{2, 1, LadderForm::l_first}, {2, 2, LadderForm::l_first},
                         {3, 1, LadderForm::c_first}, {3, 2, LadderForm::c_first},
                         {20, 1, LadderForm::l_first}, {20, 2, LadderForm::l_first}}) {
        DesignState s = named_order(1000, 2000, c.N);
        s.R = 50;
        s.T = c.T;
        const Ladder ladder = compute_element_values(s);
        EXPECT_EQ(ladder.form, c.form) << "N " << c.N << " T " << c.T;
        EXPECT_EQ(ladder.termination, c.T == 2 ? Termination::extreme : Termination::equal)
            << "N " << c.N << " T " << c.T;
    }
}

// With extreme termination the extreme prototype is scaled first and only then replaced by
// the equal-termination values, which give TD: the delay does not depend on the termination.
TEST(ElementStep, ExtremeTerminationScalesItsOwnPrototypeButReportsTheEqualDelay) {
    const DesignState first = ladder(1, 2);
    EXPECT_EQ(first.C[1], first.CS);
    EXPECT_EQ(first.G[1], 2);

    const DesignState second = ladder(2, 2);
    EXPECT_NEAR(second.L[1] / second.LS, 0.70711, 5e-6);
    EXPECT_NEAR(second.C[2] / second.CS, 1.41421, 5e-6);

    for (float n : {1.0f, 2.0f, 7.0f, 20.0f}) EXPECT_EQ(ladder(n, 1).TD, ladder(n, 2).TD) << "order " << n;
}

}  // namespace
}  // namespace bwlp
