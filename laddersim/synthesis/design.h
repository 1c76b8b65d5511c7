#pragma once
// A ladder designed from requirements: the response and its order (given, or the least that
// meets the stop-band loss), the prototype, and the low-pass ladder scaled to the cutoff and the
// source resistance. A high-pass, band-pass or band-stop is asked for through its frequency map:
// the order search works on the requirement mapped to the low-pass, and the ladder layer's
// transform makes the band form from the low-pass designed here.

#include <optional>
#include <stdexcept>
#include <string>

#include "laddersim/model/ladder.h"
#include "laddersim/model/transform.h"
#include "laddersim/synthesis/approximation.h"
#include "laddersim/synthesis/darlington.h"

namespace laddersim::synthesis {

struct Requirements {
    AllPole response;                 // its order is ignored: see `order`
    std::optional<int> order;         // empty: the least that meets stop_min_db at the stop edge
    // The low-pass's edge: the ripple edge of a Chebyshev, the 3.01 dB point of the others, or
    // for a delay-normalised Bessel 1 / (2 pi delay). Unused with a band: the map's own.
    long double cutoff_hz = 0;
    std::optional<Transform> band;    // a high-pass, band-pass or band-stop (its fc_hz is set here)
    std::vector<long double> stop_edges_hz;  // in the band's own frequencies; one, or one a side
    std::optional<long double> stop_min_db;
    long double source_ohms = 50;          // 0: an ideal voltage source, which needs a load
    std::optional<long double> load_ohms;  // empty: open
    std::optional<Form> first;
};

// A requirement that cannot be met, and which one: the message names the value.
struct RequirementError : std::runtime_error {
    enum class Which { order, stop_edge, stop_min, load, form };
    RequirementError(Which w, const std::string& message) : std::runtime_error(message), which(w) {}
    Which which;
};

struct Designed {
    AllPole response;        // with its order
    bool order_found = false;
    Prototype prototype;
    Ladder lowpass;          // scaled, source to load
    long double lowpass_cutoff_hz = 0;   // the low-pass's edge, as `cutoff_hz` above
    long double half_power_hz = 0;       // the low-pass's 3.01 dB point against its peak
    std::optional<Transform> band;       // with fc_hz the low-pass's edge
    // The stop edge mapped to the low-pass (the nearer side of a band form), and the loss the
    // response has there against its peak; empty without a stop edge.
    std::optional<long double> lowpass_stop_edge_hz;
    std::optional<long double> stop_loss_db;
    long double dc_delay_s = 0;          // the low-pass's group delay at DC
};

// Throws RequirementError.
Designed design(const Requirements& r);

// The loss at the pass band's edge against its peak: the ripple of a Chebyshev, 3.01 dB for the
// others (the loss at a delay-normalised Bessel's edge, which is no 3 dB point).
long double edge_loss_db(const AllPole& a);

}  // namespace laddersim::synthesis
