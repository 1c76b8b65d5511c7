// The four programs as the process tests drive them: replies that reach the key wait after a
// design, and replies that end in a calculation fault, with the lines that show each.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lcladder_test {

struct Program {
    const char* path;
    std::vector<std::string_view> to_key_wait;  // from the first prompt
    const char* key_wait_line;
    std::vector<std::string_view> to_fault;     // from the first prompt
    const char* fault_line;
};

inline const Program programs[] = {
    {CAUERDSN, {"1", "1.2", "3", "50", "600"}, "TO EXIT PROGRAM PRESS <Q>",
     {"1", "1.2", "3", "800"}, "Overflow in compute_ripple_and_3db"},
    {EQRIPLP, {"1000", ".5", "N", "40", "2000", "50", "1"}, "TO EXIT PROGRAM PRESS <Q>",
     {"1000", ".5", "Y", "20", "100000"}, "Overflow in order_and_attenuation"},
    {BWLP, {"1000", "N", "40", "2000", "50", "1"}, "TO EXIT PROGRAM PRESS <Q>",
     {"1000", "y", "20", "10000"}, "Overflow in common_log"},
    {CAUERLOSS, {"0.5,40", "1000,1500", "1000"}, "TO EXIT PRESS <Q>",
     {"0.5,7000", "1000,1500"}, "Overflow in compute_degree"},
};

inline std::string program_name(const Program& program) {
    const std::string path = program.path;
    return path.substr(path.rfind('/') + 1);
}

inline void PrintTo(const Program& program, std::ostream* out) { *out << program.path; }

}  // namespace lcladder_test
