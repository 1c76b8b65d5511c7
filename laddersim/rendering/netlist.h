#pragma once
// A ladder as an ngspice netlist: the source, the ladder, the load and an .ac analysis, with
// node and part names that follow the report.

#include <string>

#include "laddersim/model/losses.h"
#include "laddersim/reading/session.h"

namespace laddersim {

// The netlist holds only numbers and fixed words, nothing copied from the session, so a
// session cannot add commands to it.
// With losses, every inductor and capacitor carries its loss resistor.
std::string spice_netlist(const Design& design, int number, const Ladder& ladder,
                          const char* series_name = nullptr, const Losses& losses = {});

// The same ladder without its source, terminations and analysis, as a subcircuit named by
// subckt_name with ports in (the source end) and out (the load end), ground its node 0: the
// filter alone, for a larger simulation to instantiate (X1 a b lcladder_design1).
std::string spice_subckt(const Design& design, int number, const Ladder& ladder,
                         const char* series_name = nullptr, const Losses& losses = {});
std::string subckt_name(int number);

}  // namespace laddersim
