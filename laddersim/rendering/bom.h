#pragma once
// The bill of materials of a ladder as comma-separated values: what to buy, part by part.

#include <optional>
#include <string>

#include "laddersim/model/losses.h"
#include "laddersim/design/rounding.h"
#include "laddersim/design/tolerance.h"

namespace laddersim {

// One row per part as the netlist names it, source end first: reference, kind, the exact
// value and its unit (henrys, farads, ohms, ten significant digits); with a rounding, the
// series value each part is built from (the rounded ladder's, so the row matches the rounded
// netlist: a single part's nearest value, a resonator's pair chosen for its pole); the
// tolerance in percent and the unloaded Q where they are given (a Q given at a frequency reads
// "80@1000"); and the quantity, 1 a row. The terminations are not parts: the source and load
// are what the filter works between.
std::string bom_csv(const Ladder& ladder, const Rounding* rounding, const Losses& losses,
                    const std::optional<Tolerance>& tolerance, const std::string& series_name);

}  // namespace laddersim
