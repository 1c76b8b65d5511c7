#pragma once
// High-pass, band-pass and band-stop ladders made from a low-pass ladder by the reactance
// transforms, and the narrow-band coupled-resonator band-pass of an all-pole low-pass.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "laddersim/model/ladder.h"

namespace laddersim {

enum class TransformKind { high_pass, band_pass, band_stop };

// A low-pass whose pass band ends at fc_hz, mapped so that, for a high-pass, fc_hz goes to
// f1_hz; for a band-pass, its pass band goes to [f1_hz, f2_hz]; for a band-stop, its pass band
// goes to [0, f1_hz] and [f2_hz, infinity).
struct Transform {
    TransformKind kind = TransformKind::band_pass;
    long double fc_hz = 0;
    long double f1_hz = 0;
    long double f2_hz = 0;  // unused by a high-pass
};

// The centre frequency sqrt(f1 f2) of a band form; f1 for a high-pass.
long double centre_hz(const Transform& t);

// The low-pass frequency (never negative) at which the low-pass has the loss the transformed
// ladder has at f hertz: fc f1 / f for a high-pass, fc |f^2 - f1 f2| / (f (f2 - f1)) for a
// band-pass, fc f (f2 - f1) / |f1 f2 - f^2| for a band-stop. Infinite where the transform puts
// the low-pass limit at infinity (0 for a high-pass or band-pass, the centre for a band-stop).
long double lowpass_frequency(const Transform& t, long double f_hz);

// The frequencies of the transformed ladder that map to the low-pass frequency u, in rising
// order: one for a high-pass, one below and one above the centre for a band form. u may be 0
// or infinite, the ends of a low-pass band: they map to 0, the centre or infinity.
std::vector<long double> transformed_frequencies(const Transform& t, long double u_hz);

// The frequency at which the transformed ladder has the low-pass's DC response: the centre for
// a band-pass, 0 for a band-stop (which passes DC as well), and for a high-pass, whose limit
// lies at infinity, a frequency far enough above its edge to stand for it.
long double image_of_dc_hz(const Transform& t);

// Every inductor and capacitor of the low-pass replaced by its image; resistors, the
// terminations and the order of the branches stay, and an open load is referred to the image
// of DC. Each new part keeps the relative step of the
// printed value it comes from, so what the printed digits leave open maps along with it.
Ladder transformed(const Ladder& lowpass, const Transform& t);

// A transform or a coupled design that cannot be made, with the reason.
struct TransformError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The element values g of an all-pole low-pass ladder, normalised to its source resistor and
// its pass-band edge: g[0] = 1, g[1..n] the branches from source to load, g[n+1] the load
// (resistance or conductance after a shunt or a series branch); infinite for an open load.
// Throws TransformError unless every branch is one inductor in series or one capacitor across,
// alternating, with positive values.
std::vector<long double> prototype_g(const Ladder& lowpass, long double fc_hz);

// The design values of a coupled-resonator band-pass from g values and a fractional bandwidth:
// the external Q at the source and the load (infinite for an open load) and the coupling
// coefficients of neighbouring resonators.
struct Couplings {
    long double qe_source = 0;
    long double qe_load = 0;
    std::vector<long double> k;  // k[i]: between resonators i+1 and i+2
};
Couplings couplings(const std::vector<long double>& g, long double fbw);

// The narrow-band form of the band-pass [f1, f2]: equal shunt resonators of inductance
// resonator_l_h each, tuned to the centre and coupled by series capacitors, with series
// capacitors from the source resistor and to the load resistor setting the external Q. The
// terminations are those of the low-pass. Throws TransformError when the inductance is too
// small for the external Q or the band too wide for the couplings.
Ladder coupled_band_pass(const Ladder& lowpass, long double fc_hz, long double f1_hz,
                         long double f2_hz, long double resonator_l_h);

}  // namespace laddersim
