#pragma once
// Response of a ladder by the chain rule run from the load back to the source, in long double,
// with the derivative in angular frequency carried along for the group delay.

#include <complex>

#include "ladder.h"

namespace laddersim {

using Complex = std::complex<long double>;

inline constexpr long double pi = 3.141592653589793238462643383279502884L;

// The source voltage that puts 1 V across the load, and its derivative d/d(omega).
struct SourceVoltage {
    Complex vs;
    Complex dvs;
};

SourceVoltage source_voltage(const Ladder& ladder, long double omega);

// Insertion loss in dB at f hertz. With a resistive load it is referred to the maximum power
// the source can deliver; with an open load to the open-circuit output voltage at DC.
// Infinite at a transmission zero.
long double loss_db(const Ladder& ladder, long double f);

// Group delay in seconds at f hertz; f = 0 gives the zero-frequency delay.
long double group_delay_s(const Ladder& ladder, long double f);

// Impedance seen from the load terminals back into the ladder, the source resistor in place.
Complex output_impedance(const Ladder& ladder, long double f);

}  // namespace laddersim
