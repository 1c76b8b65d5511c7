#include "eqriplp/calculations.h"

#include <cmath>

#include "console/constants.h"
#include "lowpass/dialogue.h"

// Every intermediate is extended; a value becomes a single only where the design stores it,
// through store_single. Divisions by a literal constant cannot fault and are written plainly;
// every other division, root, logarithm and exponential goes through the checked helpers.

namespace eqriplp {

using console::checked_divide;
using console::checked_exp;
using console::checked_ln;
using console::checked_power;
using console::checked_sqrt;
using console::ext;
using console::store_single;

namespace {

// arccosh(x) = ln(sqrt(x^2 - 1) + x) for x >= 1.
ext arccosh(float x) { return checked_ln(checked_sqrt(ext{x} * x - 1) + x); }

// coth(x) = (e^x + 1/e^x) / (e^x - 1/e^x).
ext coth(ext x) {
    const ext e = checked_exp(x);
    const ext inverse = checked_divide(1, e);
    return checked_divide(e + inverse, e - inverse);
}

// 10^(0.1 * A) - 1: epsilon squared of a ripple or attenuation of A dB. The factor 0.1 is
// the single 0.100000001..., which is what the printed attenuations are made of.
ext power_ratio_minus_one(float A) { return checked_power(10, ext{0.1f} * A) - 1; }

void group_delay(DesignState& s) {
    s.TD = 0;
    for (float k = 1; k <= s.N; k = advance(k, 1)) s.TD = store_single(ext{s.TD} + s.G[table_position(k)]);
    s.TD = store_single(checked_divide(s.TD, ext{s.FC} * s.PI * 4));
}

// The load that an equal-ripple ladder of even order needs at its far end: coth^2(BETA/4) R,
// always above R.
void load_resistance(DesignState& s) {
    s.CT4 = store_single(coth(ext{s.BETA} / 4));
    s.RL = store_single(ext{s.CT4} * s.CT4 * s.R);
}

}  // namespace

ext common_log(float x) { return checked_ln(x) * console::log10_e_single; }

void order_and_attenuation(DesignState& s) {
    console::FaultScope scope{"order_and_attenuation"};
    s.WC = 1;
    s.WS = store_single(checked_divide(s.FS, s.FC));
    s.K = console::log10_e_single;
    s.PI = console::pi_single;
    s.WN = store_single(checked_divide(s.WS, s.WC));
    s.UA = store_single(arccosh(s.WN));

    if (!lowpass::order_is_named(s.answer)) {
        s.EP = store_single(power_ratio_minus_one(s.Amax));
        s.ES = store_single(power_ratio_minus_one(s.Amin));
        s.Q = store_single(checked_sqrt(checked_divide(s.ES, s.EP)));
        s.UQ = store_single(arccosh(s.Q));
        // The order is the smallest whole number not below the stored quotient: a quotient
        // that the single rounding makes whole stays as it is.
        s.N = store_single(checked_divide(s.UQ, s.UA));
        if (s.N != std::floor(s.N)) s.N = store_single(std::floor(ext{s.N}) + 1);
    }

    const ext NUA = ext{s.N} * s.UA;
    s.CH = store_single((checked_exp(NUA) + checked_exp(-NUA)) / 2);
    s.EP = store_single(power_ratio_minus_one(s.Amax));
    s.X = store_single(ext{s.CH} * s.CH * s.EP + 1);
    s.V = store_single(common_log(s.X));
    s.AS = store_single(10 * ext{s.V});
    // A named order meets exactly the attenuation it reaches.
    if (lowpass::order_is_named(s.answer)) s.Amin = s.AS;

    s.IE = store_single(checked_sqrt(checked_divide(1, s.EP)));
    s.UB = store_single(checked_divide(arccosh(s.IE), s.N));
    const ext eUB = checked_exp(s.UB);
    s.K3 = store_single((eUB + checked_divide(1, eUB)) / 2);
    s.F3 = store_single(ext{s.K3} * s.FC);
}

void prototype_values(DesignState& s, Termination termination) {
    console::FaultScope scope{"prototype_values"};
    const bool extreme = termination == Termination::extreme;
    s.Y = store_single(checked_divide(s.Amax, ext{s.K} * 40));
    s.CT = store_single(coth(s.Y));
    s.BETA = store_single(checked_ln(s.CT));
    s.Z = store_single(checked_divide(s.BETA, ext{s.N} * 2));
    const ext eZ = checked_exp(s.Z);
    s.GAM = store_single((eZ - checked_divide(1, eZ)) / 2);

    const ext GAM2 = ext{s.GAM} * s.GAM;
    for (float k = 1; k <= s.N; k = advance(k, 1)) {
        const std::size_t i = table_position(k);
        s.A[i] = store_single(std::sin(checked_divide(ext{2} * k - 1, ext{s.N} * 2) * s.PI));
        // Each termination's recurrence reads only its own divisors, so only those are made:
        // the sines are most of the time of a design.
        if (!extreme) {
            const ext sin_full = std::sin(checked_divide(ext{k} * s.PI, s.N));
            s.B[i] = store_single(GAM2 + sin_full * sin_full);
        } else {
            const ext half = checked_divide(ext{k}, ext{s.N} * 2) * s.PI;
            const ext sin_half = std::sin(half);
            const ext cos_half = std::cos(half);
            s.BX[i] = store_single((GAM2 + sin_half * sin_half) * (cos_half * cos_half));
        }
    }

    if (!extreme) {
        s.G[1] = store_single(checked_divide(ext{2} * s.A[1], s.GAM));
        for (float k = 2; k <= s.N; k = advance(k, 1)) {
            const std::size_t i = table_position(k);
            s.G[i] = store_single(
                checked_divide(ext{s.A[i - 1]} * s.A[i], ext{s.G[i - 1]} * s.B[i - 1]) * 4);
        }
    } else {
        s.G[1] = store_single(checked_divide(s.A[1], s.GAM));
        for (float k = 2; k <= s.N; k = advance(k, 1)) {
            const std::size_t i = table_position(k);
            s.G[i] = store_single(
                checked_divide(ext{s.A[i]} * s.A[i - 1], ext{s.G[i - 1]} * s.BX[i - 1]));
        }
    }
}

void scale_l_first(DesignState& s) { lowpass::scale_l_first(s.N, s.G, s.LS, s.CS, s.L, s.C); }

void scale_c_first(DesignState& s) { lowpass::scale_c_first(s.N, s.G, s.LS, s.CS, s.L, s.C); }

Ladder compute_element_values(DesignState& s) {
    // A fault here is reported in element_step: the name of this step in eqriplp's reports.
    console::FaultScope scope{"element_step"};
    const Ladder ladder = lowpass::ladder_for(s.N, s.T);
    prototype_values(s, ladder.termination);
    s.CS = store_single(checked_divide(1, ext{s.FC} * s.PI * 2 * s.R));
    s.LS = store_single(checked_divide(s.R, ext{s.FC} * s.PI * 2));

    if (ladder.form == LadderForm::l_first) {
        scale_l_first(s);
    } else {
        scale_c_first(s);
    }
    // The delay is that of the equal-termination ladder whatever the termination: once the
    // extreme values are scaled into C and L, G is made again for the equal termination.
    if (ladder.termination == Termination::extreme) prototype_values(s, Termination::equal);

    group_delay(s);
    if (ladder == Ladder{Termination::equal, LadderForm::l_first}) load_resistance(s);
    return ladder;
}

}  // namespace eqriplp
