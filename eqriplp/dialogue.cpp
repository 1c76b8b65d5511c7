#include "eqriplp/dialogue.h"

#include <cmath>

#include "console/checked_math.h"
#include "console/number_display.h"
#include "console/prompted_input.h"
#include "eqriplp/calculations.h"
#include "eqriplp/design_state.h"
#include "eqriplp/report.h"

namespace eqriplp {

using console::ask_number;
using console::end_line;
using console::print_text;

namespace {

void blank_lines(int count) {
    for (int i = 0; i < count; ++i) print_text("", end_line);
}

bool is_whole(float value) { return value == std::floor(value); }

// The requirements are asked in a fixed order. Most replies out of range are asked again at
// once without a word; requirements that cannot make a low-pass, or a result the tables
// cannot hold, ends the design (with a message, except for FC <= 0). Every return starts
// the next design below the old output.
void one_design(DesignState& s) {
    blank_lines(2);

    ask_number("ENTER PASSBAND FREQUENCY (FC) IN Hz ", s.FC);
    if (s.FC <= 0) return;

    do {
        ask_number("ENTER PASSBAND RIPPLE (Amax) IN DB ", s.Amax);
    } while (s.Amax <= 0 || s.Amax > 3);

    do {
        console::ask_text("DO YOU KNOW THE ORDER OF THIS LOWPASS (Y/N) ", s.answer);
    } while (!order_is_named(s) && !order_is_to_be_found(s));

    if (order_is_named(s)) {
        // The element recurrences and the parity of the ladder are those of a whole order.
        do {
            ask_number("WHAT IS THE ORDER (MUST BE LESS THAN 20) ", s.N);
        } while (s.N <= 0 || s.N > largest_order || !is_whole(s.N));
    } else {
        ask_number("ENTER THE MINIMUM STOPBAND ATTENUATION (Amin) IN DB ", s.Amin);
        // A negative attenuation counts as its magnitude.
        if (s.Amin < 0) s.Amin = console::store_single(-console::ext{s.Amin});
        if (s.Amin <= s.Amax) {
            blank_lines(2);
            print_text("NOT MUCH OF A LOWPASS!!...Amin<=Amax", end_line);
            return;
        }
    }

    ask_number("ENTER THE STOPBAND FREQUENCY (FS) IN Hz ", s.FS);
    if (s.FS < s.FC) {
        blank_lines(1);
        print_text("LOOKS LIKE A HIGHPASS!!...FS<FC", end_line);
        return;
    }
    blank_lines(2);
    if (s.FS == s.FC) {
        print_text("YOU ARE NOT LOWPASSING ANYTHING...FS=FC!!!", end_line);
        return;
    }

    order_and_attenuation(s);
    print_bandwidth_and_attenuation(s);
    if (s.N > largest_order) {
        print_text("PROGRAM CANNOT ACCOMODATE THIS HIGH OF AN ORDER!!", end_line);
        return;
    }
    // Only a found order can fall short, and only through rounding: its single AS may land
    // just below an Amin that the order meets within a rounding step.
    if (s.AS < s.Amin) {
        print_text("ORDER IS TOO HIGH !!!", end_line);
        return;
    }

    do {
        ask_number("ENTER TERMINATION RESISTANCE IN OHMS ", s.R);
    } while (s.R <= 0 || s.R > 10000);

    // Only the two ladders the element step knows: equal (1) and extreme (2).
    do {
        ask_number("SELECT TERMINATION TYPE ( 1 ) EQUAL OR ( 2 ) EXTREME ", s.T);
    } while (s.T != 1 && s.T != 2);

    const LadderCase ladder = element_step(s);
    print_report(s, ladder);

    blank_lines(1);
    print_text("TO CONTINUE PRESS <ENTER> : TO EXIT PROGRAM PRESS <Q> ", end_line);
    console::wait_enter_or_quit();
}

}  // namespace

void run_dialogue() {
    console::FaultScope scope{"eqriplp"};
    console::clear_screen();
    print_text("THIS PROGRAM DETERMINES ALL THE NECESSARY PARAMETERS TO DESIGN", end_line);
    print_text("EQUAL OR EXTREME TERMINATION TSCHEBYSCHEFF LOWPASS FILTERS", end_line);
    print_text("A DESIGN TOOL OF THE LCLADDER PROJECT", end_line);

    // One record for the whole run: each design overwrites what the previous one left.
    DesignState design;
    for (;;) one_design(design);
}

}  // namespace eqriplp
