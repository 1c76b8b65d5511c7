#include "console/checked_math.h"

#include <cmath>

#include "console/prompted_input.h"

namespace console {
namespace {
const char* current_operation = nullptr;

constexpr const char* overflow = "Overflow";
constexpr const char* illegal_function_call = "Illegal function call";
constexpr const char* division_by_zero = "Division by zero";

ext finite_or_overflow(ext value) {
    if (std::isnan(value)) report_fault(illegal_function_call);
    if (std::isinf(value)) report_fault(overflow);
    return value;
}
}  // namespace

FaultScope::FaultScope(const char* operation) : outer_(current_operation) {
    current_operation = operation;
}
FaultScope::~FaultScope() { current_operation = outer_; }
const char* FaultScope::current() { return current_operation ? current_operation : "main"; }

float store_single(ext value) {
    const float stored = static_cast<float>(finite_or_overflow(value));
    if (std::isinf(stored)) report_fault(overflow);
    return stored;
}

double store_double(ext value) {
    const double stored = static_cast<double>(finite_or_overflow(value));
    if (std::isinf(stored)) report_fault(overflow);
    return stored;
}

ext checked_divide(ext numerator, ext denominator) {
    if (denominator == 0) report_fault(division_by_zero);
    return finite_or_overflow(numerator / denominator);
}

ext checked_ln(ext x) {
    if (!(x > 0)) report_fault(illegal_function_call);
    return finite_or_overflow(std::log(x));
}

ext checked_log10(ext x) {
    if (!(x > 0)) report_fault(illegal_function_call);
    return finite_or_overflow(std::log10(x));
}

ext checked_sqrt(ext x) {
    if (!(x >= 0)) report_fault(illegal_function_call);
    return std::sqrt(x);
}

ext checked_exp(ext x) { return finite_or_overflow(std::exp(x)); }

ext checked_power(ext base, ext exponent) {
    if (base < 0 && exponent != std::trunc(exponent)) report_fault(illegal_function_call);
    if (base == 0 && exponent < 0) report_fault(division_by_zero);
    return finite_or_overflow(std::pow(base, exponent));
}

}  // namespace console
