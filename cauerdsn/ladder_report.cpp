// The report of a design: scaling of the normalised ladder, then its drawing from source to
// load. The left-hand column of asterisks is the common conductor, the right-hand one the
// signal conductor; odd sections follow from the source end, the middle capacitor, then the
// even sections counted down towards the load.
#include "cauerdsn/ladder_report.h"
#include "cauerdsn/report_texts.h"

#include <string_view>

#include "console/checked_math.h"
#include "console/number_display.h"

namespace cauerdsn {
namespace {

using console::checked_divide;
using console::ext;
using console::print_number;
using console::print_text;
using console::print_with_template;
using console::store_double;
using console::store_single;

constexpr std::string_view resistance_field = "###.###^^^^";
constexpr std::string_view component_field = "#.#####^^^^";
constexpr std::string_view frequency_field = "#####.#^^^^";

bool is_low_pass(const DesignState& s) { return s.FS >= s.FC; }

void print_termination(const DesignState& s) {
    console::print_field_line(texts::resistor_label, resistance_field, s.R, texts::ohms_unit);
}

void print_rail() { print_text(texts::rail, console::end_line); }

void print_section_head(std::string_view label, int k) {
    print_text(label, console::same_line);
    print_number(static_cast<float>(k), console::end_line);
}

void print_low_pass_capacitor(double farads) {
    console::print_field_line(texts::shunt_capacitor_label, component_field, farads, texts::farads_unit);
}

void print_low_pass_section(const DesignState& s, int k) {
    print_section_head(texts::tank_head, k);
    console::print_field_line(texts::tank_capacitor_label, component_field, s.E[k][2], texts::farads_unit);
    console::print_field_line(texts::tank_inductor_label, component_field, s.E[k][0], texts::henrys_unit);
    console::print_field_line(texts::tank_pole_label, frequency_field, s.P[k], texts::kilohertz_unit);
    print_text(texts::tank_foot, console::end_line);
}

void print_high_pass_capacitor(double farads) {
    console::print_field_line(texts::series_capacitor_label, component_field, farads, texts::farads_unit);
}

void print_high_pass_section(const DesignState& s, int k) {
    print_section_head(texts::arm_head, k);
    console::print_field_line(texts::arm_inductor_label, component_field, s.E[k][0], texts::henrys_unit);
    console::print_field_line(texts::arm_capacitor_label, component_field, s.E[k][2], texts::farads_unit);
    console::print_field_line(texts::arm_pole_label, frequency_field, s.P[k], texts::kilohertz_unit);
}

// The largest even section not above NZ; the even sections run from it down to 2.
int first_even_section(int nz) { return nz - nz % 2; }

void print_low_pass_ladder(const DesignState& s, int nz) {
    print_termination(s);
    for (int k = 1; k <= nz; k += 2) {
        print_rail();
        print_low_pass_capacitor(s.E[k][1]);
        print_rail();
        print_low_pass_section(s, k);
    }
    print_rail();
    print_low_pass_capacitor(s.E[nz + 1][1]);
    for (int k = first_even_section(nz); k >= 2; k -= 2) {
        print_rail();
        print_low_pass_section(s, k);
        print_rail();
        print_low_pass_capacitor(s.E[k][1]);
    }
}

// The series capacitor of the high-pass form joins the section head without a rail between.
void print_high_pass_ladder(const DesignState& s, int nz) {
    print_termination(s);
    for (int k = 1; k <= nz; k += 2) {
        print_rail();
        print_high_pass_capacitor(s.E[k][1]);
        print_high_pass_section(s, k);
    }
    print_rail();
    print_high_pass_capacitor(s.E[nz + 1][1]);
    for (int k = first_even_section(nz); k >= 2; k -= 2) {
        print_high_pass_section(s, k);
        print_rail();
        print_high_pass_capacitor(s.E[k][1]);
    }
}

// With F0 in kHz, 0.0005/PI = 1/(2*pi*1000): S is the reciprocal of the geometric-mean
// angular frequency in rad/s. The constant is the single value of 0.0005.
void set_scales(DesignState& s) {
    const float S = store_single(checked_divide(0.0005f, ext{s.PI} * s.F0));
    s.LS = store_single(ext{S} * s.R);
    s.CS = store_single(checked_divide(S, s.R));
}

// The resonator capacitor is formed from the unscaled reciprocal inductance in column 0, so
// it is scaled before column 0 is overwritten.
void scale_elements(DesignState& s) {
    auto& E = s.E;
    auto& P = s.P;
    const int nz = zero_count(s);
    if (is_low_pass(s)) {
        for (int k = 1; k <= nz; ++k) {
            E[k][1] = store_double(ext{s.CS} * E[k][1]);
            E[k][2] = store_double(ext{s.CS} * E[k][0] * E[k][2]);
            E[k][0] = store_double(checked_divide(s.LS, E[k][0]));
            P[k] = store_double(checked_divide(s.F0, P[k]));
        }
        E[nz + 1][1] = store_double(ext{s.CS} * E[nz + 1][1]);
    } else {
        // Low-pass to high-pass: every capacitor becomes an inductor and the reverse, and each
        // frequency is mirrored about F0.
        for (int k = 1; k <= nz; ++k) {
            E[k][1] = store_double(checked_divide(s.CS, E[k][1]));
            E[k][2] = store_double(checked_divide(s.CS, E[k][2] * ext{E[k][0]}));
            E[k][0] = store_double(ext{s.LS} * E[k][0]);
            P[k] = store_double(P[k] * ext{s.F0});
        }
        E[nz + 1][1] = store_double(checked_divide(s.CS, E[nz + 1][1]));
    }
}

}  // namespace

void scale_ladder(DesignState& s) {
    console::FaultScope scope{"print_ladder_report"};
    set_scales(s);
    scale_elements(s);
}

void print_ladder_report(DesignState& s) {
    console::FaultScope scope{"print_ladder_report"};
    const int nz = zero_count(s);

    // The scales are set before the title is printed and the elements scaled after it: a
    // scale that cannot be stored faults before the title, an element after it.
    set_scales(s);
    console::print_blank_lines(2);
    print_text(is_low_pass(s) ? texts::low_pass_title : texts::high_pass_title,
               console::end_line);
    console::print_blank_lines(2);
    scale_elements(s);
    if (is_low_pass(s))
        print_low_pass_ladder(s, nz);
    else
        print_high_pass_ladder(s, nz);

    print_rail();
    print_termination(s);
    console::print_blank_lines(3);
    print_text(texts::precision_test, console::same_line);
    print_number(s.PT, console::end_line);
}

}  // namespace cauerdsn
