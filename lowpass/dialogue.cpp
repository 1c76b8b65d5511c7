/*
 * Puts a design's questions on the console and writes each reply straight into the caller's
 * variable. The asking loops leave only once the reply fits, so the code after them can rely on
 * its range. The checks that return a bool print their reason before giving false, and leave the
 * restart to the caller.
 */
#include "lowpass/dialogue.h"

#include <cmath>

#include "console/checked_math.h"
#include "console/number_display.h"
#include "console/prompted_input.h"
#include "lowpass/element_scaling.h"

namespace lowpass {

using console::end_line;
using console::print_text;

bool is_whole(float value) { return value == std::floor(value); }

bool order_is_named(std::string_view answer) { return answer == "Y" || answer == "y"; }

bool order_is_to_be_found(std::string_view answer) { return answer == "N" || answer == "n"; }

void ask_order_answer(std::string& answer, Reask reask) {
    do {
        // The question is printed apart from ask_text, so a re-ask inside that call cannot repeat
        // it; an answer outside the four starts a new pass, which does.
        if (reask == Reask::marker_only) {
            print_text(order_question, console::same_line);
            console::ask_text("", answer);
        } else {
            console::ask_text(order_question, answer);
        }
    } while (!order_is_named(answer) && !order_is_to_be_found(answer));
}

// 7 and 20 pass; 0, 2.5 and 21 are asked again. A NaN slips past both range tests but fails
// is_whole.
void ask_named_order(std::string_view prompt, float& N) {
    do {
        console::ask_number(prompt, N);
    } while (N <= 0 || N > largest_order || !is_whole(N));
}

bool ask_min_attenuation(float& Amin, float Amax) {
    console::ask_number(min_attenuation_question, Amin);
    // The caller's Amin itself changes sign before the comparison: with Amax = 3, a reply of -40
    // goes on as 40, while -2 becomes 2 and is refused.
    if (Amin < 0) Amin = console::store_single(-console::ext{Amin});
    if (Amin <= Amax) {
        console::print_blank_lines(2);
        print_text("NOT MUCH OF A LOWPASS!!...Amin<=Amax", end_line);
        return false;
    }
    return true;
}

void ask_termination_type(float& T) {
    do {
        console::ask_number(termination_question, T);
    } while (T != 1 && T != 2);
}

void refuse_high_pass() {
    console::print_blank_lines(1);
    print_text("LOOKS LIKE A HIGHPASS!!...FS<FC", end_line);
}

void refuse_equal_edges() { print_text("YOU ARE NOT LOWPASSING ANYTHING...FS=FC!!!", end_line); }

bool order_can_be_built(float N, float AS, float Amin) {
    if (N > largest_order) {
        print_text("PROGRAM CANNOT ACCOMODATE THIS HIGH OF AN ORDER!!", end_line);
        return false;
    }
    // A found order is rounded up, so only the single rounding of AS can leave it short.
    if (AS < Amin) {
        print_text("ORDER IS TOO HIGH !!!", end_line);
        return false;
    }
    return true;
}

void wait_for_next_design() {
    console::print_blank_lines(1);
    print_text("TO CONTINUE PRESS <ENTER> : TO EXIT PROGRAM PRESS <Q> ", end_line);
    console::wait_enter_or_quit();
}

}  // namespace lowpass
