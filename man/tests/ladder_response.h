// The response of a printed ladder, computed from its element values alone: a chain-matrix
// product in long double, source resistance at one end, a load resistance or an open end at
// the other. The limits tests measure the programs' printed figures against it, so it must
// not share any formula with the programs' own calculations.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace man_limits {

using cplx = std::complex<long double>;

struct Element {
    enum Kind {
        series_inductor,   // L in the signal conductor
        shunt_capacitor,   // C across the two conductors
        series_capacitor,  // C in the signal conductor
        series_resonator,  // L parallel C, in the signal conductor
        shunt_arm,         // L in series with C, across the two conductors
    };
    Kind kind;
    long double L = 0;  // henrys
    long double C = 0;  // farads
};

struct Ladder {
    long double source = 0;  // ohms
    long double load = 0;    // ohms; 0 means an open far end
    std::vector<Element> elements;  // from the source end to the load end

    void series_inductor(long double L) { elements.push_back({Element::series_inductor, L, 0}); }
    void shunt_capacitor(long double C) { elements.push_back({Element::shunt_capacitor, 0, C}); }
    void series_capacitor(long double C) { elements.push_back({Element::series_capacitor, 0, C}); }
    void series_resonator(long double L, long double C) {
        elements.push_back({Element::series_resonator, L, C});
    }
    void shunt_arm(long double L, long double C) { elements.push_back({Element::shunt_arm, L, C}); }
};

// An all-pole low-pass ladder as eqriplp and bwlp print it: an even order starts with a
// series inductor, an odd one with a shunt capacitor, and they alternate to position n.
template <class Table>
Ladder lowpass_ladder(int n, const Table& L, const Table& C, long double source, long double load) {
    Ladder ladder;
    ladder.source = source;
    ladder.load = load;
    const bool even = n % 2 == 0;
    for (int k = 1; k <= n; ++k) {
        if ((k % 2 == 1) == even) ladder.series_inductor(L[k]);
        else ladder.shunt_capacitor(C[k]);
    }
    return ladder;
}

// Source voltage over load voltage at complex frequency s (the reciprocal of the voltage
// transfer function), from the chain matrix [A B; C D] of the whole ladder.
inline cplx source_over_load(const Ladder& ladder, cplx s) {
    cplx A = 1, B = 0, C = 0, D = 1;
    for (const Element& e : ladder.elements) {
        cplx z = 0;  // series impedance, or
        cplx y = 0;  // shunt admittance
        bool series = true;
        switch (e.kind) {
            case Element::series_inductor: z = s * e.L; break;
            case Element::series_capacitor: z = 1.0L / (s * e.C); break;
            case Element::series_resonator: z = 1.0L / (s * e.C + 1.0L / (s * e.L)); break;
            case Element::shunt_capacitor: y = s * e.C; series = false; break;
            case Element::shunt_arm: y = 1.0L / (s * e.L + 1.0L / (s * e.C)); series = false; break;
        }
        if (series) {  // [A B; C D] * [1 z; 0 1]
            B = A * z + B;
            D = C * z + D;
        } else {  // [A B; C D] * [1 0; y 1]
            A = A + B * y;
            C = C + D * y;
        }
    }
    const long double Rs = ladder.source;
    if (ladder.load == 0) return A + C * Rs;  // no current leaves the open far end
    const long double RL = ladder.load;
    return A + B / RL + Rs * (C + D / RL);
}

inline cplx at_hertz(long double f) { return {0, 2 * std::numbers::pi_v<long double> * f}; }

// Loss in dB at f Hz (computed in long double, returned for comparison with printed figures) against the loss at zero frequency. Between equal resistances that is
// the insertion loss against the available power, since an LC ladder passes it all at DC.
inline double loss_db(const Ladder& ladder, long double f) {
    const long double at_dc = std::abs(source_over_load(ladder, 0.0L));
    return static_cast<double>(20 * std::log10(std::abs(source_over_load(ladder, at_hertz(f))) / at_dc));
}

// Group delay at zero frequency, in seconds. The phase of a ladder of real elements is odd
// in frequency, phi(w) = -tau0 w + O(w^3), so phase over angular frequency at a frequency
// far below the band gives tau0 to a relative O((w tau0)^2), here about 1e-12.
inline double delay_at_dc(const Ladder& ladder, long double band_edge_hz) {
    const cplx s = at_hertz(band_edge_hz * 1e-6L);
    return static_cast<double>(std::arg(source_over_load(ladder, s)) / s.imag());
}

}  // namespace man_limits
