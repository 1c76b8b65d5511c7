#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "console/number_display.h"
#include "console/program.h"

namespace {

using console::free_format;
using console::template_format;

struct FreeCase {
    double value;
    const char* as_single;
    const char* as_double;
};

TEST(FreeFormat, SinglesAndDoublesOfTheReferenceTable) {
    const FreeCase cases[] = {
        {0, " 0 ", " 0 "},
        {-5, "-5 ", "-5 "},
        {0.5, " .5 ", " .5 "},
        {1234.5, " 1234.5 ", " 1234.5 "},
        {1.0 / 3, " .3333333 ", " .3333333333333333 "},
        {2.0 / 3, " .6666667 ", " .6666666666666666 "},
        {1000000, " 1000000 ", " 1000000 "},
        {10000000, " 1E+07 ", " 10000000 "},
        {12345678, " 1.234568E+07 ", " 12345678 "},
        {0.0000001, " .0000001 ", " .0000001 "},
        {0.00000015, " 1.5E-07 ", " .00000015 "},
        {0.01234567, " 1.234567E-02 ", " .01234567 "},
        {-2.5E-12, "-2.5E-12 ", "-.0000000000025 "},
        {1E+16, " 1E+16 ", " 1D+16 "},
    };
    for (const auto& c : cases) {
        // The single is the value stored as a single, as a program would hold it.
        EXPECT_EQ(free_format(static_cast<float>(c.value)), c.as_single) << c.value;
        EXPECT_EQ(free_format(c.value), c.as_double) << c.value;
    }
}

TEST(FreeFormat, RoundsTheExactBinaryValueHalfUp) {
    // 0.1 as a single is 0.100000001490116…: 16 digits 1000000014901161, 7 digits 1000000.
    EXPECT_EQ(free_format(0.1f), " .1 ");
    // The largest single below 2 carries through every digit as a single only.
    const float below_two = std::nextafter(2.0f, 0.0f);
    EXPECT_EQ(free_format(below_two), " 2 ");
    EXPECT_EQ(free_format(static_cast<double>(below_two)), " 1.99999988079071 ");
    // Negative zero has no sign; exponents of three digits.
    EXPECT_EQ(free_format(-0.0), " 0 ");
    EXPECT_EQ(free_format(-0.0f), " 0 ");
    EXPECT_EQ(free_format(1.5E-122), " 1.5D-122 ");
    EXPECT_EQ(free_format(DBL_MAX), " 1.797693134862316D+308 ");
    EXPECT_EQ(free_format(FLT_MAX), " 3.402823E+38 ");
    // 0.15 is 0.1499999999999999944…: half-up on the exact expansion, not on a rounded print.
    EXPECT_EQ(free_format(0.15), " .15 ");
    // 2^-1074 needs the whole expansion: its digits 18 to 25 are no guide.
    EXPECT_EQ(free_format(std::nextafter(0.0, 1.0)), " 4.940656458412465D-324 ");
    // A whole number ends in zeros from digit 18 on: the rounding guard prints it all.
    EXPECT_EQ(free_format(123456789012345678.0), " 1.234567890123457D+17 ");
}

struct TemplateCase {
    float value;
    const char* two_digits;   // "###.###^^^^"
    const char* no_digit;     // "#.#####^^^^"
    const char* four_digits;  // "#####.#^^^^"
};

TEST(FieldTemplate, TheThreeTemplatesOfTheReports) {
    const TemplateCase cases[] = {
        {1234.5f, " 12.345E+02", "0.12345E+04", " 1234.5E+00"},
        {-1234.5f, "-12.345E+02", "-.12345E+04", "-1234.5E+00"},
        {0.0f, "  0.000E+00", "0.00000E+00", "    0.0E+00"},
        {99.9999f, " 10.000E+01", "0.10000E+03", " 1000.0E-01"},
        {0.000123456f, " 12.346E-05", "0.12346E-03", " 1234.6E-07"},
        {47000.0f, " 47.000E+03", "0.47000E+05", " 4700.0E+01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(template_format("###.###^^^^", c.value), c.two_digits) << c.value;
        EXPECT_EQ(template_format("#.#####^^^^", c.value), c.no_digit) << c.value;
        EXPECT_EQ(template_format("#####.#^^^^", c.value), c.four_digits) << c.value;
    }
}

TEST(FieldTemplate, DoublesTakeDAndLongExponentsShowPercent) {
    EXPECT_EQ(template_format("#.#####^^^^", 1.5E-12), "0.15000D-11");
    EXPECT_EQ(template_format("###.###^^^^", -4.7E-9), "-47.000D-10");
    EXPECT_EQ(template_format("###.###^^^^", 4.7E-121), " 47.000D-%2");
    EXPECT_EQ(template_format("#.#####^^^^", 1E+150), "0.10000D+%1");
    EXPECT_EQ(template_format("#####.#^^^^", -0.0), "    0.0D+00");
}

// What a sequence of print calls leaves on the screen.
std::string printed(void (*body)()) { return console::run_in_process(body, ""); }

TEST(ConsolePlacement, NumbersAndTextsOnTheEightyColumns) {
    using namespace console;
    // A label ending in a blank shows two blanks before a non-negative number, and a number
    // ending a line leaves its trailing blank.
    EXPECT_EQ(printed([] {
                  print_text("Q= ", same_line);
                  print_number(2.5f, end_line);
              }),
              "Q=  2.5 \n");
    // At column 75 a 10-character number moves to a new line, a 5-character one does not.
    EXPECT_EQ(printed([] {
                  print_text(std::string(74, 'x'), same_line);
                  print_number(1.234567f, end_line);
              }),
              std::string(74, 'x') + "\n 1.234567 \n");
    EXPECT_EQ(printed([] {
                  print_text(std::string(74, 'x'), same_line);
                  print_number(-1.25f, end_line);
              }),
              std::string(74, 'x') + "-1.25 \n");
    // Exactly 80 characters and an end of line make one line break; the 81st character
    // starts the next line.
    EXPECT_EQ(printed([] { print_text(std::string(80, 'a'), end_line); }),
              std::string(80, 'a') + "\n");
    EXPECT_EQ(printed([] { print_text(std::string(85, 'a'), end_line); }),
              std::string(80, 'a') + "\n" + std::string(5, 'a') + "\n");
    // A template field is written without the fit rule.
    EXPECT_EQ(printed([] {
                  print_text(std::string(75, 'x'), same_line);
                  print_with_template("###.###^^^^", 1.0f, end_line);
              }),
              std::string(75, 'x') + " 10.0\n00E-01\n");
    EXPECT_EQ(printed([] { print_text("", end_line); }), "\n");
}

}  // namespace
