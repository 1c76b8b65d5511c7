// The calculations of a cauerdsn design, in the order the dialogue runs them. Each works on
// the design state only and prints nothing; a value that cannot be computed or stored raises
// a console::Fault named after the operation, which the entry point reports.
#pragma once

#include "cauerdsn/design_state.h"

namespace cauerdsn {

// A design state with the constants of the whole run as start-up sets them: DBF = ln(10)/10
// as a double and PI as a single. Every design of the run reads them.
DesignState started_state();

// From FC, FS, NZ and PI: DEG, F0, RHO, QN and the critical Q, QC.
// Requires FS != FC and NZ a whole number from 1 to 15.
void compute_critical_q(DesignState& s);

// From Amin and the results of compute_critical_q: SR, the ripple Amax, TP and F3.
// Requires Amin > 0.
void compute_ripple_and_3db(DesignState& s);

// From NZ, DEG, QN and TP: the normalised element table E, the pole list P and PT.
void synthesize_ladder(DesignState& s);

}  // namespace cauerdsn
