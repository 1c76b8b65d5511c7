/*
 * Builds the limits a ladder is held to from its design, lets the user's limits replace them one
 * by one, and words the result for a reader. The bands always come from the design's two edges;
 * with_limits changes only levels and slack.
 */
#include "figures/requirement.h"

#include "session.h"

#include <cmath>
#include <cstdio>

namespace laddersim {

namespace {

constexpr long double infinity = std::numeric_limits<long double>::infinity();

// Six significant digits: 1500 stays "1500", while 1234567 becomes "1.23457e+06".
std::string number(long double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6Lg", v);
    return buf;
}

std::string frequency(long double hz, bool khz) {
    return number(khz ? hz / 1000 : hz) + (khz ? " kHz" : " Hz");
}

// "to 1 kHz", "from 1.5 kHz", "1 kHz to 2 kHz".
std::string band_text(const Band& b, bool khz) {
    // A band that starts at zero is named by its upper edge alone, so this test comes before the
    // one for an infinite end.
    if (b.lo_hz <= 0) return "to " + frequency(b.hi_hz, khz);
    if (std::isinf(b.hi_hz)) return "from " + frequency(b.lo_hz, khz);
    return frequency(b.lo_hz, khz) + " to " + frequency(b.hi_hz, khz);
}

std::string bands_text(const std::vector<Band>& bands, bool khz) {
    std::string s;
    // Three bands read "a, b and c"; two are joined by "and" alone.
    for (std::size_t k = 0; k < bands.size(); ++k)
        s += (k == 0 ? "" : k + 1 == bands.size() ? " and " : ", ") + band_text(bands[k], khz);
    return s;
}

}  // namespace

Requirement requirement_of(const Design& d) {
    Requirement r;
    const long double fc = d.pass_edge_hz, fs = d.stop_edge_hz;
    r.pass = {d.high_pass ? Band{fc, infinity} : Band{0, fc}};
    r.stop = {d.high_pass ? Band{0, fs} : Band{fs, infinity}};
    switch (d.program) {
    case Program::cauerdsn:
    case Program::eqriplp:
        r.ripple_max_db = d.ripple_db ? d.ripple_db->value.v : 0;
        break;
    case Program::bwlp:
        // Half power, about 3.01 dB, is the ripple limit here, whatever ripple_db holds.
        r.ripple_max_db = 10 * std::log10(2.0L);
        break;
    }
    // Without a printed loss the stop limit is 0 dB.
    r.stop_min_db = d.stop_edge_loss_db ? d.stop_edge_loss_db->value.v : 0;
    r.slack_db = default_slack_db;
    return r;
}

Requirement with_limits(Requirement r, const Limits& l) {
    if (l.ripple_max_db) r.ripple_max_db = *l.ripple_max_db;
    if (l.stop_min_db) r.stop_min_db = *l.stop_min_db;
    if (l.slack_db) r.slack_db = *l.slack_db;
    // A changed slack alone does not count as the user's limits, and a flag already set stays set.
    r.user_limits = r.user_limits || l.ripple_max_db || l.stop_min_db;
    return r;
}

std::string describe(const Requirement& r, bool khz) {
    return "ripple at most " + number(r.ripple_max_db) + " dB " + bands_text(r.pass, khz) +
           ", loss at least " + number(r.stop_min_db) + " dB " + bands_text(r.stop, khz) +
           (r.user_limits ? " (your limits)" : " (the report's)") + ", slack " +
           number(r.slack_db) + " dB";
}

}  // namespace laddersim
