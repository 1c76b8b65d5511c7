#pragma once
// Engineering units: the one table of SI prefixes, the one rule for the digits of a printed
// number, and the one reading of a number with a prefix and a unit, as every line laddersim
// prints and every option it reads uses them.
//
// The digits rule: a number is printed in C's %g form to the significant digits its caller
// asks for (the digits the figure carries), never more; a quantity with a unit takes the prefix
// that puts the number, as rounded to those digits, from 1 to below 1000 (999.96 nF at three
// digits reads 1 µF, not 1e+03 nF).

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace laddersim {

struct SiPrefix {
    std::string_view symbol;  // "µ" for micro; the command line also reads "u"
    int exponent;             // of ten: -6 for micro
    long double factor;       // 10 to that exponent
};

// Femto to tera, in ascending order.
std::span<const SiPrefix> si_prefixes();

// The prefix for 10^exponent, exponent a multiple of 3 from -15 to 12; nullptr otherwise.
const SiPrefix* si_prefix(int exponent);

// The prefix the digits rule gives |v| at `significant` digits, kept from `lowest` to `highest`
// (exponents of ten, multiples of 3). Zero and non-finite values take the unprefixed unit.
const SiPrefix& prefix_for(long double v, int significant, int lowest = -15, int highest = 12);

// The digits of a frequency named in a line of text or a label (a band edge, a pole, a
// centre): a part of a million, finer than any part is built to.
inline constexpr int frequency_digits = 6;

// The digits of a part's value as one builds it (parts lists, schematics): five, so that half
// a step of the last digit (at most 0.005%) stays well inside the drift the sensitivity allows
// the tightest part of a narrow coupled band-pass (some 0.1%). A standard value to buy needs
// no more than its series' three.
inline constexpr int part_digits = 5;

// A number in C's %g form to the given significant digits.
std::string format_number(long double v, int significant);

// The same with its sign always shown (+0.12, -3.4), as a change is printed.
std::string signed_number(long double v, int significant);

// A number with a fixed count of decimals (C's %.*f), for a figure whose last digit is fixed
// by what it is (a percentage to 0.1, a VSWR to 0.001) rather than by its size.
std::string fixed_number(long double v, int decimals);

// A relative change as a percentage with its sign and a fixed count of decimals: "+5.29%",
// "-0.40%"; a change that rounds to nothing reads "+0.00%", never "-0.00%".
std::string percent_change(long double relative, int decimals);

// "27.3 µH", "10.7 MHz": a value with the prefix of prefix_for and the unit, to `significant`
// digits. 0 (and a value with no finite measure) reads "0 H".
std::string engineering(long double v, std::string_view unit, int significant);

// "10.7M", "455kHz", "470nH", "2.2kohm": a plain number (see plain_number), then an optional
// SI prefix ("u" for micro too), then optionally `unit`. Empty when the text is not that, or
// the value is not finite, positive and normal.
std::optional<long double> prefixed_value(std::string_view text, std::string_view unit);

// The one rule for a number typed as text: digits with at most one point, then optionally an
// exponent (e or E, a sign, digits); nothing else, no sign in front, no blank, no inf, nan or
// hexadecimal; and finite. A whole number (`whole`) is digits alone.
std::optional<long double> plain_number(std::string_view text);
bool whole_number_text(std::string_view text);

}  // namespace laddersim
