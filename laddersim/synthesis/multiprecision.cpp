#include "laddersim/synthesis/multiprecision.h"

#include <algorithm>
#include <stdexcept>

#include <boost/math/constants/constants.hpp>
#include <boost/math/tools/roots.hpp>
#include <boost/multiprecision/eigen.hpp>
#include <unsupported/Eigen/Polynomials>

namespace laddersim::synthesis {

Polynomial product(const Polynomial& a, const Polynomial& b) {
    if (a.empty() || b.empty()) return {};
    Polynomial p(a.size() + b.size() - 1, Real(0));
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) p[i + j] += a[i] * b[j];
    return p;
}

Real value_at(const Polynomial& p, const Real& x) {
    Real v = 0;
    for (auto c = p.rbegin(); c != p.rend(); ++c) v = v * x + *c;
    return v;
}

Complex value_at(const Polynomial& p, const Complex& x) {
    Complex v(0);
    for (auto c = p.rbegin(); c != p.rend(); ++c) v = v * x + *c;
    return v;
}

namespace {

// The companion matrix's eigenvalues, in whatever arithmetic T is.
template <class T>
std::vector<std::complex<T>> companion_roots(const Polynomial& p) {
    Eigen::Matrix<T, Eigen::Dynamic, 1> c(static_cast<Eigen::Index>(p.size()));
    for (std::size_t i = 0; i < p.size(); ++i) c[static_cast<Eigen::Index>(i)] = static_cast<T>(p[i]);
    const Eigen::PolynomialSolver<T, Eigen::Dynamic> solver(c);
    std::vector<std::complex<T>> r;
    for (Eigen::Index i = 0; i < solver.roots().size(); ++i) r.push_back(solver.roots()[i]);
    return r;
}

// How far the monic polynomial of these roots lies from p, against p's largest coefficient.
Real mismatch(const Polynomial& p, const std::vector<Complex>& roots) {
    std::vector<Complex> q{Complex(1)};
    for (const Complex& z : roots) {
        q.push_back(Complex(0));
        for (std::size_t i = q.size() - 1; i > 0; --i) q[i] = q[i - 1] - z * q[i];
        q[0] = -z * q[0];
    }
    Real largest = 0, off = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        largest = std::max(largest, abs(p[i] / p.back()));
        off = std::max(off, abs(q[i] - p[i] / p.back()));
    }
    return off / largest;
}

}  // namespace

std::vector<Complex> roots(const Polynomial& p) {
    if (p.size() < 2 || p.back() == 0) throw std::logic_error("roots: no leading coefficient");
    if (p.size() == 2) return {Complex(-p[0] / p[1])};
    // The companion matrix in double, each root then refined by Newton's method in the full
    // precision (Boost.Math's complex Newton), is some ten times faster than the companion matrix
    // in the full precision. (Eigen's solver takes twenty times as long in long double as in
    // double, for three more digits that one Newton step gives.) Refinement can take two close roots to one, and creeps towards a
    // multiple root: then the monic polynomial of the roots is not p, and the full-precision
    // companion matrix decides.
    auto value_and_slope = [&](const Complex& z) {
        Complex v(0), d(0);
        for (auto c = p.rbegin(); c != p.rend(); ++c) {
            d = d * z + v;
            v = v * z + *c;
        }
        return std::make_pair(v, d);
    };
    std::vector<Complex> out;
    for (const std::complex<double>& z : companion_roots<double>(p)) {
        // From double's 16 digits a simple root takes three steps to a hundred; more are the
        // solver's own test that the steps have stopped moving, which rounding in the
        // polynomial's value may never pass: its residue is checked below instead.
        const Complex r = boost::math::tools::complex_newton(value_and_slope, Complex(z.real(), z.imag()), 5);
        if (!isfinite(r.real()) || !isfinite(r.imag())) break;
        // Eigen gives a real root exactly real: it stays so.
        out.push_back(z.imag() == 0 ? Complex(r.real(), 0) : r);
    }
    if (out.size() == p.size() - 1 && mismatch(p, out) < Real(1e-60)) return out;
    return companion_roots<Real>(p);
}

namespace {

// The roots as real ones and one of each conjugate pair (the mean of the two as found, so that
// rounding never leaves a polynomial with an imaginary part).
struct Paired {
    std::vector<Real> real;
    std::vector<Complex> pairs;
};

Paired paired(const std::vector<Complex>& roots) {
    Paired out;
    std::vector<bool> used(roots.size(), false);
    for (std::size_t i = 0; i < roots.size(); ++i) {
        if (used[i]) continue;
        used[i] = true;
        const Complex& z = roots[i];
        if (z.imag() == 0) {
            out.real.push_back(z.real());
            continue;
        }
        std::size_t partner = roots.size();
        for (std::size_t j = i + 1; j < roots.size(); ++j)
            if (!used[j] && (partner == roots.size() || norm(roots[j] - conj(z)) < norm(roots[partner] - conj(z))))
                partner = j;
        if (partner == roots.size()) throw std::logic_error("a complex root without its conjugate");
        used[partner] = true;
        out.pairs.push_back((z + conj(roots[partner])) / Real(2));
    }
    return out;
}

}  // namespace

Polynomial from_roots(const std::vector<Complex>& roots) {
    const Paired p = paired(roots);
    Polynomial out{Real(1)};
    for (const Real& r : p.real) out = product(out, {-r, Real(1)});
    for (const Complex& z : p.pairs) out = product(out, {norm(z), -2 * z.real(), Real(1)});
    return out;
}

Polynomial squared_magnitude(const std::vector<Complex>& roots) {
    // |jw - r|^2 = x + r^2 for a real root; for a pair a +- jb,
    // (x + a^2 + b^2)^2 - 4 b^2 x.
    const Paired p = paired(roots);
    Polynomial out{Real(1)};
    for (const Real& r : p.real) out = product(out, {r * r, Real(1)});
    for (const Complex& z : p.pairs) {
        const Real r2 = norm(z), b2 = z.imag() * z.imag();
        out = product(out, {r2 * r2, 2 * r2 - 4 * b2, Real(1)});
    }
    return out;
}

Complex left_root(const Complex& x) {
    const Complex z = sqrt(-x);
    return z.real() > 0 ? -z : z;
}

Real pi_real() { return boost::math::constants::pi<Real>(); }

}  // namespace laddersim::synthesis
