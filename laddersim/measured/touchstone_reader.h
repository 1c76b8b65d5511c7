#pragma once
// A two-port Touchstone file as network analysers write it: version 1 (the option line, then
// one frequency a record) or version 2 (keywords in brackets), any frequency unit, the
// parameters as RI, MA or DB, any reference resistance per port.

#include <complex>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace laddersim {

struct Measurement {
    std::vector<long double> f_hz;  // rising
    // Each at f_hz[k]; S12 and S22 are read and kept, the fit uses S21 and S11.
    std::vector<std::complex<long double>> s11, s21, s12, s22;
    long double r1_ohm = 50, r2_ohm = 50;  // the references of port 1 and port 2
};

// A file that is not a two-port Touchstone file, with the line it concerns (0: the whole file).
struct MeasuredFileError : std::runtime_error {
    MeasuredFileError(int line_number, const std::string& message)
        : std::runtime_error(message), line(line_number) {}
    int line;
};

// The most a measurement may hold: a network analyser's sweep has some thousands of points.
inline constexpr std::size_t max_measured_bytes = std::size_t{64} << 20;

// Reads the S-parameters of a two-port. `name` is the file's name: an extension .sNp other
// than .s2p says another port count and is refused. Throws MeasuredFileError.
Measurement read_touchstone(std::istream& in, const std::string& name);

}  // namespace laddersim
