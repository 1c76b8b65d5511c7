#pragma once
// The ladder as a schematic (SVG): the source and its resistor, every branch from source to
// load, and the load, in the usual symbols, each part named as the netlist and the parts list
// name it and valued in engineering units.

#include <string>

#include "laddersim/model/ladder.h"

namespace laddersim {

// Series branches lie in the signal line, shunt branches hang from it to a ground symbol of
// their own; a network of several parts is drawn as its joins are, members end to end for a
// series join and side by side for a parallel one, so that a resonator shows as the pair it
// is. Every label stands on its part's own side of the line, in room the layout keeps for it:
// no label meets another label or a symbol.
std::string schematic_svg(const std::string& title, const Ladder& ladder);

}  // namespace laddersim
