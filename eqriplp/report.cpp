#include "eqriplp/report.h"

#include <string_view>

#include "console/number_display.h"
#include "lowpass/ladder_drawing.h"

namespace eqriplp {

using console::end_line;
using console::print_text;
using console::print_with_template;
using console::same_line;

namespace {

constexpr std::string_view quantity_field = "###.###^^^^";

// eqriplp sets each value right after its "=".
const lowpass::LadderDrawing drawing{""};

void blank_line() { print_text("", end_line); }

}  // namespace

void print_bandwidth_and_attenuation(const DesignState& s) {
    print_text("THE 3 DB BANDWIDTH OF THIS LOWPASS WILL BE: ", same_line);
    print_with_template(quantity_field, s.F3, same_line);
    print_text(" HERTZ", end_line);

    print_text("ATTENUATION OF THIS LOWPASS AT (FS) WILL BE: ", same_line);
    console::print_number(s.AS, same_line);
    print_text("DB    ", same_line);
    print_text("  N= ", same_line);
    console::print_number(s.N, end_line);
}

void draw_l_first(const DesignState& s) { drawing.l_first_body(s.N, s.L, s.C); }

void draw_c_first(const DesignState& s) { drawing.c_first_body(s.N, s.L, s.C); }

void print_report(const DesignState& s, LadderCase ladder) {
    print_text("ZERO FREQUENCY GROUP TIME DELAY IN SECONDS = ", same_line);
    print_with_template(quantity_field, s.TD, end_line);
    blank_line();

    if (ladder == LadderCase::equal_l_first) {
        drawing.resistor(s.R);
        draw_l_first(s);
        drawing.resistor(s.RL);
        return;
    }

    print_text("  TSCHEBYSCHEFF LOWPASS FILTER ", end_line);
    blank_line();
    blank_line();
    drawing.resistor(s.R);
    if (ladder == LadderCase::extreme_l_first) {
        draw_l_first(s);
    } else {
        draw_c_first(s);
    }
    // An extreme termination leaves the far end open.
    if (ladder == LadderCase::equal_c_first) drawing.resistor(s.R);
}

}  // namespace eqriplp
