// The programs' printed ladders as laddersim models them: the limits are measured with the
// same analysis that laddersim's own tests check against ngspice, from the element values
// alone and with nothing of the programs' calculations.
#pragma once

#include "laddersim/engine/response.h"
#include "laddersim/model/ladder.h"

namespace man_limits {

using laddersim::Ladder;

inline laddersim::Value exact(long double v) { return {v, 0}; }

// Between a source resistance and a load resistance, or an open far end for a load of 0.
inline Ladder terminated(long double source, long double load) {
    Ladder ladder;
    ladder.source_r = exact(source);
    if (load != 0) ladder.load_r = exact(load);
    return ladder;
}

// The branch forms of the printed ladders.
enum class BranchKind { series_inductor, shunt_capacitor, series_tank };

inline void add(Ladder& ladder, BranchKind kind, long double L, long double C) {
    using namespace laddersim;
    Branch branch;
    branch.placement = kind == BranchKind::shunt_capacitor ? Placement::shunt : Placement::series;
    switch (kind) {
    case BranchKind::series_inductor: branch.network = inductor(exact(L)); break;
    case BranchKind::shunt_capacitor: branch.network = capacitor(exact(C)); break;
    case BranchKind::series_tank: branch.network = parallel_of({inductor(exact(L)), capacitor(exact(C))}); break;
    }
    ladder.branches.push_back(branch);
}

// An all-pole low-pass ladder as eqriplp and bwlp print it: an even order starts with a
// series inductor, an odd one with a shunt capacitor, and they alternate to position n.
template <class Table>
Ladder lowpass_ladder(int n, const Table& L, const Table& C, long double source, long double load) {
    Ladder ladder = terminated(source, load);
    const bool even = n % 2 == 0;
    for (int k = 1; k <= n; ++k) {
        if ((k % 2 == 1) == even) add(ladder, BranchKind::series_inductor, L[k], 0);
        else add(ladder, BranchKind::shunt_capacitor, 0, C[k]);
    }
    return ladder;
}

// A named-order design of eqriplp or bwlp at 50 ohms, run as its dialogue runs it: the two
// designers name their steps alike.
template <class DesignState>
DesignState all_pole_design(DesignState s, float T) {
    order_and_attenuation(s);
    s.R = 50;
    s.T = T;
    compute_element_values(s);
    return s;
}

// The figures compared with printed ones: the loss in dB at f Hz (against the available
// power, or the open-circuit voltage at DC for an open far end), and the delay at DC in s.
inline double loss_db(const Ladder& ladder, long double f) {
    return static_cast<double>(laddersim::loss_db(ladder, f));
}
inline double delay_at_dc(const Ladder& ladder) {
    return static_cast<double>(laddersim::group_delay_s(ladder, 0));
}

}  // namespace man_limits
