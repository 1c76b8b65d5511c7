/*
 * Prints the measurement's range first, then takes one of two ways. A fit with no parts or with
 * reasons for distrust gets those reasons and an early return, so no fitted value is shown.
 * Otherwise come the table of parts, the Q lines and the changes that bring moved parts back to
 * their design values. Both ways find a part's name through its index in for_each_part order.
 */
#include "laddersim/rendering/fit_report.h"

#include <algorithm>
#include <cmath>

#include "laddersim/rendering/design_text.h"
#include "laddersim/model/units.h"
#include "laddersim/rendering/parts_list.h"
#include "laddersim/rendering/wrapped_text.h"
#include "laddersim/rendering/table.h"

namespace laddersim {

namespace {

// Whatever is not an inductor is given farads, so the parts passed here must be inductors or
// capacitors.
const char* unit_of(const Part& p) { return p.kind == PartKind::inductor ? "H" : "F"; }

}  // namespace

// The ladder must be the one the fit's indices refer to, since names and parts are both looked up
// by them. The measurement needs at least one frequency, because the heading reads the first and
// the last.
void print_fit(std::ostream& out, const Design& d, const Ladder& ladder, const Measurement& m,
               const std::string& file, const Fit& fit) {
    const std::vector<std::string> names = part_names(ladder);
    std::vector<const Part*> parts;
    for_each_part(ladder, [&](const Part& p) { parts.push_back(&p); });
    const FrequencyUnit unit = frequency_unit(d);
    out << "\n";
    print_wrapped(out, "  measured: ",
                  file + ", " + std::to_string(m.f_hz.size()) + " frequencies from " +
                      format_number(m.f_hz.front() * unit.per_hz, 6) + " to " +
                      format_number(m.f_hz.back() * unit.per_hz, 6) + ' ' + unit.name + ", ports referred to " +
                      format_number(m.r1_ohm, 6) + " and " + format_number(m.r2_ohm, 6) + " ohm",
                  4);
    if (fit.parts.empty() || !fit.distrust.empty()) {
        out << "  the fit is not to be trusted: no values are given\n";
        for (const std::string& why : fit.distrust) print_wrapped(out, "    ", why, 6);
        // Distrusted fits may still hold parts, and only then is there a residual to show.
        if (!fit.parts.empty()) out << "    residual " << format_number(fit.residual_rms, 3) << " rms\n";
        // A few pairs say what to measure better; a ladder whose every pair trades is a fit
        // that went astray, and the count says so.
        constexpr std::size_t pairs_shown = 3;
        // A pair holds places in fit.parts, not in the ladder, so each name takes two lookups.
        // Five pairs print three lines and then "2 more such pairs".
        for (std::size_t k = 0; k < std::min(fit.confounded.size(), pairs_shown); ++k)
            out << "    " << names[fit.parts[fit.confounded[k].first].index] << " and "
                << names[fit.parts[fit.confounded[k].second].index] << " change the response alike\n";
        if (fit.confounded.size() > pairs_shown)
            out << "    and " << fit.confounded.size() - pairs_shown << " more such pairs\n";
        return;
    }
    print_wrapped(out, "  fitted: ",
                  std::to_string(fit.parts.size()) + " values" + (fit.inductor_q.fitted ? " and two Q" : "") +
                      " by weighted least squares on S21 and S11, " + std::to_string(fit.iterations) +
                      " iterations; residual " + format_number(fit.residual_rms, 3) + " rms",
                  4);
    // The two untitled columns hold the uncertainty and the "moved" flag.
    std::vector<std::vector<std::string>> rows{{"  part", "design", "fitted", "change", "", ""}};
    for (const FittedPart& f : fit.parts) {
        const Part& p = *parts[f.index];
        // sigma is a fraction of the value: 0.012 prints as "+- 1.2%".
        rows.push_back({"  " + names[f.index], engineering(f.design, unit_of(p), 5),
                        engineering(f.fitted, unit_of(p), 5), percent_change(f.change, 2), "+- " + format_number(100 * f.sigma, 2) + "%",
                        f.moved ? "moved" : ""});
    }
    print_rows(out, rows);
    auto q_line = [&](const FittedQ& q, const char* kind) {
        if (!q.fitted) return;
        out << "    Q of the " << kind << ": ";
        // An infinite Q means a lossless part, which has no figure or uncertainty to print.
        if (std::isinf(q.q)) out << "no loss seen\n";
        else out << format_number(q.q, 4) << " +- " << format_number(q.sigma, 2) << "\n";
    };
    q_line(fit.inductor_q, "inductors");
    q_line(fit.capacitor_q, "capacitors");
    // Set by the first moved part, so the heading appears once; if it is still false after the
    // loop, the closing line says there is nothing to change.
    bool any = false;
    for (const FittedPart& f : fit.parts) {
        if (!f.moved) continue;
        if (!any) out << "  to bring the filter back:\n";
        any = true;
        const Part& p = *parts[f.index];
        // The way back is measured from the fitted value, so it is not just the change with its
        // sign turned: a part 10% high has a change of 0.10 and needs 1 / 1.10 - 1, about -9.1%.
        out << "    " << names[f.index] << ": from " << engineering(f.fitted, unit_of(p), 5) << " to "
            << engineering(f.design, unit_of(p), 5) << " (" << percent_change(1 / (1 + f.change) - 1, 2) << ")\n";
    }
    if (!any)
        out << "  every part within " << fixed_number(100 * least_moved_change, 1) << "%"
            << " of the design or of its uncertainty: nothing to change\n";
}

}  // namespace laddersim
