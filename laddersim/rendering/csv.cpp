#include "laddersim/rendering/csv.h"

#include <algorithm>
#include <cmath>

#include "laddersim/model/units.h"

namespace laddersim {

namespace {

std::string cell(long double v) {
    if (!std::isfinite(v)) return "";
    return format_number(v, 10);
}

}  // namespace

std::string csv_of(const Plot& plot) {
    std::vector<const Curve*> columns;
    // The main panel's columns, then those of the panels under it, which share its samples, then
    // what the pictures shade rather than draw.
    for (const Curve& c : plot.main.curves)
        if (!c.column.empty()) columns.push_back(&c);
    for (const Panel& p : plot.below)
        for (const Curve& c : p.curves)
            if (!c.column.empty()) columns.push_back(&c);
    for (const Curve& c : plot.data_only) columns.push_back(&c);
    std::string out = "frequency_Hz";
    for (const Curve* c : columns) (out += ',') += c->column;
    out += "\n";
    if (columns.empty()) return out;
    // One row per frequency of any column, each column's cell blank where it has no sample: a
    // measured trace has its analyser's frequencies, not the plot's.
    std::vector<long double> f = columns.front()->x;
    bool shared = true;
    for (const Curve* c : columns) shared = shared && c->x == f;
    if (!shared) {
        for (const Curve* c : columns) f.insert(f.end(), c->x.begin(), c->x.end());
        std::sort(f.begin(), f.end());
        f.erase(std::unique(f.begin(), f.end()), f.end());
    }
    std::vector<std::size_t> next(columns.size(), 0);
    for (std::size_t k = 0; k < f.size(); ++k) {
        out += cell(f[k]);
        for (std::size_t j = 0; j < columns.size(); ++j) {
            const Curve& c = *columns[j];
            out += ',';
            std::size_t& i = next[j];
            if (shared) i = k;
            else if (i >= c.x.size() || c.x[i] != f[k]) continue;
            if (i < c.y.size()) out += cell(c.y[i]);
            if (!shared) ++i;
        }
        out += "\n";
    }
    return out;
}

}  // namespace laddersim
