#pragma once
// What keeps a design from being simulated or built: a value the engine cannot take (zero,
// not finite, beyond the range any real part has), and a part that no shop can make
// (a negative one). A design with the first gets no verdict; one with the second does not pass.

#include <string>
#include <vector>

#include "laddersim/reading/session.h"

namespace laddersim {

struct Fault {
    int line = 0;           // session line that printed the value
    std::string what;       // "capacitance", "source resistance", "pass-band edge", ...
    long double value = 0;
    std::string reason;     // "is zero", "is beyond 1e30", ...
};

// Values the engine cannot take. Magnitudes from 1e-30 to 1e30 cover every part, resistance and
// frequency a ladder is made of, and keep a chain of hundreds of stages far inside the range of
// long double.
std::vector<Fault> simulation_faults(const Design& design);

// Negative parts: the engine takes them, a ladder cannot be built with them.
std::vector<Fault> negative_parts(const Design& design);


}  // namespace laddersim
