// The dialogue of the maximally flat low-pass designer. Every rejected set of requirements goes
// back to the design start, below the previous output, without clearing the screen.
#include "bwlp/dialogue.h"

#include "bwlp/calculations.h"
#include "bwlp/design_state.h"
#include "bwlp/report.h"
#include "console/number_display.h"
#include "console/prompted_input.h"
#include "lowpass/dialogue.h"
#include "lowpass/report_texts.h"
#include "lowpass/report.h"

namespace bwlp {

using console::ask_number;
using console::end_line;
using console::print_blank_lines;
using console::print_text;
using console::same_line;

namespace {

// The pass-band attenuation of every design, which the order formula needs Amin above.
constexpr float fixed_Amax = 3;

void print_banner() {
    print_blank_lines(2);
    print_text("THIS PROGRAM DETERMINES ALL THE NECESSARY PARAMETERS TO DESIGN", end_line);
    print_text("EQUAL OR EXTREME TERMINATION BUTTERWORTH LOWPASS FILTERS", end_line);
    print_text("A DESIGN TOOL OF THE LCLADDER PROJECT", end_line);
}

// The order is either named (at most 20, a whole number) or left to be found from Amin.
// Returns false when a reply sends the dialogue back to the design start.
bool ask_order_or_attenuation(DesignState& s) {
    lowpass::ask_order_answer(s.answer, lowpass::Reask::marker_only);
    if (lowpass::order_is_named(s.answer)) {
        // 20 passes although the prompt says less than 20: the tables hold order 20.
        lowpass::ask_named_order(lowpass::texts::bwlp_order_prompt, s.N);
        return true;
    }
    return lowpass::ask_min_attenuation(s.Amin, fixed_Amax);
}

bool ask_stop_band(DesignState& s) {
    ask_number(lowpass::texts::bwlp_stop_band_prompt, s.FS);
    if (s.FS < s.FC) {
        lowpass::refuse_high_pass();
        return false;
    }
    if (s.FS == s.FC) {
        lowpass::refuse_equal_edges();
        return false;
    }
    return true;
}

void ask_termination(DesignState& s) {
    do {
        ask_number(lowpass::texts::bwlp_resistance_prompt, s.R);
    } while (s.R <= 0);
    lowpass::ask_termination_type(s.T);
}

// One design, from the design start to the key wait; returning goes back to the start.
void design(DesignState& s) {
    print_blank_lines(2);
    print_text(lowpass::texts::bwlp_pass_band_prompt, same_line);
    ask_number("", s.FC);
    if (s.FC <= 0) return;
    if (!ask_order_or_attenuation(s)) return;
    if (!ask_stop_band(s)) return;

    order_and_attenuation(s);
    lowpass::print_attenuation_line(s.AS, "DB", s.N);
    if (!lowpass::order_can_be_built(s.N, s.AS, s.Amin)) return;

    ask_termination(s);
    const Ladder ladder = compute_element_values(s);
    print_report(s, ladder);
    lowpass::wait_for_next_design();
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
