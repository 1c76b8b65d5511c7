#pragma once
// A ladder's two-port S-parameters, sampled for the files that carry them: port 1 referred to
// the source resistance, port 2 to the load or to the source resistance. A ladder driven from
// an ideal source has no source resistance to refer port 1 to: both ports are referred to its
// load resistance, the one resistance of its own, from which any other reference follows.

#include <vector>

#include "laddersim/analysis/requirement.h"
#include "laddersim/engine/response.h"

namespace laddersim {

struct SPoint {
    long double f_hz = 0;
    Complex s11, s21, s22;  // a passive ladder is reciprocal: S12 is S21
};

struct SParameters {
    long double r1_ohm = 0;  // port 1's reference: the source resistance (the load's, from an ideal source)
    long double r2_ohm = 0;  // port 2's
    std::vector<SPoint> points;
};

// Where a run wants them: the frequencies, and whether port 2 is referred to the load (else
// to the source resistance, which is also what an open far end is referred to).
struct SParameterRequest {
    std::vector<long double> f_hz;
    bool port2_to_load = false;
};

SParameters s_parameters(const Ladder& ladder, const Losses& losses, const SParameterRequest& request);

}  // namespace laddersim

namespace laddersim {

// S11 referred to the source resistance (to the load's behind an ideal source) over a sweep,
// as a chart of it draws it: the pass
// bands' edges within the sweep join its frequencies, so that a band drawn over the trace ends
// on them, and where S11 moves fast between two frequencies (on a skirt, past a notch) the
// interval is halved on a log scale until each step moves it by less than 1% of the unit
// circle (at most 40 halvings).
struct ReflectionTrace {
    std::vector<long double> f_hz;  // ascending
    std::vector<Complex> s11;       // at f_hz
    std::vector<long double> edges_hz;  // the band edges among f_hz
    // An ideal source has no resistance to refer S11 to: the load's is taken, as the
    // Touchstone file takes it.
    bool to_load = false;
};

ReflectionTrace reflection_trace(const Ladder& ladder, const Losses& losses, std::vector<long double> f_hz,
                                 const std::vector<Band>& pass);

}  // namespace laddersim
