#include "laddersim/reading/printed_numbers.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "console/reply_rules.h"
#include "laddersim/reading/screen_text.h"

namespace laddersim {

namespace {

// 10^k for a whole number k, exactly as std::pow gives it. The numbers of a session carry a
// handful of exponents, each asked for again and again; the extended power costs a few hundred
// nanoseconds a call, so each thread keeps the ones it has worked out.
long double power_of_ten(long double k) {
    constexpr int reach = 40;
    if (!(k >= -reach && k <= reach)) return std::pow(10.0L, k);
    thread_local std::array<long double, 2 * reach + 1> known{};  // 0: not yet worked out
    long double& p = known[static_cast<std::size_t>(static_cast<int>(k) + reach)];
    if (p == 0) p = std::pow(10.0L, k);
    return p;
}

}  // namespace

std::optional<Value> printed_number(std::string_view text) {
    text = trim(text);
    std::size_t i = 0;
    std::string sign;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) sign = text[i++];
    console::DecimalNumber d;
    if (!console::scan_decimal(text, i, d) || i != text.size()) return std::nullopt;
    const long double v = std::strtold((sign + d.c_text).c_str(), nullptr);
    const long double step =
        power_of_ten(static_cast<long double>(d.exponent_value) - static_cast<long double>(d.after_point));
    if (!std::isfinite(v) || !std::isfinite(step)) return std::nullopt;
    return Value{v, step};
}

std::optional<Value> free_format_number(std::string_view text, int significant) {
    auto n = printed_number(text);
    if (n && n->v != 0) {
        const long double e = std::floor(std::log10(std::fabs(n->v)));
        n->step = std::fmin(n->step, power_of_ten(e - (significant - 1)));
    }
    return n;
}

std::optional<Value> reply_number(std::string_view raw, bool single) {
    float as_single = 0;
    double as_double = 0;
    const console::NumericTarget target[] = {single ? console::NumericTarget(&as_single)
                                                    : console::NumericTarget(&as_double)};
    if (console::parse_numeric_reply(raw, target) != console::ReplyVerdict::accepted)
        return std::nullopt;
    return Value{single ? as_single : as_double, 0};
}

}  // namespace laddersim
