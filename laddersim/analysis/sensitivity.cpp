/*
 * Ranks inductors and capacitors by the harm a 1% change does to the ripple and the stop-band
 * minimum. The ladder is measured once as it is, then twice more for each such part on a scaled
 * copy, and the worse result of each pair is kept. Those harms, set against the margins left by
 * the first measurement, give both the allowed drift and the order.
 */
#include "laddersim/analysis/sensitivity.h"

#include <algorithm>
#include <cmath>

namespace laddersim {

namespace {

// The ladder with its index-th part scaled.
Ladder scaled(const Ladder& ladder, std::size_t index, long double factor) {
    Ladder l = ladder;
    std::size_t k = 0;
    for_each_part(l, [&](Part& p) {
        if (k++ == index) p.value.v *= factor;
    });
    return l;
}

}  // namespace

std::vector<PartSensitivity> sensitivity(const Ladder& ladder, const Losses& losses,
                                         const Requirement& req) {
    const Compliance nominal = compliance(ladder, losses, req);
    const long double ripple_margin = req.ripple_max_db + req.slack_db - nominal.ripple_db;
    const long double stop_margin = nominal.stop_min_db - (req.stop_min_db - req.slack_db);

    std::vector<PartSensitivity> out;
    std::size_t index = 0;
    for (std::size_t b = 0; b < ladder.branches.size(); ++b) {
        for_each_part_of(ladder.branches[b].network, [&](const Part& p) {
            // Resistors are counted before they are skipped, because scaled() counts them too;
            // otherwise it would change a different part.
            const std::size_t k = index++;
            if (p.kind == PartKind::resistor) return;
            // The search follows the moved resonances, as in a tolerance run.
            const Compliance up = compliance(scaled(ladder, k, 1.01L), losses, req);
            const Compliance down = compliance(scaled(ladder, k, 0.99L), losses, req);
            PartSensitivity s;
            s.part = p;
            s.index = k;
            s.branch = b;
            s.ripple_db = std::max(up.ripple_db, down.ripple_db) - nominal.ripple_db;
            s.stop_min_db = std::min(up.stop_min_db, down.stop_min_db) - nominal.stop_min_db;
            out.push_back(s);
        });
    }
    // A ripple harm of 0.02 dB with 0.1 dB of margin is a share of 0.2, so the drift allowed is 1
    // / 0.2 = 5%. The floor keeps a zero or negative margin from dividing.
    auto share = [&](const PartSensitivity& s) {
        return std::max(std::max(s.ripple_db, 0.0L) / std::max(ripple_margin, margin_floor_db),
                        std::max(-s.stop_min_db, 0.0L) / std::max(stop_margin, margin_floor_db));
    };
    // A part that does no harm either way also keeps an empty drift, which avoids dividing by
    // zero.
    for (PartSensitivity& s : out)
        if (nominal.meets && share(s) > 0) s.drift_percent = 1 / share(s);
    std::stable_sort(out.begin(), out.end(),
                     [&](const PartSensitivity& a, const PartSensitivity& b) { return share(a) > share(b); });
    return out;
}

}  // namespace laddersim
