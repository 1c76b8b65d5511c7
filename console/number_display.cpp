#include "console/number_display.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "console/screen.h"

namespace console {
namespace {

// A magnitude as significant decimal digits d1 … dn without trailing zeros and the power of
// ten of d1; e() is the power that makes the magnitude the whole number d1…dn × 10^e.
// Zero is the single digit 0 with e = 0.
struct Decimal {
    std::string digits;
    int power = 0;
    int n() const { return static_cast<int>(digits.size()); }
    int e() const { return power - n() + 1; }
};

// The first 17 significant digits of |x|'s exact decimal expansion, truncated, and the
// power of ten of the first one. The conversion rounds the exact binary value only at its
// last digit; 25 digits keep that rounding away from digit 17 unless digits 18 to 25 come
// out all 9 (or all 0 after a carry), and then the whole expansion is written.
void leading_digits(double x, char (&out)[17], int& power) {
    char text[800];
    auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 24);
    const auto suspicious = [&] {
        bool zeros = true, nines = true;
        for (int i = 18; i <= 25; ++i) {
            const char c = text[i];  // text is d.dddd…: digit k stands at index k (k >= 2)
            zeros = zeros && c == '0';
            nines = nines && c == '9';
        }
        return zeros || nines;
    };
    if (suspicious())
        written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 780);
    *written.ptr = '\0';
    out[0] = text[0];
    for (int k = 1; k < 17; ++k) out[k] = text[k + 1];
    power = std::atoi(std::strchr(text, 'e') + 1);
}

// Rounds half-up on the digit after `keep` (with carry) and drops the trailing zeros.
void round_half_up(Decimal& d, std::size_t keep) {
    std::string& digits = d.digits;
    int& power = d.power;
    if (digits.size() > keep) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            std::size_t k = keep;
            while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
            if (k == 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++power;
            } else {
                ++digits[k - 1];
            }
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// |x| rounded to 16 significant digits, then to `precision` (7 for a single) when fewer.
Decimal decimal_of(double x, std::size_t precision) {
    if (x == 0) return {"0", 0};
    char lead[17];
    Decimal d;
    leading_digits(std::fabs(x), lead, d.power);
    d.digits.assign(lead, 17);
    round_half_up(d, 16);
    if (precision < 16) round_half_up(d, precision);
    return d;
}

// The exponent of the free format: its sign and at least two digits.
std::string exponent_digits(int x) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d", x < 0 ? '-' : '+', std::abs(x));
    return text;
}

std::string free_format_of(double x, int precision, char letter) {
    std::string text(1, x < 0 ? '-' : ' ');
    const Decimal d = decimal_of(x, static_cast<std::size_t>(precision));
    const int n = d.n();
    const int e = d.e();
    if (std::abs(e) <= precision && e + n <= precision) {
        if (e + n <= 0) {
            text += '.';
            text.append(static_cast<std::size_t>(-(e + n)), '0');
            text += d.digits;
        } else if (e + n < n) {
            text.append(d.digits, 0, static_cast<std::size_t>(e + n));
            text += '.';
            text.append(d.digits, static_cast<std::size_t>(e + n));
        } else {
            text += d.digits;
            text.append(static_cast<std::size_t>(e), '0');
        }
    } else {
        text += d.digits[0];
        if (n > 1) {
            text += '.';
            text.append(d.digits, 1);
        }
        text += letter;
        text += exponent_digits(e + n - 1);
    }
    return text + ' ';
}

struct FieldTemplate {
    int T = 0;  // number signs before the point, the first of them for the sign
    int F = 0;  // number signs after the point
};

FieldTemplate parse_template(std::string_view field_template) {
    FieldTemplate t;
    std::size_t i = 0;
    while (i < field_template.size() && field_template[i] == '#') ++t.T, ++i;
    if (i < field_template.size() && field_template[i] == '.') {
        ++i;
        while (i < field_template.size() && field_template[i] == '#') ++t.F, ++i;
    }
    if (t.T < 1 || t.T - 1 + t.F < 1 || field_template.substr(i) != "^^^^")
        throw std::invalid_argument("unsupported field template");
    return t;
}

std::string template_format_of(std::string_view field_template, double x, char letter) {
    const FieldTemplate t = parse_template(field_template);
    const int I = t.T - 1;
    const bool negative = x < 0;
    const bool zero = x == 0;

    Decimal d = decimal_of(x, 16);
    round_half_up(d, static_cast<std::size_t>(I + t.F));
    const int X = zero ? 0 : d.e() + d.n() - I;  // the mantissa has exactly I integer digits

    std::string mantissa = zero ? std::string() : d.digits;
    mantissa.resize(static_cast<std::size_t>(I + t.F), '0');

    std::string text;
    if (t.T >= 2) {
        if (zero) {
            text.append(static_cast<std::size_t>(t.T - 1), ' ');
            text += '0';
        } else {
            text += negative ? '-' : ' ';
            text.append(mantissa, 0, static_cast<std::size_t>(I));
        }
    } else {
        text += negative && !zero ? '-' : '0';
    }
    text += '.';
    text.append(mantissa, static_cast<std::size_t>(I), static_cast<std::size_t>(t.F));
    text += letter;
    text += X < 0 ? '-' : '+';
    const int magnitude = std::abs(X);
    // A field has two exponent digits; a third one shows as "%" in front of the last digit.
    if (magnitude >= 100) {
        text += '%';
        text += static_cast<char>('0' + magnitude % 10);
    } else {
        text += static_cast<char>('0' + magnitude / 10);
        text += static_cast<char>('0' + magnitude % 10);
    }
    return text;
}

// The fit rule: an item that would not fit on the rest of a started line starts a new one.
void put_item(std::string_view text, bool end) {
    const int used = screen::column() - 1;
    if (used > 0 && static_cast<int>(text.size()) > screen::width - used) screen::end_line();
    screen::put(text);
    if (end) screen::end_line();
}

template <class Value>
void field_line(std::string_view label, std::string_view field_template, Value value,
                std::string_view unit) {
    print_text(label, same_line);
    print_with_template(field_template, value, same_line);
    print_text(unit, end_line);
}

}  // namespace

std::string free_format(float value) { return free_format_of(value, 7, 'E'); }
std::string free_format(double value) { return free_format_of(value, 16, 'D'); }

std::string template_format(std::string_view field_template, float value) {
    return template_format_of(field_template, value, 'E');
}
std::string template_format(std::string_view field_template, double value) {
    return template_format_of(field_template, value, 'D');
}

void print_text(std::string_view text, bool end) { put_item(text, end); }
void print_blank_lines(int count) {
    for (int line = 1; line <= count; ++line) print_text("", end_line);
}
void print_number(float value, bool end) { put_item(free_format(value), end); }
void print_number(double value, bool end) { put_item(free_format(value), end); }

void print_field_line(std::string_view label, std::string_view field_template, float value,
                      std::string_view unit) {
    field_line(label, field_template, value, unit);
}
void print_field_line(std::string_view label, std::string_view field_template, double value,
                      std::string_view unit) {
    field_line(label, field_template, value, unit);
}

void print_with_template(std::string_view field_template, float value, bool end) {
    screen::put(template_format(field_template, value));
    if (end) screen::end_line();
}
void print_with_template(std::string_view field_template, double value, bool end) {
    screen::put(template_format(field_template, value));
    if (end) screen::end_line();
}

}  // namespace console
