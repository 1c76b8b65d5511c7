#include "laddersim/output/design_text.h"

#include <cstdio>

namespace laddersim {

std::string format_number(long double v, int significant) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Lg", significant, v);
    return buf;
}

std::string describe(const Design& d) {
    std::string s = program_name(d.program);
    switch (d.program) {
    case Program::cauerdsn: s += d.high_pass ? " elliptic high-pass" : " elliptic low-pass"; break;
    case Program::eqriplp: s += " equal-ripple low-pass"; break;
    case Program::bwlp: s += " maximally flat low-pass"; break;
    }
    s += ", " + std::to_string(part_count(d.ladder)) + " parts, ";
    // An even-order equal-ripple ladder asked to be "equal" ends in RL, not R: say so.
    if (!d.ladder.load_r) s += "open at the load end";
    else if (d.ladder.load_r->v == d.ladder.source_r.v) s += "equally terminated";
    else s += "unequally terminated";
    return s;
}

}  // namespace laddersim
