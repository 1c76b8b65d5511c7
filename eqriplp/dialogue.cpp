#include "eqriplp/dialogue.h"

#include "console/number_display.h"
#include "console/prompted_input.h"
#include "eqriplp/calculations.h"
#include "eqriplp/design_state.h"
#include "eqriplp/report.h"
#include "lowpass/dialogue.h"
#include "lowpass/report_texts.h"

namespace eqriplp {

using console::ask_number;
using console::end_line;
using console::print_blank_lines;
using console::print_text;

namespace {

// The requirements are asked in a fixed order. Most replies out of range are asked again at
// once without a word; requirements that cannot make a low-pass, or a result the tables
// cannot hold, end the design (with a message, except for FC <= 0). Every return starts
// the next design below the old output.
void one_design(DesignState& s) {
    print_blank_lines(2);

    ask_number(lowpass::texts::eqriplp_pass_band_prompt, s.FC);
    if (s.FC <= 0) return;

    do {
        ask_number(lowpass::texts::eqriplp_ripple_prompt, s.Amax);
    } while (s.Amax <= 0 || s.Amax > 3);

    lowpass::ask_order_answer(s.answer, lowpass::Reask::with_question);
    if (lowpass::order_is_named(s.answer)) {
        lowpass::ask_named_order(lowpass::texts::eqriplp_order_prompt, s.N);
    } else if (!lowpass::ask_min_attenuation(s.Amin, s.Amax)) {
        return;
    }

    ask_number(lowpass::texts::eqriplp_stop_band_prompt, s.FS);
    if (s.FS < s.FC) {
        lowpass::refuse_high_pass();
        return;
    }
    print_blank_lines(2);
    if (s.FS == s.FC) {
        lowpass::refuse_equal_edges();
        return;
    }

    order_and_attenuation(s);
    print_bandwidth_and_attenuation(s);
    if (!lowpass::order_can_be_built(s.N, s.AS, s.Amin)) return;

    do {
        ask_number(lowpass::texts::eqriplp_resistance_prompt, s.R);
    } while (s.R <= 0 || s.R > 10000);
    lowpass::ask_termination_type(s.T);

    const Ladder ladder = compute_element_values(s);
    print_report(s, ladder);
    lowpass::wait_for_next_design();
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
