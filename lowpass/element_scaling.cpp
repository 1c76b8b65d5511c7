/*
 * Turns prototype values into element values, with the parity of N deciding which table each
 * position belongs to. Both scaling loops step k by 2 and handle a pair of positions per pass,
 * writing only the entries of their form and leaving the others as they were.
 */
#include "lowpass/element_scaling.h"

#include <cmath>

#include "console/checked_math.h"
#include "console/loop_counter.h"

namespace lowpass {

using console::advance;
using console::ext;
using console::store_single;
using console::table_position;

bool is_even_order(float N) {
    // 7 / 2 = 3.5 differs from its floor 3, so 7 is odd; 8 / 2 = 4 is even.
    const ext half = ext{N} / 2;
    return half == std::floor(half);
}

Ladder ladder_for(float N, float T) {
    return {T == 2 ? Termination::extreme : Termination::equal,
            is_even_order(N) ? LadderForm::l_first : LadderForm::c_first};
}

void scale_l_first(float N, const ElementTable& G, float LS, float CS, ElementTable& L,
                   ElementTable& C) {
    const console::FaultScope scope{"scale_l_first"};
    for (float k = 1; k <= N; k = advance(k, 2)) {
        const std::size_t i = table_position(k);
        L[i] = store_single(ext{G[i]} * LS);
        // Needs no bound check while N is even: the last k is N - 1, so for N = 20 it writes
        // C[20], the final slot.
        C[i + 1] = store_single(ext{G[i + 1]} * CS);
    }
}

void scale_c_first(float N, const ElementTable& G, float LS, float CS, ElementTable& L,
                   ElementTable& C) {
    const console::FaultScope scope{"scale_c_first"};
    for (float k = 1; k <= N; k = advance(k, 2)) {
        const std::size_t i = table_position(k);
        C[i] = store_single(ext{G[i]} * CS);
        // An odd order has no partner for its last capacitor: at N = 7, k = 7 sets C[7] and skips
        // L[8].
        if (ext{k} + 1 <= N) L[i + 1] = store_single(ext{G[i + 1]} * LS);
    }
}

}  // namespace lowpass
