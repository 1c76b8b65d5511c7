/*
 * Builds each report line from several prints: same_line keeps the line open until the final
 * number closes it with end_line, so the order of the calls is the layout of the line.
 */
#include "lowpass/report.h"

#include "console/number_display.h"
#include "lowpass/report_texts.h"

namespace lowpass {

using console::end_line;
using console::print_text;
using console::same_line;

void print_attenuation_line(float AS, std::string_view unit, float N) {
    print_text(texts::attenuation_label, same_line);
    console::print_number(AS, same_line);
    print_text(unit, same_line);
    print_text(texts::order_label, same_line);
    console::print_number(N, end_line);
}

void print_delay_line(float TD) {
    print_text(texts::delay_label, same_line);
    console::print_with_template("###.###^^^^", TD, end_line);
}

}  // namespace lowpass
