#pragma once
// The roots of a real polynomial, from Eigen's polynomial solver (the eigenvalues of its
// companion matrix, balanced): every root, complex ones in conjugate pairs, in double
// precision. A root errs by some 1e-15 of the polynomial's scale times its condition; where
// the callers need more, they polish the root on the function it stands for.

#include <complex>
#include <vector>

namespace laddersim::numerics {

// The roots of c[0] + c[1] x + ... + c[n] x^n; trailing zero coefficients are dropped.
std::vector<std::complex<double>> polynomial_roots(std::vector<long double> coefficients);

}  // namespace laddersim::numerics
