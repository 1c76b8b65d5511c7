#include "report.h"

#include <string_view>

#include "console/number_display.h"

namespace eqriplp {

using console::end_line;
using console::print_text;
using console::print_with_template;
using console::same_line;

namespace {

// Both fields give five significant digits; element values take the form with no integer
// digit, which suits farads and henrys many decades below 1.
constexpr std::string_view quantity_field = "###.###^^^^";
constexpr std::string_view element_field = "#.#####^^^^";

void blank_line() { print_text("", end_line); }

// The two columns of asterisks are the rails of the ladder: a rung across both is a shunt
// capacitor or a termination, an L in the right-hand rail a series inductor.
void spacer_line() { print_text("        *       *", end_line); }

void resistor_line(float ohms) {
    console::print_field_line("        ****R****      R=", quantity_field, ohms, "(OHMS)");
}

void capacitor_line(float farads) {
    console::print_field_line("        ****C****      C=", element_field, farads, "(FARADS)");
}

void inductor_line(float henrys) {
    console::print_field_line("        *       L      L=", element_field, henrys, "(HENRYS)");
}

// The pairs of a body run up to N - 1, worked out once before the loop.
float last_pair_start(const DesignState& s) { return console::store_single(console::ext{s.N} - 1); }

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

void draw_l_first(const DesignState& s) {
    const float last = last_pair_start(s);
    for (float k = 1; k <= last; k = advance(k, 2)) {
        spacer_line();
        inductor_line(s.L[table_position(k)]);
        spacer_line();
        capacitor_line(s.C[table_position(k) + 1]);
    }
    spacer_line();
}

void draw_c_first(const DesignState& s) {
    const float last = last_pair_start(s);
    for (float k = 1; k <= last; k = advance(k, 2)) {
        spacer_line();
        capacitor_line(s.C[table_position(k)]);
        spacer_line();
        inductor_line(s.L[table_position(k) + 1]);
    }
    spacer_line();
    capacitor_line(s.C[table_position(s.N)]);
    spacer_line();
}

void print_report(const DesignState& s, LadderCase ladder) {
    print_text("ZERO FREQUENCY GROUP TIME DELAY IN SECONDS = ", same_line);
    print_with_template(quantity_field, s.TD, end_line);
    blank_line();

    if (ladder == LadderCase::equal_l_first) {
        resistor_line(s.R);
        draw_l_first(s);
        resistor_line(s.RL);
        return;
    }

    print_text("  TSCHEBYSCHEFF LOWPASS FILTER ", end_line);
    blank_line();
    blank_line();
    resistor_line(s.R);
    if (ladder == LadderCase::extreme_l_first) {
        draw_l_first(s);
    } else {
        draw_c_first(s);
    }
    // An extreme termination leaves the far end open.
    if (ladder == LadderCase::equal_c_first) resistor_line(s.R);
}

}  // namespace eqriplp
