#pragma once
// Measurements on a ladder's response: the features a report claims, found from the loss and
// delay alone.

#include <vector>

#include "laddersim/engine/response.h"

namespace laddersim {

// The bands of a design. The measurements work on the low-pass view u of the frequency
// (u = f for a low-pass, u = 1/f for a high-pass), in which the pass band is [0, pass edge].
struct Bands {
    long double pass_edge_hz = 0;
    long double stop_edge_hz = 0;
    bool high_pass = false;
};

struct PassBand {
    long double max_db = 0;       // greatest loss in the pass band
    long double min_db = 0;       // least loss in the pass band
    long double least_loss_hz = 0;  // where the least loss lies (infinite: the high-pass limit)
};

PassBand pass_band(const Response& response, const Bands& bands);

// The outermost frequency, towards the stop band, at which the loss is 10 log10(2) dB above
// the reference level.
long double half_power_frequency(const Response& response, const Bands& bands,
                                 long double reference_db = 0);

// The transmission zero (a frequency of infinite loss) between lo and hi hertz, where there
// is one; the frequency of the greatest loss otherwise.
long double transmission_zero(const Response& response, long double lo_hz, long double hi_hz);

// The least loss in the stop band of a ladder whose transmission zeros are at zeros_hz.
long double stop_band_minimum(const Response& response, const Bands& bands,
                              std::vector<long double> zeros_hz);

// The load resistance that the ladder matches: the real part of the impedance seen back into
// its output at the pass-band frequency of least loss, where a lossless ladder between its
// design terminations passes all the source's available power.
long double matched_load(const Response& response, const Bands& bands);

}  // namespace laddersim
