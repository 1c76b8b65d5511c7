#pragma once
// The command line of laddersim.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "laddersim/ladder/rounding.h"
#include "laddersim/output/plot.h"

namespace laddersim {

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
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws UsageError with a one-line message.
Options parse_command_line(const std::vector<std::string>& args);

extern const char* const usage_text;
extern const char* const version_text;  // the project's version, set once in CMake

// A frequency in hertz: a plain number or one with an SI suffix (p n u µ m k M G), such as
// 10.7M, 455k or 2.5G, optionally followed by Hz. Empty when the text is not one finite
// positive frequency.
std::optional<long double> parse_frequency(std::string_view text);

}  // namespace laddersim
