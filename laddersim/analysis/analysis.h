#pragma once
// The analysis of one design: every figure, verdict, yield and sensitivity a run shows,
// computed once into one value that the rendering (the table, the plots, the files) only
// prints. A design comes from a saved session's report with its claims, or from a design
// made from requirements with none, its requirement handed in whole.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "laddersim/analysis/compliance.h"
#include "laddersim/analysis/dissipation.h"
#include "laddersim/analysis/faults.h"
#include "laddersim/analysis/figures.h"
#include "laddersim/analysis/requirement.h"
#include "laddersim/analysis/s_parameters.h"
#include "laddersim/analysis/sensitivity.h"
#include "laddersim/analysis/step_figures.h"
#include "laddersim/analysis/trace.h"
#include "laddersim/analysis/yield.h"
#include "laddersim/design/rounding.h"
#include "laddersim/design/trim.h"
#include "laddersim/measured/fit.h"
#include "laddersim/measured/touchstone_reader.h"
#include "laddersim/reading/session.h"

namespace laddersim {

// What a run asks of the analysis beyond the figure table.
struct Asked {
    std::optional<Series> series;             // round every L and C to it
    Losses losses;                            // of the parts one builds with
    Limits limits;                            // the user's own, in place of the report's
    std::optional<Requirement> requirement;   // handed in whole, in place of the report's
    std::optional<TrialRun> trials;           // a tolerance run
    std::vector<long double> envelope_hz;     // where the trials' least and greatest loss is wanted
    // The trimmers of the ladder one builds with, each trial judged trimmed too.
    std::function<TrimPlan(const Ladder&)> trim;
    const Measurement* measured = nullptr;    // the built filter, its part values fitted to it
    bool fit_q = false;                       // and one Q per kind of part
    bool sensitivity = false;
    bool traces = false;                      // the responses, for plots to sample
    std::optional<SParameterRequest> s_parameters;  // for a Touchstone file
    // Where --mark asks for the figures of every ladder shown, and where their phase starts
    // from its principal value (the plot's lowest frequency, so the figures read as the
    // curves do).
    std::vector<long double> marks_hz;
    long double phase_from_hz = 0;
    bool step = false;                              // the step and impulse response
    std::optional<std::vector<long double>> reflection_hz;  // S11 over these, for a chart
};

// The figures at one marked frequency of one ladder shown (the printed one, the rounded one,
// the lossy built one, in the order of the traces).
struct MarkFigures {
    long double f_hz = 0;
    std::string parts;  // as the trace's: empty for the ladder as printed
    long double loss_db = 0;
    std::optional<long double> return_loss_db;  // none with an open load
    long double phase_deg = 0;                  // NaN on a transmission zero
    long double delay_s = 0;                    // NaN on a transmission zero
};

struct Analysis {
    std::vector<Fault> negative;       // parts no shop can make: the ladder does not pass
    std::optional<Rounding> rounding;  // with a series
    std::vector<Figure> figures;       // claimed beside measured, with verdicts
    // The loss the report's figures count from (peak_reference): 0 dB between resistors, the
    // pass-band peak with an open load.
    long double reference_db = 0;

    Requirement requirement;
    Compliance printed;                       // the printed ladder against it
    std::optional<long double> return_loss_db;  // its least pass-band return loss, doubly terminated
    std::optional<Compliance> rounded;        // the rounded ladder against it
    std::vector<MovedLossPole> moved_poles;   // with a series: each loss pole's section, moved

    // Of the ladder one builds with: the rounded one with a series, else the printed one.
    std::optional<DissipationFigures> dissipation;  // with losses
    std::optional<YieldResult> yield;               // with a tolerance run
    std::optional<TrimPlan> trim;                   // its trimmers (yield->trimmed)
    std::optional<Fit> fit;                         // with a measurement
    std::optional<std::vector<PartSensitivity>> sensitivity;

    // With Asked::traces: the printed ladder, then the rounded one, then the lossy built one;
    // and the printed ladder's return loss (empty with an open load).
    std::vector<Trace> traces;
    std::function<long double(long double)> return_loss_db_at;
    // The measurement referred to the built ladder's terminations, at its own frequencies;
    // none with an open load, which has no load to refer it to.
    struct MeasuredTrace {
        std::vector<long double> f_hz, loss_db, return_loss_db;
    };
    std::optional<MeasuredTrace> measured;
    // With Asked::s_parameters: of the ladder one builds with, lossy with the losses.
    std::optional<SParameters> s_parameters;
    // With Asked::marks_hz: each mark's figures, ladder by ladder.
    std::vector<MarkFigures> marks;
    // With Asked::step and Asked::reflection_hz: of the ladder one builds with, with the
    // losses (of those the time response can hold; it says which it leaves out).
    std::optional<StepResponse> step;
    std::optional<ReflectionTrace> reflection;

    bool passes() const { return all_agree(figures) && negative.empty(); }
};

// The ladder one builds with.
inline const Ladder& built_ladder(const Design& design, const Analysis& a) {
    return a.rounding ? a.rounding->ladder : design.ladder;
}

// The fit's request for a design held to a requirement: the band to cover runs from its
// lowest band edge (a fifth of the upper edge of a pass band from DC, where a plot of it
// starts) to its highest (twice the edge of a pass band without end).
FitRequest fit_request(const Requirement& requirement, bool fit_q, const Losses& losses);

// Everything a run shows of a design the engine can take (simulation_faults empty). Throws
// StepRefused when the step is asked for and the ladder's time response cannot be had.
Analysis analyse(const Design& design, const Asked& asked);

}  // namespace laddersim
