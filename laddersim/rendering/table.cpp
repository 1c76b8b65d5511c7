#include "laddersim/rendering/table.h"

#include <algorithm>
#include <cmath>

#include "laddersim/model/units.h"
#include "laddersim/rendering/design_text.h"

namespace laddersim {

namespace {

// Display width: a UTF-8 sequence (the micro sign) takes one column.
std::size_t width_of(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string pad(std::string s, std::size_t width) {
    const std::size_t w = width_of(s);
    if (w < width) s.append(width - w, ' ');
    return s;
}

// The digits a measurement is shown with: beyond those a claim of sixteen digits still
// differs, and a measurement is never judged on them.
constexpr int measured_digits = 8;

// A number as a cell shows it, never "nan" or "inf".
std::string cell(long double v, int significant) {
    if (std::isnan(v)) return "undefined";
    if (std::isinf(v)) return v > 0 ? "infinite" : "-infinite";
    return format_number(v, significant);
}

std::string signed_cell(long double v, int significant) {
    return std::isfinite(v) ? signed_number(v, significant) : cell(v, significant);
}

// The unit a figure is shown in: an SI prefix that puts its value between 1 and 1000
// (µs, ms, kHz, kohm), the report's own unit for a figure in dB.
struct Shown {
    std::string unit;
    long double per_si = 1;
};

Shown shown_unit(const Figure& f) {
    if (f.unit == "dB") return {"dB", 1};
    // Frequencies come in hertz with a prefix (a report's kHz, a transformed design's MHz).
    const bool hertz = f.unit.size() >= 2 && f.unit.compare(f.unit.size() - 2, 2, "Hz") == 0;
    const std::string base = hertz ? "Hz" : f.unit;
    long double v = std::fabs(f.measured);
    if (!std::isfinite(v) || v == 0) v = f.claim ? std::fabs(f.claim->value.v) : 0;
    if (!std::isfinite(v) || v == 0) return {f.unit, f.shown};
    const SiPrefix& p = prefix_for(v, measured_digits, -12, 9);
    return {std::string(p.symbol) + base, 1 / p.factor};
}

// The claim in the unit shown: as printed where that is the report's unit, else converted
// with as many decimals as its last printed digit had.
std::string claim_cell(const Figure& f, const Shown& u) {
    if (!f.claim) return "-";
    if (u.unit == f.unit || f.claim->value.step <= 0) {
        if (u.unit == f.unit) return f.claim->text;
        return cell(f.claim->value.v * u.per_si, 10);
    }
    const long double step = f.claim->value.step * u.per_si;
    const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 0.5L)), 0, 12);
    return fixed_number(f.claim->value.v * u.per_si, decimals);
}

using Row = std::vector<std::string>;

}  // namespace

void print_rows(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& r : rows)
        for (std::size_t k = 0; k < r.size(); ++k) {
            if (widths.size() <= k) widths.push_back(0);
            widths[k] = std::max(widths[k], width_of(r[k]));
        }
    std::size_t total = 2;
    for (std::size_t w : widths) total += w + 2;
    const std::size_t gap = total - 2 > 80 ? 1 : 2;
    for (const auto& r : rows) {
        std::string line = "  ";
        for (std::size_t k = 0; k < r.size(); ++k)
            line += k + 1 == r.size() ? r[k] : pad(r[k], widths[k] + gap);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << "\n";
    }
}

void print_design_heading(std::ostream& out, const Design& d, int number) {
    out << "design " << number << ": " << describe(d) << "\n";
    // The terminations in the unit the table's load row takes: 1.2 kohm, not 1200 ohm.
    out << "  " << origin_text(d) << "; source " << engineering(d.ladder.source_r.v, "ohm", 7)
        << ", load " << (d.ladder.load_r ? engineering(d.ladder.load_r->v, "ohm", 7) : std::string("open")) << "\n";
    out << "  " << bands_text(d, frequency_digits) << "\n\n";
}

void print_figure_table(std::ostream& out, const Design& d, int number, const Analysis& a) {
    print_design_heading(out, d, number);
    const std::vector<Fault>& negative = a.negative;
    for (const Fault& f : negative)
        out << "  Note: the " << f.what << ' ' << format_number(f.value, 5)
            << (d.map.transformed() ? " made from the value at line " : " at line ") << f.line
            << " is negative:\n        the ladder cannot be built" << (d.map.transformed() ? "" : " as printed")
            << ", and it does not pass.\n";
    if (!negative.empty()) out << "\n";
    if (d.ladder.load_r && d.ladder.source_r.v == 0) {
        // From an ideal source the loss is |E / V_load|, 0 dB at DC for a low-pass.
        const long double peak = -a.reference_db;
        if (peak > 1e-6L)
            out << "  The loss is the source's voltage over the load's; the pass-band peak lies\n  "
                << format_number(peak, 4) << " dB above its level at "
                << (!d.map.transformed() || d.map.form() == FilterForm::band_stop ? "DC"
                    : d.map.form() == FilterForm::band_pass                        ? "the centre"
                                                                                   : "high frequencies")
                << ", and the 3 dB and FS figures are\n  referred to that peak.\n\n";
    } else if (!d.ladder.load_r) {
        const long double peak = -a.reference_db;
        if (peak > 1e-6L && !d.map.transformed()) {
            out << "  The loss is referred to the open-circuit output at DC; the pass-band peak\n"
                   "  lies "
                << format_number(peak, 4)
                << " dB above it, and the 3 dB and FS figures are referred to\n"
                   "  that peak.\n\n";
        } else if (peak > 1e-6L) {
            // A transformed ladder's reference lies where the transform took the low-pass's DC.
            const FilterForm k = d.map.form();
            out << "  The loss is referred to the open-circuit output "
                << (k == FilterForm::band_pass   ? "at the centre"
                    : k == FilterForm::band_stop ? "at DC"
                                                    : "far above the edge")
                << ";\n  the pass-band peak lies " << format_number(peak, 4)
                << " dB above it; the 3 dB and FS figures are\n  referred to that peak.\n\n";
        }
    }
    std::vector<Row> rows{{"figure", "claimed", "measured", "diff.", "verdict"}};
    for (const Figure& f : a.figures) {
        if (f.open) {
            rows.push_back({f.name, "open", "open", "", ""});
            continue;
        }
        const Shown u = shown_unit(f);
        std::string diff, verdict;
        if (f.claim) {
            diff = signed_cell((f.measured - f.claim->value.v) * u.per_si, 2);
            const std::string within = "+-" + cell(f.tolerance * u.per_si, 2);
            switch (f.verdict) {
            case Verdict::agrees: verdict = "agrees " + within; break;
            case Verdict::differs: verdict = "DIFFERS " + within; break;
            case Verdict::estimate: verdict = "estimate"; break;
            case Verdict::unclaimed: break;
            }
        }
        rows.push_back({f.name + ", " + u.unit, claim_cell(f, u), cell(f.measured * u.per_si, measured_digits), diff,
                        verdict});
    }
    print_rows(out, rows);
}

void print_rounded_table(std::ostream& out, const std::vector<Figure>& figures,
                         const std::string& series_name) {
    out << "\n  with every part rounded to the nearest " << series_name << " value:\n\n";
    std::vector<Row> rows{{"figure", "exact parts", series_name + " parts", "change"}};
    for (const Figure& f : figures) {
        if (f.open || !f.rounded) continue;
        const Shown u = shown_unit(f);
        rows.push_back({f.name + ", " + u.unit, cell(f.measured * u.per_si, measured_digits),
                        cell(*f.rounded * u.per_si, measured_digits), signed_cell((*f.rounded - f.measured) * u.per_si, 3)});
    }
    print_rows(out, rows);
}

}  // namespace laddersim
