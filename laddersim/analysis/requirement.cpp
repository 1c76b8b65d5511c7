#include "laddersim/analysis/requirement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "laddersim/analysis/compliance.h"
#include "laddersim/analysis/transformed_design.h"
#include "laddersim/model/units.h"

namespace laddersim {

namespace {

constexpr long double infinity = std::numeric_limits<long double>::infinity();

std::string number(long double v) { return format_number(v, 6); }

// "to 1 kHz", "from 1.5 kHz", "from 1 kHz to 2 kHz".
std::string band_text(const Band& b, const FrequencyUnit& unit) {
    if (b.lo_hz <= 0) return "to " + unit.text(b.hi_hz);
    if (std::isinf(b.hi_hz)) return "from " + unit.text(b.lo_hz);
    return "from " + unit.text(b.lo_hz) + " to " + unit.text(b.hi_hz);
}

std::string bands_text(const std::vector<Band>& bands, const FrequencyUnit& unit) {
    std::string s;
    for (std::size_t k = 0; k < bands.size(); ++k)
        s += (k == 0 ? "" : k + 1 == bands.size() ? " and " : ", ") + band_text(bands[k], unit);
    return s;
}

// Up to two significant digits.
long double round_up(long double v) {
    if (!(v > 0)) return 0;
    const long double unit = std::pow(10.0L, std::floor(std::log10(v)) - 1);
    return std::ceil(v / unit) * unit;
}

}  // namespace

Requirement requirement_of(const Design& d, std::optional<Searched>* printed, const Found* found) {
    Requirement r;
    const long double fc = d.pass_edge_hz, fs = d.stop_edge_hz;
    const bool high_pass = !d.map.transformed() && d.map.form() == FilterForm::high_pass;
    r.pass = {high_pass ? Band{fc, infinity} : Band{0, fc}};
    r.stop = {high_pass ? Band{0, fs} : Band{fs, infinity}};
    r.ripple_max_db = claimed_ripple_db(d);
    const std::optional<Printed>& stop = d.stop_min_db ? d.stop_min_db : d.stop_edge_loss_db;
    r.stop_min_db = stop ? stop->value.v : 0;
    // A transformed design is held to its low-pass's limits over the images of its bands. An
    // exact image has its low-pass's loss, so the low-pass's printed digits give its slack; the
    // coupled form's parts are design values, measured against the images themselves.
    const bool image = d.map.transformed() && d.lowpass && !d.map.is_coupled();
    if (d.map.transformed() && !image) r = transformed(r, d.map);
    // The printed digits of the parts, and of a printed limit, bound how closely the exact
    // ladder can keep the limits; the slack is that bound, shown to two digits.
    const Ladder& measured = image ? *d.lowpass : d.ladder;
    const bool from_table = found && !d.map.transformed();
    Searched exact = from_table ? searched(measured, r, *found) : searched(measured, r);
    // The figure table measured the same moved ladders at these places, where it found them.
    const bool moved_measured = from_table && found->moved_loss_db && exact.where.peaks_hz == found->peaks_hz &&
                                exact.where.dips_hz == found->dips_hz && exact.where.stop_dips_hz == found->stop_dips_hz;
    long double spread = moved_measured ? printed_digits_spread_db(r, exact, *found->moved_loss_db)
                                        : printed_digits_spread_db(measured, r, exact);
    if (d.program.ripple_as_replied && d.ripple_db) spread += d.ripple_db->value.step / 2;
    if (!d.stop_min_db && stop) spread += stop->value.step / 2;
    r.slack_db = std::max(default_slack_db, round_up(spread));
    if (image) return transformed(r, d.map);
    if (printed) *printed = std::move(exact);
    return r;
}

Requirement with_limits(Requirement r, const Limits& l) {
    if (l.ripple_max_db) r.ripple_max_db = *l.ripple_max_db;
    if (l.stop_min_db) r.stop_min_db = *l.stop_min_db;
    if (l.slack_db) r.slack_db = *l.slack_db;
    r.user_limits = r.user_limits || l.ripple_max_db || l.stop_min_db;
    return r;
}

std::string describe(const Requirement& r, const FrequencyUnit& unit) {
    return "ripple at most " + number(r.ripple_max_db) + " dB " + bands_text(r.pass, unit) +
           ", loss at least " + number(r.stop_min_db) + " dB " + bands_text(r.stop, unit) +
           (r.user_limits ? " (your limits)" : " (the report's)") + ", slack " +
           number(r.slack_db) + " dB";
}

}  // namespace laddersim
