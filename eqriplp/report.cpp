#include "eqriplp/report.h"

#include "console/number_display.h"
#include "lowpass/dialogue.h"
#include "lowpass/ladder_drawing.h"
#include "lowpass/report.h"
#include "lowpass/report_texts.h"

namespace eqriplp {

using console::end_line;
using console::print_blank_lines;
using console::print_text;
using console::same_line;

namespace {

// eqriplp sets each value right after its "=".
const lowpass::LadderDrawing drawing{""};

}  // namespace

void print_bandwidth_and_attenuation(const DesignState& s) {
    print_text(lowpass::texts::bandwidth_label, same_line);
    console::print_with_template("###.###^^^^", s.F3, same_line);
    print_text(lowpass::texts::bandwidth_unit, end_line);
    lowpass::print_attenuation_line(s.AS, "DB    ", s.N);
}

void print_report(const DesignState& s, Ladder ladder) {
    lowpass::print_delay_line(s.TD);
    print_blank_lines(1);

    // The equal termination of an even order is the one ladder without a title; its far end
    // needs the load RL, the other equal ladder R again.
    if (ladder == Ladder{Termination::equal, LadderForm::l_first}) {
        drawing.ladder(s.R, ladder, s.N, s.L, s.C, s.RL);
        return;
    }
    print_text(lowpass::texts::eqriplp_title, end_line);
    print_blank_lines(2);
    drawing.ladder(s.R, ladder, s.N, s.L, s.C, s.R);
}

}  // namespace eqriplp
