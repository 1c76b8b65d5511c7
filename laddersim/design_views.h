#pragma once
// The views of a design that stand on their own, as the command line asks for them: the
// schematic, the bill of materials and the subcircuit to build from, the step response's
// figures, data and plot, and the Smith chart. They print what the analysis computed.

#include <ostream>

#include "laddersim/command_line.h"
#include "laddersim/analysis/analysis.h"
#include "laddersim/rendering/output_file.h"
#include "laddersim/reading/session.h"

namespace laddersim {

// Prints the step figures after the table and stages every file asked for, of design `number`
// of the session as `analysis` has it (with the step and S11 that asked_of asked for).
void add_views(const Options& options, const Design& design, int number, const Analysis& analysis,
               std::ostream& out, OutputFiles& files);

}  // namespace laddersim
