#pragma once
// The report of a design built from real parts: the requirement it is held to and whether the
// printed ladder meets it, the rounded parts to buy and where their poles go, what losses do,
// the yield of a tolerance run, and which parts matter most.

#include <ostream>
#include <string>
#include <vector>

#include "laddersim/analysis/dissipation.h"
#include "laddersim/analysis/sensitivity.h"
#include "laddersim/analysis/yield.h"
#include "laddersim/design/rounding.h"
#include "laddersim/rendering/plot.h"
#include "laddersim/rendering/touchstone.h"
#include "laddersim/reading/session.h"

namespace laddersim {

// The requirement, and the exact printed ladder against it; for a doubly terminated ladder
// also its least pass-band return loss and the VSWR that means.
void print_requirement(std::ostream& out, const Design& design, const Analysis& analysis);

// The parts list of a rounded ladder and how far each resonator's pole moved.
// The analysis has a rounding to the series.
void print_rounded_parts(std::ostream& out, const Design& design, const Analysis& analysis, Series series);

// What the losses do: the ideal ladder beside the lossy one.
// With a series, the parts are the rounded ones.
void print_dissipation(std::ostream& out, const Design& design, const Losses& losses,
                       const DissipationFigures& figures, const char* series_name);

// The yield line, "yield: P% of N trials meet the requirement", and the spread of the figures.
void print_yield(std::ostream& out, const Design& design, const YieldResult& yield, const TrialRun& run,
                 const Requirement& requirement, const char* series_name);

// The parts ranked by how much each matters, named as in the printed ladder.
void print_sensitivity(std::ostream& out, const Design& design,
                       const std::vector<PartSensitivity>& parts);

// "inductors of Q 80, capacitors of Q 500 at 1 kHz" for the headings.
std::string losses_text(const Losses& losses, const FrequencyUnit& unit);

// The Touchstone file of a design's ladder, from the samples the analysis took of it.
std::string touchstone_file(const Design& design, int number, const Ladder& ladder,
                            const Losses& losses, const char* series_name, const SParameters& samples,
                            TouchstoneVersion version);

}  // namespace laddersim
