/*
 * Turns finished analysis results into the report text on a ladder's parts: the requirement
 * verdict, standard values, losses, yield and sensitivity, and the heading of a Touchstone file.
 * Apart from percentages, differences and limits with slack, the figures come ready from Analysis,
 * YieldResult and the like. The tables are built as rows of strings and handed to print_rows,
 * while long sentences go through print_wrapped. Parts are matched to their names by index, so the
 * ladder's part order ties the tables together.
 */
#include "laddersim/rendering/real_parts.h"

#include <algorithm>
#include <cmath>

#include "laddersim/analysis/compliance.h"
#include "laddersim/model/units.h"
#include "laddersim/rendering/design_text.h"
#include "laddersim/rendering/parts_list.h"
#include "laddersim/rendering/table.h"
#include "laddersim/rendering/touchstone.h"
#include "laddersim/rendering/wrapped_text.h"

namespace laddersim {

namespace {

// Takes a fraction, not a percentage: a tolerance of 0.05 is formatted as 5.
std::string percent(long double fraction, int significant = 2) {
    return format_number(100 * fraction, significant) + "%";
}

// The unit is chosen from the design and not from hz, so the frequencies of one report share a
// unit and can be compared.
std::string frequency(const Design& d, long double hz) { return frequency_unit(d).text(hz); }

std::string figures_text(const Compliance& c) {
    return "ripple " + format_number(c.ripple_db, 4) + " dB, stop-band minimum " +
           format_number(c.stop_min_db, 5) + " dB";
}

// A ladder with a negative part has a response but no build: it is judged by that first.
std::string verdict(const Compliance& c, bool buildable) {
    if (!buildable) return "cannot be built and meets NO requirement";
    return c.meets ? "meets the requirement" : "does NOT meet the requirement";
}

// Both ends of a band count as inside, and an empty list of bands contains no frequency.
bool in_band(const std::vector<Band>& bands, long double f) {
    return std::any_of(bands.begin(), bands.end(),
                       [&](const Band& b) { return f >= b.lo_hz && f <= b.hi_hz; });
}

std::string quality_text(const Quality& q, const FrequencyUnit& u) {
    if (q.lossless()) return "ideal";
    std::string s = "of Q " + format_number(q.q, 6);
    if (q.at_hz > 0) s += " at " + u.text(q.at_hz);
    return s;
}

}  // namespace

// The dissipation heading, the yield's parts line and the Touchstone heading share this wording,
// so a change here shows in all three.
std::string losses_text(const Losses& l, const FrequencyUnit& u) {
    return "inductors " + quality_text(l.inductor, u) + ", capacitors " + quality_text(l.capacitor, u);
}

void print_requirement(std::ostream& out, const Design& d, const Analysis& a) {
    out << "\n";
    print_wrapped(out, "  requirement: ", describe(a.requirement, frequency_unit(d)), 4);
    print_wrapped(out, "  the printed ladder " + verdict(a.printed, a.negative.empty()) + ": ", figures_text(a.printed), 4);
    if (a.return_loss_db) {
        const long double rl = *a.return_loss_db;
        const long double vswr = vswr_of(rl);
        out << "  least pass-band return loss " << format_number(rl, 4) << " dB";
        // VSWR is (1 + r) / (1 - r) for a reflection r, so it grows without limit as the return
        // loss nears 0 dB, and is left out from 1e6 up. A return loss of 20 dB means r = 0.1 and a
        // VSWR of 1.222.
        if (std::isfinite(vswr) && vswr < 1e6) {
            out << " (VSWR " << fixed_number(vswr, 3) << ")";
        }
        out << "\n";
    }
}

// Needs an analysis made with rounding: a.rounding and a.rounded are both dereferenced without a
// test, so the caller must see that they are set.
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
            rows.push_back({names[p.index], std::to_string(p.exact.line), engineering(p.exact.value.v, unit, 5),
                            "-", "cannot be built"});
            continue;
        }
        // The change is relative to the printed value: 4.5 rounded to 4.7 gives 100 * (4.7 / 4.5 -
        // 1), about +4.4%.
        rows.push_back({names[p.index], std::to_string(p.exact.line), engineering(p.exact.value.v, unit, 5),
                        engineering(p.rounded.value.v, unit, 3),
                        signed_number(100 * (p.rounded.value.v / p.exact.value.v - 1), 2) + "%"});
    }
    print_rows(out, rows);
    const std::vector<MovedLossPole>& poles = a.moved_poles;
    // A resonator tuned to a loss pole is that pole's row; the others (a band form's, tuned to
    // its centre) show how far their tuning moved.
    std::vector<const MovedResonance*> tunings;
    for (const MovedResonance& t : r.resonators)
        if (std::none_of(poles.begin(), poles.end(), [&](const MovedLossPole& p) {
                // The logarithm of the ratio makes this a relative test, the same in both
                // directions: at 1 MHz the two must agree within about 1 Hz. The branch must match
                // too, since two branches may be tuned alike.
                return p.branch == t.branch && std::fabs(std::log(p.exact_hz / t.exact_hz)) < 1e-6L;
            }))
            tunings.push_back(&t);
    if (!tunings.empty() || !poles.empty()) out << "\n";
    auto moved = [&](long double exact_hz, long double rounded_hz) {
        return frequency(d, exact_hz) + " -> " + frequency(d, rounded_hz) + " (" +
               signed_number(100 * (rounded_hz / exact_hz - 1), 2) + "%)";
    };
    for (const MovedResonance* t : tunings)
        out << "  resonance of " << names.at(t->inductor) << " and " << names.at(t->capacitor) << ": "
            << moved(t->exact_hz, t->rounded_hz) << "\n";
    const std::vector<std::string> numbers = branch_numbers(d.ladder);
    for (const MovedLossPole& p : poles) {
        out << "  pole of section " << numbers[p.branch] << ": " << moved(p.exact_hz, p.rounded_hz);
        // Only a pole that rounding carries out of the stop band is remarked on; one that already
        // lay outside it gets no note.
        if (in_band(req.stop, p.exact_hz) && !in_band(req.stop, p.rounded_hz))
            out << ", out of the stop band";
        out << "\n";
    }
    // The rounded ladder is judged with the printed ladder's negative parts, because rounding
    // leaves those as they were and it cannot be built either.
    print_wrapped(out, "  the " + s + " ladder " + verdict(*a.rounded, a.negative.empty()) + ": ", figures_text(*a.rounded), 4);
}

// series_name is null when the parts are not rounded to a series, and the heading then names the
// losses alone.
void print_dissipation(std::ostream& out, const Design& d, const Losses& losses,
                       const DissipationFigures& f, const char* series_name) {
    out << "\n  with " << (series_name ? std::string("the ") + series_name + " parts, " : std::string())
        << losses_text(losses, frequency_unit(d)) << ":\n\n";
    std::vector<std::vector<std::string>> rows{{"figure", "ideal parts", "real parts", "change"}};
    auto row = [&](std::string name, long double ideal, long double real, int digits) {
        // The change is real minus ideal in the row's own unit, not a percentage, and is taken
        // before rounding, so a shift too small for the two printed figures can still show. Losses
        // of 0.05 and 0.35 dB give a change of 0.3.
        rows.push_back({std::move(name), format_number(ideal, digits), format_number(real, digits),
                        signed_number(real - ideal, 3)});
    };
    const std::string centre = f.centre_hz == 0 ? "DC" : frequency(d, f.centre_hz);
    row("loss at " + centre + ", dB", f.ideal_centre_db, f.real_centre_db, 5);
    // Adds a fifth cell to the row just pushed, so it has to follow the centre's row directly. The
    // heading has no title for that column, hence the word in the cell.
    rows.back().push_back("estimate " + format_number(f.estimate_db, 3));
    const FrequencyUnit u = frequency_unit(d);
    // The edges come rising; two of them (a band-pass's, a band-stop's) are told apart by side.
    for (std::size_t k = 0; k < f.edges.size(); ++k) {
        const EdgeFigures& e = f.edges[k];
        // A single edge gets no prefix, two get lower and upper, and three or more are numbered
        // from 1, as in "3. 3 dB edge".
        const std::string side = f.edges.size() == 2   ? (k == 0 ? "lower " : "upper ")
                                 : f.edges.size() > 2 ? std::to_string(k + 1) + ". "
                                                      : "";
        row("droop at " + frequency(d, e.edge_hz) + ", dB", e.ideal_droop_db, e.real_droop_db, 5);
        // per_hz converts hertz to the unit named in the row's title: with kHz it is 0.001, and
        // 1500 Hz prints as 1.5.
        row(side + "3 dB edge, " + u.name, e.ideal_3db_hz * u.per_hz, e.real_3db_hz * u.per_hz, 7);
    }
    row("ripple, dB", f.ideal.ripple_db, f.real.ripple_db, 5);
    row("stop-band min, dB", f.ideal.stop_min_db, f.real.stop_min_db, 5);
    rows.push_back({"requirement", f.ideal.meets ? "met" : "NOT met", f.real.meets ? "met" : "NOT met"});
    print_rows(out, rows);
}

void print_yield(std::ostream& out, const Design& d, const YieldResult& y, const TrialRun& run,
                 const Requirement& req, const char* series_name) {
    const Tolerance& t = run.tolerance;
    out << "\nyield: " << fixed_number(y.yield_percent(), 1) << "% of " << y.trials << " trials meet the requirement\n";
    std::string parts = "inductors " + percent(t.inductor, 3) + ", capacitors " + percent(t.capacitor, 3) +
                        (t.distribution == Distribution::uniform ? ", uniform" : ", normal (3 sigma)");
    // The series, the losses, the seed and the interval are appended to one string, so that
    // print_wrapped can break the whole line where it needs to.
    if (series_name) parts += " around the " + std::string(series_name) + " values";
    if (!run.losses.lossless()) parts += "; " + losses_text(run.losses, frequency_unit(d));
    const YieldResult::Interval in = y.interval_percent();
    print_wrapped(out, "  parts: ", parts + "; seed " + std::to_string(run.seed) + "; 95% interval " +
                                        fixed_number(in.lo_percent, 1) + "-" + fixed_number(in.hi_percent, 1) + "%",
                  4);
    // The limits the trials were judged by, slack included, to the digits of the figures
    // beside them: rounding the same way keeps a worst that met at or within its limit.
    const std::string slack = req.slack_db > 0 ? " with slack " + format_number(req.slack_db, 2) : "";
    // Slack loosens both limits, so it is added to the greatest ripple and taken from the least
    // stop-band loss. With a slack of 0.01 dB, limits of 0.5 and 40 dB print as at most 0.51 and
    // at least 39.99.
    print_rows(out, {{"", "median", "worst", "limit"},
                        {"ripple, dB", format_number(y.ripple_db.median, 4), format_number(y.ripple_db.worst, 4),
                         "at most " + format_number(req.ripple_max_db + req.slack_db, 4) + slack},
                        {"stop-band min, dB", format_number(y.stop_min_db.median, 5),
                         format_number(y.stop_min_db.worst, 5),
                         "at least " + format_number(req.stop_min_db - req.slack_db, 5) + slack}});
}

// The parts are printed in the order given, and the text above the table promises the tightest
// tolerance first, so the caller must pass them sorted that way.
void print_sensitivity(std::ostream& out, const Design& d,
                       const std::vector<PartSensitivity>& parts) {
    // The parts keep their places when rounded: names and lines come from the printed ladder.
    std::vector<int> lines;
    // s.index looks up both this list and part_names, so for_each_part has to visit the parts in
    // the order that index counts.
    for_each_part(d.ladder, [&](const Part& p) { lines.push_back(p.line); });
    out << "\n";
    print_wrapped(out, "  sensitivity: ",
                  "what 1% of each part does (the worse of +1% and -1%), the part that needs the "
                  "tightest tolerance first; 'may drift' is how far it alone may move before a limit "
                  "is reached, to first order",
                  2);
    out << "\n";
    const std::vector<std::string> names = part_names(d.ladder);
    std::vector<std::vector<std::string>> rows{{"part", "line", "value", "ripple, dB", "stop-band min, dB", "may drift"}};
    for (const PartSensitivity& s : parts) {
        const char* unit = part_kind(s.part.kind).unit;
        std::string drift = "-";
        // A part without a drift limit keeps the dash. From 100% up only ">100%" is shown, as a
        // first-order estimate says little about so large a move.
        if (s.drift_percent) drift = *s.drift_percent >= 100 ? ">100%" : format_number(*s.drift_percent, 2) + "%";
        // An index beyond the ladder's parts prints "?" for the name and "-" for the line; a line
        // number of 0 also prints as "-".
        rows.push_back({s.index < names.size() ? names[s.index] : "?",
                        s.index < lines.size() && lines[s.index] ? std::to_string(lines[s.index]) : "-",
                        engineering(s.part.value.v, unit, 5), signed_number(s.ripple_db, 2),
                        signed_number(s.stop_min_db, 3), drift});
    }
    print_rows(out, rows);
}

// The heading is written from series_name and losses without checking them against the ladder or
// the samples, so the caller must pass four that belong together. Each heading line ends in a
// newline, and those for the series and the losses appear only when they apply.
std::string touchstone_file(const Design& d, int number, const Ladder& ladder, const Losses& losses,
                            const char* series_name, const SParameters& samples, TouchstoneVersion version) {
    std::string heading = "lcladder laddersim: design " + std::to_string(number) + " (" + origin_text(d) + "), " + describe(d) + "\n";
    if (series_name) heading += std::string("every inductor and capacitor rounded to ") + series_name + "\n";
    if (!losses.lossless()) heading += losses_text(losses, frequency_unit(d)) + "\n";
    return touchstone_text(ladder, samples, heading, version);
}

}  // namespace laddersim
