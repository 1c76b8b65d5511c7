#include "laddersim/rendering/mark_figures.h"

#include <cmath>
#include <string>
#include <vector>

#include "laddersim/analysis/compliance.h"
#include "laddersim/model/units.h"
#include "laddersim/rendering/table.h"

namespace laddersim {

namespace {

// A figure in dB, or what stands for one that has no finite value.
std::string decibels(long double v) {
    if (std::isnan(v)) return "undefined";
    if (std::isinf(v)) return "infinite";
    return format_number(v, 6) + " dB";
}

}  // namespace

void print_mark_figures(std::ostream& out, const Design& d, const Analysis& a) {
    if (a.marks.empty()) return;
    const FrequencyUnit unit = frequency_unit(d);
    // With rounded or lossy parts, a row for each ladder under its mark, named.
    bool several = false;
    for (const MarkFigures& m : a.marks) several = several || !m.parts.empty();
    std::vector<std::vector<std::string>> rows{{"mark", "loss", "return loss", "VSWR", "phase", "group delay"}};
    if (several) rows.front().insert(rows.front().begin() + 1, "");
    std::size_t number = 0;
    for (const MarkFigures& m : a.marks) {
        std::vector<std::string> row;
        if (m.parts.empty()) ++number;
        // Built by appending: GCC 12 warns falsely on "M" + std::string.
        std::string name;
        if (m.parts.empty()) name.append("M").append(std::to_string(number)).append(" ").append(unit.text(m.f_hz));
        row.push_back(name);
        if (several) row.push_back(!m.parts.empty() ? m.parts : "as printed");
        row.push_back(decibels(m.loss_db));
        if (m.return_loss_db) {
            row.push_back(decibels(*m.return_loss_db));
            const long double vswr = vswr_of(*m.return_loss_db);
            // To 0.001 as the table gives it; a stop band's thousands to six digits.
            row.push_back(!std::isfinite(vswr) ? "infinite" : vswr < 1000 ? fixed_number(vswr, 3) : format_number(vswr, 6));
        } else {
            row.push_back(d.ladder.source_r.v == 0 ? "ideal source" : "open load");
            row.push_back("");
        }
        row.push_back(std::isnan(m.phase_deg) ? "undefined" : fixed_number(m.phase_deg, 2) + " deg");
        row.push_back(std::isnan(m.delay_s) ? "undefined" : engineering(m.delay_s, "s", 6));
        rows.push_back(std::move(row));
    }
    out << "\n";
    print_rows(out, rows);
}

}  // namespace laddersim
