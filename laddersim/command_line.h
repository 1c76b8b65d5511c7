#pragma once
// The command line of laddersim.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "laddersim/figures/requirement.h"
#include "laddersim/ladder/losses.h"
#include "laddersim/ladder/rounding.h"
#include "laddersim/ladder/tolerance.h"
#include "laddersim/ladder/transform.h"
#include "laddersim/output/plot.h"

namespace laddersim {

// Real parts: losses, tolerances and the trials that take them, the requirement's limits,
// the parts that matter most, and the S-parameters.
struct RealPartsOptions {
    Losses losses;
    std::optional<Tolerance> tolerance;
    std::optional<int> trials;         // 1,000 by default
    std::optional<std::uint64_t> seed; // 1 by default
    std::optional<Distribution> distribution;
    Limits limits;
    bool sensitivity = false;
    bool return_loss = false;  // a trace in the plots
    std::optional<std::string> touchstone;

    static constexpr int default_trials = 1000;
    static constexpr int max_trials = 100000;  // a run that ends in minutes on any ladder
};

// The transform asked for: the edges in hertz (f2 unused by a high-pass), and for the
// coupled-resonator band-pass the inductance of its resonators.
struct TransformRequest {
    TransformKind kind = TransformKind::band_pass;
    long double f1_hz = 0;
    long double f2_hz = 0;
    std::optional<long double> coupled_l_h;
};

struct Options {
    bool help = false;
    bool version = false;
    bool plot = false;
    std::optional<std::string> svg;
    std::optional<std::string> spice;
    std::optional<Series> series;
    std::optional<int> design;         // 1-based; all designs when empty
    std::optional<std::string> input;  // stdin when empty or "-"

    // The view of the plots, and the data behind them.
    PlotView view;
    std::optional<std::string> csv;
    RealPartsOptions real;

    // A high-pass, band-pass or band-stop made from the report's low-pass.
    std::optional<TransformRequest> transform;
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The real-parts options: true when `name` is one of them. `argument` takes its argument.
bool real_parts_option(const std::string& name, const std::function<std::string()>& argument,
                       bool attached, RealPartsOptions& options);
// What the real-parts options ask of each other; throws UsageError.
void check_real_parts(RealPartsOptions& options);

// Throws UsageError with a one-line message.
Options parse_command_line(const std::vector<std::string>& args);

extern const char* const usage_text;
extern const char* const version_text;  // the project's version, set once in CMake

// A frequency in hertz: a plain number or one with an SI suffix (p n u µ m k M G), such as
// 10.7M, 455k or 2.5G, optionally followed by Hz. Empty when the text is not one finite
// positive frequency.
std::optional<long double> parse_frequency(std::string_view text);

}  // namespace laddersim
