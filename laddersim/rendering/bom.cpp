/*
 * Builds the whole table as one string, a heading and then the parts as for_each_part visits them.
 * Names and series values sit in vectors indexed by that visiting order, so a row is right only
 * while part_names, the rounding's indices and for_each_part count parts alike. A figure that is
 * not given leaves an empty cell, and its comma keeps the columns aligned.
 */
#include "laddersim/rendering/bom.h"

#include <optional>
#include <vector>

#include "laddersim/rendering/design_text.h"

namespace laddersim {

namespace {

std::string cell(long double v) { return format_number(v, 10); }

std::string quality_cell(const Quality& q) {
    if (q.lossless()) return "";
    return q.at_hz > 0 ? cell(q.q) + '@' + cell(q.at_hz) : cell(q.q);
}

}  // namespace

std::string bom_csv(const Ladder& l, const Rounding* rounding, const Losses& losses,
                    const std::optional<Tolerance>& tolerance, const std::string& series_name) {
    const std::vector<std::string> names = part_names(l);
    std::string out = "reference,kind,value,unit";
    if (rounding) out += ',' + series_name + "_value";
    out += ",tolerance_percent,Q,quantity\n";
    // The series value of each part, by its place in for_each_part order.
    std::vector<std::optional<long double>> series(names.size());
    // at() throws if the rounding carries an index past this ladder's parts; a part it does not
    // list gets a blank cell.
    if (rounding)
        for (const RoundedPart& r : rounding->parts) series.at(r.index) = r.rounded.value.v;
    std::size_t k = 0;
    for_each_part(l, [&](const Part& p) {
        out += names[k] + ',' + part_kind(p.kind).name + ',' + cell(p.value.v) + ',' + part_kind(p.kind).unit;
        if (rounding) out += ',' + (series[k] ? cell(*series[k]) : std::string());
        out += ',';
        if (tolerance && p.kind != PartKind::resistor) {
            const long double t = p.kind == PartKind::inductor ? tolerance->inductor : tolerance->capacitor;
            // Tolerances are fractions: 0.05 prints as 5.
            if (t > 0) out += cell(100 * t);
        }
        out += ',';
        if (p.kind == PartKind::inductor) out += quality_cell(losses.inductor);
        if (p.kind == PartKind::capacitor) out += quality_cell(losses.capacitor);
        out += ",1\n";
        ++k;
    });
    return out;
}

}  // namespace laddersim
