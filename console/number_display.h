// Printing on the 80-column console: texts, free-format numbers and field templates.
//
// The kind of the argument chooses the format: a float prints as a single (at most 7
// significant digits, exponent letter E), a double as a double (at most 16, letter D).
// There is deliberately no long double overload: every printed value is first stored
// into its single or double, so the caller must say which.
#pragma once

#include <string>
#include <string_view>

namespace console {

inline constexpr bool end_line = true;
inline constexpr bool same_line = false;

void print_text(std::string_view text, bool end_line);
// count empty lines, the spacing between the parts of a dialogue or a report.
void print_blank_lines(int count);
void print_number(float value, bool end_line);
void print_number(double value, bool end_line);
void print_with_template(std::string_view field_template, float value, bool end_line);
void print_with_template(std::string_view field_template, double value, bool end_line);

// A report line: the label, the value through the field template, the unit text, and the
// end of the line.
void print_field_line(std::string_view label, std::string_view field_template, float value,
                      std::string_view unit);
void print_field_line(std::string_view label, std::string_view field_template, double value,
                      std::string_view unit);

// The texts the print operations write, without placing them on the console.
std::string free_format(float value);
std::string free_format(double value);
std::string template_format(std::string_view field_template, float value);
std::string template_format(std::string_view field_template, double value);

}  // namespace console
