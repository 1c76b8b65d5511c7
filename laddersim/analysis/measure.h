#pragma once
// Measurements on a ladder's response: the features a report claims, found from the loss and
// delay alone.
//
// Every search is bounded: coarse samples bracket each feature, and the one band search
// (band_search.h, with its error bound) refines it; a transmission zero is located by the
// vertices of |H|^2, smooth there, to the last digits. A ladder whose parts lie a little way from one already
// measured (the printed digits moved by half a step) is measured "near" it: its extrema are
// taken where the first ladder's lie, which moves each extremum's value correctly to first
// order of the move, so that it costs a handful of points instead of a new search.

#include <cstddef>
#include <optional>
#include <vector>

#include "laddersim/engine/response.h"
#include "laddersim/analysis/band_search.h"
#include "laddersim/model/frequency_map.h"

namespace laddersim {

// The bands of a design on one side of its frequency map (ladder/frequency_map.h): the
// measurements work in the map's low-pass view u, in which the pass band is [0, pass edge].
struct Bands {
    long double pass_edge_hz = 0;
    long double stop_edge_hz = 0;
    FrequencyMap map = FrequencyMap::low_pass();
    std::size_t side = 0;
};

struct PassBand {
    long double max_db = 0;         // greatest loss in the pass band
    long double min_db = 0;         // least loss in the pass band
    long double least_loss_hz = 0;  // where the least loss lies (far_beyond_band: the high-pass limit)
    std::vector<Extremum> maxima, minima;  // every local one
    std::size_t least = 0;                 // the minimum of the least loss
};

PassBand pass_band(const Response& response, const Bands& bands);

// The outermost frequency, towards the stop band, at which the loss is 10 log10(2) dB above
// the reference level.
long double half_power_frequency(const Response& response, const Bands& bands,
                                 long double reference_db = 0);
long double half_power_near(const Response& response, const Bands& bands, long double reference_db,
                            long double near_hz);

// The transmission zero (a frequency of infinite loss) between lo and hi hertz, where there
// is one (the nearest to expected_hz where there are several); the frequency of the greatest
// loss otherwise.
long double transmission_zero(const Response& response, long double lo_hz, long double hi_hz,
                              long double expected_hz);
long double transmission_zero_near(const Response& response, long double lo_hz, long double hi_hz,
                                   long double near_hz);

// The least loss in the stop band of a ladder whose transmission zeros are at zeros_hz, and
// where its local minima lie.
struct StopBand {
    long double min_db = 0;
    std::vector<Extremum> minima;
};
StopBand stop_band_minimum(const Response& response, const Bands& bands,
                           std::vector<long double> zeros_hz);

// A ladder near a measured one is measured at the places of that one's extremes on a side:
// its pass band's maxima, then its minima, then its stop band's dips (where it has one), at
// these frequencies, all in one batch call. `loss_db` is that call's loss there.
std::vector<long double> extremes_hz(const Bands& bands, const PassBand& pass, const std::optional<StopBand>& stop);
PassBand pass_band_near(const Response& response, const Bands& bands, const PassBand& near,
                        const std::vector<long double>& loss_db);
StopBand stop_band_near(const PassBand& near_pass, const StopBand& near, const std::vector<long double>& loss_db);

// The load resistance that the ladder matches: the real part of the impedance seen back into
// its output at the pass-band frequency of least loss, where a lossless ladder between its
// design terminations passes all the source's available power.
long double matched_load(const Response& response, const PassBand& pass);
// The same for a ladder near a measured one (pass_band_near), in double precision: what a half
// step of the printed digits moves it by is some 1e-5 of it, four digits and more above the
// error (engine/response.h).
long double matched_load_near(const Response& response, const PassBand& pass);

}  // namespace laddersim
