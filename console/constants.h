// The constants the programs compute with, as the singles they are stored in. The printed
// digits follow from these stored values, not from the exact constants.
#pragma once

namespace console {

// 4 arctan(1) rounded to a single: 3.14159274...
inline constexpr float pi_single = 3.14159265358979323846f;

// log10(e) as the single 0.4342945, i.e. 0.434294492..., the factor that turns a natural
// logarithm into a common one in the low-pass designers.
inline constexpr float log10_e_single = 0.4342945f;

}  // namespace console
