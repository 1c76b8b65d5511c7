#pragma once
// The views of a design that stand on their own, as the command line asks for them: the
// schematic, the bill of materials and the subcircuit to build from, the step response's
// figures and data, and the Smith chart.

#include <optional>
#include <ostream>
#include <string>

#include "laddersim/command_line.h"
#include "laddersim/analysis/requirement.h"
#include "laddersim/design/rounding.h"
#include "laddersim/rendering/output_file.h"
#include "laddersim/reading/session.h"

namespace laddersim {

// What a design's views are drawn from: the design, its number in the session, its rounding
// if any and the ladder built (the rounded one when a series is asked for), and the
// requirement measured for it.
struct ViewedDesign {
    const Design& design;
    int number = 1;
    const Rounding* rounding = nullptr;
    const Ladder& built;
    const Requirement& requirement;
};

// Prints the step figures after the table and stages every file asked for. A ladder whose time
// response does not resolve into simple poles is refused with its design named
// (std::runtime_error).
void add_views(const Options& options, const ViewedDesign& design, std::ostream& out, OutputFiles& files);

}  // namespace laddersim
