// The element tables of an all-pole low-pass ladder and their scaling: the normalised values
// G(1..N) (1 ohm, 1 rad/s) become henrys (G·LS) and farads (G·CS). The equal-ripple and the
// maximally flat designers compute different prototypes but scale and draw them alike.
#pragma once

#include <array>
#include <cstddef>

namespace lowpass {

// Positions 1 to 20 are used and position 0 never is: 20 is the largest order.
inline constexpr int largest_order = 20;
inline constexpr std::size_t table_size = largest_order + 1;
using ElementTable = std::array<float, table_size>;

// The termination types the dialogue accepts: 1 equal (a resistor at both ends), 2 extreme
// (driven from a resistor, open at the far end).
enum class Termination { equal, extreme };

// Where the ladder starts: a series inductor, or a shunt capacitor.
enum class LadderForm { l_first, c_first };

struct Ladder {
    Termination termination;
    LadderForm form;
    bool operator==(const Ladder&) const = default;
};

// An order is even when N / 2 is a whole number; anything else, a non-whole order included,
// counts as odd. The parity picks the ladder form: L first for even orders, C first for odd.
bool is_even_order(float N);

// The termination of the accepted type T (exactly 2 is extreme) and the form of the order N.
Ladder ladder_for(float N, float T);

// Inductors at the odd positions and capacitors at the even ones: the ladder starts with a
// series inductor (the form of the even orders).
void scale_l_first(float N, const ElementTable& G, float LS, float CS, ElementTable& L,
                   ElementTable& C);

// Capacitors at the odd positions and inductors at the even ones: the ladder starts and,
// for an odd order, ends with a shunt capacitor.
void scale_c_first(float N, const ElementTable& G, float LS, float CS, ElementTable& L,
                   ElementTable& C);

}  // namespace lowpass
