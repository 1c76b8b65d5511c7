#pragma once
// What an engineer reads off a step response: how fast it rises, how far it overshoots, when
// it has settled and how late it is, measured on the ladder's own time response.

#include <stdexcept>
#include <vector>

#include "laddersim/engine/transient.h"

namespace laddersim {

struct StepFigures {
    long double final_v = 0;  // the step's final value, volts per volt of the source
    // A pass band away from DC (a band-pass, a high-pass) lets the step through only for a
    // while: its final value is 0, and only its peak and its settling are figures.
    bool returns_to_zero = false;
    long double peak_v = 0, peak_s = 0;  // the largest |v| and when
    long double rise_s = 0;              // from 10% to 90% of the final value, first crossings
    long double t10_s = 0, t90_s = 0;    // those crossings
    long double overshoot_percent = 0;   // of the final value, 0 when the step never exceeds it
    long double settling_s = 0;          // the last time it is 1% of the final value (of the
                                         // peak when that is 0) away from it
    long double delay_s = 0;             // the first crossing of 50% of the final value
};

// The crossings are bracketed on samples finer than a twentieth of the fastest ringing and
// then solved on the response itself (Boost.Math's TOMS 748), the peak by Brent's method on
// the response (Boost.Math), to the precision of long double.
StepFigures step_figures(const TimeResponse& response);

// The times a table or a plot of the response takes: 0 to when it has settled, evenly, fine
// enough to follow its ringing, at most `most` of them.
std::vector<long double> time_sweep(const TimeResponse& response, std::size_t most = 20001);

// The step and impulse response as a run shows it, computed once: the modes (poles and
// residues), the figures read off them, and the samples over time_sweep that the lines after
// the table, the CSV and the plot all take, so that each shows the same numbers.
struct StepResponse {
    TimeResponse modes;
    StepFigures figures;
    std::vector<long double> t_s;
    TimeResponse::Samples samples;  // at t_s
};

// A ladder whose time response does not resolve into simple poles, or grows without bound.
struct StepRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws StepRefused with the reason.
StepResponse step_response(const Ladder& ladder, const Losses& losses);

}  // namespace laddersim
