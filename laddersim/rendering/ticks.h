#pragma once
// Round axis ticks: values on 1-2-5 steps, one unit prefix for the whole axis, labels with the
// digits the values need and no more.

#include <string>
#include <string_view>
#include <vector>

#include "laddersim/model/units.h"

namespace laddersim {

using Prefix = SiPrefix;

// The unit of an axis and the prefixes it may take ("Hz": fHz to THz; "s": s, ms, µs, ns).
struct Unit {
    std::string base;
    std::vector<Prefix> prefixes;
};
Unit hertz_unit();
Unit second_unit();
Unit decibel_unit();
Unit degree_unit();
Unit ratio_unit();  // a plain number, such as a VSWR

// A value on the axis in its unit, as the edge marks of both pictures name it: "1.2 kHz".
struct Ticks;
std::string axis_value(long double v, const Ticks& ticks);

struct Tick {
    long double value;  // in the base unit
    std::string label;  // in the axis's prefixed unit
};

struct Ticks {
    std::vector<Tick> major;          // labelled, with a grid line
    std::vector<long double> minor;   // grid lines only (the 3, 4, 6 ... of a log decade)
    std::string unit;                 // prefix and base, as the axis title shows it
    long double factor = 1;           // of the prefix
};

// The space the labels of an axis have: along a horizontal axis each label needs its own width
// and a gap; along a vertical one a fixed spacing.
struct TickRoom {
    double length_px = 0;
    bool horizontal = true;
    double font_size = 12;
    bool monospace = false;  // a text plot: every character one cell, lengths in cells
};

// The smallest 1-2-5 step that divides `span` into at most `intervals` parts.
long double round_step(long double span, int intervals);

// Multiples of a 1-2-5 step between lo and hi (0 among them whenever it lies in range), as
// dense as the room allows and no denser than one tick per 40 pixels.
Ticks linear_ticks(long double lo, long double hi, const Unit& unit, const TickRoom& room);

// On a log axis: 1, 2 and 5 in each decade, thinned to decades where the labels would crowd;
// over less than about half a decade, where those give too few ticks, linear round steps.
Ticks log_ticks(long double lo, long double hi, const Unit& unit, const TickRoom& room);

// A value with the fewest decimals that show it exactly (at most 9), no exponent.
std::string tick_label(long double v);

}  // namespace laddersim
