// The maximally flat approximation: order, attenuation at FS, equal-termination prototype
// and group delay. Intermediates are extended; each named quantity is rounded to single
// where it is stored.
#include <cmath>

#include "bwlp/calculations.h"
#include "console/constants.h"
#include "console/loop_counter.h"
#include "lowpass/dialogue.h"

namespace bwlp {

using console::advance;
using console::table_position;

using console::ext;
using console::store_single;

namespace {

// The pass-band term 10^(0.1 Amax) - 1 of the maximally flat loss. It is evaluated afresh
// in every formula rather than stored, and not taken as 1: with the single 0.1 it is about
// 0.9952623, which makes FC the exact 3 dB point of the attenuation and order formulas.
ext pass_band_term(const DesignState& s) {
    return console::checked_power(10, ext{0.1f} * s.Amax) - 1;
}

// V = log10(1 + E (WS / WC)^(2N)), a tenth of the loss in dB that the order N reaches at FS.
void attenuation_at_stop_band(DesignState& s) {
    const ext ratio = console::checked_divide(s.WS, s.WC);
    s.V = store_single(common_log(s, pass_band_term(s) * console::checked_power(ratio, ext{2} * s.N) + 1));
}

}  // namespace

ext common_log(const DesignState& s, ext x) {
    console::FaultScope scope{"common_log"};
    return console::checked_ln(store_single(x)) * s.K;
}

void order_and_attenuation(DesignState& s) {
    console::FaultScope scope{"order_and_attenuation"};
    s.WC = 1;
    s.WS = store_single(console::checked_divide(s.FS, s.FC));
    s.Amax = 3;
    s.K = console::log10_e_single;
    s.PI = console::pi_single;

    if (lowpass::order_is_to_be_found(s.answer)) {
        const ext stop_band_term = console::checked_power(10, ext{0.1f} * s.Amin) - 1;
        s.P = store_single(common_log(s, console::checked_divide(stop_band_term, pass_band_term(s))));
        s.Q = store_single(common_log(s, console::checked_divide(s.WS, s.WC)));
        // FS / FC rounding to 1 as a single leaves Q = 0: a division by zero here.
        s.N = store_single(console::checked_divide(s.P, ext{s.Q} * 2));
        // P and Q are positive, so this is the ceiling; an order already whole stays.
        if (s.N != std::floor(s.N)) s.N = store_single(ext{std::floor(s.N)} + 1);
        attenuation_at_stop_band(s);
        s.AS = store_single(ext{10} * s.V);
    } else {
        attenuation_at_stop_band(s);
        s.Amin = store_single(ext{10} * s.V);
        s.AS = s.Amin;
    }
}

void equal_termination_values(DesignState& s) {
    console::FaultScope scope{"equal_termination_values"};
    for (float k = 1; k <= s.N; k = advance(k, 1)) {
        const ext angle = (ext{2} * k - 1) / (ext{s.N} * 2) * s.PI;
        s.G[table_position(k)] = store_single(2 * std::sin(angle));
    }
    // At zero frequency the normalised maximally flat ladder delays by half the sum of its
    // element values (1 / sin(pi / 2N) seconds at 1 rad/s); over 2 pi FC it is in seconds.
    s.TD = 0;
    for (float k = 1; k <= s.N; k = advance(k, 1)) s.TD = store_single(ext{s.G[table_position(k)]} + s.TD);
    s.TD = store_single(console::checked_divide(s.TD, ext{s.FC} * s.PI * 4));
}

}  // namespace bwlp
