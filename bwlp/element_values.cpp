// The element step: the normalised prototype for the chosen termination, scaled by FC and R
// into farads and henrys. Intermediates are extended; every stored value is a single.
#include <cmath>

#include "bwlp/calculations.h"
#include "console/loop_counter.h"

namespace bwlp {

using console::advance;
using console::table_position;

using console::ext;
using console::store_single;

void extreme_termination_values(DesignState& s) {
    console::FaultScope scope{"extreme_termination_values"};
    for (float k = 1; k <= s.N; k = advance(k, 1)) {
        const std::size_t i = table_position(k);
        s.A[i] = store_single(std::sin((ext{2} * k - 1) / (ext{s.N} * 2) * s.PI));
        s.B[i] = store_single(console::checked_power(std::cos(ext{k} / (ext{s.N} * 2) * s.PI), 2));
    }
    // A ladder driven from a resistance and open at the far end: each element follows from
    // the one before it.
    s.G[1] = s.A[1];
    for (float k = 2; k <= s.N; k = advance(k, 1)) {
        const std::size_t i = table_position(k);
        s.G[i] = store_single(console::checked_divide(ext{s.A[i]} * s.A[i - 1], ext{s.G[i - 1]} * s.B[i - 1]));
    }
}

void scale_l_first(DesignState& s) { lowpass::scale_l_first(s.N, s.G, s.LS, s.CS, s.L, s.C); }

void scale_c_first(DesignState& s) { lowpass::scale_c_first(s.N, s.G, s.LS, s.CS, s.L, s.C); }

Ladder compute_element_values(DesignState& s) {
    console::FaultScope scope{"compute_element_values"};
    s.CS = store_single(console::checked_divide(1, ext{s.FC} * s.PI * 2 * s.R));
    s.LS = store_single(console::checked_divide(s.R, ext{s.FC} * s.PI * 2));

    // The extreme prototype is scaled before equal_termination_values overwrites G, so TD
    // is the equal-termination delay whatever the termination.
    const Ladder ladder = lowpass::ladder_for(s.N, s.T);
    const bool extreme = ladder.termination == Termination::extreme;
    if (extreme) {
        extreme_termination_values(s);
    } else {
        equal_termination_values(s);
    }
    if (ladder.form == LadderForm::l_first) {
        scale_l_first(s);
    } else {
        scale_c_first(s);
    }
    if (extreme) equal_termination_values(s);
    return ladder;
}

}  // namespace bwlp
