#pragma once
// Where a band-pass made by an approximation really has its pass band.

#include "laddersim/engine/response.h"

namespace laddersim {

struct Edges {
    long double lower_hz = 0;
    long double upper_hz = 0;
};

// The outermost frequencies around the pass band [f1, f2] at which the loss rises through
// level_db: sought from a bandwidth beyond each edge inwards, so that a ripple inside the
// band that overshoots the level is not taken for an edge. An edge beyond that reach (f1 over
// 1 + 2 FBW, f2 times it) is reported at the reach; where the loss never falls to the level,
// at the centre.
Edges pass_band_edges(const Response& response, long double f1_hz, long double f2_hz, long double level_db);

}  // namespace laddersim
