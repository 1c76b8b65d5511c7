/*
 * Prints what trimming does to the yield: the share of trials that pass, the median and worst
 * figures, then the range each trimmer needed. The plan supplies the trimmers and the yield result
 * their ranges, matched by position, so both must come from the same run.
 */
#include "laddersim/rendering/trim_report.h"

#include <cmath>
#include <cstdio>

#include "laddersim/model/units.h"
#include "laddersim/rendering/design_text.h"
#include "laddersim/rendering/wrapped_text.h"
#include "laddersim/rendering/table.h"

namespace laddersim {


void print_trimmed_yield(std::ostream& out, const Design& d, const Ladder& ladder, const YieldResult& y,
                         const TrimPlan& plan) {
    if (!y.trimmed) return;
    const TrimmedYield& t = *y.trimmed;
    const std::vector<std::string> names = part_names(ladder);
    const FrequencyUnit unit = frequency_unit(d);
    out << "yield trimmed: " << fixed_number(t.yield_percent(), 1) << "% of " << t.trials
        << " trials meet the requirement\n";
    // An infinite range stands for an unlimited trimmer and gets words instead of a number; a
    // finite one is a fraction, so 0.1 reads as +-10.0%.
    print_wrapped(out, "  trimmers: ",
                  std::to_string(plan.trimmers.size()) + ", each set " +
                      (std::isinf(plan.range) ? std::string("as far as the trial needs")
                                              : "within +-" + fixed_number(100 * plan.range, 1) + "% of its part as built"),
                  4);
    print_rows(out, {{"", "median", "worst"},
                     {"ripple, dB", format_number(t.median_ripple_db, 4), format_number(t.worst_ripple_db, 4)},
                     {"stop-band min, dB", format_number(t.median_stop_min_db, 5),
                      format_number(t.worst_stop_min_db, 5)}});
    out << "  range each trimmer needed, 1st to 99th percentile of the trials:\n";
    std::vector<std::vector<std::string>> rows{{"  trimmer", "target, " + std::string(unit.name), "from", "to"}};
    for (std::size_t k = 0; k < plan.trimmers.size(); ++k) {
        const Trimmer& tr = plan.trimmers[k];
        // tr.part indexes the names taken from this ladder, so the plan must refer to the same
        // one. Multiplying by per_hz turns hertz into the heading's unit: at 0.001 per hertz, 1500
        // Hz shows as 1.5.
        rows.push_back({"  " + names[tr.part], format_number(tr.target_hz * unit.per_hz, 6),
                        percent_change(t.needed[k].low, 2), percent_change(t.needed[k].high, 2)});
    }
    print_rows(out, rows);
}

}  // namespace laddersim
