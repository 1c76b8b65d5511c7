// The ladder is drawn vertically: the two columns of asterisks are its rails, a
// "****C****" or "****R****" across them is a shunt element, and an "L" in the right-hand
// rail is an inductor in series along it.
#include "report.h"

#include <string_view>

#include "console/number_display.h"
#include "console/loop_counter.h"

namespace bwlp {

using console::advance;
using console::table_position;

using console::end_line;
using console::print_text;
using console::print_with_template;
using console::same_line;

namespace {

// Five significant digits for every printed value.
constexpr std::string_view delay_and_resistance_field = "###.###^^^^";
constexpr std::string_view element_field = "#.#####^^^^";

void spacer_line() { print_text("        *       *", end_line); }

void resistor_line(float R) {
    console::print_field_line("        ****R****      R= ", delay_and_resistance_field, R, "(OHMS)");
}

void capacitor_line(float C) {
    console::print_field_line("        ****C****      C= ", element_field, C, "(FARADS)");
}

void inductor_line(float L) {
    console::print_field_line("        *       L      L= ", element_field, L, "(HENRYS)");
}

void c_first_body(const DesignState& s) {
    const float last_pair = console::store_single(console::ext{s.N} - 1);
    for (float k = 1; k <= last_pair; k = advance(k, 2)) {
        spacer_line();
        capacitor_line(s.C[table_position(k)]);
        spacer_line();
        inductor_line(s.L[table_position(k) + 1]);
    }
    spacer_line();
    capacitor_line(s.C[table_position(s.N)]);
}

void l_first_body(const DesignState& s) {
    const float last_pair = console::store_single(console::ext{s.N} - 1);
    for (float k = 1; k <= last_pair; k = advance(k, 2)) {
        spacer_line();
        inductor_line(s.L[table_position(k)]);
        spacer_line();
        capacitor_line(s.C[table_position(k) + 1]);
    }
}

}  // namespace

void print_report(const DesignState& s, LadderForm form) {
    print_text("", end_line);
    print_text("ZERO FREQUENCY GROUP TIME DELAY IN SECONDS = ", same_line);
    print_with_template(delay_and_resistance_field, s.TD, end_line);
    print_text("", end_line);
    print_text("", end_line);
    print_text("  BUTTERWORTH MAXIMALLY FLAT LOWPASS FILTER ", end_line);
    print_text("", end_line);
    print_text("", end_line);
    resistor_line(s.R);

    if (form == LadderForm::c_first) c_first_body(s);
    else l_first_body(s);

    spacer_line();
    // Extreme termination leaves the far end open: no resistor there.
    if (s.T != 2) resistor_line(s.R);
}

}  // namespace bwlp
