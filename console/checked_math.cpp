#include "console/checked_math.h"

#include <cstdlib>

namespace console {

// The operation is taken now: the scopes unwind on the way to the report.
void report_fault(const char* message) { throw Fault{message, FaultScope::current()}; }

namespace fault {
void overflow() { report_fault("Overflow"); }
void division_by_zero() { report_fault("Division by zero"); }
void illegal_function_call() { report_fault("Illegal function call"); }
void not_finite(ext value) {
    if (std::isnan(value)) illegal_function_call();
    overflow();
}
}  // namespace fault

namespace {

// base^n for a whole n by repeated squaring: a handful of extended-precision roundings,
// far below what a single or a double keeps, and a fraction of the library power's time.
ext whole_power(ext base, unsigned long n) {
    ext result = 1;
    for (ext square = base; n != 0; n >>= 1, square *= square)
        if (n & 1) result *= square;
    return result;
}

}  // namespace

ext checked_power(ext base, ext exponent) {
    // The designs raise to small whole and half-whole powers in their inner loops: those are
    // told apart with integer conversions, which cost far less than extended rounding.
    const double narrow = static_cast<double>(exponent);
    const double twice = 2 * narrow;
    if (ext{narrow} == exponent && std::fabs(twice) <= 128 &&
        static_cast<double>(static_cast<long>(twice)) == twice) {
        const long halves = static_cast<long>(twice);
        const bool whole = halves % 2 == 0;
        if (base < 0 && !whole) fault::illegal_function_call();
        if (base == 0 && halves < 0) fault::division_by_zero();
        ext result = whole_power(base, static_cast<unsigned long>(std::labs(halves) / 2));
        if (!whole) result *= std::sqrt(base);
        return finite(halves < 0 ? 1 / result : result);
    }
    if (base < 0 && exponent != std::trunc(exponent)) fault::illegal_function_call();
    if (base == 0 && exponent < 0) fault::division_by_zero();
    return finite(std::pow(base, exponent));
}

}  // namespace console
