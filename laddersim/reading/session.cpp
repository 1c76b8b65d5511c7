/*
 * Drives the reading of a session and words its claims for display. SessionReader::next() sorts
 * each line: one that opens a report goes to its reader, and the others go to the dialogue, which
 * keeps the replies and figures until a report asks for them. Lines and Dialogue live as long as
 * the reader, so each call carries on where the last one stopped.
 */
#include "laddersim/reading/session.h"

#include <cmath>
#include <string>

#include "cauerdsn/report_texts.h"
#include "laddersim/model/units.h"
#include "laddersim/reading/dialogue.h"
#include "laddersim/reading/lines.h"
#include "laddersim/reading/reports.h"
#include "laddersim/reading/screen_text.h"
#include "lowpass/report_texts.h"

namespace laddersim {

long double claimed_ripple_db(const Design& d) {
    // A report always carries its ripple; a designed ladder only a Chebyshev's or an elliptic's,
    // and the others' FC is 3.01 dB down.
    const long double half_power_db = 10 * std::log10(2.0L);
    return d.program.half_power_edge || !d.ripple_db ? half_power_db : d.ripple_db->value.v;
}

std::string origin_text(const Design& d) {
    return d.program.designed ? "designed from requirements" : "report at line " + std::to_string(d.report_line);
}

std::string FrequencyUnit::text(long double hz) const {
    return format_number(hz * per_hz, frequency_digits) + ' ' + name;
}

FrequencyUnit frequency_unit(const Design& d) {
    // A map with a centre is shown in the unit that suits the centre, the others in that of the
    // pass-band edge.
    const long double f = d.map.centre_hz().value_or(d.pass_edge_hz);
    const SiPrefix& p = prefix_for(f, 6, 0, 9);
    // per_hz is the inverse of the prefix's factor: for kHz it is 1/1000, so 1500 Hz reads 1.5.
    return {std::string(p.symbol) + "Hz", 1 / p.factor};
}

FrequencyUnit claimed_frequency_unit(const Design& d) {
    // A transform carries its claims to the bands, and a designed ladder claims in its own unit.
    if (d.map.transformed() || d.program.designed) return frequency_unit(d);
    return d.frequencies_in_khz ? FrequencyUnit{"kHz", 1e-3L} : FrequencyUnit{"Hz", 1};
}

SessionReader::SessionReader(std::istream& in)
    : lines_(std::make_unique<Lines>(in)), dialogue_(std::make_unique<Dialogue>()) {}

// Defined here because deleting through the unique_ptr members needs Lines and Dialogue complete,
// and the header only declares them.
SessionReader::~SessionReader() = default;

std::optional<Design> SessionReader::next() {
    static const std::string_view low_pass = trim(cauerdsn::texts::low_pass_title);
    static const std::string_view high_pass = trim(cauerdsn::texts::high_pass_title);
    Lines& lines = *lines_;
    for (; lines.has(lines.at); ++lines.at) {
        lines.forget_before_here();
        const std::string& l = lines.here();
        const std::string_view t = trim(l);
        std::optional<Design> d;
        if (t == low_pass || t == high_pass) {
            d = read_elliptic_report(lines, *dialogue_, t == high_pass);
        } else if (starts_with(l, lowpass::texts::delay_label)) {
            d = read_all_pole_report(lines, *dialogue_);
        } else {
            dialogue_->take(lines);
            continue;
        }
        lines.report_ends_here();
        // The report's reader leaves the cursor on its last line, and the return skips the loop's
        // own step. Without this one, the next call would start on that line again.
        ++lines.at;
        return d;
    }
    return std::nullopt;
}

std::vector<Design> read_session(std::istream& in) {
    SessionReader reader(in);
    std::vector<Design> out;
    while (std::optional<Design> d = reader.next()) out.push_back(std::move(*d));
    return out;
}

}  // namespace laddersim
