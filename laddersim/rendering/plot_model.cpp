/*
 * Holds the lookups that drawing a Plot rests on: reading an area's bounds between its given
 * points, turning a value into a place along an axis, and gathering the legend. The legend's
 * entries point into the Plot passed in, so it must outlive them and its panels' vectors must not
 * change meanwhile.
 */
#include "laddersim/rendering/plot_model.h"

#include <algorithm>
#include <cmath>

namespace laddersim {

Bounds bounds_at(const Area& a, long double x) {
    const std::size_t n = std::min({a.x.size(), a.lower.size(), a.upper.size()});
    std::size_t k = 0;
    while (k + 2 < n && a.x[k + 1] < x) ++k;
    // Two points are needed, since a.x[1] is read even when k stays 0; draw_areas skips shorter
    // areas for this.
    const long double lo = a.x[k], hi = a.x[k + 1];
    auto between = [&](long double u, long double v) {
        // An equal pair is the bound itself, an infinite one too: only a finite step is
        // interpolated.
        if (u == v || !std::isfinite(u) || !std::isfinite(v) || hi <= lo) return u;
        const long double t = std::clamp(std::log(x / lo) / std::log(hi / lo), 0.0L, 1.0L);
        // On a segment from 1 kHz to 4 kHz, 2 kHz gives t = 0.5, so bounds of 20 and 40 give 30.
        return u + (v - u) * t;
    };
    return {between(a.lower[k], a.lower[k + 1]), between(a.upper[k], a.upper[k + 1])};
}

long double axis_fraction(const Axis& axis, long double v) {
    if (std::isinf(v)) return v > 0 ? HUGE_VALL : -HUGE_VALL;
    if (axis.log) {
        if (v <= 0) return -HUGE_VALL;
        return std::log(v / axis.lo) / std::log(axis.hi / axis.lo);
    }
    return (v - axis.lo) / (axis.hi - axis.lo);
}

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
    for (const Panel& p : plot.below) panel(p);
    for (const Panel& p : plot.details) panel(p);
    return entries;
}

}  // namespace laddersim
