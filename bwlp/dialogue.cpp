// The dialogue of the maximally flat low-pass designer. Every rejected set of requirements goes
// back to the design start, below the previous output, without clearing the screen.
#include "bwlp/dialogue.h"

#include <cmath>

#include "bwlp/calculations.h"
#include "bwlp/design_state.h"
#include "bwlp/report.h"
#include "console/checked_math.h"
#include "console/number_display.h"
#include "console/prompted_input.h"

namespace bwlp {

using console::ask_number;
using console::ask_text;
using console::end_line;
using console::print_number;
using console::print_text;
using console::same_line;

namespace {

void empty_lines(int count) {
    for (int i = 0; i < count; ++i) print_text("", end_line);
}

void print_banner() {
    empty_lines(2);
    print_text("THIS PROGRAM DETERMINES ALL THE NECESSARY PARAMETERS TO DESIGN", end_line);
    print_text("EQUAL OR EXTREME TERMINATION BUTTERWORTH LOWPASS FILTERS", end_line);
    print_text("A DESIGN TOOL OF THE LCLADDER PROJECT", end_line);
}

bool is_whole(float value) { return value == std::floor(value); }

// The order is either named (at most 20, a whole number) or left to be found from Amin.
// Returns false when a reply sends the dialogue back to the design start.
bool ask_order_or_attenuation(DesignState& s) {
    for (;;) {
        print_text("DO YOU KNOW THE ORDER OF THIS LOWPASS (Y/N) ", same_line);
        ask_text("", s.answer);
        if (order_is_known(s.answer) || order_to_be_found(s.answer)) break;
    }
    if (order_is_known(s.answer)) {
        // 20 passes although the prompt says less than 20: the tables hold order 20.
        // A non-whole order is asked again like one out of range.
        do {
            ask_number("WHAT IS THE ORDER (MUST BE LESS THAN 20)", s.N);
        } while (s.N <= 0 || s.N > max_order || !is_whole(s.N));
        return true;
    }
    ask_number("ENTER THE MINIMUM STOPBAND ATTENUATION (Amin) IN DB ", s.Amin);
    if (s.Amin < 0) s.Amin = -s.Amin;
    // The fixed Amax of 3 dB: the order formula needs Amin above it.
    if (s.Amin <= 3) {
        empty_lines(2);
        print_text("NOT MUCH OF A LOWPASS!!...Amin<=Amax", end_line);
        return false;
    }
    return true;
}

bool ask_stop_band(DesignState& s) {
    ask_number("ENTER THE STOPBAND FREQUENCY (FS) IN HZ ", s.FS);
    if (s.FS < s.FC) {
        empty_lines(1);
        print_text("LOOKS LIKE A HIGHPASS!!...FS<FC", end_line);
        return false;
    }
    if (s.FS == s.FC) {
        print_text("YOU ARE NOT LOWPASSING ANYTHING...FS=FC!!!", end_line);
        return false;
    }
    return true;
}

// Returns false when the order found cannot be built.
bool report_order(const DesignState& s) {
    print_text("ATTENUATION OF THIS LOWPASS AT (FS) WILL BE: ", same_line);
    print_number(s.AS, same_line);
    print_text("DB", same_line);
    print_text("  N= ", same_line);
    print_number(s.N, end_line);
    if (s.N > max_order) {
        print_text("PROGRAM CANNOT ACCOMODATE THIS HIGH OF AN ORDER!!", end_line);
        return false;
    }
    // The order found is rounded up, so only single-precision rounding can leave AS short.
    if (s.AS < s.Amin) {
        print_text("ORDER IS TOO HIGH !!!", end_line);
        return false;
    }
    return true;
}

void ask_termination(DesignState& s) {
    do {
        ask_number("ENTER THE TERMINATION RESISTANCES IN OHMS ", s.R);
    } while (s.R <= 0);
    // Only the two termination types are designed; anything else is asked again.
    do {
        ask_number("SELECT TERMINATION TYPE ( 1 ) EQUAL OR ( 2 ) EXTREME ", s.T);
    } while (s.T != 1 && s.T != 2);
}

// One design, from the design start to the key wait; returning goes back to the start.
void design(DesignState& s) {
    empty_lines(2);
    print_text("Amax = 3DB,   ENTER PASSBAND FREQUENCY (FC) IN HZ ", same_line);
    ask_number("", s.FC);
    if (s.FC <= 0) return;
    if (!ask_order_or_attenuation(s)) return;
    if (!ask_stop_band(s)) return;

    order_and_attenuation(s);
    if (!report_order(s)) return;

    ask_termination(s);
    const LadderForm form = compute_element_values(s);
    print_report(s, form);

    empty_lines(1);
    print_text("TO CONTINUE PRESS <ENTER> : TO EXIT PROGRAM PRESS <Q> ", end_line);
    console::wait_enter_or_quit();
}

}  // namespace

void run_dialogue() {
    console::FaultScope scope{"bwlp"};
    DesignState state;
    console::clear_screen();
    print_banner();
    for (;;) design(state);
}

}  // namespace bwlp
