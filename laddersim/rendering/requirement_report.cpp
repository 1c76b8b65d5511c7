/*
 * Writes the requirement as text and below it the verdict on a ladder. print_requirement does this
 * for the printed ladder; print_verdict is kept apart so that the rounded ladder can be judged in
 * the same words and layout.
 */
#include "laddersim/rendering/requirement_report.h"

#include <cmath>

#include "laddersim/analysis/compliance.h"
#include "laddersim/model/units.h"
#include "laddersim/rendering/wrapped_text.h"

namespace laddersim {

namespace {

std::string figures_text(const Compliance& c) {
    return "ripple " + format_number(c.ripple_db, 4) + " dB, stop-band minimum " +
           format_number(c.stop_min_db, 5) + " dB";
}

// A ladder with a negative part has a response but no build: it is judged by that first.
std::string verdict(const Compliance& c, bool buildable) {
    if (!buildable) return "cannot be built and meets NO requirement";
    return c.meets ? "meets the requirement" : "does NOT meet the requirement";
}

}  // namespace

void print_verdict(std::ostream& out, const std::string& which, const Compliance& c, bool buildable) {
    print_wrapped(out, "  the " + which + " ladder " + verdict(c, buildable) + ": ", figures_text(c), 4);
}

void print_requirement(std::ostream& out, const Design& d, const Analysis& a) {
    out << "\n";
    print_wrapped(out, "  requirement: ", describe(a.requirement, frequency_unit(d)), 4);
    print_verdict(out, "printed", a.printed, a.negative.empty());
    // With no return loss in the analysis the whole line is left out.
    if (a.return_loss_db) {
        const long double rl = *a.return_loss_db;
        const long double vswr = vswr_of(rl);
        out << "  least pass-band return loss " << format_number(rl, 4) << " dB";
        // As the return loss nears 0 dB the VSWR grows without bound; when it is not finite or
        // reaches a million, the return loss stands alone.
        if (std::isfinite(vswr) && vswr < 1e6) {
            out << " (VSWR " << fixed_number(vswr, 3) << ")";
        }
        out << "\n";
    }
}

}  // namespace laddersim
