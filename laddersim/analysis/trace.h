#pragma once
// A response as the plots draw it: functions of the frequency that the analysis hands to the
// rendering, which samples them at the frequencies of its own grid.

#include <functional>
#include <string>
#include <vector>

namespace laddersim {

// The ladder as printed, or one with its parts changed.
struct Trace {
    std::string parts;  // empty for the ladder as printed; "E12 parts" for one rounded to E12
    std::function<long double(long double)> loss_db;  // of the frequency in hertz
    std::function<long double(long double)> delay_s;
    // -20 log10 |S11|, the return loss; empty with an open load, which reflects all it gets
    // and has no source-side match to measure.
    std::function<long double(long double)> return_loss_db{};
    // The phase of S21 in degrees at ascending frequencies, unwrapped from the first
    // (analysis/phase.h); every trace on the same turn as the printed ladder's there.
    std::function<std::vector<long double>(const std::vector<long double>&)> phase_deg{};
};

}  // namespace laddersim
