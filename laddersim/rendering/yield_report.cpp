/*
 * Reports a tolerance run as a headline, a wrapped paragraph on how the trials were drawn, and a
 * table of the figures against their limits. Numbers become strings before they reach the wrapping
 * and the table, which handle text alone. The only figures worked out here are the two limits,
 * moved by the requirement's slack.
 */
#include "laddersim/rendering/yield_report.h"

#include "laddersim/model/units.h"
#include "laddersim/rendering/design_text.h"
#include "laddersim/rendering/table.h"
#include "laddersim/rendering/wrapped_text.h"

namespace laddersim {

namespace {

// The argument is a fraction: 0.05 goes to the formatter as 5.
std::string percent(long double fraction, int significant = 2) {
    return format_number(100 * fraction, significant) + "%";
}

}  // namespace

void print_yield(std::ostream& out, const Design& d, const YieldResult& y, const TrialRun& run,
                 const Requirement& req, const char* series_name) {
    const Tolerance& t = run.tolerance;
    out << "\nyield: " << fixed_number(y.yield_percent(), 1) << "% of " << y.trials << " trials meet the requirement\n";
    std::string parts = "inductors " + percent(t.inductor, 3) + ", capacitors " + percent(t.capacitor, 3) +
                        (t.distribution == Distribution::uniform ? ", uniform" : ", normal (3 sigma)");
    // A null series_name leaves the phrase out; a std::string must not be built from null.
    if (series_name) parts += " around the " + std::string(series_name) + " values";
    if (!run.losses.lossless()) parts += "; " + losses_text(run.losses, frequency_unit(d));
    const YieldResult::Interval in = y.interval_percent();
    print_wrapped(out, "  parts: ", parts + "; seed " + std::to_string(run.seed) + "; 95% interval " +
                                        fixed_number(in.lo_percent, 1) + "-" + fixed_number(in.hi_percent, 1) + "%",
                  4);
    // The limits the trials were judged by, slack included, to the digits of the figures
    // beside them: rounding the same way keeps a worst that met at or within its limit.
    const std::string slack = req.slack_db > 0 ? " with slack " + format_number(req.slack_db, 2) : "";
    // Slack loosens both limits, so it is added to a maximum and taken from a minimum: with 0.1
    // dB, at most 0.5 becomes 0.6 and at least 40 becomes 39.9.
    print_rows(out, {{"", "median", "worst", "limit"},
                        {"ripple, dB", format_number(y.ripple_db.median, 4), format_number(y.ripple_db.worst, 4),
                         "at most " + format_number(req.ripple_max_db + req.slack_db, 4) + slack},
                        {"stop-band min, dB", format_number(y.stop_min_db.median, 5),
                         format_number(y.stop_min_db.worst, 5),
                         "at least " + format_number(req.stop_min_db - req.slack_db, 5) + slack}});
}

}  // namespace laddersim
