// The current filter of cauerloss: its requirements, the quantities the degree step leaves
// for the pole and loss steps, and the pole tables. One record per run, overwritten by each
// new filter; every field is written before it is read within a filter.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>

namespace cauerloss {

// The pole tables hold 25 poles, which limits a design to degree 2 * 25 + 1.
inline constexpr int max_loss_poles = 25;
inline constexpr int max_degree = 2 * max_loss_poles + 1;

struct EllipticDesign {
    // Computed once at start-up as 4 * arctan(1), shared by every calculation.
    double PI = 0;

    // The filter as typed: ripple and stop-band loss in dB, band edges in Hz.
    float AMAX = 0;
    float AMIN = 0;
    float FB = 0;
    float FH = 0;

    double EPS2 = 0;  // ripple factor squared
    double L = 0;     // discrimination
    double S = 0;     // selectivity ratio FH / FB
    double k = 0;     // selectivity modulus 1 / S
    float K1 = 0;     // K(1/L); kept as a single, which the degree ratio inherits
    double K1P = 0;   // K of the complementary discrimination modulus
    double KP = 0;    // K(k'), the complementary integral of k
    double KK = 0;    // K(k)
    float N = 0;      // degree
    float P = 0;      // 1 for even N, 0 for odd N
    std::int16_t M = 0;  // number of loss poles, the whole part of N / 2

    // Indexed from 1; entry 0 is never used. SN holds single-precision values.
    std::array<double, max_loss_poles + 1> SN{};
    std::array<double, max_loss_poles + 1> W{};

    float RN = 0;  // makes the characteristic function 1 at FB
    double R = 0;  // characteristic function, working value
};

// Requirements the program cannot design, for a reason the user can act on: the dialogue
// prints the text as one line and starts the new filter again. Unlike a fault, the program
// goes on.
class DesignRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace cauerloss
