/*
 * Prints labels and single-precision results through the console's number display, a label and its
 * value sharing one line where both fit.
 */
#include "cauerloss/report.h"

#include "console/number_display.h"

namespace cauerloss {

using console::end_line;
using console::print_number;
using console::print_text;
using console::same_line;

void print_degree(float N) {
    print_text("", end_line);
    print_text("DEGREE (N) REQUIRED IS : ", same_line);
    print_number(N, end_line);
}

void print_pole_heading() {
    print_text("", end_line);
    print_text("LOSS POLE FREQUENCIES ARE : ", end_line);
}

void print_pole_frequency(float frequency) {
    print_number(frequency, end_line);
}

void print_loss(float loss) {
    print_text("DB LOSS= ", same_line);
    // The number brings its own sign column and trailing blank: 0.5 follows the label as " .5 ".
    print_number(loss, end_line);
}

}  // namespace cauerloss
