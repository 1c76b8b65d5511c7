// What eqriplp prints of a design: the bandwidth and attenuation lines, and the report of
// the ladder with its group delay and every element value.
#pragma once

#include "eqriplp/calculations.h"
#include "eqriplp/design_state.h"

namespace eqriplp {

// The 3 dB bandwidth line and the attenuation line with the order.
void print_bandwidth_and_attenuation(const DesignState& s);

// The delay line, the title where the ladder has one, and the drawn ladder.
void print_report(const DesignState& s, Ladder ladder);

}  // namespace eqriplp
