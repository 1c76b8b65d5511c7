// The design state of eqriplp: one record for the whole run, shared by the dialogue, the
// calculations and the report.
//
// Every quantity is a single, and each is rounded to single whenever it is stored: later
// formulas read the stored single, which is what fixes the printed digits. Nothing is
// cleared between designs; each design writes every field before it reads it.
#pragma once

#include <string>

#include "lowpass/element_scaling.h"

namespace eqriplp {

using lowpass::ElementTable;

struct DesignState {
    // The requirements as the dialogue takes them.
    float FC = 0;        // pass-band edge, Hz
    float Amax = 0;      // pass-band ripple, dB
    std::string answer;  // reply to the order question
    float N = 0;         // order: named by the user or found from Amin
    float Amin = 0;      // minimum stop-band attenuation, dB; AS when the order is named
    float FS = 0;        // stop-band edge, Hz
    float R = 0;         // termination resistance, ohms
    float T = 0;         // termination type: 1 equal, 2 extreme

    // Order, bandwidth and attenuation.
    float WC = 0;  // normalised pass-band edge
    float WS = 0;  // FS / FC
    float K = 0;   // log10(e) as a single: the factor of common_log
    float PI = 0;
    float WN = 0;  // normalised stop-band edge
    float UA = 0;  // arccosh(WN)
    float EP = 0;  // epsilon squared, from Amax
    float ES = 0;  // the same term from Amin
    float Q = 0;   // sqrt(ES / EP)
    float UQ = 0;  // arccosh(Q)
    float CH = 0;  // Chebyshev polynomial of degree N at WN
    float X = 0;   // CH^2 * EP + 1, the stop-band power ratio
    float V = 0;   // common_log(X)
    float AS = 0;  // attenuation at FS, dB
    float IE = 0;  // 1 / epsilon
    float UB = 0;  // arccosh(1 / epsilon) / N
    float K3 = 0;  // 3 dB bandwidth over FC
    float F3 = 0;  // 3 dB bandwidth, Hz

    // Element values.
    float Y = 0;     // Amax / (K * 40)
    float CT = 0;    // coth(Y)
    float BETA = 0;  // ln(coth(Y))
    float Z = 0;     // BETA / (2N)
    float GAM = 0;   // sinh(Z)
    float CS = 0;    // capacitance scale, farads
    float LS = 0;    // inductance scale, henrys
    float TD = 0;    // zero-frequency group delay of the equal-termination ladder, s
    float CT4 = 0;   // coth(BETA / 4)
    float RL = 0;    // load resistance of an equal-termination ladder of even order, ohms

    ElementTable G{};   // normalised element values (1 ohm, 1 rad/s)
    ElementTable A{};   // sin((2k - 1) pi / 2N)
    ElementTable B{};   // divisors of the equal-termination recurrence
    ElementTable BX{};  // divisors of the extreme-termination recurrence
    ElementTable C{};   // shunt capacitors, farads
    ElementTable L{};   // series inductors, henrys
};

}  // namespace eqriplp
