#pragma once
// The lines of a session as the readers walk them: the line at hand, its number for the
// messages, and the valued lines of a drawing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "laddersim/session/session.h"

namespace laddersim {

struct Lines {
    std::vector<std::string> text;
    std::size_t at = 0;  // the line at hand

    const std::string& here() const { return text[at]; }
    int number() const { return static_cast<int>(at) + 1; }
    [[noreturn]] void fail(const std::string& message) const { throw InputError(number(), message); }

    // A figure read from text on the line at hand; InputError naming it when value is empty.
    Printed number_at(std::string_view text, std::optional<Value> value, const char* what) const;

    // A valued line of a drawing: its label, the value, and the unit text after it. Empty when
    // the line at hand has another label.
    std::optional<Value> valued(std::string_view label, std::string_view unit, const char* what) const;

    // The value of the line at hand as it stands after its "=", up to its unit.
    Printed as_printed(Value v) const;
};

}  // namespace laddersim
