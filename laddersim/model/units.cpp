#include "laddersim/model/units.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace laddersim {

namespace {

constexpr SiPrefix prefixes[] = {{"f", -15, 1e-15L}, {"p", -12, 1e-12L}, {"n", -9, 1e-9L},
                                 {"\u00b5", -6, 1e-6L}, {"m", -3, 1e-3L}, {"", 0, 1},
                                 {"k", 3, 1e3L},      {"M", 6, 1e6L},    {"G", 9, 1e9L},
                                 {"T", 12, 1e12L}};

// One printf conversion of v with `digits` as its precision; snprintf cuts a longer text
// short, and no figure printed comes near the buffer.
std::string converted(const char* conversion, int digits, long double v) {
    char buf[80];
    std::snprintf(buf, sizeof buf, conversion, digits, v);
    return buf;
}

}  // namespace

std::span<const SiPrefix> si_prefixes() { return prefixes; }

const SiPrefix* si_prefix(int exponent) {
    for (const SiPrefix& p : prefixes)
        if (p.exponent == exponent) return &p;
    return nullptr;
}

namespace {

// The decimal exponent of |v| (finite, not 0) as it rounds to `digits` significant digits: the
// exponent that %.*Le prints. Its logarithm settles it wherever the value is not within a part
// in 10^9 of a power of ten, nor of the point where rounding carries into the next power;
// there, and only there, the exact conversion decides.
int rounded_exponent(long double v, int digits) {
    const long double a = std::fabs(v);
    const long double l = std::log10(a);
    const long double k = std::floor(l);
    const long double f = l - k;  // log10 of the leading digits, d.ddd, from 0 to 1
    // The carry point, log10 of 10 less half a unit of the last digit (9.995 at three digits),
    // to double precision, far finer than the margin.
    static const std::array<double, 20> carries = [] {
        std::array<double, 20> c{};
        for (std::size_t d = 1; d < c.size(); ++d) c[d] = std::log10(10 - 5 * std::pow(10.0, -static_cast<double>(d)));
        return c;
    }();
    constexpr long double margin = 1e-9L;  // log10's own error is below 1e-15 here
    if (static_cast<std::size_t>(digits) < carries.size()) {
        const long double carry = carries[static_cast<std::size_t>(digits)];
        if (f > margin && f < 1 - margin && std::fabs(f - carry) > margin)
            return static_cast<int>(k) + (f > carry ? 1 : 0);
    }
    const std::string rounded = converted("%.*Le", digits - 1, a);
    return std::atoi(rounded.c_str() + rounded.find('e') + 1);
}

}  // namespace

const SiPrefix& prefix_for(long double v, int significant, int lowest, int highest) {
    if (v == 0 || !std::isfinite(v)) return *si_prefix(0);
    const int exponent = rounded_exponent(v, std::max(significant, 1));
    const int group = exponent >= 0 ? exponent / 3 : -((2 - exponent) / 3);
    return *si_prefix(std::clamp(3 * group, lowest, highest));
}

std::string format_number(long double v, int significant) { return converted("%.*Lg", significant, v); }

std::string signed_number(long double v, int significant) { return converted("%+.*Lg", significant, v); }

std::string fixed_number(long double v, int decimals) { return converted("%.*Lf", decimals, v); }

std::string percent_change(long double relative, int decimals) {
    // Built by appending: GCC 12 warns falsely on inserting into a std::string's front.
    const std::string digits = fixed_number(100 * std::fabs(relative), decimals);
    const bool nothing = digits.find_first_not_of("0.") == std::string::npos;
    std::string text(relative < 0 && !nothing ? "-" : "+");
    return text.append(digits).append("%");
}

std::string engineering(long double v, std::string_view unit, int significant) {
    std::string text;
    if (v == 0 || !std::isfinite(v)) return text.append("0 ").append(unit);
    const SiPrefix& p = prefix_for(v, significant);
    return text.append(format_number(v / p.factor, significant)).append(" ").append(p.symbol).append(unit);
}

bool whole_number_text(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<long double> plain_number(std::string_view text) {
    // Digits and one point, then an optional exponent with its own optional sign.
    const std::size_t e = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, e);
    if (mantissa.empty() || mantissa == "." || mantissa.find_first_not_of("0123456789.") != std::string_view::npos ||
        std::count(mantissa.begin(), mantissa.end(), '.') > 1)
        return std::nullopt;
    if (e != std::string_view::npos) {
        std::string_view exponent = text.substr(e + 1);
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.remove_prefix(1);
        if (!whole_number_text(exponent)) return std::nullopt;
    }
    long double v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long double> prefixed_value(std::string_view text, std::string_view unit) {
    if (!unit.empty() && text.size() > unit.size() && text.substr(text.size() - unit.size()) == unit)
        text.remove_suffix(unit.size());
    long double factor = 1;
    auto strip = [&](std::string_view symbol, long double f) {
        if (factor != 1 || symbol.empty() || text.size() <= symbol.size() ||
            text.substr(text.size() - symbol.size()) != symbol)
            return;
        factor = f;
        text.remove_suffix(symbol.size());
    };
    for (const SiPrefix& p : prefixes) strip(p.symbol, p.factor);
    strip("u", 1e-6L);
    const std::optional<long double> number = plain_number(text);
    if (!number) return std::nullopt;
    const long double v = *number * factor;
    if (!std::isfinite(v) || !(v > 0) || !std::isnormal(v)) return std::nullopt;
    return v;
}

}  // namespace laddersim
