// The reply rules: how a typed line reads as numbers or as a text. They are pure functions
// of the line, with nothing of the terminal, so that a reader of a saved session applies the
// very rules the programs applied when the line was typed.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace console {

// Where a numeric reply goes: a single or a double, which sets the precision the number is
// rounded to and the range beyond which it is an "Overflow".
using NumericTarget = std::variant<float*, double*>;

enum class ReplyVerdict { accepted, redo_from_start, overflow, type_mismatch };

// Reads a reply line into the targets, one comma-separated field each. The targets are
// written only when the whole line is accepted; otherwise the verdict says how it is refused.
ReplyVerdict parse_numeric_reply(std::string_view reply, std::span<const NumericTarget> targets);

// The text of a text reply, or false when the reply is refused.
bool parse_text_reply(std::string_view reply, std::string& text);

// An unsigned decimal number as the programs take and print it: digits with at most one
// point, then optionally an exponent after E, e, D or d with an optional sign.
struct DecimalNumber {
    std::string c_text;        // the same number as the C library's conversions read it
    int digits = 0;            // digits before the exponent
    int after_point = 0;       // of those, the ones after the point
    bool point = false;
    bool exponent = false;     // an exponent was written
    long exponent_value = 0;   // its value, clamped to the range of long
};

// Reads a DecimalNumber from text at position i and moves i past it. False when there is no
// digit before the exponent, or an exponent letter has no digit after it; what follows the
// number is the caller's to judge.
bool scan_decimal(std::string_view text, std::size_t& i, DecimalNumber& number);

}  // namespace console
