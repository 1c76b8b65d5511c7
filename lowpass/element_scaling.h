// The element tables of an all-pole low-pass ladder and their scaling: the normalised values
// G(1..N) (1 ohm, 1 rad/s) become henrys (G·LS) and farads (G·CS). The equal-ripple and the
// maximally flat designers compute different prototypes but scale and draw them alike.
#pragma once

#include <array>
#include <cstddef>

namespace lowpass {

// Positions 1 to 20 are used and position 0 never is: 20 is the largest order.
inline constexpr std::size_t table_size = 21;
using ElementTable = std::array<float, table_size>;

// An order is even when N / 2 is a whole number; anything else, a non-whole order included,
// counts as odd. The parity picks the ladder form: L first for even orders, C first for odd.
bool is_even_order(float N);

// Inductors at the odd positions and capacitors at the even ones: the ladder starts with a
// series inductor (the form of the even orders).
void scale_l_first(float N, const ElementTable& G, float LS, float CS, ElementTable& L,
                   ElementTable& C);

// Capacitors at the odd positions and inductors at the even ones: the ladder starts and,
// for an odd order, ends with a shunt capacitor.
void scale_c_first(float N, const ElementTable& G, float LS, float CS, ElementTable& L,
                   ElementTable& C);

}  // namespace lowpass
