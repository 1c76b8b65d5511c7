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

ext checked_power(ext base, ext exponent) {
    // One operation, rounded once: the library's extended power for every exponent. Whole
    // powers multiplied out by squaring would add a rounding per step; the designs that take
    // the relative difference of two long chains (the precision test) show such roundings in
    // their printed digits.
    if (base < 0 && exponent != std::trunc(exponent)) fault::illegal_function_call();
    if (base == 0 && exponent < 0) fault::division_by_zero();
    return finite(std::pow(base, exponent));
}

}  // namespace console
