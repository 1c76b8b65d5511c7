/*
 * Writes the main plot's named curves as CSV text, a header line and then one row per abscissa.
 */
#include "laddersim/output/csv.h"

#include <cmath>

#include "laddersim/ladder/units.h"

namespace laddersim {

namespace {

std::string cell(long double v) {
    // An infinite or NaN value leaves its cell empty.
    if (!std::isfinite(v)) return "";
    return format_number(v, 10);
}

}  // namespace

std::string csv_of(const Plot& plot) {
    std::vector<const Curve*> columns;
    for (const Curve& c : plot.main.curves)
        if (!c.column.empty()) columns.push_back(&c);
    std::string out = "frequency_Hz";
    for (const Curve* c : columns) (out += ',') += c->column;
    out += "\n";
    if (columns.empty()) return out;
    // The first named curve's abscissas serve every column, so the curves must share them; a
    // shorter curve ends in empty cells.
    const std::vector<long double>& f = columns.front()->x;
    for (std::size_t k = 0; k < f.size(); ++k) {
        out += cell(f[k]);
        for (const Curve* c : columns) {
            out += ',';
            if (k < c->y.size()) out += cell(c->y[k]);
        }
        out += "\n";
    }
    return out;
}

}  // namespace laddersim
