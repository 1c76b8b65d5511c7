#pragma once
// The requirement a ladder is held to, one definition for every figure that asks "does it
// still meet it": the yield of a tolerance run, the rounded and the lossy ladders, the
// sensitivity, and the plot's mask.
//
// The loss of a ladder is taken against two limits:
//  - the ripple: the greatest less the least loss over the pass band(s), so that the flat
//    loss of real parts does not count against it, but their droop towards the edges does;
//  - the stop-band minimum: the least loss over the stop band(s), less the least loss in the
//    pass band(s), the rejection the filter gives relative to what it passes.
// A ladder meets the requirement when its ripple is at most ripple_max_db + slack_db and its
// stop-band minimum at least stop_min_db - slack_db.

#include <optional>
#include <string>
#include <vector>

#include "laddersim/reading/session.h"

namespace laddersim {

struct Band {
    long double lo_hz = 0;
    long double hi_hz = 0;  // may be +infinity (never printed)
};

struct Requirement {
    std::vector<Band> pass;  // pass band(s): the loss there stays within ripple_max_db
    long double ripple_max_db = 0;
    std::vector<Band> stop;  // stop band(s): the loss there stays at or above stop_min_db
    long double stop_min_db = 0;
    long double slack_db = 0;  // allowance for the printed digits
    bool user_limits = false;  // --ripple-max / --stop-min replaced the report's own
};

// The least slack. For the report's own limits requirement_of raises it to what the printed
// digits of the ladder's values leave open, so that the exact printed ladder meets them.
inline constexpr long double default_slack_db = 0.01L;

// The limits as the session's report states them:
//  - cauerdsn: its printed ripple up to FC, and its stop-band rejection from FS;
//  - eqriplp: Amax up to FC, and Amin from FS when the program found the order from it,
//    else the attenuation it printed at FS;
//  - bwlp: the half-power loss, 10 log10(2) dB, at FC (its "Amax = 3DB"), and from FS the
//    same as eqriplp.
// A high-pass design has its pass band above FC and its stop band below FS.
// The slack is measured about one search of the ladder; with `printed`, that search is handed
// back when it was of the design's own ladder against these bands (a transform's exact image
// is measured on its low-pass instead), so that the printed verdict need not search again.
// With `found`, the figure table's search of the same ladder over the same bands (found.h)
// serves as that search wherever it has the extremes.
struct Searched;
struct Found;
Requirement requirement_of(const Design& design, std::optional<Searched>* printed = nullptr,
                           const Found* found = nullptr);

// The user's own limits in place of the report's; either may be left as it is.
struct Limits {
    std::optional<long double> ripple_max_db;
    std::optional<long double> stop_min_db;
    std::optional<long double> slack_db;
};
Requirement with_limits(Requirement r, const Limits& limits);

// One line for the table and the yield report, such as
// "ripple at most 0.5 dB to 1 kHz, loss at least 40 dB from 1.5 kHz (your limits), slack 0.01 dB".
std::string describe(const Requirement& r, const FrequencyUnit& unit);

}  // namespace laddersim
