#pragma once
// The dissipation of real inductors and capacitors, as their unloaded Q.
//
// An inductor's loss is a resistance in series with it, a capacitor's a conductance across
// it. Both are written as a rate r (per second) so that a part of value X has the immittance
// X (j w + r): the series resistance is r L and the conductance r C, and Q = w / r.
//  - A constant Q: r = w / Q, the loss grows with frequency as the reactance does.
//  - Q given at a frequency F: r = 2 pi F / Q at every frequency, a fixed series resistance of
//    the inductor (its winding) or a fixed conductance across the capacitor (its dielectric),
//    so that Q grows in proportion to frequency.

#include <cmath>
#include <limits>

#include "laddersim/model/ladder.h"

namespace laddersim {

struct Quality {
    long double q = std::numeric_limits<long double>::infinity();  // infinite: no loss
    long double at_hz = 0;                                         // 0: the same Q everywhere

    bool lossless() const { return std::isinf(q); }
    // The loss rate r at angular frequency w.
    long double rate(long double w) const {
        if (lossless()) return 0;
        return (at_hz > 0 ? 2 * pi * at_hz : w) / q;
    }
    // d rate / d w: what the loss adds to a group delay.
    long double rate_slope() const { return lossless() || at_hz > 0 ? 0 : 1 / q; }
    // The Q at frequency f, for the page and the table.
    long double at(long double f_hz) const { return at_hz > 0 ? q * f_hz / at_hz : q; }
};

struct Losses {
    Quality inductor;
    Quality capacitor;

    bool lossless() const { return inductor.lossless() && capacitor.lossless(); }
};

}  // namespace laddersim
