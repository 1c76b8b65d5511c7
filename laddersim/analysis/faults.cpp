#include "laddersim/analysis/faults.h"

#include <cmath>

namespace laddersim {

namespace {

constexpr long double largest = 1e30L, smallest = 1e-30L;

// Why the engine cannot take v; empty when it can. A negative value it can take.
std::string unusable(long double v, bool may_be_negative) {
    if (std::isnan(v) || std::isinf(v)) return "is not a finite number";
    if (v == 0) return "is zero";
    if (!may_be_negative && v < 0) return "is negative";
    if (std::fabs(v) > largest) return "is beyond 1e30 in size";
    if (std::fabs(v) < smallest) return "is below 1e-30 in size";
    return "";
}

}  // namespace

std::vector<Fault> simulation_faults(const Design& d) {
    std::vector<Fault> out;
    auto check = [&](int line, const char* what, long double v, bool may_be_negative) {
        const std::string reason = unusable(v, may_be_negative);
        if (!reason.empty()) out.push_back({line, what, v, reason});
    };
    // A source of no resistance is an ideal voltage source, which drives a load resistor.
    if (d.ladder.source_r.v != 0 || !d.ladder.load_r)
        check(d.source_r.line, "source resistance", d.ladder.source_r.v, false);
    if (d.ladder.load_r) check(d.load_r ? d.load_r->line : 0, "load resistance", d.ladder.load_r->v, false);
    for (const Branch& b : d.ladder.branches)
        for_each_part_of(b.network, [&](const Part& p) {
            check(p.line ? p.line : b.line, part_kind(p.kind).quantity, p.value.v, p.kind != PartKind::resistor);
        });
    check(d.report_line, "pass-band edge", d.pass_edge_hz, false);
    check(d.report_line, "stop-band edge", d.stop_edge_hz, false);
    for (const Printed& p : d.poles_hz) check(p.line, "loss pole", p.value.v, false);
    // A claim is judged against a measurement: it must be a number one can hold, of any sign.
    auto claim = [&](const std::optional<Printed>& p, const char* what) {
        if (!p) return;
        const long double v = p->value.v;
        if (!std::isfinite(v)) out.push_back({p->line, what, v, "is not a finite number"});
        else if (std::fabs(v) > largest) out.push_back({p->line, what, v, "is beyond 1e30 in size"});
    };
    claim(d.ripple_db, "claimed ripple");
    claim(d.f3_hz, "claimed 3 dB frequency");
    claim(d.stop_edge_loss_db, "claimed loss at FS");
    claim(d.delay_s, "claimed delay");
    return out;
}

std::vector<Fault> negative_parts(const Design& d) {
    std::vector<Fault> out;
    for (const Branch& b : d.ladder.branches)
        for_each_part_of(b.network, [&](const Part& p) {
            if (p.value.v < 0) out.push_back({p.line ? p.line : b.line, part_kind(p.kind).quantity, p.value.v, "is negative"});
        });
    return out;
}

}  // namespace laddersim
