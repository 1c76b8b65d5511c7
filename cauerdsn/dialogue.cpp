#include "cauerdsn/dialogue.h"

#include <cmath>

#include "cauerdsn/calculations.h"
#include "cauerdsn/design_state.h"
#include "cauerdsn/ladder_report.h"
#include "cauerdsn/report_texts.h"
#include "console/checked_math.h"
#include "console/number_display.h"
#include "console/prompted_input.h"

namespace cauerdsn {
namespace {

using console::ext;
using console::print_text;

void print_banner() {
    print_text("SYMMETRICAL ELLIPTIC FILTER DESIGN PROGRAM - after the published ladder method",
               console::end_line);
    print_text("", console::end_line);
    print_text("Converted and adapted for the console by", console::end_line);
    print_text("", console::end_line);
    print_text("the lcladder project", console::end_line);
    print_text("", console::end_line);
    print_text("This Program determines PASSBAND RIPPLE, 3dB down FREQUENCY", console::end_line);
    print_text("LOSS POLES and SYNTHESIZES Component VALUES given", console::end_line);
    print_text("STOPBAND Freq., PASSBAND Freq., NO. of ZEROS and TERMINATION Impedances",
               console::end_line);
    print_text("", console::end_line);
    print_text("", console::end_line);
}

// Every question is printed first and the reply marker follows it on the same line, so a
// refused reply brings back only "? ".
template <class Target>
void ask(std::string_view question, Target& target) {
    print_text(question, console::same_line);
    console::ask_number("", target);
}

// The tables and the products are laid out for whole numbers of zeros from 1 to 15.
bool zero_count_accepted(float NZ) { return NZ > 0 && NZ <= max_zeros && NZ == std::floor(NZ); }

// One design from the pass-band prompt to the end of the report. Returns false when a reply
// sends the dialogue back to the pass-band prompt; nothing is printed for it.
bool run_design(DesignState& s) {
    ask(texts::pass_band_edge_prompt, s.FC);
    ask(texts::stop_band_edge_prompt, s.FS);
    if (std::fabs(ext{s.FS} - s.FC) <= 0) return false;

    ask(texts::zeros_prompt, s.NZ);
    if (!zero_count_accepted(s.NZ)) return false;
    compute_critical_q(s);
    print_text("CRITICAL Q= ", console::same_line);
    console::print_number(s.QC, console::end_line);

    ask(texts::rejection_prompt, s.Amin);
    if (!(s.Amin > 0)) return false;
    compute_ripple_and_3db(s);
    print_text(texts::ripple_label, console::same_line);
    console::print_number(s.Amax, console::end_line);

    // A resistance not above 0 repeats only the 3 dB line and the resistance question.
    do {
        print_text(texts::f3_label, console::same_line);
        console::print_number(s.F3, console::end_line);
        ask(texts::resistance_prompt, s.R);
    } while (!(s.R > 0));

    synthesize_ladder(s);
    print_ladder_report(s);
    return true;
}

}  // namespace

void run_dialogue() {
    console::FaultScope scope{"cauerdsn"};
    console::clear_screen();
    print_banner();
    DesignState s = started_state();

    for (;;) {
        if (!run_design(s)) continue;
        print_text("", console::end_line);
        print_text("TO CONTINUE PRESS <ENTER> : TO EXIT PROGRAM PRESS <Q>", console::end_line);
        console::wait_enter_or_quit();
    }
}

}  // namespace cauerdsn
