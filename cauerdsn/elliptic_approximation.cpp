// Elliptic approximation: the selectivity ratio, the nome and critical Q from the edges, then
// the ripple, the synthesis seed and the 3 dB estimate from the rejection.
//
// Every formula runs in extended precision and is rounded only where its result is stored;
// the single and double fields and locals below are those stores. Divisions by a literal
// constant cannot fault and are written plainly; every other division, root, logarithm,
// exponential and power goes through the checked helpers.
#include "cauerdsn/calculations.h"

#include <cmath>

#include "console/checked_math.h"
#include "console/constants.h"

namespace cauerdsn {
namespace {

using console::checked_divide;
using console::checked_exp;
using console::checked_ln;
using console::checked_power;
using console::checked_sqrt;
using console::ext;
using console::store_double;
using console::store_single;

ext square(ext x) { return x * x; }

// Arithmetic-geometric mean of (a, b), held in singles, and at most six steps of it. The
// convergence test asks for 1e-8 of the mean, finer than a single resolves, so it is met only
// once the two means coincide as singles; otherwise the sixth arithmetic mean is taken as it
// stands, without a message.
float final_arithmetic_mean(float a, float b) {
    for (int step = 1; step <= 6; ++step) {
        const float g = store_single(checked_sqrt(ext{a} * b));
        a = store_single((ext{a} + b) / 2);
        if ((ext{a} - g) * 100000000 < a) break;
        b = g;
    }
    return a;
}

}  // namespace

DesignState started_state() {
    DesignState s;
    s.DBF = store_double(checked_ln(10) / 10);
    s.PI = console::pi_single;
    return s;
}

void compute_critical_q(DesignState& s) {
    console::FaultScope scope{"compute_critical_q"};

    s.DEG = store_single(2 * ext{s.NZ} + 1);
    s.F0 = store_double(checked_sqrt(ext{s.FS} * s.FC));

    // K(k)/K'(k) for k = |FS - FC|/(FS + FC) as the ratio of two means that both start from
    // FS + FC: the means with 2*sqrt(FS*FC) and with |FS - FC|. Only the sum, product and
    // absolute difference of the edges enter, so exchanging them changes nothing here.
    const float twice_f0 = store_single(ext{s.F0} + s.F0);
    const float sum_of_edges = store_single(ext{s.FS} + s.FC);
    s.RHO = store_single(checked_divide(s.DEG, final_arithmetic_mean(sum_of_edges, twice_f0)));
    const float edge_gap = store_single(std::fabs(ext{s.FS} - s.FC));
    s.RHO = store_single(ext{s.RHO} * final_arithmetic_mean(sum_of_edges, edge_gap));

    s.QN = store_single(checked_exp(checked_divide(-ext{s.PI}, s.RHO)));
    s.QC = store_single(checked_divide(s.RHO, checked_power(s.QN, s.NZ) * (1 - ext{s.QN}) * 4));
}

void compute_ripple_and_3db(DesignState& s) {
    console::FaultScope scope{"compute_ripple_and_3db"};

    // 10^(Amin/20) as e^(Amin*DBF/2): a rejection above about 770.6 dB overflows the single.
    s.SR = store_single(checked_exp(ext{s.Amin} * s.DBF / 2));
    const float EX = store_single(checked_exp(ext{s.PI} * s.RHO));

    // Ripple that the rejection leaves in the pass band: 10*log10(1 + (SR^2 - 1)/(EX/4 + 1/EX)^2).
    const ext power_ratio_less_one = ext{s.SR} * s.SR - 1;
    s.Amax = store_single(checked_divide(
        checked_ln(checked_divide(power_ratio_less_one, square(EX / 4 + checked_divide(1, EX))) + 1),
        s.DBF));

    // TP = tan(asinh(U)/(2*RHO)). For a rejection so high that U vanishes against 1 even in
    // extended precision, TP becomes 0 and the 3 dB estimate below divides by zero.
    const float U = store_single(checked_divide(EX, (checked_sqrt(power_ratio_less_one) + s.SR) * 2));
    const float W = store_single(checked_divide(checked_ln(checked_sqrt(square(U) + 1) + U), ext{s.RHO} * 2));
    s.TP = store_single(checked_divide(std::sin(ext{W}), std::cos(ext{W})));

    s.F3 = store_double(
        ext{s.FC} + checked_divide(ext{s.FS} - s.FC, checked_divide(s.F0, square(s.TP) * s.FC) + 1));
}

}  // namespace cauerdsn
