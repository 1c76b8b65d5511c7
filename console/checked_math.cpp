#include "console/checked_math.h"

#include "console/prompted_input.h"

namespace console {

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
    const ext twice = 2 * exponent;
    const bool whole = exponent == std::trunc(exponent);
    if (base < 0 && !whole) fault::illegal_function_call();
    if (base == 0 && exponent < 0) fault::division_by_zero();
    // The designs raise to small whole and half-whole powers in their inner loops.
    if (twice == std::trunc(twice) && std::fabs(exponent) <= 64) {
        const ext magnitude = std::fabs(exponent);
        ext result = whole_power(base, static_cast<unsigned long>(magnitude));
        if (!whole) result *= std::sqrt(base);
        return finite(exponent < 0 ? 1 / result : result);
    }
    return finite(std::pow(base, exponent));
}

}  // namespace console
