/*
 * Prints a wrapped explanation, then a table with a row for each part. The rows keep the order of
 * the list passed in, while each part's index looks up its name and its line in the ladder.
 */
#include "laddersim/rendering/sensitivity_report.h"

#include "laddersim/model/units.h"
#include "laddersim/rendering/design_text.h"
#include "laddersim/rendering/table.h"
#include "laddersim/rendering/wrapped_text.h"

namespace laddersim {

void print_sensitivity(std::ostream& out, const Design& d,
                       const std::vector<PartSensitivity>& parts) {
    // The parts keep their places when rounded: names and lines come from the printed ladder.
    std::vector<int> lines;
    // Filled in the order the ladder is walked, so that a part's index picks its line number as it
    // picks its name.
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
        // The drift is optional: without one the cell stays "-", and from 100 up the figure gives
        // way to ">100%".
        if (s.drift_percent) drift = *s.drift_percent >= 100 ? ">100%" : format_number(*s.drift_percent, 2) + "%";
        // An index past either list prints "?" or "-" instead of reading beyond its end.
        rows.push_back({s.index < names.size() ? names[s.index] : "?",
                        s.index < lines.size() ? line_text(lines[s.index]) : "-",
                        engineering(s.part.value.v, unit, 5), signed_number(s.ripple_db, 2),
                        signed_number(s.stop_min_db, 3), drift});
    }
    print_rows(out, rows);
}

}  // namespace laddersim
