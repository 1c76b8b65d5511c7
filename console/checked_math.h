// Checked arithmetic: the only way a calculation narrows or does an operation that can fail.
//
// Intermediates are long double (x87, 64-bit significand). A value reaches a single or a
// double only through store_single / store_double, which fault with "Overflow" instead of
// leaving an infinity behind; division, logarithms, roots, exponentials and powers fault
// with the message users know instead of producing inf or NaN. A fault is raised as a value
// that names the operation in progress, declared by a FaultScope at the top of each
// calculation; the program's entry point reports it. Nothing here touches the console.
//
// The checks sit on every store of every design, so the passing path is inline and costs a
// compare; the faulting path is out of line.
#pragma once

#include <cmath>
#include <limits>

namespace console {

using ext = long double;
static_assert(std::numeric_limits<ext>::digits == 64, "the printed digits are those of x87 extended intermediates");

class FaultScope {
public:
    explicit FaultScope(const char* operation) : outer_(current_) { current_ = operation; }
    ~FaultScope() { current_ = outer_; }
    FaultScope(const FaultScope&) = delete;
    FaultScope& operator=(const FaultScope&) = delete;

    static const char* current() { return current_ ? current_ : "main"; }

private:
    static inline const char* current_ = nullptr;
    const char* outer_;
};

// A calculation that cannot go on: the message users know ("Overflow", "Division by zero",
// "Illegal function call") and the operation that was in progress when it was raised.
struct Fault {
    const char* message;
    const char* operation;
};

// Raises the Fault of the message for the operation in progress; the entry point prints it
// on a line of its own and ends the program.
[[noreturn]] void report_fault(const char* message);

namespace fault {
// Each raises its Fault through report_fault; they never return.
[[noreturn]] void overflow();
[[noreturn]] void division_by_zero();
[[noreturn]] void illegal_function_call();
// A result that is not finite: NaN from an invalid operation, otherwise too large.
[[noreturn]] void not_finite(ext value);
}  // namespace fault

inline ext finite(ext value) {
    if (!std::isfinite(value)) [[unlikely]]
        fault::not_finite(value);
    return value;
}

inline float store_single(ext value) {
    const float stored = static_cast<float>(value);
    if (!std::isfinite(stored)) [[unlikely]]
        fault::not_finite(value);
    return stored;
}

inline double store_double(ext value) {
    const double stored = static_cast<double>(value);
    if (!std::isfinite(stored)) [[unlikely]]
        fault::not_finite(value);
    return stored;
}

// "Division by zero" for any zero divisor.
inline ext checked_divide(ext numerator, ext denominator) {
    if (denominator == 0) [[unlikely]]
        fault::division_by_zero();
    return finite(numerator / denominator);
}

// x <= 0: "Illegal function call".
inline ext checked_ln(ext x) {
    if (!(x > 0)) [[unlikely]]
        fault::illegal_function_call();
    return finite(std::log(x));
}

inline ext checked_log10(ext x) {
    if (!(x > 0)) [[unlikely]]
        fault::illegal_function_call();
    return finite(std::log10(x));
}

// x < 0: "Illegal function call".
inline ext checked_sqrt(ext x) {
    if (!(x >= 0)) [[unlikely]]
        fault::illegal_function_call();
    return std::sqrt(x);
}

// Beyond the range: "Overflow"; an underflow is no fault.
inline ext checked_exp(ext x) { return finite(std::exp(x)); }

// base^exponent: a negative base with a non-whole exponent is an "Illegal function call",
// zero to a negative power a "Division by zero", a result beyond the range an "Overflow".
ext checked_power(ext base, ext exponent);

}  // namespace console
