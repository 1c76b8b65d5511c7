#pragma once
// What the losses of real parts do to a ladder: the loss they add where the pass band is
// flattest, the droop towards its edges, how far its 3 dB edges move, and the ripple and the
// stop-band minimum, each beside the ideal ladder's.

#include <vector>

#include "laddersim/analysis/compliance.h"

namespace laddersim {

struct EdgeFigures {
    long double edge_hz = 0;                     // the requirement's pass-band edge
    long double ideal_droop_db = 0, real_droop_db = 0;  // loss there less the loss at the centre
    long double ideal_3db_hz = 0, real_3db_hz = 0;      // where the loss is 3 dB above the least
};

struct DissipationFigures {
    // The pass band's centre: its geometric centre, DC for a low-pass, and for a high-pass a
    // frequency far above its edge, where the ladder is as transparent as at DC.
    long double centre_hz = 0;
    long double ideal_centre_db = 0, real_centre_db = 0;
    // The usual estimate of the added loss, 4.343 w tau(w) (1/QL + 1/QC) dB from the ideal
    // ladder's group delay tau, which at a band-pass centre is 4.343 sum(g) / (Qu FBW).
    long double estimate_db = 0;
    std::vector<EdgeFigures> edges;
    Compliance ideal, real;
};

DissipationFigures dissipation_figures(const Ladder& ladder, const Losses& losses,
                                       const Requirement& requirement);

// An open load's loss is referred to the open-circuit output at the ladder's reference
// frequency (DC for a low-pass, the centre of a band-pass), where a lossless ladder passes
// everything. A lossy ladder's own output there lies below by what its parts lose, and a
// figure of the losses must show that: what to add to the lossy response's loss to refer it
// to the lossless ladder's reference (0 with a resistive load).
long double lossless_reference_shift_db(const Ladder& ladder, const Response& ideal, const Response& real);

// The frequency the pass band's centre stands for.
long double pass_centre_hz(const Band& band);

}  // namespace laddersim
