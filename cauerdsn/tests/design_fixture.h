// Designs as the dialogue would set them up, without the console, and a check of a value
// against a figure quoted to a few significant digits.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "cauerdsn/calculations.h"
#include "cauerdsn/design_state.h"

namespace cauerdsn::fixture {

// The approximation of a design up to the synthesis seed, as the dialogue runs it.
inline DesignState approximated(double FC, double FS, float NZ, float Amin) {
    DesignState s = started_state();
    s.FC = FC;
    s.FS = FS;
    s.NZ = NZ;
    compute_critical_q(s);
    s.Amin = Amin;
    compute_ripple_and_3db(s);
    return s;
}

inline DesignState synthesized(double FC, double FS, float NZ, float Amin) {
    DesignState s = approximated(FC, FS, NZ, Amin);
    synthesize_ladder(s);
    return s;
}

// True when value, rounded to as many significant digits as figure shows, reads as figure
// ("28.14", "4.260e-8").
inline bool shows(double value, const std::string& figure) {
    int digits = 0;
    bool leading = true;
    for (char c : figure) {
        if (c == 'e' || c == 'E') break;
        if (c < '0' || c > '9') continue;
        if (c != '0') leading = false;
        if (!leading) ++digits;
    }
    char got[64];
    char want[64];
    std::snprintf(got, sizeof got, "%.*e", digits - 1, value);
    std::snprintf(want, sizeof want, "%.*e", digits - 1, std::stod(figure));
    return std::string(got) == want;
}

}  // namespace cauerdsn::fixture
