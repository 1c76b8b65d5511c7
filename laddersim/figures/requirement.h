#pragma once
// The requirement a ladder is held to: the loss stays within the ripple over the pass bands and
// at or above the rejection over the stop bands.

#include <vector>

#include "laddersim/session/session.h"

namespace laddersim {

struct Band {
    long double lo_hz = 0;
    long double hi_hz = 0;  // may be +infinity (never printed)
};

struct Requirement {
    std::vector<Band> pass;  // pass band(s): the loss there stays within ripple_max_db
    long double ripple_max_db = 0;
    std::vector<Band> stop;  // stop band(s): the loss there stays at or above stop_min_db
    long double stop_min_db = 0;
    long double slack_db = 0;  // allowance for the printed digits
    bool user_limits = false;  // --ripple-max / --stop-min replaced the report's own
};

// As the session's report states it: the ripple up to the pass-band edge, and from the
// stop-band edge the rejection (cauerdsn) or Amin (eqriplp, bwlp), or where the dialogue asked
// for no Amin (the order was given) the loss the report prints at that edge.
Requirement requirement_of(const Design& design);

}  // namespace laddersim
