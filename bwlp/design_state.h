// The record of one maximally flat low-pass design, shared by the dialogue, the calculations
// and the report. It lives for the whole run and is never cleared: each design overwrites
// what the previous one left, field by field, before it reads it.
#pragma once

#include <string>

#include "lowpass/element_scaling.h"

namespace bwlp {

using lowpass::ElementTable;

// Every quantity is a single: the printed digits depend on the values being rounded to
// single precision where they are stored, exactly there and nowhere else.
struct DesignState {
    float FC = 0;    // pass-band edge (the 3 dB point) in Hz
    std::string answer;  // reply to "do you know the order": "Y", "y", "N" or "n"
    float N = 0;     // order, named by the user or found from Amin
    float Amin = 0;  // minimum stop-band attenuation in dB; the reached AS when N is named
    float FS = 0;    // stop-band frequency in Hz
    float Amax = 0;  // pass-band attenuation at FC in dB, always 3
    float AS = 0;    // attenuation reached at FS in dB
    float R = 0;     // termination resistance in ohms
    float T = 0;     // termination type: 1 equal, 2 extreme
    float TD = 0;    // zero-frequency group delay in seconds

    float WC = 0;  // normalised pass-band edge, 1
    float WS = 0;  // normalised stop-band frequency FS / FC
    float K = 0;   // log10(e), the factor that turns ln into the common logarithm
    float PI = 0;  // pi rounded to single
    float CS = 0;  // capacitance scale in farads for the 1-ohm, 1-rad/s prototype
    float LS = 0;  // inductance scale in henrys

    // Logarithms held between the steps of the order and attenuation formulas.
    float V = 0;  // log10 of the attenuation term
    float P = 0;  // log10 of the stop-band to pass-band attenuation ratio
    float Q = 0;  // log10 of WS / WC

    ElementTable G{};  // normalised element values
    ElementTable C{};  // shunt capacitances in farads, at the capacitor positions
    ElementTable L{};  // series inductances in henrys, at the inductor positions
    ElementTable A{};  // sine terms of the extreme-termination recurrence
    ElementTable B{};  // cosine-square terms of the extreme-termination recurrence
};

}  // namespace bwlp
