#include "cauerloss/dialogue.h"

#include "cauerloss/elliptic_design.h"
#include "cauerloss/elliptic_functions.h"
#include "cauerloss/loss_calculations.h"
#include "cauerloss/report.h"
#include "console/checked_math.h"
#include "console/keys.h"
#include "console/number_display.h"
#include "console/prompted_input.h"

namespace cauerloss {

using console::end_line;
using console::print_text;
using console::same_line;

namespace {

void show_banner() {
    console::clear_screen();
    print_text("Elliptical LowPass Filter Loss Program", end_line);
    print_text("From the lcladder project", end_line);
    print_text("Passive LC ladder filter design tools", end_line);
    print_text("", end_line);
    print_text("", end_line);
    print_text("This Program Given PASSBAND Ripple, STOPBAND Loss", end_line);
    print_text("PASSBAND Frequency & STOPBAND Frequency, Computes", end_line);
    print_text("Transmission Zeros, Order (N) and Loss at Freq. (F)", end_line);
}

// Requirements for which the calculations would divide by zero (a zero value) or never end
// their Landen iteration (a modulus of 0).
void check_requirements(const EllipticDesign& d) {
    if (d.AMAX == 0 || d.AMIN == 0 || d.FB == 0 || d.FH == 0) {
        throw DesignRefused("AMAX, AMIN, FB AND FH MUST NOT BE ZERO");
    }
    if (d.AMIN == d.AMAX) throw DesignRefused("AMIN MUST DIFFER FROM AMAX");
    if (d.FH == d.FB) throw DesignRefused("FH MUST DIFFER FROM FB");
}

// Asks for a new filter and computes and prints its degree and loss poles. False when the
// filter is refused, after the line that says why.
bool design_filter(EllipticDesign& design) {
    print_text("", end_line);
    print_text("", end_line);
    print_text("ENTER PASSBAND RIPPLE (AMAX), & STOPBAND LOSS (AMIN) IN DB ", end_line);
    console::ask_number("", design.AMAX, design.AMIN);
    print_text("ENTER PASSBAND FREQ.(FB), & STOPBAND FREQ.(FH) IN (HZ)", end_line);
    console::ask_number("", design.FB, design.FH);
    try {
        check_requirements(design);
        print_text(".....Calculating Elliptical Functions.....", end_line);
        compute_degree(design);
        print_degree(design.N);
        print_pole_heading();
        compute_loss_poles(design, print_pole_frequency);
        normalise_loss(design);
    } catch (const DesignRefused& refusal) {
        print_text(refusal.what(), end_line);
        return false;
    }
    return true;
}

// One frequency round. True for another frequency, false for a new filter.
bool loss_round(EllipticDesign& design) {
    float F = 0;
    print_text("FREQUENCY (F) TO CALCULATE LOSS AT= ", same_line);
    console::ask_number("", F);
    print_loss(loss_at(design, F));
    print_text("TO CONTINUE PRESS <ENTER> :TO GO TO START PRESS <1> :TO EXIT PRESS <Q>", end_line);
    namespace key = console::key;
    const int pressed =
        console::wait_for_key({key::enter, key::go_to_start, key::quit, key::quit_lower});
    if (key::is_quit(pressed)) console::end_program();
    return pressed == key::enter;
}

}  // namespace

void run_dialogue() {
    console::FaultScope scope{"cauerloss"};
    EllipticDesign design;
    show_banner();
    design.PI = compute_pi();
    for (;;) {
        if (!design_filter(design)) continue;
        while (loss_round(design)) {
        }
    }
}

}  // namespace cauerloss
