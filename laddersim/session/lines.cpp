#include "laddersim/session/lines.h"

#include "laddersim/session/printed_numbers.h"
#include "laddersim/session/screen_text.h"

namespace laddersim {

Printed Lines::number_at(std::string_view t, std::optional<Value> value, const char* what) const {
    if (!value) fail(std::string("cannot read the ") + what + " '" + std::string(trim(t)) + "'");
    return Printed{*value, std::string(trim(t)), number()};
}

std::optional<Value> Lines::valued(std::string_view label, std::string_view unit, const char* what) const {
    const std::string& l = here();
    if (!starts_with(l, label)) return std::nullopt;
    std::string_view rest = std::string_view(l).substr(label.size());
    unit = trim(unit);
    const auto u = rest.find(unit);
    if (u == std::string_view::npos || trim(rest.substr(u)) != unit)
        fail(std::string("the ") + what + " line is cut short");
    return number_at(rest.substr(0, u), printed_number(rest.substr(0, u)), what).value;
}

Printed Lines::as_printed(Value v) const {
    const std::string_view after = std::string_view(here()).substr(here().find('=') + 1);
    return Printed{v, std::string(trim(after.substr(0, after.find('(')))), number()};
}

}  // namespace laddersim
