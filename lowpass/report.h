// The report lines that both all-pole low-pass designers print alike, up to the spacing the
// caller hands in.
#pragma once

#include <string_view>

namespace lowpass {

// The attenuation at FS and the order: "ATTENUATION OF THIS LOWPASS AT (FS) WILL BE: ", AS,
// the unit text, "  N= " and N.
void print_attenuation_line(float AS, std::string_view unit, float N);

// The zero-frequency group delay in seconds, on a line of its own.
void print_delay_line(float TD);

}  // namespace lowpass
