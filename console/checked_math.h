// Checked arithmetic: the only way a calculation narrows or does an operation that can fail.
//
// Intermediates are long double (x87, 64-bit significand). A value reaches a single or a
// double only through store_single / store_double, which fault with "Overflow" instead of
// leaving an infinity behind; division, logarithms, roots, exponentials and powers fault
// with the message users know instead of producing inf or NaN. The fault report names the
// operation in progress, declared by a FaultScope at the top of each calculation.
#pragma once

namespace console {

using ext = long double;

class FaultScope {
public:
    explicit FaultScope(const char* operation);
    ~FaultScope();
    FaultScope(const FaultScope&) = delete;
    FaultScope& operator=(const FaultScope&) = delete;

    static const char* current();

private:
    const char* outer_;
};

float store_single(ext value);
double store_double(ext value);

ext checked_divide(ext numerator, ext denominator);  // "Division by zero"
ext checked_ln(ext x);                               // x <= 0: "Illegal function call"
ext checked_log10(ext x);                            // x <= 0: "Illegal function call"
ext checked_sqrt(ext x);                             // x < 0: "Illegal function call"
ext checked_exp(ext x);                              // beyond the range: "Overflow"
// base^exponent: a negative base with a non-whole exponent is an "Illegal function call",
// zero to a negative power a "Division by zero", a result beyond the range an "Overflow".
ext checked_power(ext base, ext exponent);

}  // namespace console
