#pragma once
// Darlington's synthesis of an all-pole ladder: from the power transfer |S21|^2 and the ratio of
// the terminations, the reflection function's left-half-plane factor, the input immittance,
// and its continued-fraction expansion about infinity into alternating series inductors and
// shunt capacitors. Normalised: source resistance 1, 1 rad/s.
//
// With finite transmission zeros the expansion is by zero shifting: before each series
// parallel-LC arm, part of the shunt capacitor's admittance is removed so that what is left has
// a zero where the arm must block, and the arm's tank then takes the pole that the remaining
// impedance has there. The arms stand in the order the sections of cauerdsn's ladder stand:
// from the source the highest zero, the third highest, ... and from the load the second highest,
// the fourth, ...; that order keeps every part positive. What is left after the last arm has no
// finite zero and is expanded about infinity as above: a shunt capacitor across the load at an
// odd order, a shunt capacitor and a series inductor into it at an even one (types b and c).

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
    // Where a branch has a transmission zero, the part that resonates with g's at it: the
    // capacitor across a series inductor, the inductor in series with a shunt capacitor; 0 on a
    // branch of one part. As long as g.
    std::vector<long double> resonating;
    std::optional<long double> load;  // the load resistance over the source's; empty: open
    // Driven from an ideal voltage source: no source resistance, the values normalised to the
    // load's resistance instead (load then 1).
    bool ideal_source = false;
    // The loss the terminations cost beyond the response's own: at DC a ladder passes
    // 4 RS RL / (RS + RL)^2 of the available power, whatever its parts. 0 with an open load.
    long double flat_loss_db = 0;
};

struct SynthesisError : std::runtime_error {
    enum class Cause { ratio, form, parts };  // parts: none positive, in any order tried
    SynthesisError(Cause c, const std::string& message) : std::runtime_error(message), cause(c) {}
    Cause cause;
};

// The ratios of load to source resistance the response allows: all of them, or those at most
// `below` and at least 1 / `below` (an even-order Chebyshev, whose DC lies in a trough of its
// ripple, cannot pass all the available power there). `below` is 1 when every ratio works.
long double largest_ratio_below_one(const Approximation& a);

// The ladder between a source of 1 and a load of `load_ratio` (empty: open), in the form asked
// (responses with finite zeros: between resistors; at an odd order a shunt capacitor first unless
// asked) or, with none asked, the one the ratio takes: a series inductor first for a load above
// the source, a shunt capacitor first otherwise. Throws SynthesisError when the response cannot
// have the ratio, or the asked form cannot have it, with the reason.
Prototype synthesize(const Approximation& a, std::optional<long double> load_ratio, std::optional<Form> form);

// The ladder driven from an ideal voltage source (no source resistance) into a load of 1, whose
// voltage transfer V_load / E is the response: the open-load ladder's dual, read from its open
// end. The branch next to the source is a series inductor or tank (a shunt part across an ideal
// source carries no signal), and the load end's branch follows from the order.
Prototype synthesize_from_ideal_source(const Approximation& a, std::optional<Form> form);

}  // namespace laddersim::synthesis
