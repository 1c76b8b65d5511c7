#pragma once
// The command line of laddersim: one table of its options, from which the parser reads them and
// the usage text is written.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "laddersim/analysis/requirement.h"
#include "laddersim/model/losses.h"
#include "laddersim/design/rounding.h"
#include "laddersim/design/tolerance.h"
#include "laddersim/model/transform.h"
#include "laddersim/design/trim.h"
#include "laddersim/rendering/plot.h"
#include "laddersim/synthesis/design.h"

namespace laddersim {

// What --trim names: every resonator trimmed by its inductor or by its capacitor, or named
// parts each with its target (empty: its resonator's nominal resonance); and the range.
struct TrimRequest {
    enum class By { inductor, capacitor, named };
    By by = By::capacitor;
    std::vector<std::pair<std::string, std::optional<long double>>> parts;
    std::optional<long double> range;  // relative; empty: as far as each trial needs
};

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
    std::optional<int> touchstone_version;  // 1 by default: one reference, read by every tool
    std::optional<std::string> measured;  // a Touchstone file of the built filter
    bool fit_q = false;                   // and one Q per kind of part fitted to it
    std::optional<TrimRequest> trim;      // the tolerance run trimmed too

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

// The schematic, the bill of materials and the subcircuit; the step response's figures,
// data and plot; the Smith chart.
struct ViewOptions {
    std::optional<std::string> schematic, bom, subckt;
    bool step = false;
    std::optional<std::string> step_csv, step_svg, smith;
};

// The options of design from requirements as given, checked against each other once all are
// read and then made the Requirements.
struct RequirementOptions {
    std::optional<synthesis::Response> response;
    std::optional<long double> ripple_db, cutoff_hz, delay_s, ohms, source_ohms, centre_hz, bandwidth_hz;
    std::optional<std::optional<long double>> load_ohms;  // an empty inner value: open
    std::optional<int> order;
    std::vector<long double> stop_edges_hz;
    std::optional<synthesis::Form> first;
    std::vector<std::string_view> given;  // the options named, to refuse them without --response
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
    std::vector<std::string> marks_given;  // each --mark as typed, for its refusal
    std::optional<std::string> csv;
    RealPartsOptions real;

    // A high-pass, band-pass or band-stop made from the report's low-pass.
    std::optional<TransformRequest> transform_request;
    // --coupled as given: it qualifies --band-pass, which may come after it, and is joined to
    // the transform once every option is read.
    std::optional<long double> coupled_l_h;

    // What to build from, and the views that stand on their own.
    ViewOptions views;
    // A ladder designed from requirements (--response and what goes with it) instead of a
    // session's reports. Its band form, if any, is `transform_request`; --stop-min is real.limits'.
    RequirementOptions asked;
    std::optional<synthesis::Requirements> requirements;
    bool load_from_ohms = false;  // the load came with --ohms: its refusal names that option
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------- the option table

// What an option's argument is, and so how it is read and refused.
enum class ArgumentKind {
    none,       // a flag: --plot (--plot=x is refused)
    file,       // a file name, not empty
    word,       // one of the row's choices: E12|E24|E96
    whole,      // a whole number, digits only, from low to high
    number,     // a plain number in the row's unit (dB), from low to high
    quantity,   // a number with an optional SI prefix and the row's unit: 10.7M, 470nH, 2.2kohm
    pair,       // two quantities F1,F2, the lower first
    quantities, // one quantity, or two F1,F2 the lower first (upper 0 for one)
    text,       // any text, which the row's store reads: a resistance or the word open
    quality,    // a Q, or Q@F for a Q given at frequency F
    tolerance,  // a percentage for every L and C, or one per kind: L=5%,C=2%
    trim,       // what a technician trims: L, C or part names with targets, and a range: C:10%
};

// An argument as read: the fields its kind fills.
struct OptionValue {
    std::string text;          // as given (file, word)
    long double number = 0;    // number, quantity, pair's lower, whole
    long double upper = 0;     // pair's upper
    std::uint64_t whole = 0;   // whole
    std::size_t choice = 0;    // word: its place among the choices
    Quality quality;
    Tolerance tolerance;
    TrimRequest trim;
};

// One option: everything the parser, the usage text and the refusals know of it. Adding an
// option is adding a row.
struct OptionRow {
    std::string_view name{};      // "--points"
    std::string_view also{};      // another name, "-h"
    std::string_view argument{};  // as the usage names it, "N"; empty for a flag
    ArgumentKind kind = ArgumentKind::none;
    std::string_view what{};      // the argument as a refusal names it: "a frequency"
    std::string_view unit{};      // of a number or quantity: "dB", "Hz", "H", "ohm", "%"
    long double low = 0, high = 0;  // the range a number must lie in, both ends taken
    bool above_low = false;         // low itself refused ("above 0")
    std::string_view choices{};   // word: "E12|E24|E96"
    // The usage line; "{range}" stands for the range the row gives ("from 101 to 100000").
    std::string_view help{};
    // What a refusal says the option takes, when more than what and the range: "{range}" too.
    std::string_view takes{};
    void (*store)(Options&, const OptionValue&) = nullptr;
    // A file option that a run writes: where the options hold its name. Every such file is
    // checked against the input, the other outputs and standard output before a run starts.
    const std::optional<std::string>& (*output)(const Options&) = nullptr;
    std::string_view heading{};   // the usage starts a group of options here with this line
};

std::span<const OptionRow> option_table();

// An output file the options name: the option, and the file as given.
struct OutputOption {
    std::string_view option;
    const std::string& file;
};
// Every output file the options name, in the order of the table.
std::vector<OutputOption> output_options(const Options& options);

// The trimmers --trim names on a ladder, design `number` of the run; throws UsageError when
// the ladder has no such part or resonator.
TrimPlan trim_plan(const Ladder& ladder, const TrimRequest& request, int number);

// "from 101 to 100000", "above 0, up to 1000 dB", "from 1 mHz to 1 THz": a row's range.
std::string range_text(const OptionRow& row);

// Throws UsageError with a one-line message that names the option.
Options parse_command_line(const std::vector<std::string>& args);

// The --help text, from the option table, within 80 columns.
std::string usage_text();
extern const char* const version_text;  // the project's version, set once in CMake

// The frequencies the command line takes: beyond them the transformed parts and the plots'
// sweeps leave the range the engine computes.
inline constexpr long double lowest_frequency_hz = 1e-3L, highest_frequency_hz = 1e12L;

// A frequency in hertz: a plain number or one with an SI prefix (f p n u µ m k M G T), such
// as 10.7M, 455k or 2.5G, optionally followed by Hz. Empty when the text is not one finite
// positive frequency; the options hold it to lowest_frequency_hz..highest_frequency_hz.
std::optional<long double> parse_frequency(std::string_view text);

}  // namespace laddersim
