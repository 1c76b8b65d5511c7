#pragma once
// A ladder as an ngspice netlist: the source, the ladder, the load and an .ac analysis, with
// node and part names that follow the report.

#include <string>

#include "laddersim/ladder/losses.h"
#include "laddersim/session/session.h"

namespace laddersim {

// The netlist holds only numbers and fixed words, nothing copied from the session, so a
// session cannot add commands to it.
// With losses, every inductor and capacitor carries its loss resistor.
std::string spice_netlist(const Design& design, int number, const Ladder& ladder,
                          const char* series_name = nullptr, const Losses& losses = {});

}  // namespace laddersim
