#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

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
    // Whole and half-whole powers are multiplied out; they agree with the library power.
    EXPECT_EQ(console::checked_power(2, 10), 1024);
    EXPECT_EQ(console::checked_power(2, -3), 0.125L);
    EXPECT_EQ(console::checked_power(4, 2.5L), 32);
    EXPECT_EQ(console::checked_power(7, 0), 1);
    for (const ext base : {0.1L, 0.37L, 0.999L, 1.7L, 123.456L}) {
        for (const ext exponent : {2.0L, 4.0L, 15.0L, 0.5L, 3.5L, -6.0L}) {
            const ext library = std::pow(base, exponent);
            EXPECT_LT(std::fabs(console::checked_power(base, exponent) / library - 1), 1e-17L)
                << base << "^" << exponent;
        }
    }
    EXPECT_EQ(console::checked_sqrt(2.25L), 1.5L);
}

// Whichever way a program would form them, the stored constants are the same singles.
TEST(Constants, AreTheSinglesTheFormulasRoundTo) {
    EXPECT_EQ(console::pi_single, console::store_single(4 * std::atan(ext{1})));
    EXPECT_EQ(console::pi_single, static_cast<float>(4 * std::atan(1.0)));
    EXPECT_EQ(console::log10_e_single, console::store_single(1 / std::log(ext{10})));
}

}  // namespace
