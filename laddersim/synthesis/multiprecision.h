#pragma once
// The arithmetic of the synthesis. Building a ladder from a transfer function subtracts
// polynomials whose leading terms agree, once for every branch: each step cancels digits, and at
// orders past ten long double no longer keeps the response to 1e-6 dB. Measured between ends of
// 1:10, fifty decimal digits keep it to order 25 and miss by 0.1 dB at order 30; a hundred keep
// it to 3e-16 dB up to order 36, 8e-9 dB at 38, and miss (1.5e-5 dB) at 39: the highest order,
// 31, has seven orders to spare. The polynomial roots come from Eigen's companion matrix solver,
// which takes this type through Boost's Eigen bindings.

#include <complex>
#include <vector>

#include <boost/math/constants/constants.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

namespace laddersim::synthesis {

using Real = boost::multiprecision::cpp_bin_float_100;

}  // namespace laddersim::synthesis

// Boost.Math makes the constants of a type read from its digit strings (pi, ln 2, ...) before
// main, for every run, although only a design from requirements uses them: some 50 us of every
// start-up. Taken as a constant of run-time precision instead, each is read from the same digit
// string, to the same value, on its first use in a thread.
template <class Policy>
struct boost::math::constants::construction_traits<laddersim::synthesis::Real, Policy> {
    static_assert(std::numeric_limits<laddersim::synthesis::Real>::digits <= max_string_digits,
                  "the constants must still come from their digit strings");
    using type = boost::integral_constant<int, 0>;
};

namespace laddersim::synthesis {

using Complex = std::complex<Real>;

// Coefficients from the constant term up.
using Polynomial = std::vector<Real>;

Polynomial product(const Polynomial& a, const Polynomial& b);
Real value_at(const Polynomial& p, const Real& x);
Complex value_at(const Polynomial& p, const Complex& x);

// Every root of p, with multiplicity (p's degree of them); p's last coefficient is not zero.
std::vector<Complex> roots(const Polynomial& p);

// The monic real polynomial with these roots, which come in conjugate pairs.
Polynomial from_roots(const std::vector<Complex>& roots);

// |P(jw)|^2 as a polynomial in x = w^2, for the monic P with these roots (conjugate pairs).
Polynomial squared_magnitude(const std::vector<Complex>& roots);

// The root of z^2 = -x in the left half plane: the left-half-plane factor of P(-s^2).
Complex left_root(const Complex& x);

Real pi_real();

// e^(j pi (2k - 1) / 2n) for k = 1..n: the angles of the Butterworth and Chebyshev poles (the
// Butterworth's turned a quarter). Made by rotating the first by e^(j pi / n), two sines and
// cosines in place of 2n, which is most of those designs' time in this arithmetic; the
// rotations round to some 1e-98.
std::vector<Complex> odd_half_angles(int n);

}  // namespace laddersim::synthesis
