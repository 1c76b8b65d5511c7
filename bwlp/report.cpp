/*
 * Prints a finished design in a fixed order: delay, title, then ladder. It only reads the state,
 * so compute_element_values must already have filled TD, L and C.
 */
#include "bwlp/report.h"

#include "console/number_display.h"
#include "lowpass/dialogue.h"
#include "lowpass/ladder_drawing.h"
#include "lowpass/report.h"
#include "lowpass/report_texts.h"

namespace bwlp {

namespace {

// bwlp sets each value one blank after its "=".
const lowpass::LadderDrawing drawing{" "};

}  // namespace

void print_report(const DesignState& s, Ladder ladder) {
    console::print_blank_lines(1);
    lowpass::print_delay_line(s.TD);
    console::print_blank_lines(2);
    console::print_text(lowpass::texts::bwlp_title, console::end_line);
    console::print_blank_lines(2);
    // R is passed twice, once on each side of the element tables.
    drawing.ladder(s.R, ladder, s.N, s.L, s.C, s.R);
}

}  // namespace bwlp
