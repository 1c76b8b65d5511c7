#include "laddersim/reading/printed_numbers.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "console/reply_rules.h"
#include "laddersim/reading/screen_text.h"

namespace laddersim {

std::optional<Value> printed_number(std::string_view text) {
    text = trim(text);
    std::size_t i = 0;
    std::string sign;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) sign = text[i++];
    console::DecimalNumber d;
    if (!console::scan_decimal(text, i, d) || i != text.size()) return std::nullopt;
    const long double v = std::strtold((sign + d.c_text).c_str(), nullptr);
    const long double step =
        std::pow(10.0L, static_cast<long double>(d.exponent_value) - static_cast<long double>(d.after_point));
    if (!std::isfinite(v) || !std::isfinite(step)) return std::nullopt;
    return Value{v, step};
}

std::optional<Value> free_format_number(std::string_view text, int significant) {
    auto n = printed_number(text);
    if (n && n->v != 0) {
        const long double e = std::floor(std::log10(std::fabs(n->v)));
        n->step = std::fmin(n->step, std::pow(10.0L, e - (significant - 1)));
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
