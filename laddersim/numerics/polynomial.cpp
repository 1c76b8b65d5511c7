/*
 * Hands the coefficients, lowest power first and narrowed to double, to Eigen's solver and copies
 * out its roots.
 */
#include "laddersim/numerics/polynomial.h"

#include <unsupported/Eigen/Polynomials>

namespace laddersim::numerics {

std::vector<std::complex<double>> polynomial_roots(std::vector<long double> c) {
    while (!c.empty() && c.back() == 0) c.pop_back();
    // A constant, or a list left empty once its zeros are dropped, has no roots to return.
    if (c.size() < 2) return {};
    Eigen::VectorXd p(static_cast<Eigen::Index>(c.size()));
    for (std::size_t k = 0; k < c.size(); ++k) p[static_cast<Eigen::Index>(k)] = static_cast<double>(c[k]);
    Eigen::PolynomialSolver<double, Eigen::Dynamic> solver(p);
    std::vector<std::complex<double>> out;
    for (Eigen::Index k = 0; k < solver.roots().size(); ++k) out.push_back(solver.roots()[k]);
    return out;
}

}  // namespace laddersim::numerics
