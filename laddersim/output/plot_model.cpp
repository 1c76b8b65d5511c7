/*
 * Places values along an axis as fractions, 0 at lo and 1 at hi, and collects legend entries from
 * the main panel and then the details.
 */
#include "laddersim/output/plot_model.h"

#include <cmath>

namespace laddersim {

long double axis_fraction(const Axis& axis, long double v) {
    if (std::isinf(v)) return v > 0 ? HUGE_VALL : -HUGE_VALL;
    if (axis.log) {
        // A log axis has no position for zero or less, so such values go infinitely far below lo.
        if (v <= 0) return -HUGE_VALL;
        return std::log(v / axis.lo) / std::log(axis.hi / axis.lo);
    }
    return (v - axis.lo) / (axis.hi - axis.lo);
}

// Entries point into `plot`, which must outlive them. Where labels repeat, the first curve or area
// keeps the entry.
std::vector<LegendEntry> legend_of(const Plot& plot) {
    std::vector<LegendEntry> entries;
    auto add = [&](const std::string& label, const Curve* c, const Area* a) {
        if (label.empty()) return;
        for (const LegendEntry& e : entries)
            if (e.label == label) return;
        entries.push_back({label, c, a});
    };
    auto panel = [&](const Panel& p) {
        for (const Curve& c : p.curves) add(c.label, &c, nullptr);
        for (const Area& a : p.areas) add(a.label, nullptr, &a);
    };
    panel(plot.main);
    for (const Panel& p : plot.details) panel(p);
    return entries;
}

}  // namespace laddersim
