#include "laddersim/synthesis/multiprecision.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <boost/math/constants/constants.hpp>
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

// p(z) / p'(z) for real coefficients p (from the constant term up), by dividing p by the real
// quadratic x^2 - t x + u whose root z is (t = 2 Re z, u = |z|^2) and the quotient q once more:
// p(z) = b1 (z - t) + b0 and p'(z) = (2z - t) q(z) + b1 from the remainders. Real products only,
// four a coefficient where complex Horner takes eight.
template <class R>
std::complex<R> newton_step(const std::vector<R>& p, const std::complex<R>& z) {
    const R t = 2 * z.real(), u = z.real() * z.real() + z.imag() * z.imag();
    // b_k = a_k + t b_(k+1) - u b_(k+2), from the top; then the same over b_2.. for q.
    R b1 = 0, b0 = 0, c1 = 0, c0 = 0;
    for (std::size_t k = p.size(); k-- > 0;) {
        const R b = p[k] + t * b0 - u * b1;
        b1 = b0;
        b0 = b;
        if (k >= 2) {
            const R c = b + t * c0 - u * c1;
            c1 = c0;
            c0 = c;
        }
    }
    // b0, b1 now hold b_0, b_1; c0, c1 the quotient's own b_0, b_1 (over q = sum b_(k+2) x^k).
    const std::complex<R> value = b1 * (z - t) + b0;
    const std::complex<R> q = c1 * (z - t) + c0;
    const std::complex<R> slope = (R(2) * z - t) * q + b1;
    return value / slope;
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
        off = std::max(off, norm(q[i] - p[i] / p.back()));
    }
    return sqrt(off) / largest;
}

}  // namespace

std::vector<Complex> roots(const Polynomial& p) {
    if (p.size() < 2 || p.back() == 0) throw std::logic_error("roots: no leading coefficient");
    if (p.size() == 2) return {Complex(-p[0] / p[1])};
    // The companion matrix in double, each root then polished by Newton's method: first in long
    // double, three steps that cost next to nothing and take a simple root towards its 19
    // digits, then in the full precision until a step is so small that the error it leaves (of
    // the order of the step squared) is within the digits the synthesis needs: 50 up to degree
    // 20, where the figure tables keep every digit they print with 100, and all hundred above.
    // (Order 25 keeps 1e-6 dB with 60, but a Gaussian of that order then moves its figures by
    // 1e-12 dB.) That is two steps, at most four, where a fixed five from double's digits cost
    // twice as much; the whole is some twenty times faster than the companion matrix in the
    // full precision. (Eigen's solver takes twenty times as long in long double as in double.)
    // The steps are taken here rather than by Boost.Math's complex Newton, which stops only when
    // three iterates agree to the type's last digit (two more full-precision steps a root than
    // the digits wanted need), and after its count refuses a root whose residue is not small in
    // absolute terms: the Bessel polynomial's constant term is 1e22 at order 20. Polishing can take two close roots to one,
    // and creeps towards a multiple root: then the monic polynomial of the roots is not p, and
    // the full-precision companion matrix decides.
    std::vector<long double> coarse;
    for (const Real& c : p) coarse.push_back(static_cast<long double>(c));
    const std::size_t degree = p.size() - 1;
    const Real wanted = degree <= 20 ? Real(1e-50) : Real(1e-95);
    std::vector<Complex> out;
    for (const std::complex<double>& z : companion_roots<double>(p)) {
        std::complex<long double> start(z.real(), z.imag());
        for (int step = 0; step < 3; ++step) {
            const std::complex<long double> next = start - newton_step(coarse, start);
            if (!std::isfinite(next.real()) || !std::isfinite(next.imag())) break;
            const bool settled = std::abs(next - start) <= 4 * std::numeric_limits<long double>::epsilon() * std::abs(next);
            start = next;
            if (settled) break;
        }
        Complex r(start.real(), start.imag());
        for (int step = 0; step < 6; ++step) {
            const Complex d = newton_step(p, r);
            if (!isfinite(d.real()) || !isfinite(d.imag())) break;
            r -= d;
            if (norm(d) <= norm(r) * wanted) break;
        }
        // Eigen gives a real root exactly real: it stays so.
        out.push_back(z.imag() == 0 ? Complex(r.real(), 0) : r);
    }
    if (out.size() == degree && mismatch(p, out) < wanted * Real(1e10)) return out;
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

std::vector<Complex> odd_half_angles(int n) {
    const Real pi = pi_real();
    const Complex step(cos(pi / n), sin(pi / n));
    std::vector<Complex> out{Complex(cos(pi / (2 * n)), sin(pi / (2 * n)))};
    for (int k = 2; k <= n; ++k) out.push_back(out.back() * step);
    return out;
}

}  // namespace laddersim::synthesis
