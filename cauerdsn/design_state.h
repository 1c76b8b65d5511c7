// The record of one cauerdsn design, shared by the dialogue, the calculations and the report.
//
// The field types are part of the program's numerical behaviour: each single or double field
// is where a result is rounded, and every later step reads the rounded value. The record is
// not cleared between designs; each design writes every field before it reads it.
#pragma once

#include <array>

#include "console/loop_counter.h"

namespace cauerdsn {

// The tables hold the largest design: 15 zeros use element rows up to 16 and poles up to 30.
inline constexpr int max_zeros = 15;

struct DesignState {
    double DBF = 0;  // ln(10)/10, decibels to nepers of power; set once at start-up
    float PI = 0;    // 4*atan(1) as a single; set once at start-up

    double FC = 0;  // pass-band edge, kHz
    double FS = 0;  // stop-band edge, kHz
    float NZ = 0;   // number of finite zeros, 1 to 15
    float DEG = 0;  // filter degree 2*NZ + 1
    double F0 = 0;  // geometric mean of the edges, kHz
    float RHO = 0;  // selectivity ratio DEG*K(k)/K'(k)
    float QN = 0;   // nome exp(-PI/RHO)
    float QC = 0;   // critical Q

    float Amin = 0;  // stop-band rejection, dB
    float SR = 0;    // stop-band rejection as a voltage ratio
    float Amax = 0;  // pass-band ripple, dB
    float TP = 0;    // tangent parameter that seeds the synthesis
    double F3 = 0;   // estimate of the 3 dB frequency, kHz

    float R = 0;  // termination resistance at both ends, ohms

    // Element table, rows 0 to 16 (row 0 unused), columns 0 to 3; pole list, entries 0 to 30
    // (entry 0 unused). Normalised after the synthesis, in ohms, farads, henrys and kHz after
    // the report has scaled them.
    std::array<std::array<double, 4>, max_zeros + 2> E{};
    std::array<double, 2 * max_zeros + 1> P{};
    float PT = 0;  // precision test: relative gap between two routes to the same element

    float CS = 0;  // farads per normalised unit of capacitance
    float LS = 0;  // henrys per normalised unit of inductance
};

// NZ is held as a single, like every counter of the design; a table position is that value
// rounded to the nearest whole number.
inline int zero_count(const DesignState& s) { return static_cast<int>(console::table_position(s.NZ)); }

}  // namespace cauerdsn
