// Engineering units: the one prefix table, the digits rule and the one reading of a number,
// as every printed line and every option use them.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "laddersim/model/units.h"
#include "laddersim/rendering/ticks.h"

namespace laddersim {
namespace {

TEST(Units, PrefixFollowsTheValueAsRoundedToItsDigits) {
    const struct {
        long double v;
        const char* unit;
        int digits;
        const char* text;
    } cases[] = {
        {27.3e-6L, "H", 3, "27.3 \u00b5H"},
        {999.96e-9L, "F", 3, "1 \u00b5F"},      // rounds up into the next prefix
        {999.96e-9L, "F", 5, "999.96 nF"},
        {-4.7e3L, "ohm", 3, "-4.7 kohm"},
        {10.7e6L, "Hz", 6, "10.7 MHz"},
        {1e-18L, "F", 3, "0.001 fF"},          // below the table: its smallest prefix
        {0, "H", 3, "0 H"},
    };
    for (const auto& c : cases) EXPECT_EQ(engineering(c.v, c.unit, c.digits), c.text) << c.text;
    EXPECT_EQ(prefix_for(999999.7L, 6, 0, 9).symbol, "M");
    EXPECT_EQ(prefix_for(0.5L, 6, 0, 9).symbol, "");  // kept within the range asked for
}

// The prefix as the exact conversion rounds the value: %.*Le's exponent, grouped by threes.
std::string_view prefix_by_conversion(long double v, int digits) {
    char text[80];
    std::snprintf(text, sizeof text, "%.*Le", std::max(digits, 1) - 1, std::fabs(v));
    const int e = std::atoi(std::strchr(text, 'e') + 1);
    const int group = e >= 0 ? e / 3 : -((2 - e) / 3);
    return si_prefix(std::clamp(3 * group, -15, 12))->symbol;
}

// Where the prefix changes, a value and its neighbours a few units of the last place away, at
// every count of digits: at each power of ten and where rounding carries into one.
TEST(Units, PrefixAgreesWithTheExactConversionAtEveryEdge) {
    std::mt19937_64 random(7);
    for (int e = -18; e <= 15; ++e)
        for (int digits : {1, 2, 3, 5, 6, 7, 9, 10, 12, 16, 18, 19, 20, 25}) {
            const long double power = std::pow(10.0L, static_cast<long double>(e));
            const long double carry = power * (1 - 0.5L * std::pow(10.0L, static_cast<long double>(-digits)));
            std::vector<long double> values;
            for (long double edge : {power, carry})
                for (long double off : {0.0L, 1e-18L, 1e-15L, 1e-12L, 1e-10L, 1e-9L, 1e-8L, 1e-6L}) {
                    long double below = edge * (1 - off), above = edge * (1 + off);
                    for (int ulp = 0; ulp < 3; ++ulp) {
                        values.push_back(below);
                        values.push_back(above);
                        below = std::nextafter(below, 0.0L);
                        above = std::nextafter(above, 2 * above);
                    }
                }
            for (int k = 0; k < 20; ++k)
                values.push_back(power * std::uniform_real_distribution<double>(1, 10)(random));
            for (long double v : values) {
                SCOPED_TRACE(testing::Message() << std::setprecision(21) << v << " at " << digits << " digits");
                EXPECT_EQ(prefix_for(v, digits).symbol, prefix_by_conversion(v, digits));
                EXPECT_EQ(prefix_for(-v, digits).symbol, prefix_by_conversion(v, digits));
            }
        }
}

TEST(Units, AChangeInPercentKeepsItsSignAndNeverReadsMinusZero) {
    EXPECT_EQ(percent_change(0.0529L, 2), "+5.29%");
    EXPECT_EQ(percent_change(-0.05L, 2), "-5.00%");
    EXPECT_EQ(percent_change(-0.00004L, 2), "+0.00%");  // rounds to nothing
    EXPECT_EQ(percent_change(-0.00006L, 2), "-0.01%");
}

TEST(Units, OneRuleForANumberTypedAsText) {
    const struct {
        const char* text;
        const char* unit;
        long double value;  // 0: refused
    } cases[] = {
        {"10.7M", "Hz", 10.7e6L}, {"455kHz", "Hz", 455e3L}, {"470nH", "H", 470e-9L}, {"1u", "H", 1e-6L},
        {"2.2kohm", "ohm", 2.2e3L}, {"1e-1", "", 0.1L}, {".5E+2", "", 50}, {"1T", "Hz", 1e12L},
        {"+1", "", 0}, {" 1", "", 0}, {"1 ", "", 0}, {"-1", "", 0}, {"1e", "", 0}, {"1e+", "", 0},
        {".", "", 0}, {"1.2.3", "", 0}, {"0x10", "", 0}, {"inf", "", 0}, {"1e5000", "", 0},
        {"1uF", "H", 0}, {"Hz", "Hz", 0}, {"0", "", 0},
    };
    for (const auto& c : cases) {
        const auto v = prefixed_value(c.text, c.unit);
        if (c.value == 0) {
            EXPECT_FALSE(v) << c.text;
        } else {
            ASSERT_TRUE(v) << c.text;
            EXPECT_NEAR(static_cast<double>(*v / c.value), 1.0, 1e-15) << c.text;
        }
    }
    EXPECT_TRUE(whole_number_text("0123"));
    EXPECT_FALSE(whole_number_text("+1"));
    EXPECT_FALSE(whole_number_text("1e3"));
}

// A view of picohertz reads in pHz: with prefixes only down to mHz its labels were all
// "0.000000000".
TEST(Units, AxisOfTinyFrequenciesTakesItsOwnPrefix) {
    const Ticks t = log_ticks(1e-12L, 100e-12L, hertz_unit(), TickRoom{600, true, 12, false});
    EXPECT_EQ(t.unit, "pHz");
    ASSERT_FALSE(t.major.empty());
    for (const Tick& tick : t.major) EXPECT_NE(tick.label.find_first_not_of("0."), std::string::npos) << tick.label;
    EXPECT_EQ(axis_value(10.7e-12L, t), "10.7 pHz");
}

}  // namespace
}  // namespace laddersim
