/*
 * Prints a rounded ladder as a table of parts, then the shifts in tuning, then the verdict through
 * print_verdict. Part names and section numbers are looked up by index in lists built from the
 * design's ladder, so the analysis has to be of that same ladder. Its rounding and rounded figures
 * must both be set before the call.
 */
#include "laddersim/rendering/rounded_parts.h"

#include <algorithm>
#include <cmath>

#include "laddersim/model/units.h"
#include "laddersim/rendering/design_text.h"
#include "laddersim/rendering/requirement_report.h"
#include "laddersim/rendering/table.h"

namespace laddersim {

namespace {

// Both edges count as inside, so a pole that lands exactly on a stop-band edge has not left the
// band.
bool in_band(const std::vector<Band>& bands, long double f) {
    return std::any_of(bands.begin(), bands.end(),
                       [&](const Band& b) { return f >= b.lo_hz && f <= b.hi_hz; });
}

// How far rounding moved a value, to two digits: "+1.3%".
std::string change(long double exact, long double rounded) { return signed_number(100 * (rounded / exact - 1), 2) + "%"; }

}  // namespace

void print_rounded_parts(std::ostream& out, const Design& d, const Analysis& a, Series series) {
    const Rounding& r = *a.rounding;
    const Requirement& req = a.requirement;
    const std::string s(series_name(series));
    out << "\n  the " << s << " parts (a resonator as the pair of values nearest its pole):\n\n";
    const std::vector<std::string> names = part_names(d.ladder);
    std::vector<std::vector<std::string>> rows{{"part", "line", "printed", s, "change"}};
    for (const RoundedPart& p : r.parts) {
        if (p.index >= names.size()) continue;
        const char* unit = part_kind(p.exact.kind).unit;
        // A negative value has no standard value to buy: it stays as printed, and says so.
        if (!(p.exact.value.v > 0)) {
            // Zero and NaN land here too, which keeps change() from dividing by a zero value.
            rows.push_back({names[p.index], line_text(p.exact.line), engineering(p.exact.value.v, unit, 5),
                            "-", "cannot be built"});
            continue;
        }
        // An exact 98.7 rounded to 100 gives 100 * (100 / 98.7 - 1) = 1.317, shown as +1.3%.
        rows.push_back({names[p.index], line_text(p.exact.line), engineering(p.exact.value.v, unit, 5),
                        engineering(p.rounded.value.v, unit, 3),
                        change(p.exact.value.v, p.rounded.value.v)});
    }
    print_rows(out, rows);
    const std::vector<MovedLossPole>& poles = a.moved_poles;
    // A resonator tuned to a loss pole is that pole's row; the others (a band form's, tuned to
    // its centre) show how far their tuning moved.
    std::vector<const MovedResonance*> tunings;
    for (const MovedResonance& t : r.resonators)
        if (std::none_of(poles.begin(), poles.end(), [&](const MovedLossPole& p) {
                // The logarithm of the ratio makes the tolerance relative, about one part in a
                // million: at 10 kHz the two may differ by 0.01 Hz and still count as one.
                return p.branch == t.branch && std::fabs(std::log(p.exact_hz / t.exact_hz)) < 1e-6L;
            }))
            tunings.push_back(&t);
    if (!tunings.empty() || !poles.empty()) out << "\n";
    const FrequencyUnit unit = frequency_unit(d);
    auto moved = [&](long double exact_hz, long double rounded_hz) {
        return unit.text(exact_hz) + " -> " + unit.text(rounded_hz) + " (" + change(exact_hz, rounded_hz) + ")";
    };
    for (const MovedResonance* t : tunings)
        out << "  resonance of " << names.at(t->inductor) << " and " << names.at(t->capacitor) << ": "
            << moved(t->exact_hz, t->rounded_hz) << "\n";
    const std::vector<std::string> numbers = branch_numbers(d.ladder);
    for (const MovedLossPole& p : poles) {
        out << "  pole of section " << numbers[p.branch] << ": " << moved(p.exact_hz, p.rounded_hz);
        // Noted just for a pole that began in a stop band and ended outside all of them; a move
        // from one stop band into another goes unmarked.
        if (in_band(req.stop, p.exact_hz) && !in_band(req.stop, p.rounded_hz))
            out << ", out of the stop band";
        out << "\n";
    }
    // Buildability is taken from the printed ladder's negative parts, since rounding does not
    // replace them.
    print_verdict(out, s, *a.rounded, a.negative.empty());
}

}  // namespace laddersim
