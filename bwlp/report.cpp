#include "bwlp/report.h"

#include <string_view>

#include "console/number_display.h"
#include "lowpass/ladder_drawing.h"

namespace bwlp {

using console::end_line;
using console::print_text;
using console::print_with_template;
using console::same_line;

namespace {

constexpr std::string_view delay_field = "###.###^^^^";

// bwlp sets each value one blank after its "=".
const lowpass::LadderDrawing drawing{" "};

}  // namespace

void print_report(const DesignState& s, LadderForm form) {
    print_text("", end_line);
    print_text("ZERO FREQUENCY GROUP TIME DELAY IN SECONDS = ", same_line);
    print_with_template(delay_field, s.TD, end_line);
    print_text("", end_line);
    print_text("", end_line);
    print_text("  BUTTERWORTH MAXIMALLY FLAT LOWPASS FILTER ", end_line);
    print_text("", end_line);
    print_text("", end_line);
    drawing.resistor(s.R);
    if (form == LadderForm::c_first) {
        drawing.c_first_body(s.N, s.L, s.C);
    } else {
        drawing.l_first_body(s.N, s.L, s.C);
    }
    // Extreme termination leaves the far end open: no resistor there.
    if (s.T != 2) drawing.resistor(s.R);
}

}  // namespace bwlp
