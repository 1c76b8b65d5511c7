/*
 * Draws the ladder line by line from the source down, printing as it goes. The constructor
 * prepares the labels once, the small element methods each print one line, and the two bodies walk
 * the tables in the order that the scaling filled them. Each body opens and closes with a rail,
 * which joins it to the resistor rungs at its ends.
 */
#include "lowpass/ladder_drawing.h"

#include "console/checked_math.h"
#include "console/loop_counter.h"
#include "console/number_display.h"
#include "lowpass/report_texts.h"

namespace lowpass {
namespace {

// Element values take the field with no integer digit, which suits farads and henrys many
// decades below 1; resistances the one with two.
constexpr std::string_view resistance_field = "###.###^^^^";
constexpr std::string_view element_field = "#.#####^^^^";

}  // namespace

// The text is copied into the three labels, so what after_equals views need not outlive the
// constructor.
LadderDrawing::LadderDrawing(std::string_view after_equals)
    : resistor_label_(std::string(texts::resistor_label).append(after_equals)),
      capacitor_label_(std::string(texts::capacitor_label).append(after_equals)),
      inductor_label_(std::string(texts::inductor_label).append(after_equals)) {}

void LadderDrawing::resistor(float ohms) const {
    console::print_field_line(resistor_label_, resistance_field, ohms, texts::ohms_unit);
}

void LadderDrawing::capacitor(float farads) const {
    console::print_field_line(capacitor_label_, element_field, farads, texts::farads_unit);
}

void LadderDrawing::inductor(float henrys) const {
    console::print_field_line(inductor_label_, element_field, henrys, texts::henrys_unit);
}

void LadderDrawing::rail() const { console::print_text(texts::rail, console::end_line); }

void LadderDrawing::l_first_body(float N, const ElementTable& L, const ElementTable& C) const {
    // The last k that still has a partner at k + 1. For N = 8 it is 7, and the passes at 1, 3, 5
    // and 7 end on C[8].
    const float last_pair = console::store_single(console::ext{N} - 1);
    for (float k = 1; k <= last_pair; k = console::advance(k, 2)) {
        const std::size_t i = console::table_position(k);
        rail();
        inductor(L[i]);
        rail();
        capacitor(C[i + 1]);
    }
    rail();
}

void LadderDrawing::c_first_body(float N, const ElementTable& L, const ElementTable& C) const {
    const float last_pair = console::store_single(console::ext{N} - 1);
    for (float k = 1; k <= last_pair; k = console::advance(k, 2)) {
        const std::size_t i = console::table_position(k);
        rail();
        capacitor(C[i]);
        rail();
        inductor(L[i + 1]);
    }
    rail();
    // The loop stops at N - 1, so an odd order's last capacitor is drawn here: N = 7 pairs
    // positions 1 to 6 and leaves C[7]. For N = 1 the loop never runs and this is the only
    // element.
    capacitor(C[console::table_position(N)]);
    rail();
}

void LadderDrawing::ladder(float R, Ladder ladder, float N, const ElementTable& L,
                           const ElementTable& C, float load) const {
    resistor(R);
    if (ladder.form == LadderForm::l_first) {
        l_first_body(N, L, C);
    } else {
        c_first_body(N, L, C);
    }
    // The load value is used only here, so it has no effect on an extreme ladder.
    if (ladder.termination == Termination::equal) resistor(load);
}

}  // namespace lowpass
