#include "cauerloss/elliptic_functions.h"

#include <array>
#include <cmath>

#include "console/checked_math.h"
#include "console/loop_counter.h"

namespace cauerloss {

using console::checked_divide;
using console::checked_sqrt;
using console::ext;
using console::store_double;
using console::store_single;

double compute_pi() {
    console::FaultScope scope{"compute_pi"};
    return store_double(4 * std::atan(ext{1}));
}

namespace {

// J! for J up to 15. The series build it as FACT = FACT * (J - 1) * J, stored as a double
// each term; every such product is a whole number below 2^53, so each store is exact and
// the running FACT is always this table's entry.
constexpr std::array<double, 16> factorial = {
    1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800, 39916800, 479001600,
    6227020800, 87178291200, 1307674368000};

// Adds the alternating terms x^J / J! for J = first, first + 2, ... up to last to SUM, the
// first of them subtracted. x^J is x multiplied J times onto 1, rounded to a double after
// every multiplication: the digits of K depend on those roundings. The chain for J starts
// with the chain for J - 2, so it is carried on from term to term rather than rebuilt; the
// roundings, and so every POW, are the same.
double add_series_terms(double x, double SUM, float first, float last) {
    float SG = -1.0f;
    double POW = 1;
    std::size_t multiplied = 0;  // how many times x is in POW
    for (float J = first; J <= last; J = console::advance(J, 2)) {
        const std::size_t j = console::table_position(J);
        for (; multiplied < j; ++multiplied) POW = store_double(ext{POW} * x);
        SUM = store_double(ext{SUM} + ext{SG} * POW / factorial[j]);
        SG = -SG;
    }
    return SUM;
}

}  // namespace

double sine_series(double x) {
    console::FaultScope scope{"sine_series"};
    return add_series_terms(x, x, 3, 15);
}

double cosine_series(double x) {
    console::FaultScope scope{"cosine_series"};
    return add_series_terms(x, 1, 2, 14);
}

double complete_elliptic_k(double m, double PI) {
    console::FaultScope scope{"complete_elliptic_k"};
    // Modular angles theta and amplitudes psi of the ascending Landen transformation: each
    // step moves the modulus sin(theta) towards 1, and K is the product of the steps'
    // 1 + cos(theta) factors times ln tan(pi/4 + psi/2) of the last amplitude.
    std::array<double, landen_steps + 1> theta{};
    std::array<double, landen_steps + 1> psi{};
    const ext half_pi = ext{PI} / 2;

    theta[0] = m == 1 ? store_double(half_pi)
                      : store_double(std::atan(checked_divide(m, checked_sqrt(1 - ext{m} * m))));
    psi[0] = store_double(half_pi);
    int i = 0;
    for (;;) {
        // A modulus below about 3E-17 makes T1 exactly 1 and every further theta 0: the
        // stopping test is then never met.
        if (i == landen_steps) {
            throw DesignRefused("ELLIPTIC INTEGRAL DOES NOT CONVERGE: MODULUS TOO SMALL");
        }
        const double s = sine_series(theta[i]);
        // T1 is the complementary modulus of the next step.
        double T1 = store_double(checked_divide(2, 1 + ext{s}) - 1);
        const double T3 = store_double(ext{s} * sine_series(psi[i]));
        if (T1 == 0) T1 = EPSILON;
        theta[i + 1] = store_double(std::atan(checked_divide(checked_sqrt(1 - ext{T1} * T1), T1)));
        const ext cos_amplitude = checked_sqrt(1 - ext{T3} * T3);
        psi[i + 1] = cos_amplitude == 0
                         ? store_double((ext{psi[i]} + half_pi) * 0.5L)
                         : store_double((ext{psi[i]} + std::atan(checked_divide(T3, cos_amplitude))) * 0.5L);
        const double DIFF = store_double(1 - checked_divide(2 * ext{theta[i + 1]}, PI));
        ++i;
        if (DIFF <= EPSILON) break;
    }
    const int n = i;

    double PROD = 1;
    for (int j = 1; j <= n; ++j) PROD = store_double((1 + ext{cosine_series(theta[j])}) * PROD);

    const double T4 = store_double(ext{PI} / 4 + ext{psi[n]} / 2);
    const double W1 = sine_series(T4);
    double W2 = cosine_series(T4);
    if (W2 < 0) W2 = -W2;
    return store_double(console::checked_ln(checked_divide(W1, W2)) * PROD);
}

float elliptic_sn(const EllipticDesign& design, double u) {
    console::FaultScope scope{"elliptic_sn"};
    // The nome is kept as a single; the series inherits that precision.
    const float Q = store_single(console::checked_exp(checked_divide(-ext{design.PI} * design.KP, design.KK)));
    const double V = store_double(checked_divide(design.PI, 2 * ext{design.KK}) * u);
    float SUMS = 0;
    float m = 0;
    double QP = 0;
    do {
        QP = store_double(console::checked_power(Q, ext{m} + 0.5L));
        SUMS = store_single(ext{SUMS} + checked_divide(QP * std::sin((2 * ext{m} + 1) * V), 1 - ext{QP} * QP));
        m = console::advance(m, 1);
    } while (QP > EPSILON);
    return store_single(checked_divide(ext{SUMS} * 2, ext{design.k} * design.KK) * design.PI);
}

}  // namespace cauerloss
