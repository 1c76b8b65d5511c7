#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <ios>
#include <string>

#include "console/checked_math.h"
#include "console/constants.h"

namespace {

using console::ext;

// The fault a calculation raises, as "message in operation", or "" when it completes.
std::string fault_of(void (*calculation)()) {
    try {
        calculation();
    } catch (const console::Fault& fault) {
        return std::string(fault.message) + " in " + fault.operation;
    }
    return "";
}

TEST(CheckedMath, FaultsInsteadOfInfinityOrNaN) {
    struct Case {
        void (*calculation)();
        const char* report;
    };
    const Case cases[] = {
        {[] { console::checked_divide(1, 0); }, "Division by zero in main"},
        {[] { console::checked_divide(0, 0); }, "Division by zero in main"},
        {[] { console::checked_ln(0); }, "Illegal function call in main"},
        {[] { console::checked_ln(-1); }, "Illegal function call in main"},
        {[] { console::checked_log10(-1); }, "Illegal function call in main"},
        {[] { console::checked_sqrt(-1e-30L); }, "Illegal function call in main"},
        {[] { console::checked_exp(12000); }, "Overflow in main"},
        {[] { console::checked_power(-8, 0.5L); }, "Illegal function call in main"},
        {[] { console::checked_power(0, -1); }, "Division by zero in main"},
        {[] { console::checked_power(10, 5000); }, "Overflow in main"},
        {[] { console::store_single(3.5e38L); }, "Overflow in main"},
        {[] { console::store_double(1e309L); }, "Overflow in main"},
        {[] { console::checked_exp(-12000); }, ""},           // underflow is no fault
        {[] { console::checked_power(-8, 3); }, ""},          // a whole power of a negative
        {[] { console::store_single(1e-50L); }, ""},
        {[] { console::checked_sqrt(0); }, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(fault_of(c.calculation), c.report);
}

TEST(CheckedMath, StoresRoundToTheNearestValue) {
    EXPECT_EQ(console::store_single(0.1L), 0.1f);
    EXPECT_EQ(console::store_double(0.1L), 0.1);
    // Just above the largest single, but nearer to it than to the next power of two.
    EXPECT_EQ(console::store_single(static_cast<ext>(FLT_MAX) * (1 + 1e-9L)), FLT_MAX);
    EXPECT_EQ(console::checked_power(-2, 3), -8);
    EXPECT_EQ(console::checked_power(2, 10), 1024);
    EXPECT_EQ(console::checked_power(2, -3), 0.125L);
    EXPECT_EQ(console::checked_power(4, 2.5L), 32);
    EXPECT_EQ(console::checked_power(7, 0), 1);
    EXPECT_EQ(console::checked_sqrt(2.25L), 1.5L);
}

// Whichever way a program would form them, the stored constants are the same singles.
TEST(Constants, AreTheSinglesTheFormulasRoundTo) {
    EXPECT_EQ(console::pi_single, console::store_single(4 * std::atan(ext{1})));
    EXPECT_EQ(console::pi_single, static_cast<float>(4 * std::atan(1.0)));
    EXPECT_EQ(console::log10_e_single, console::store_single(1 / std::log(ext{10})));
}

// A power is one operation, rounded once, like a division or a root. Each base here is one
// whose power, multiplied out by squaring, lands one unit in the last place away from the
// correctly rounded value (computed exactly, in rational arithmetic); the precision test of a
// ladder design amplifies such a unit into its second digit. The exponents are those the
// designs use: the fourth power of a section pole, the nome to the number of zeros, and a
// half-whole power of a theta series.
TEST(CheckedMath, APowerIsRoundedOnce) {
    struct Case {
        ext base, exponent, rounded_once;
    };
    const Case cases[] = {
        {0xe.784dcff3ac91472p-4L, 4, 0xa.b3f9a088cf24d27p-4L},
        {0x9.f68b450db150f4cp-6L, 4, 0x9.9f444911d7b0783p-14L},
        {0xc.f9401e058e4e39cp-7L, 15, 0xb.06500938cd921fp-53L},
        {0xa.b6dad48ceb37206p-4L, 15, 0xa.00048a0d9e98d35p-12L},
        {0x8.c649c052cb3f5c3p-4L, 6, 0xd.edaf57eeb3f5892p-9L},
        {0x8.bda03501f5264c9p-6L, 2.5L, 0xe.1e013af7e5b438fp-11L},
        {0x9.f724c4696a19b33p-5L, 7.5L, 0xa.638b318f4a0f7b4p-16L},
    };
    for (const Case& c : cases)
        EXPECT_EQ(console::checked_power(c.base, c.exponent), c.rounded_once)
            << std::hexfloat << c.base << "^" << std::defaultfloat << c.exponent;
}

}  // namespace
