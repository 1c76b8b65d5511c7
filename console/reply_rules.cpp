/*
 * Turns a typed reply line into numbers or text without touching the console, so a refusal is only
 * a returned verdict. A numeric reply is cut at its commas, and each field is rewritten as text
 * the C library can convert, by the decimal scanner or the &-prefix branch, then converted at the
 * precision of its target. Results wait in temporaries until the whole line has passed, so a
 * refused line changes no target. Text replies follow separate quoting and comma rules.
 */
#include "console/reply_rules.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace console {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_decimal_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool is_digit_in(char c, int base) {
    if (base == 16) return std::isxdigit(static_cast<unsigned char>(c)) != 0;
    return c >= '0' && c <= '7';
}

// Octal digits as hexadecimal ones, so that the C library rounds the whole number straight
// to the target's precision.
std::string octal_as_hex(std::string_view octal) {
    // Each octal digit gives three bits, which are regrouped in fours: 17 becomes 001111, is
    // padded to 00001111 and comes out as 0f.
    std::string bits;
    for (char c : octal) {
        const int v = c - '0';
        bits += static_cast<char>('0' + ((v >> 2) & 1));
        bits += static_cast<char>('0' + ((v >> 1) & 1));
        bits += static_cast<char>('0' + (v & 1));
    }
    // Padding goes on the left, where it keeps the value; the outer remainder turns a padding of 4
    // into 0 when the length already fits.
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    std::string hex;
    for (std::size_t i = 0; i < bits.size(); i += 4) {
        const int v = (bits[i] - '0') * 8 + (bits[i + 1] - '0') * 4 + (bits[i + 2] - '0') * 2 +
                      (bits[i + 3] - '0');
        hex += "0123456789abcdef"[v];
    }
    return hex;
}

using Value = std::variant<float, double>;

// One field of a numeric reply into a value of the target's kind. Blanks anywhere in a field
// are ignored, and an empty field is zero.
ReplyVerdict parse_field(std::string_view raw, const NumericTarget& target, Value& value) {
    const bool single = std::holds_alternative<float*>(target);
    std::string f;
    for (char c : raw)
        if (!is_blank(c)) f += c;
    if (f.empty()) {
        value = single ? Value(0.0f) : Value(0.0);
        return ReplyVerdict::accepted;
    }

    std::size_t i = 0;
    std::string text;  // the number as the C library reads it
    // Only one sign is taken, so +-5 is refused later, when the scanner meets the second sign
    // without a digit.
    if (f[i] == '+' || f[i] == '-') text += f[i++];
    bool whole = true;  // written without point or exponent
    if (i < f.size() && f[i] == '&') {
        ++i;
        // A bare & means octal, as &O does: &17 and &O17 are both 15, and &H17 is 23.
        int base = 8;
        if (i < f.size() && (f[i] == 'H' || f[i] == 'h')) {
            base = 16;
            ++i;
        } else if (i < f.size() && (f[i] == 'O' || f[i] == 'o')) {
            ++i;
        }
        const std::size_t first = i;
        while (i < f.size() && is_digit_in(f[i], base)) ++i;
        // A prefix needs at least one digit of its base, so &H alone and &8 are refused.
        if (i == first) return ReplyVerdict::redo_from_start;
        const std::string_view digits(f.data() + first, i - first);
        text += "0x";
        text += base == 16 ? std::string(digits) : octal_as_hex(digits);
    } else {
        DecimalNumber number;
        if (!scan_decimal(f, i, number)) return ReplyVerdict::redo_from_start;
        whole = !number.point && !number.exponent;
        text += number.c_text;
    }

    char mark = 0;
    if (i < f.size() && std::string_view("#!%&").find(f[i]) != std::string_view::npos) mark = f[i++];
    // Anything left after the number and its one optional mark refuses the field, such as the 8 in
    // &18 or the x in 5x.
    if (i != f.size()) return ReplyVerdict::redo_from_start;

    if (mark == '%' || mark == '&') {
        const long double whole_value = std::strtold(text.c_str(), nullptr);
        // The accepted ranges are -32768 to 32767 for % and -2147483648 to 2147483647 for &. A
        // point or exponent is a mismatch even when the value is whole, as in 2.0%.
        const long double limit = mark == '%' ? 32768.0L : 2147483648.0L;
        if (!whole || whole_value < -limit || whole_value > limit - 1)
            return ReplyVerdict::type_mismatch;
    }

    if (single) {
        // Converting straight to float rounds once; going through double could round twice. Only
        // infinity is refused, so a number too small for the type is accepted as zero or a
        // subnormal.
        const float v = std::strtof(text.c_str(), nullptr);
        if (std::isinf(v)) return ReplyVerdict::overflow;
        value = v;
    } else {
        const double v = std::strtod(text.c_str(), nullptr);
        if (std::isinf(v)) return ReplyVerdict::overflow;
        value = v;
    }
    return ReplyVerdict::accepted;
}

}  // namespace

// For 1.5D3 this leaves digits 2, after_point 1, exponent_value 3 and c_text 1.5e3, since the C
// library does not read D as an exponent letter. On failure i and number may already have changed.
bool scan_decimal(std::string_view text, std::size_t& i, DecimalNumber& number) {
    number = DecimalNumber{};
    for (; i < text.size(); ++i) {
        if (is_decimal_digit(text[i])) {
            ++number.digits;
            if (number.point) ++number.after_point;
        } else if (text[i] == '.' && !number.point) {
            number.point = true;
        } else {
            break;
        }
        number.c_text += text[i];
    }
    if (number.digits == 0) return false;
    if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
        number.exponent = true;
        ++i;
        const std::size_t signed_from = i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t digits_from = i;
        while (i < text.size() && is_decimal_digit(text[i])) ++i;
        if (i == digits_from) return false;
        const std::string exponent(text.substr(signed_from, i - signed_from));
        number.exponent_value = std::strtol(exponent.c_str(), nullptr, 10);
        number.c_text += 'e';
        number.c_text += exponent;
    }
    return true;
}

ReplyVerdict parse_numeric_reply(std::string_view reply, std::span<const NumericTarget> targets) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = reply.find(',', start);
        // An empty reply still yields one empty field, and a trailing comma yields another, so
        // "5," fills two targets with 5 and 0.
        fields.push_back(reply.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    std::vector<Value> values(targets.size());
    for (std::size_t k = 0; k < targets.size(); ++k) {
        if (k >= fields.size()) return ReplyVerdict::redo_from_start;
        // Fields are judged from the left before any surplus is noticed: 1e99,2,3 for two singles
        // reports overflow, not a wrong count.
        const ReplyVerdict verdict = parse_field(fields[k], targets[k], values[k]);
        if (verdict != ReplyVerdict::accepted) return verdict;
    }
    if (fields.size() > targets.size()) return ReplyVerdict::redo_from_start;
    // Nothing can fail from here on. Each value holds the same kind as its target because
    // parse_field chose it from that target.
    for (std::size_t k = 0; k < targets.size(); ++k) {
        if (auto* single = std::get_if<float*>(&targets[k]))
            **single = std::get<float>(values[k]);
        else
            *std::get<double*>(targets[k]) = std::get<double>(values[k]);
    }
    return ReplyVerdict::accepted;
}

bool parse_text_reply(std::string_view reply, std::string& text) {
    std::size_t i = 0;
    while (i < reply.size() && is_blank(reply[i])) ++i;
    if (i < reply.size() && reply[i] == '"') {
        const std::size_t close = reply.find('"', i + 1);
        if (close == std::string_view::npos) {
            // Without a closing quote the text runs to the end of the line, trailing blanks
            // included.
            text.assign(reply.substr(i + 1));
            return true;
        }
        for (std::size_t k = close + 1; k < reply.size(); ++k)
            if (!is_blank(reply[k])) return false;
        text.assign(reply.substr(i + 1, close - i - 1));
        return true;
    }
    std::string_view rest = reply.substr(i);
    // A comma is accepted only inside quotes; unquoted text also loses its surrounding blanks.
    if (rest.find(',') != std::string_view::npos) return false;
    while (!rest.empty() && is_blank(rest.back())) rest.remove_suffix(1);
    text.assign(rest);
    return true;
}

}  // namespace console
