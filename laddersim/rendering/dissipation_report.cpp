/*
 * Collects the ideal and lossy figures as rows of text and hands them to print_rows in one go, so
 * that the columns can be laid out together. The row lambda formats each numeric pair and derives
 * its change, while the pass or fail row is added by hand. Frequencies are shown in the design's
 * unit.
 */
#include "laddersim/rendering/dissipation_report.h"

#include "laddersim/model/units.h"
#include "laddersim/rendering/design_text.h"
#include "laddersim/rendering/table.h"

namespace laddersim {

void print_dissipation(std::ostream& out, const Design& d, const Losses& losses,
                       const DissipationFigures& f, const char* series_name) {
    out << "\n  with " << (series_name ? std::string("the ") + series_name + " parts, " : std::string())
        << losses_text(losses, frequency_unit(d)) << ":\n\n";
    std::vector<std::vector<std::string>> rows{{"figure", "ideal parts", "real parts", "change"}};
    auto row = [&](std::string name, long double ideal, long double real, int digits) {
        // The change is taken from the unrounded figures, so it can differ slightly from the
        // difference of the two printed columns.
        rows.push_back({std::move(name), format_number(ideal, digits), format_number(real, digits),
                        signed_number(real - ideal, 3)});
    };
    const FrequencyUnit u = frequency_unit(d);
    const std::string centre = f.centre_hz == 0 ? "DC" : u.text(f.centre_hz);
    row("loss at " + centre + ", dB", f.ideal_centre_db, f.real_centre_db, 5);
    // This extra cell joins the last row added, so it must directly follow the centre-loss row.
    rows.back().push_back("estimate " + format_number(f.estimate_db, 3));
    // The edges come rising; two of them (a band-pass's, a band-stop's) are told apart by side.
    for (std::size_t k = 0; k < f.edges.size(); ++k) {
        const EdgeFigures& e = f.edges[k];
        // A single edge needs no prefix, and three or more are numbered "1. ", "2. " and so on.
        const std::string side = f.edges.size() == 2   ? (k == 0 ? "lower " : "upper ")
                                 : f.edges.size() > 2 ? std::to_string(k + 1) + ". "
                                                      : "";
        row("droop at " + u.text(e.edge_hz) + ", dB", e.ideal_droop_db, e.real_droop_db, 5);
        row(side + "3 dB edge, " + u.name, e.ideal_3db_hz * u.per_hz, e.real_3db_hz * u.per_hz, 7);
    }
    row("ripple, dB", f.ideal.ripple_db, f.real.ripple_db, 5);
    row("stop-band min, dB", f.ideal.stop_min_db, f.real.stop_min_db, 5);
    // A verdict has no numeric change, so this row stops at three cells.
    rows.push_back({"requirement", f.ideal.meets ? "met" : "NOT met", f.real.meets ? "met" : "NOT met"});
    print_rows(out, rows);
}

}  // namespace laddersim
