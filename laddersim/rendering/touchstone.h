#pragma once
// A ladder's two-port S-parameters as a Touchstone file (.s2p), in hertz.

#include <string>
#include <vector>

#include "laddersim/analysis/s_parameters.h"
#include "laddersim/model/losses.h"
#include "laddersim/reading/session.h"

namespace laddersim {

// The samples as the analysis took them of `ladder`; `heading` is a comment line or more (without the "!"), such as the design's description.
// Version 1, which every reader takes, refers both ports to one resistance, the source's, and
// its header states the load the ladder is designed for (a reader renormalises port 2 to it).
// Version 2 refers each port to its own termination, port 1 to the source resistance and port
// 2 to the load, in its [Reference] line; older readers do not take it. A ladder whose far
// end is open has no load resistance: its port 2 is referred to the source resistance in
// either version, and the header says so.
enum class TouchstoneVersion { one = 1, two = 2 };
// The version decides port 2's reference: SParameterRequest::port2_to_load for version 2.
std::string touchstone_text(const Ladder& ladder, const SParameters& samples, const std::string& heading,
                            TouchstoneVersion version = TouchstoneVersion::one);

// The Touchstone file of design `number`'s ladder, from the samples the analysis took of it:
// its heading names the design, the series its parts were rounded to, and their losses.
std::string touchstone_file(const Design& design, int number, const Ladder& ladder,
                            const Losses& losses, const char* series_name, const SParameters& samples,
                            TouchstoneVersion version);
inline bool port2_to_load(TouchstoneVersion version) { return version == TouchstoneVersion::two; }

}  // namespace laddersim
