/*
 * Moves a low-pass design, and the limits it is held to, into another frequency band.
 * transformed_design copies the report, records the frequency map in the copy and swaps the ladder
 * for its image. transformed then takes such a map and carries the pass and stop bands through it,
 * with images doing the work: map both ends, order them, sort, merge.
 */
#include "laddersim/analysis/transformed_design.h"

#include <algorithm>

namespace laddersim {

Design transformed_design(const Design& report, TransformKind kind, long double f1_hz,
                          long double f2_hz, std::optional<long double> resonator_l_h,
                          std::optional<long double> edge_hz) {
    if (report.map.form() != FilterForm::low_pass)
        throw TransformError("the report is of a high-pass; the transforms start from a low-pass: "
                             "design the low-pass instead");
    Design d = report;
    const long double fc = edge_hz ? *edge_hz : report.pass_edge_hz;
    const Transform t{kind, fc, f1_hz, f2_hz};
    d.map = FrequencyMap::of(t, resonator_l_h.has_value());
    // The low-pass is kept beside its image, since the next line replaces the copy's ladder.
    d.lowpass = report.ladder;
    d.ladder = resonator_l_h ? coupled_band_pass(report.ladder, fc, f1_hz, f2_hz, *resonator_l_h)
                             : transformed(report.ladder, t);
    return d;
}

namespace {

std::vector<Band> images(const std::vector<Band>& bands, const FrequencyMap& map) {
    std::vector<Band> out;
    for (const Band& b : bands) {
        const std::vector<long double> at_lo = map.images(b.lo_hz);
        const std::vector<long double> at_hi = map.images(b.hi_hz);
        // Images are paired by index, so both ends must have equally many. A high-pass turns
        // frequency round, hence the min and max.
        for (std::size_t k = 0; k < at_lo.size(); ++k)
            out.push_back({std::min(at_lo[k], at_hi[k]), std::max(at_lo[k], at_hi[k])});
    }
    // The merge compares with the last band alone, so the bands must already rise by lower edge.
    std::sort(out.begin(), out.end(), [](const Band& a, const Band& b) { return a.lo_hz < b.lo_hz; });
    std::vector<Band> merged;
    for (const Band& b : out) {
        // The two images of the centre agree to rounding only.
        if (!merged.empty() && b.lo_hz <= merged.back().hi_hz * (1 + 1e-12L))
            merged.back().hi_hz = std::max(merged.back().hi_hz, b.hi_hz);
        else
            merged.push_back(b);
    }
    return merged;
}

}  // namespace

Requirement transformed(const Requirement& lowpass, const FrequencyMap& map) {
    Requirement r = lowpass;
    r.pass = images(lowpass.pass, map);
    r.stop = images(lowpass.stop, map);
    return r;
}

}  // namespace laddersim
