#pragma once
// A response as the plots draw it: functions of the frequency that the analysis hands to the
// rendering, which samples them at the frequencies of its own grid.

#include <functional>
#include <string>

namespace laddersim {

// The ladder as printed, or one with its parts changed.
struct Trace {
    std::string parts;  // empty for the ladder as printed; "E12 parts" for one rounded to E12
    std::function<long double(long double)> loss_db;  // of the frequency in hertz
    std::function<long double(long double)> delay_s;
};

}  // namespace laddersim
