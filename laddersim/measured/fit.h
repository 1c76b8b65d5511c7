#pragma once
// The part values of a built filter, found from its measurement: every inductor and capacitor
// of the design (and, when asked, one Q for the inductors and one for the capacitors) fitted by
// weighted least squares to the measured complex S21 and S11.
//
// Each value is fitted as the logarithm of its ratio to the design's, so that a change reads
// as a relative one whatever the part's size and no value can cross zero. Each residual is a
// complex difference divided by the measured magnitude (with a floor of -60 dB), so that the
// fit weighs a stop band's loss poles and a pass band's reflection as it weighs the pass band's
// transmission: the error it minimises is a relative one, about 0.115 dB and 0.0066 rad for
// each 0.01 rad of residual.
//
// The uncertainty of each value is the square root of its diagonal element of the covariance
// (J'J)^-1 s^2, J the Jacobian of the weighted residuals at the solution and s^2 their sum of
// squares over the degrees of freedom left: a one-sigma figure, valid when the misfit is noise.

#include <optional>
#include <string>
#include <vector>

#include "laddersim/model/ladder.h"
#include "laddersim/model/losses.h"
#include "laddersim/measured/touchstone_reader.h"

namespace laddersim {

struct FitRequest {
    bool fit_q = false;  // one Q for the inductors and one for the capacitors
    // The Q's form (constant, or given at a frequency) and the value the fit starts from; an
    // infinite start starts from Q 100.
    Losses losses;
    // The band the measurement must cover for its figures to speak of the filter.
    long double band_lo_hz = 0, band_hi_hz = 0;
};

struct FittedPart {
    std::size_t index = 0;       // in for_each_part order
    long double design = 0;      // henrys or farads
    long double fitted = 0;
    long double change = 0;      // fitted / design - 1
    long double sigma = 0;       // one standard deviation of the change, relative
    bool moved = false;          // the change is beyond both its noise and the least one counted
};

struct FittedQ {
    bool fitted = false;
    long double q = 0;           // at the frequency of the losses' form; infinite: no loss seen
    long double sigma = 0;       // of q
};

struct Fit {
    std::vector<FittedPart> parts;
    FittedQ inductor_q, capacitor_q;
    long double residual_rms = 0;  // of the weighted residuals
    int iterations = 0;
    std::size_t points = 0;
    bool with_s11 = false;
    // Why the figures are not to be trusted; empty when they are.
    std::vector<std::string> distrust;
    // Pairs of parts (indices into `parts`) the data cannot tell apart.
    std::vector<std::pair<std::size_t, std::size_t>> confounded;
};

// The least change reported as a moved part: smaller ones are within what any part's
// tolerance and a measurement's calibration leave.
inline constexpr long double least_moved_change = 0.005L;
// A residual above this (about 0.3 dB and 2 degrees of relative misfit) means the ladder's
// form does not describe the measurement: a wrong design, a broken part, a fixture's effect.
inline constexpr long double largest_trusted_residual = 0.03L;

// Fits the design ladder to the measurement. The ladder's terminations are not fitted: the
// model is the ladder's two-port referred to the measurement's port references.
Fit fit_measurement(const Ladder& design, const Measurement& m, const FitRequest& request);

}  // namespace laddersim
