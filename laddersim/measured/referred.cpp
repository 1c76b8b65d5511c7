/*
 * Converts a two-port's S-parameters from one pair of real port resistances to another, one
 * frequency at a time, by way of chain parameters that do not depend on the references. A 50 ohm
 * through (S11 0, S21 1) taken to 50 and 200 ohm gives n = 250, S11 = 0.6 and S21 = 0.8.
 */
#include "laddersim/measured/referred.h"

#include <cmath>

namespace laddersim {

Measurement referred_to(const Measurement& m, long double r1, long double r2) {
    if (m.r1_ohm == r1 && m.r2_ohm == r2) return m;
    using C = std::complex<long double>;
    Measurement out;
    out.r1_ohm = r1;
    out.r2_ohm = r2;
    const long double z1 = m.r1_ohm, z2 = m.r2_ohm;
    for (std::size_t k = 0; k < m.f_hz.size(); ++k) {
        const C s11 = m.s11[k], s21 = m.s21[k], s12 = m.s12[k], s22 = m.s22[k];
        // The output can be shorter than the input, so an index into one does not serve for the
        // other.
        if (std::abs(s21) < 1e-15L) continue;
        // The chain matrix from S-parameters referred to real resistances z1, z2.
        const C den = 2.0L * s21 * std::sqrt(z1 * z2);
        const C a = ((z1 + s11 * z1) * (1.0L - s22) + s12 * s21 * z1) / den;
        const C b = ((z1 + s11 * z1) * (z2 + s22 * z2) - s12 * s21 * z1 * z2) / den;
        const C c = ((1.0L - s11) * (1.0L - s22) - s12 * s21) / den;
        const C d = ((1.0L - s11) * (z2 + s22 * z2) + s12 * s21 * z2) / den;
        // And back to S-parameters at r1, r2.
        const C n = a * r2 + b + c * r1 * r2 + d * r1;
        out.f_hz.push_back(m.f_hz[k]);
        out.s11.push_back((a * r2 + b - c * r1 * r2 - d * r1) / n);
        out.s21.push_back(2.0L * std::sqrt(r1 * r2) / n);
        // The determinant a * d - b * c equals the measured S12 / S21, which is 1 for a reciprocal
        // two-port.
        out.s12.push_back(2.0L * std::sqrt(r1 * r2) * (a * d - b * c) / n);
        out.s22.push_back((-a * r2 + b - c * r1 * r2 + d * r1) / n);
    }
    return out;
}

}  // namespace laddersim
