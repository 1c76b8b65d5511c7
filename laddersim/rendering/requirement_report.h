#pragma once
// The requirement a design is held to and the verdict on a ladder of it: whether it meets the
// requirement, with the figures that decide.

#include <ostream>
#include <string>

#include "laddersim/analysis/analysis.h"
#include "laddersim/reading/session.h"

namespace laddersim {

// The requirement, and the exact printed ladder against it; for a doubly terminated ladder
// also its least pass-band return loss and the VSWR that means.
void print_requirement(std::ostream& out, const Design& design, const Analysis& analysis);

// "  the E24 ladder meets the requirement: ripple ..., stop-band minimum ... dB", for the ladder
// called `which`; one with a negative part (not `buildable`) meets none.
void print_verdict(std::ostream& out, const std::string& which, const Compliance& compliance, bool buildable);

}  // namespace laddersim
