#pragma once
// A ladder designed from requirements, handed to the rest of laddersim as a report's ladder is:
// a Design whose claims are the requirements and what the response promises, so that the
// figure table, the parts, the transforms, the plots and the exports take it unchanged. The one
// place that knows both the synthesis and the Design.

#include <ostream>

#include "laddersim/reading/session.h"
#include "laddersim/synthesis/design.h"

namespace laddersim {

Design design_of(const synthesis::Designed& designed, const synthesis::Requirements& requirements);

// What was designed and why: the response and its cutoff, the order (given, or found with the
// margin it leaves), the form, and the flat loss the terminations cost.
void print_designed(std::ostream& out, const synthesis::Designed& designed, const Design& design);

}  // namespace laddersim
