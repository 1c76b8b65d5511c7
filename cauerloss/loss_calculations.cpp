#include "cauerloss/loss_calculations.h"

#include <cmath>

#include "cauerloss/elliptic_functions.h"
#include "console/loop_counter.h"

namespace cauerloss {

using console::checked_divide;
using console::checked_power;
using console::checked_sqrt;
using console::ext;
using console::store_double;
using console::store_single;

void compute_degree(EllipticDesign& design) {
    console::FaultScope scope{"compute_degree"};
    EllipticDesign& d = design;
    d.EPS2 = store_double(checked_power(10, ext{d.AMAX} / 10) - 1);
    d.L = store_double(checked_sqrt(checked_divide(checked_power(10, ext{d.AMIN} / 10) - 1, d.EPS2)));
    d.S = store_double(checked_divide(d.FH, d.FB));
    // Discrimination modulus 1/L and selectivity modulus 1/S, each with its complement; the
    // calls run in this order so that a fault names the first impossible one.
    d.K1 = store_single(complete_elliptic_k(store_double(checked_divide(1, d.L)), d.PI));
    d.K1P = complete_elliptic_k(store_double(checked_sqrt(1 - checked_divide(1, ext{d.L} * d.L))), d.PI);
    d.KP = complete_elliptic_k(store_double(checked_sqrt(1 - checked_divide(1, ext{d.S} * d.S))), d.PI);
    d.k = store_double(checked_divide(1, d.S));
    d.KK = complete_elliptic_k(d.k, d.PI);
    // The degree equation: N must reach K(k) K'(1/L) / (K'(k) K(1/L)).
    d.N = degree_from_ratio(checked_divide(d.K1P, ext{d.K1} * d.KP) * d.KK);
    d.R = 1;
    d.P = d.N == 2 * std::floor(ext{d.N} / 2) ? 1.0f : 0.0f;
}

float degree_from_ratio(ext ratio) {
    return store_single(std::floor(ratio) + 1);
}

void compute_loss_poles(EllipticDesign& design, const std::function<void(float)>& pole_found) {
    console::FaultScope scope{"compute_loss_poles"};
    EllipticDesign& d = design;
    if (std::floor(ext{d.N} / 2) > max_loss_poles) {
        throw DesignRefused("DEGREE ABOVE 51: MORE THAN 25 LOSS POLES");
    }
    d.M = static_cast<std::int16_t>(std::floor(ext{d.N} / 2));
    for (float I = 1; I <= d.M; I = console::advance(I, 1)) {
        const std::size_t i = console::table_position(I);
        // The poles sit at sn of the even multiples of KK/N for odd N, the odd ones for even N.
        const double u = store_double(checked_divide(2 * ext{I} - d.P, d.N) * d.KK);
        d.SN[i] = elliptic_sn(d, u);
        d.W[i] = store_double(checked_divide(d.S, d.SN[i]));
        pole_found(store_single(ext{d.FB} * d.W[i]));
    }
}

namespace {

// R times the characteristic function's pole-zero product at the frequency ratio X: each pole
// pair contributes a zero at SN(I) and a pole at W(I) = S / SN(I).
double characteristic_product(const EllipticDesign& d, double X, double R) {
    const ext X2 = ext{X} * X;
    for (float I = 1; I <= d.M; I = console::advance(I, 1)) {
        const std::size_t i = console::table_position(I);
        R = store_double(checked_divide(X2 - ext{d.SN[i]} * d.SN[i], X2 - ext{d.W[i]} * d.W[i]) * R);
    }
    return R;
}

}  // namespace

void normalise_loss(EllipticDesign& design) {
    console::FaultScope scope{"normalise_loss"};
    // R still holds the 1 that compute_degree left for this.
    design.R = characteristic_product(design, 1, design.R);
    design.RN = store_single(checked_divide(1, design.R));
}

float loss_at(EllipticDesign& design, float F) {
    console::FaultScope scope{"loss_at"};
    EllipticDesign& d = design;
    const double X = store_double(checked_divide(F, d.FB));
    // An odd-degree characteristic function has a zero at the origin, an even one does not.
    d.R = store_double(ext{d.RN} * checked_power(X, 1 - ext{d.P}));
    d.R = characteristic_product(d, X, d.R);
    return store_single(checked_divide(10 * console::checked_ln(ext{d.EPS2} * d.R * d.R + 1), console::checked_ln(10)));
}

}  // namespace cauerloss
