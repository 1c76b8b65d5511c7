#pragma once
// The command line of laddersim.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "laddersim/ladder/rounding.h"

namespace laddersim {

struct Options {
    bool help = false;
    bool plot = false;
    std::optional<std::string> svg;
    std::optional<std::string> spice;
    std::optional<Series> series;
    std::optional<int> design;         // 1-based; all designs when empty
    std::optional<std::string> input;  // stdin when empty or "-"
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws UsageError with a one-line message.
Options parse_command_line(const std::vector<std::string>& args);

extern const char* const usage_text;

}  // namespace laddersim
