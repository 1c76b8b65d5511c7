/*
 * Prints a design's heading and its figures as aligned text, comparing claimed with measured
 * values, and in a second table exact with rounded parts. Figures and verdicts arrive already
 * worked out; what is measured here is the pass-band peak of an open-ended ladder, for a note.
 * Values are held in base units and multiplied by the figure's `shown` factor when they are
 * formatted.
 */
#include "laddersim/output/table.h"

#include <cstdio>

#include "laddersim/figures/measure.h"
#include "laddersim/output/design_text.h"

namespace laddersim {

namespace {

// Text longer than the width is kept whole and pushes the later columns to the right.
std::string pad(std::string s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

std::string label(const Figure& f) { return f.name + ", " + f.unit; }

}  // namespace

void print_figure_table(std::ostream& out, const Design& d, int number,
                        const std::vector<Figure>& figures) {
    const FrequencyUnit unit = frequency_unit(d);
    const char* f_unit = unit.name;
    const long double f_shown = unit.per_hz;
    out << "design " << number << ": " << describe(d) << "\n";
    // A ladder without a load resistance is reported as having an open load.
    out << "  report at line " << d.report_line << "; source " << format_number(d.ladder.source_r.v, 7)
        << " ohm, load "
        << (d.ladder.load_r ? format_number(d.ladder.load_r->v, 7) + " ohm" : std::string("open"))
        << "\n";
    out << "  pass band " << (d.high_pass ? "from " : "to ") << format_number(d.pass_edge_hz * f_shown, 7)
        << ' ' << f_unit << ", stop band " << (d.high_pass ? "below " : "from ")
        << format_number(d.stop_edge_hz * f_shown, 7) << ' ' << f_unit << "\n\n";
    for_each_part(d.ladder, [&](const Part& p) {
        // The line number given is that of the part in the input, so the reader can find the
        // printed value.
        if (p.value.v < 0)
            out << "  Note: the " << (p.kind == PartKind::inductor ? "inductance " : "capacitance ")
                << format_number(p.value.v, 5) << " at line " << p.line
                << " is negative: the ladder cannot be built as printed.\n";
    });
    if (!d.ladder.load_r) {
        // The lowest loss in the pass band is the highest output, so its sign is turned: a minimum
        // of -2.5 dB is a peak of 2.5 dB.
        const long double peak = -pass_band(Response(d.ladder), bands_of(d)).min_db;
        // The threshold keeps rounding noise around 0 dB from printing the note.
        if (peak > 1e-6L)
            out << "  The loss is referred to the open-circuit output at DC; the pass-band peak\n"
                   "  lies "
                << format_number(peak, 4)
                << " dB above it, and the 3 dB and FS figures are referred to that peak.\n\n";
    }
    out << "  " << pad("figure", 20) << pad("claimed", 18) << pad("measured", 13)
        << pad("diff.", 10) << "verdict\n";
    for (const Figure& f : figures) {
        std::string claimed = f.claim ? f.claim->text : "-";
        std::string measured, diff, verdict;
        // An open figure has no number to show, so "open" replaces even a claimed text, and
        // difference and verdict stay empty.
        if (f.open) {
            claimed = "open";
            measured = "open";
        } else {
            measured = format_number(f.measured * f.shown, 8);
        }
        if (f.claim && !f.open) {
            char buf[32];
            // Positive means measured above claimed. The scaling comes after the subtraction: 1010
            // Hz against 1000 Hz with a factor of 0.001 prints +1.0e-02.
            std::snprintf(buf, sizeof buf, "%+.1Le", (f.measured - f.claim->value.v) * f.shown);
            diff = buf;
            switch (f.verdict) {
            case Verdict::agrees:
                // The tolerance is scaled like the value, so that both read in the same unit.
                verdict = "agrees +-" + format_number(f.tolerance * f.shown, 2);
                break;
            case Verdict::differs:
                verdict = "DIFFERS +-" + format_number(f.tolerance * f.shown, 2);
                break;
            case Verdict::estimate: verdict = "estimate"; break;
            // Without a verdict the column stays empty, though the difference is still printed.
            case Verdict::unclaimed: break;
            }
        }
        out << "  " << pad(label(f), 20) << pad(claimed, 18) << pad(measured, 13) << pad(diff, 10)
            << verdict << "\n";
    }
}

void print_rounded_table(std::ostream& out, const std::vector<Figure>& figures,
                         const std::string& series_name) {
    out << "\n  with every part rounded to the nearest " << series_name << " value:\n\n";
    out << "  " << pad("figure", 20) << pad("exact parts", 16) << pad(series_name + " parts", 16)
        << "change\n";
    for (const Figure& f : figures) {
        // Open figures, and those without a value for the rounded parts, have nothing to compare
        // and get no row.
        if (f.open || !f.rounded) continue;
        char buf[32];
        // The change is rounded minus exact, from the full values and not from the printed ones,
        // so small shifts survive the formatting.
        std::snprintf(buf, sizeof buf, "%+.3Lg", (*f.rounded - f.measured) * f.shown);
        out << "  " << pad(label(f), 20) << pad(format_number(f.measured * f.shown, 8), 16)
            << pad(format_number(*f.rounded * f.shown, 8), 16) << buf << "\n";
    }
}

}  // namespace laddersim
