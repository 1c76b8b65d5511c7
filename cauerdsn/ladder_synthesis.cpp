// Ladder synthesis: the normalised resonators and capacitors of the symmetrical ladder, for
// unit terminations and unit geometric-mean angular frequency.
//
// The odd sections are built from the source end and the even ones from the load end, as two
// chains of rows of the element table; the middle section is reached by both, which gives the
// precision test. All table entries and locals are doubles; every formula runs in extended
// precision and is rounded to double where it is stored.
#include "cauerdsn/calculations.h"

#include "console/checked_math.h"

namespace cauerdsn {
namespace {

using console::checked_divide;
using console::checked_power;
using console::ext;
using console::store_double;
using console::store_single;

ext square(ext x) { return x * x; }

// The theta-function products converge like powers of the nome; a power below this is lost
// against 1 even in extended precision. The threshold is the single nearest 2.5E-19, compared
// with the double power: the number of factors taken, and so the last digits, depend on it.
constexpr float negligible_power = 2.5E-19f;

// Bounds the products for a nome so close to 1 that the powers fall only slowly.
constexpr int max_product_factors = 1024;

}  // namespace

void synthesize_ladder(DesignState& s) {
    console::FaultScope scope{"synthesize_ladder"};
    auto& E = s.E;
    auto& P = s.P;
    const int nz = zero_count(s);

    // Column 3 of row NZ first collects the product that maps the seed TP through every
    // power QN^(m*DEG); it then anchors the running sum of column 3.
    E[nz][3] = s.TP;
    const double T2 = store_double(ext{s.TP} * s.TP);

    for (int k = 1; k <= 2 * nz; ++k) P[k] = 1;

    // P(i) collects (1 - QN^e)/(1 + QN^e) for e = i, i + DEG, i + 2*DEG, ...: the counter runs
    // through 1 to 2*NZ, and at the end of each cycle the power QN^(m*DEG) goes into E(NZ, 3)
    // instead and is skipped for P.
    double QK = s.QN;
    int I = 1;
    for (int factor = 1; factor <= max_product_factors; ++factor) {
        P[I] = store_double(checked_divide(P[I] * (1 - ext{QK}), 1 + ext{QK}));
        if (ext{s.DEG} - 1 <= I) {
            QK = store_double(ext{QK} * s.QN);
            const double YK = store_double(square(checked_divide(1 - ext{QK}, 1 + ext{QK})));
            E[nz][3] = store_double(checked_divide(E[nz][3] * (T2 + ext{YK}), T2 * ext{YK} + 1));
            I = 0;
        }
        QK = store_double(ext{QK} * s.QN);
        if (QK < negligible_power) break;
        ++I;
    }

    // The section poles come in pairs e and DEG - e; folding makes P symmetric about DEG/2.
    const int deg = static_cast<int>(s.DEG);
    for (I = 1; I <= nz; ++I) {
        P[I] = store_double(P[I] * ext{P[deg - I]});
        P[deg - I] = P[I];
    }

    for (I = 1; I <= nz; ++I) {
        E[I][2] = store_double(checked_divide(P[2 * I] * (1 - checked_power(P[I], 4)), P[I]));
        E[I][0] = store_double(E[nz][3] * ext{P[I]});
    }

    // Both chains at once: column 1 steps along the capacitors from the source end, column 3
    // becomes a running sum downwards from row NZ, whose entry stays the product above.
    E[1][1] = store_double(checked_divide(1, E[nz][0]));
    for (I = 1; I <= nz - 1; ++I) {
        E[I + 1][1] = store_double(
            checked_divide(E[I][1] - ext{E[nz - I][0]}, E[I][1] * ext{E[nz - I][0]} + 1));
        E[nz - I][3] = store_double(
            E[nz - I + 1][3] + checked_divide(E[nz][3] * ext{E[I][2]}, square(E[I][0]) + 1));
    }

    // Row I now holds the resonator of section I: the reciprocal inductance in column 0, the
    // capacitor next to it in column 1 and P(I)^2 in column 2.
    for (I = 1; I <= nz; ++I) {
        E[I][0] = store_double(
            (checked_divide((square(E[I][1]) + 1) * E[I][3], E[I][2]) - checked_divide(E[I][1], P[I])) / 2);
        E[I][1] = store_double(E[I][1] * ext{P[I]});
        E[I][2] = store_double(square(P[I]));
    }

    // Row NZ + 1 starts as row NZ and is carried on in the other chain, so that section NZ is
    // reached from both ends of the ladder.
    for (int column = 0; column <= 2; ++column) E[nz + 1][column] = E[nz][column];

    if (nz == 1) {
        // Rows 1 and 2 are plain copies: nothing to eliminate, nothing to compare. The test
        // value is 0 rather than whatever an earlier design left behind.
        s.PT = 0;
        return;
    }

    // Elimination along the odd chain, then the even one: each row is updated by every
    // earlier row of its chain, the earliest first.
    for (int M = 1; M <= 2; ++M) {
        for (int J = M + 2; J <= nz + 1; J += 2) {
            for (I = M; I <= J - 2; I += 2) {
                const double D1 = store_double(E[I][1] - ext{E[J][1]});
                const double D2 = store_double(
                    checked_divide(1, checked_divide(D1, (E[J][2] - ext{E[I][2]}) * E[I][0]) - 1));
                E[J][0] = store_double((E[J][0] - ext{E[I][0]}) * D2 * D2 - E[I][0] * (1 + ext{D2} + D2));
                E[J][1] = store_double(D1 * ext{D2});
            }
        }
    }

    // Rows NZ and NZ + 1 describe the same resonator reached through the two chains; their
    // relative difference is the numerical error the synthesis has accumulated.
    s.PT = store_single(checked_divide(E[nz][0], E[nz + 1][0]) - 1);
}

}  // namespace cauerdsn
