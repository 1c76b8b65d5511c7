/*
 * Turns a computed step response into text: a few rounded figures for a reader, or a CSV of the
 * samples for a program. Both paths format stored values and derive none.
 */
#include "laddersim/rendering/time_response.h"

#include "laddersim/rendering/design_text.h"

namespace laddersim {

namespace {

constexpr int time_digits = 4;

std::string seconds(long double t) { return engineering(t, "s", time_digits); }

}  // namespace

void print_step_figures(std::ostream& out, const StepResponse& r) {
    const StepFigures& f = r.figures;
    const bool losses_left_out = r.modes.losses_left_out();
    out << "\n  step response into the load, per volt of the source"
        << (losses_left_out ? ",\n  without the losses of a constant Q (a Q given at a frequency, Q@F, counts):\n" : ":\n");
    // A step that returns to zero has no final level for rise time, overshoot or delay to refer
    // to, so this branch gives the peak instead and leaves early.
    if (f.returns_to_zero) {
        out << "    final value 0 V, the pass band lying away from DC; peak " << format_number(f.peak_v, 5)
            << " V at " << seconds(f.peak_s) << ",\n    within 1% of the peak from " << seconds(f.settling_s) << "\n";
        return;
    }
    out << "    final value " << format_number(f.final_v, 6) << " V, rise time (10-90%) " << seconds(f.rise_s)
        << ", overshoot " << fixed_number(f.overshoot_percent, 1) << "%,\n"
        << "    settling time (1%) " << seconds(f.settling_s) << ", delay (50%) " << seconds(f.delay_s) << "\n";
}

std::string step_csv(const StepResponse& r) {
    std::string out = "time_s,step_V,impulse_V_per_s\n";
    const std::vector<long double>& t = r.t_s;
    const TimeResponse::Samples& s = r.samples;
    // The time grid sets the row count; step and impulse are read at the same index and must be at
    // least as long.
    for (std::size_t k = 0; k < t.size(); ++k)
        out += format_number(t[k], 10) + ',' + format_number(s.step[k], 10) + ',' + format_number(s.impulse[k], 10) + "\n";
    return out;
}

}  // namespace laddersim
