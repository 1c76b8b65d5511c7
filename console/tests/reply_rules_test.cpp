// The reply rules on their own: what a typed line reads as, with no terminal involved.
#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <string>

#include "console/reply_rules.h"

namespace {

using console::NumericTarget;
using console::ReplyVerdict;

constexpr auto accepted = ReplyVerdict::accepted;
constexpr auto redo = ReplyVerdict::redo_from_start;
constexpr auto overflow = ReplyVerdict::overflow;
constexpr auto mismatch = ReplyVerdict::type_mismatch;

// One row for a single float target. The value counts only in accepted rows; refused rows carry 0
// there as filler, and the loop compares the target with its starting mark instead.
struct OneSingle {
    const char* reply;
    ReplyVerdict verdict;
    float value;  // when accepted
};

TEST(NumericReply, OneSingleTarget) {
    // Blanks inside a number are dropped, so "1 2" reads as 12. A bare & means octal as &O does:
    // &17 is 1 * 8 + 7 = 15, and &8 has no octal digit to read. A value too small for a single
    // becomes 0 without a fault, while one too large is an overflow. The % mark goes by the
    // spelling as well as the value: 2.0% and 1e2% are whole numbers but still mismatches, and
    // &HFFFF% is 65535, not wrapped to -1.
    const OneSingle cases[] = {
        {"", accepted, 0},
        {"   ", accepted, 0},
        {"  -1.5E+2 ", accepted, -150},
        {"1 2", accepted, 12},
        {"1 000", accepted, 1000},
        {"+7", accepted, 7},
        {".5", accepted, 0.5f},
        {"5.", accepted, 5},
        {"1.5e3", accepted, 1500},
        {"1.5d3", accepted, 1500},
        {"2D-1", accepted, 0.2f},
        {"1E-50", accepted, 0},
        {"12#", accepted, 12},
        {"12!", accepted, 12},
        {"-7%", accepted, -7},
        {"-32768%", accepted, -32768},
        {"40000&", accepted, 40000},
        {"&H1F", accepted, 31},
        {"&hff", accepted, 255},
        {"&O17", accepted, 15},
        {"&17", accepted, 15},
        {"-&H10", accepted, -16},
        {"&H10%", accepted, 16},
        {"3.4028235E38", accepted, FLT_MAX},
        {"16777217", accepted, 16777216},  // straight to the nearest single
        {"abc", redo, 0},
        {"12abc", redo, 0},
        {"1;2", redo, 0},
        {"1.2.3", redo, 0},
        {".", redo, 0},
        {"+", redo, 0},
        {"-", redo, 0},
        {"1e", redo, 0},
        {"1e+", redo, 0},
        {"&H", redo, 0},
        {"&", redo, 0},
        {"&8", redo, 0},
        {"12#3", redo, 0},
        {"1,", redo, 0},
        {"2.5%", mismatch, 0},
        {"2.0%", mismatch, 0},
        {"40000%", mismatch, 0},
        {"1e2%", mismatch, 0},
        {"3000000000&", mismatch, 0},
        {"&HFFFF%", mismatch, 0},
        {"1e40%", mismatch, 0},  // the type mark is found before the overflow
        {"1e39", overflow, 0},
        {"-1e39", overflow, 0},
        {"&H1000000000000000000000000000000000", overflow, 0},
    };
    for (const auto& c : cases) {
        // The target is set anew for each row to -99, which no accepted row expects, so a store
        // made by a refused reply cannot pass unnoticed.
        float target = -99;
        const NumericTarget targets[] = {&target};
        EXPECT_EQ(console::parse_numeric_reply(c.reply, targets), c.verdict) << c.reply;
        EXPECT_EQ(target, c.verdict == accepted ? c.value : -99) << c.reply;
    }
}

// The range and the rounding follow the type of the target: 1e40 overflows a single but fits a
// double.
TEST(NumericReply, DoubleTargetsTakeTheNearestDouble) {
    double target = 0;
    const NumericTarget targets[] = {&target};
    EXPECT_EQ(console::parse_numeric_reply("1e40", targets), accepted);
    EXPECT_EQ(target, 1e40);
    EXPECT_EQ(console::parse_numeric_reply("0.1", targets), accepted);
    EXPECT_EQ(target, 0.1);  // not 0.1f widened
    // 1e309 lies above the largest double, about 1.8e308. Only the verdict is checked here.
    EXPECT_EQ(console::parse_numeric_reply("1e309", targets), overflow);
    // Twenty-one octal sevens are 63 one bits, 2^63 - 1. No double holds that exactly, so both the
    // reply and the literal below round to 2^63.
    EXPECT_EQ(console::parse_numeric_reply("&o777777777777777777777", targets), accepted);
    EXPECT_EQ(target, 9223372036854775807.0);
}

TEST(NumericReply, SeveralTargetsAreFilledTogetherOrNotAtAll) {
    struct Case {
        const char* reply;
        ReplyVerdict verdict;
        float first, second;
    };
    // The number of fields must equal the number of targets, so an empty line, accepted as 0 for
    // one target, is refused for two. An empty field between or after commas does count, and reads
    // as 0. In the last row the first field is good, yet its target must keep -1: nothing may be
    // stored until every field has passed.
    const Case cases[] = {
        {"3, 40", accepted, 3, 40},
        {"1,", accepted, 1, 0},
        {",", accepted, 0, 0},
        {"1", redo, -1, -1},
        {"", redo, -1, -1},
        {"1,2,3", redo, -1, -1},
        {"1,2,", redo, -1, -1},
        {"1;2", redo, -1, -1},
        {"1e40,abc", overflow, -1, -1},  // the first bad field decides
        {"abc,1e40", redo, -1, -1},
        {"1,2.5%", mismatch, -1, -1},
    };
    for (const auto& c : cases) {
        float first = -1, second = -1;
        const NumericTarget targets[] = {&first, &second};
        EXPECT_EQ(console::parse_numeric_reply(c.reply, targets), c.verdict) << c.reply;
        EXPECT_EQ(first, c.first) << c.reply;
        EXPECT_EQ(second, c.second) << c.reply;
    }
}

TEST(TextReply, QuotesBlanksAndCommas) {
    struct Case {
        const char* reply;
        std::optional<std::string> text;
    };
    // A comma ends a bare reply and so refuses it, but inside quotes it is text. Quotes also keep
    // the blanks that are otherwise trimmed at both ends. A missing closing quote is forgiven,
    // anything but blanks after a closing one is not, and a quote that does not open the reply is
    // an ordinary character.
    const Case cases[] = {
        {"  yes  ", "yes"},
        {"y", "y"},
        {"", ""},
        {"y,n", std::nullopt},
        {"\"y,n\"", "y,n"},
        {"  \"  a b \"  ", "  a b "},
        {"\"open", "open"},
        {"\"a\" b", std::nullopt},
        {"a \"b\"", "a \"b\""},
    };
    for (const auto& c : cases) {
        std::string text = "old";
        // For a refused reply only the return value is pinned, not what the text holds afterwards.
        EXPECT_EQ(console::parse_text_reply(c.reply, text), c.text.has_value()) << c.reply;
        if (c.text) {
            EXPECT_EQ(text, *c.text) << c.reply;
        }
    }
}

TEST(DecimalNumber, DigitsPointAndExponent) {
    struct Case {
        const char* text;
        bool read;
        std::size_t end;  // where the scan stops, when read
        int digits;
        int after_point;
        long exponent;
        const char* c_text;
    };
    // The count of digits takes in both sides of the point, trailing zeros too: 12.50 has 4, of
    // which 2 follow the point. The C spelling turns D or E into a small e and keeps the exponent
    // as typed, so 7D+02 gives 7e+02 with the value 2, and the scan stops at index 5, before the
    // blank.
    const Case cases[] = {
        {"12.50", true, 5, 4, 2, 0, "12.50"},
        {".5E-3", true, 5, 1, 1, -3, ".5e-3"},
        {"7D+02 X", true, 5, 1, 0, 2, "7e+02"},
        {"3.", true, 2, 1, 0, 0, "3."},
        {"1.2.3", true, 3, 2, 1, 0, "1.2"},   // the second point is the caller's to refuse
        {"4e", false, 0, 0, 0, 0, ""},
        {"4E+", false, 0, 0, 0, 0, ""},
        {".", false, 0, 0, 0, 0, ""},
        {"E5", false, 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        std::size_t i = 0;
        console::DecimalNumber number;
        ASSERT_EQ(console::scan_decimal(c.text, i, number), c.read) << c.text;
        // After a failed scan neither the position nor the number is checked, so the zeros in
        // those rows state no rule.
        if (!c.read) continue;
        EXPECT_EQ(i, c.end) << c.text;
        EXPECT_EQ(number.digits, c.digits) << c.text;
        EXPECT_EQ(number.after_point, c.after_point) << c.text;
        EXPECT_EQ(number.exponent_value, c.exponent) << c.text;
        EXPECT_EQ(number.c_text, c.c_text) << c.text;
    }
}

}  // namespace
