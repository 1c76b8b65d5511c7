#pragma once
// Darlington's synthesis of an all-pole ladder: from the power transfer |S21|^2 and the ratio of
// the terminations, the reflection function's left-half-plane factor, the input immittance,
// and its continued-fraction expansion about infinity into alternating series inductors and
// shunt capacitors. Normalised: source resistance 1, 1 rad/s.

#include <optional>
#include <stdexcept>
#include <vector>

#include "laddersim/synthesis/approximation.h"

namespace laddersim::synthesis {

enum class Form {
    shunt_first,   // a shunt capacitor next to the source: the fewest inductors
    series_first,  // a series inductor next to the source
};

struct Prototype {
    Form form = Form::shunt_first;
    std::vector<long double> g;  // the branches from the source: henrys, farads (normalised)
    std::optional<long double> load;  // the load resistance over the source's; empty: open
    // The loss the terminations cost beyond the response's own: at DC a ladder passes
    // 4 RS RL / (RS + RL)^2 of the available power, whatever its parts. 0 with an open load.
    long double flat_loss_db = 0;
};

struct SynthesisError : std::runtime_error {
    enum class Cause { ratio, form };
    SynthesisError(Cause c, const std::string& message) : std::runtime_error(message), cause(c) {}
    Cause cause;
};

// The ratios of load to source resistance the response allows: all of them, or those at most
// `below` and at least 1 / `below` (an even-order Chebyshev, whose DC lies in a trough of its
// ripple, cannot pass all the available power there). `below` is 1 when every ratio works.
long double largest_ratio_below_one(const Approximation& a);

// The ladder between a source of 1 and a load of `load_ratio` (empty: open), in the form asked
// or, with none asked, the one the ratio takes: a series inductor first for a load above the
// source, a shunt capacitor first otherwise. Throws SynthesisError when the response cannot
// have the ratio, or the asked form cannot have it, with the reason.
Prototype synthesize(const Approximation& a, std::optional<long double> load_ratio, std::optional<Form> form);

}  // namespace laddersim::synthesis
