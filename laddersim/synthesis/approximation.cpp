#include "laddersim/synthesis/approximation.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <stdexcept>

#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/ellint_rf.hpp>
#include <boost/math/special_functions/jacobi_elliptic.hpp>
#include <boost/math/tools/roots.hpp>

namespace laddersim::synthesis {

const char* response_name(Response r) {
    switch (r) {
    case Response::butterworth: return "Butterworth";
    case Response::chebyshev: return "Chebyshev";
    case Response::bessel: return "Bessel";
    case Response::gaussian: return "Gaussian";
    case Response::legendre: return "Legendre";
    case Response::inverse_chebyshev: return "inverse Chebyshev";
    case Response::elliptic: return "elliptic";
    }
    return "";
}

bool has_finite_zeros(Response r) { return r == Response::inverse_chebyshev || r == Response::elliptic; }

std::optional<Response> response_named(const std::string& name) {
    for (Response r : {Response::butterworth, Response::chebyshev, Response::bessel, Response::gaussian,
                       Response::legendre, Response::inverse_chebyshev, Response::elliptic}) {
        std::string lower = response_name(r);
        for (char& c : lower) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == name) return r;
    }
    return std::nullopt;
}

namespace {

// 10^(dB/10) - 1: eps^2 of a ripple, or the power ratio less one of a loss.
Real epsilon_squared(long double ripple_db) { return pow(Real(10), Real(ripple_db) / 10) - 1; }

// The Chebyshev polynomial T_n(w), by its recurrence, exact for every w.
Real chebyshev_t(int n, const Real& w) {
    Real a = 1, b = w;
    if (n == 0) return a;
    for (int k = 1; k < n; ++k) {
        const Real c = 2 * w * b - a;
        a = b;
        b = c;
    }
    return b;
}

// The Bessel polynomial B_n(s) = sum (2n-k)! / (2^(n-k) k! (n-k)!) s^k, monic.
Polynomial bessel_polynomial(int n) {
    Polynomial p(static_cast<std::size_t>(n) + 1);
    p[static_cast<std::size_t>(n)] = 1;
    // a_(k-1) / a_k = k (2n - k + 1) / (2 (n - k + 1)), from the factorials.
    for (int k = n; k >= 1; --k)
        p[static_cast<std::size_t>(k - 1)] =
            p[static_cast<std::size_t>(k)] * Real(k) * Real(2 * n - k + 1) / Real(2 * (n - k + 1));
    return p;
}

// |B_n(jw)|^2 / B_n(0)^2: the Bessel response's inverse power, delay-normalised.
Real bessel_inverse_power(const Polynomial& b, const Real& w) {
    return norm(value_at(b, Complex(0, w))) / (b[0] * b[0]);
}

// The scales below are found in long double: they only place the 3.01 dB point, to 1e-19, and
// the poles and the defining function take the same value, so that they agree to every digit.
// A search in a hundred digits cost more than the rest of the design.
std::uintmax_t search_steps = 200;

// The 3.01 dB frequency of the delay-normalised Bessel response.
Real bessel_half_power(const Polynomial& b, int n) {
    std::vector<long double> c;
    for (const Real& x : b) c.push_back(static_cast<long double>(x));
    auto f = [&](long double w) {
        std::complex<long double> v(0);
        for (auto k = c.rbegin(); k != c.rend(); ++k) v = v * std::complex<long double>(0, w) + *k;
        return std::norm(v) / (c[0] * c[0]) - 2;
    };
    std::uintmax_t steps = search_steps;
    const auto [lo, hi] = boost::math::tools::toms748_solve(f, 0.5L, 2.0L * n + 2, boost::math::tools::eps_tolerance<long double>(), steps);
    return Real((lo + hi) / 2);
}

// The Gaussian's a: sum a^k / k! = 2 at w = 1, for 3.01 dB there.
Real gaussian_scale(int n) {
    auto f = [&](long double a) {
        long double term = 1, sum = 1;
        for (int k = 1; k <= n; ++k) sum += term *= a / k;
        return sum - 2;
    };
    std::uintmax_t steps = search_steps;
    const auto [lo, hi] = boost::math::tools::toms748_solve(f, 0.5L, 1.0001L, boost::math::tools::eps_tolerance<long double>(), steps);
    return Real((lo + hi) / 2);
}

Polynomial gaussian_inverse_power(int n) {
    const Real a = gaussian_scale(n);
    Polynomial p(static_cast<std::size_t>(n) + 1);
    Real term = 1;
    p[0] = 1;
    for (int k = 1; k <= n; ++k) p[static_cast<std::size_t>(k)] = term *= a / k;
    return p;
}

Polynomial sum(Polynomial a, const Polynomial& b) {
    if (a.size() < b.size()) a.resize(b.size(), Real(0));
    for (std::size_t i = 0; i < b.size(); ++i) a[i] += b[i];
    return a;
}

Polynomial scaled(Polynomial p, const Real& k) {
    for (Real& c : p) c *= k;
    return p;
}

// 1 + L_n(x), x = w^2, by the construction of the optimum monotonic response: L_n(x) is the
// integral from -1 to 2x - 1 of the square of a sum of Legendre polynomials (times (1 + t) for
// an even order), with the coefficients that make its slope at the edge the steepest.
Polynomial legendre_inverse_power(int n) {
    const int k = (n - 1) / 2;
    // Legendre polynomials P_0 .. P_k.
    std::vector<Polynomial> p{{Real(1)}, {Real(0), Real(1)}};
    for (int i = 1; i < k; ++i)
        p.push_back(sum(scaled(product({Real(0), Real(1)}, p[static_cast<std::size_t>(i)]), Real(2 * i + 1) / (i + 1)),
                        scaled(p[static_cast<std::size_t>(i - 1)], Real(-i) / (i + 1))));
    Polynomial s{Real(0)};
    for (int i = 0; i <= k; ++i) {
        Real a = 0;
        if (n % 2 == 1) a = Real(2 * i + 1) / (sqrt(Real(2)) * (k + 1));
        else if ((i % 2) == (k % 2)) a = Real(2 * i + 1) / sqrt(Real((k + 1) * (k + 2)));
        s = sum(s, scaled(p[static_cast<std::size_t>(i)], a));
    }
    Polynomial integrand = product(s, s);
    if (n % 2 == 0) integrand = product(integrand, {Real(1), Real(1)});
    Polynomial integral(integrand.size() + 1, Real(0));
    for (std::size_t i = 0; i < integrand.size(); ++i) integral[i + 1] = integrand[i] / Real(i + 1);
    // Substitute t = 2x - 1 and take the value at t = -1 (x = 0) away.
    Polynomial l;
    for (auto c = integral.rbegin(); c != integral.rend(); ++c) l = sum(product(l, {Real(-1), Real(2)}), {*c});
    l[0] = 1;  // 1 + (F(2x - 1) - F(-1))
    return l;
}

Polynomial inverse_power_polynomial(const AllPole& a) {
    return a.response == Response::gaussian ? gaussian_inverse_power(a.order) : legendre_inverse_power(a.order);
}

// A characteristic function on the axis by its factors: K(w) = gain w^dc prod (w^2 - z^2) /
// prod (w^2 - p^2), z the reflection zeros and p the loss poles, one of each pair, rising.
struct Characteristic {
    std::vector<Real> zeros, poles;
    int dc = 0;
    Real gain = 1;
    Real at(const Real& w) const {
        Real v = dc == 0 ? gain : gain * pow(w, dc);
        for (const Real& z : zeros) v *= w * w - z * z;
        for (const Real& p : poles) v /= w * w - p * p;
        return v;
    }
};

// R_n(w), normalised to R_n(1) = 1, the ripple's edge: zeros z_i = sn((2i - 1 + n mod 2) K/n, k)
// and a zero at DC for odd n, poles 1/(k z_i).
Characteristic elliptic_function(int n, const Real& k) {
    const Real big_k = boost::math::ellint_1(k);
    Characteristic r;
    r.dc = n % 2;
    for (int i = 1; i <= n / 2; ++i) {
        const Real z = boost::math::jacobi_sn(k, (2 * i - 1 + n % 2) * big_k / n);
        r.zeros.push_back(z);
        r.poles.push_back(1 / (k * z));
        r.gain *= (1 - r.poles.back() * r.poles.back()) / (1 - z * z);
    }
    std::reverse(r.poles.begin(), r.poles.end());
    return r;
}

// The inverse Chebyshev's K = 1 / (eps T_n(1/w)): a zero of order n at DC, the loss poles
// 1/cos((2i - 1) pi / 2n), rising.
Characteristic inverse_chebyshev_function(int n, long double stop_min_db) {
    const Real pi = pi_real();
    Characteristic r;
    r.dc = n;
    r.gain = sqrt(epsilon_squared(stop_min_db)) / pow(Real(2), n - 1);
    for (int i = 1; i <= n / 2; ++i) {
        const Real c = cos(pi * (2 * i - 1) / (2 * n));
        r.poles.push_back(1 / c);
        r.gain /= c * c;
    }
    return r;
}

// The bilinear map x_a = (a x + c) / (x + b) in x = w^2 from a modified form to its type-a
// function: g(1) = 1, g(inf) = a the highest loss pole's x, g(0) = c / b the x of the reflection
// zero moved to DC (0 for type b). Increasing, so the bands keep their order.
template <class T>
struct EvenMap {
    T a, b, c;
    EvenMap(const T& pole_x, const T& zero_x) : a(pole_x), b((pole_x - 1) / (1 - zero_x)), c(zero_x * b) {}
    T to_type_a(const T& x) const { return (a * x + c) / (x + b); }
    T from_type_a(const T& y) const { return (y * b - c) / (a - y); }
    std::complex<T> from_type_a(const std::complex<T>& y) const { return (y * b - c) / (a - y); }
};

template <class T>
EvenMap<T> even_map(const T& highest_pole, const T& lowest_zero, EvenType t) {
    return EvenMap<T>(highest_pole * highest_pole, t == EvenType::c ? lowest_zero * lowest_zero : T(0));
}

bool modified(const AllPole& a) { return has_finite_zeros(a.response) && a.order % 2 == 0; }

// The x of the stop edge of the even-order elliptic form made from selectivity k: its type-a
// edge 1/k mapped back. Each type-a function gives a form whose stop edge lies further out.
template <class T>
T even_stop_x(int n, EvenType t, const T& k) {
    const T z = boost::math::jacobi_sn(k, boost::math::ellint_1(k) / n);  // the lowest reflection zero
    return even_map<T>(1 / (k * z), z, t).from_type_a(1 / (k * k));
}

// The type-a function a's form is made from.
Characteristic type_a_function(const AllPole& a) {
    if (a.response == Response::elliptic) return elliptic_function(a.order, Real(type_a_selectivity(a)));
    return inverse_chebyshev_function(a.order, a.stop_min_db);
}

std::optional<EvenMap<Real>> map_of(const AllPole& a, const Characteristic& type_a) {
    if (!modified(a) || type_a.poles.empty()) return std::nullopt;
    return even_map<Real>(type_a.poles.back(), type_a.zeros.empty() ? Real(0) : type_a.zeros.front(), a.even_type);
}

// The characteristic function of the form built: the type-a one, or at an even order the
// modified form, its factors mapped back (the highest pole to infinity, for type c the lowest
// zero to DC) and its gain set so that both agree at 1, which the map keeps.
Characteristic characteristic(const AllPole& a) {
    const Characteristic type_a = type_a_function(a);
    const std::optional<EvenMap<Real>> g = map_of(a, type_a);
    if (!g) return type_a;
    Characteristic m;
    m.dc = type_a.dc;
    for (std::size_t i = 0; i < type_a.zeros.size(); ++i) {
        if (i == 0 && a.even_type == EvenType::c) m.dc += 2;
        else m.zeros.push_back(sqrt(g->from_type_a(type_a.zeros[i] * type_a.zeros[i])));
    }
    for (std::size_t i = 0; i + 1 < type_a.poles.size(); ++i)
        m.poles.push_back(sqrt(g->from_type_a(type_a.poles[i] * type_a.poles[i])));
    m.gain = type_a.at(Real(1)) / m.at(Real(1));
    return m;
}

// The frequency of the type-a function at which a's form takes its value at w.
Real type_a_frequency(const AllPole& a, const Characteristic& type_a, const Real& w) {
    const std::optional<EvenMap<Real>> g = map_of(a, type_a);
    return g ? sqrt(g->to_type_a(w * w)) : w;
}

// (z^2 - x)^2 over the zeros, times x^dc: |prod (s^2 + z^2)|^2 at s = jw, x = w^2.
Polynomial squared_on_axis(const std::vector<Real>& zeros, int dc, const Real& gain) {
    Polynomial p{gain * gain};
    for (int i = 0; i < dc; ++i) p = product(p, {Real(0), Real(1)});
    for (const Real& z : zeros) {
        const Polynomial f{z * z, Real(-1)};
        p = product(p, product(f, f));
    }
    return p;
}

// F(s) = gain s^dc prod (s^2 + z^2).
Polynomial on_axis(const std::vector<Real>& zeros, int dc, const Real& gain) {
    Polynomial p{gain};
    for (int i = 0; i < dc; ++i) p = product(p, {Real(0), Real(1)});
    for (const Real& z : zeros) p = product(p, {z * z, Real(0), Real(1)});
    return p;
}

// The poles of 1/(1 + |F/P|^2): the left roots of |F|^2 + |P|^2 in x = w^2. The inverse
// Chebyshev's are found so; the elliptic's come in closed form below.
std::vector<Complex> poles_as_roots(const std::vector<Real>& zeros, const std::vector<Real>& reflection_zeros, int dc,
                                    const Real& gain) {
    Polynomial q = squared_on_axis(reflection_zeros, dc, gain);
    const Polynomial p = squared_on_axis(zeros, 0, Real(1));
    for (std::size_t i = 0; i < p.size(); ++i) q[i] += p[i];
    std::vector<Complex> poles;
    for (const Complex& x : roots(q)) poles.push_back(left_root(x));
    return poles;
}

// The poles of the type-a elliptic 1/(1 + eps^2 R_n(w)^2), selectivity k, discrimination k1,
// in closed form: p = j cd((u - j v) K, k), u = (2i - 1)/n, i = 1 .. ceil(n/2) (u = 1, at an
// odd order, is the real pole), with their conjugates. v K is the real b at which R_n takes
// j/eps: b = K F(atan(1/eps), k1') / (n K1), F written as Carlson's R_F(eps^2, eps^2 + k1^2,
// 1 + eps^2), the same integral from eps and k1 themselves, with no angle near pi/2 and no
// modulus near 1 to form (at 6e-17 dB, eps^2 is 1.4e-17 and k1 smaller still). The complex
// argument goes through the addition formula with sn, cn, dn of b at the complementary modulus
// (Jacobi's imaginary transformation), so every step is a Jacobi function at a real argument.
// As roots of |F|^2 + |P|^2 (a polynomial of degree n in x, at a hundred digits) the poles left
// a residual of up to 1e-67 of its terms at order 31; these leave 1e-83, and take half the time
// of an order-31 design, which the companion matrix's eigenvalues dominated.
std::vector<Complex> elliptic_poles(int n, const Real& k, const Real& eps, const Real& k1) {
    using boost::math::ellint_1;
    using boost::math::jacobi_elliptic;
    const Real big_k = ellint_1(k), big_k1 = ellint_1(k1);
    const Real e2 = eps * eps;
    const Real b = big_k * boost::math::ellint_rf(e2, e2 + k1 * k1, 1 + e2) / (n * big_k1);
    const Real kc = sqrt(1 - k * k);
    Real c1, d1;
    const Real s1 = jacobi_elliptic(kc, b, &c1, &d1);
    std::vector<Complex> poles;
    for (int i = 1; 2 * i - 1 <= n; ++i) {
        // cd(x) = sn(x + K); sn(a - j b) by the addition formula, times j.
        Real c, d;
        const Real s = jacobi_elliptic(k, big_k * (2 * i - 1) / n + big_k, &c, &d);
        const Real den = c1 * c1 + k * k * s * s * s1 * s1;
        const Complex p(s1 * c1 * c * d / den, s * d1 / den);
        if (2 * i - 1 == n) {
            poles.emplace_back(p.real(), 0);
        } else {
            poles.push_back(p);
            poles.push_back(conj(p));
        }
    }
    return poles;
}

}  // namespace

long double elliptic_degree(long double k, long double ripple_db, long double stop_min_db) {
    using boost::math::ellint_1;
    const long double k1 = std::sqrt(std::expm1(ripple_db * std::log(10.0L) / 10) /
                                     std::expm1(stop_min_db * std::log(10.0L) / 10));
    // K of a complementary modulus as Carlson's R_F(0, k^2, 1): through sqrt(1 - k^2) a small
    // discrimination (a deep stop band) would keep few of its digits in 1 - k'^2, and the
    // degree of order 14 at 150 dB would be 6e-6 off.
    auto complement_k = [](long double m) { return boost::math::ellint_rf(0.0L, m * m, 1.0L); };
    return ellint_1(k) * complement_k(k1) / (complement_k(k) * ellint_1(k1));
}

long double type_a_selectivity(const AllPole& a) {
    if (a.response != Response::elliptic || !modified(a)) return a.selectivity;
    auto f = [&](long double k) { return 1 / std::sqrt(even_stop_x(a.order, a.even_type, k)) - a.selectivity; };
    // The form's edge lies beyond its type-a function's: k above the form's own, below 1.
    const long double hi = 1 - 1e-15L;
    if (!(f(hi) > 0)) return hi;
    std::uintmax_t steps = search_steps;
    const auto [lo, up] = boost::math::tools::toms748_solve(f, a.selectivity, hi, boost::math::tools::eps_tolerance<long double>(), steps);
    return (lo + up) / 2;
}

namespace {

// The discrimination k1 = 1 / R_n(1/k) of the type-a function: its least stop-band value of R_n
// is 1/k1, which the modified forms keep.
Real discrimination(const AllPole& a) {
    const Real k = Real(type_a_selectivity(a));
    return 1 / elliptic_function(a.order, k).at(1 / k);
}

}  // namespace

long double elliptic_stop_min_db(const AllPole& a) {
    const Real k1 = discrimination(a);
    return static_cast<long double>(10 * log10(1 + epsilon_squared(a.ripple_db) / (k1 * k1)));
}

long double elliptic_ripple_db(const AllPole& a, long double stop_min_db) {
    const Real k1 = discrimination(a);
    return static_cast<long double>(10 * log10(1 + epsilon_squared(stop_min_db) * k1 * k1));
}

long double elliptic_selectivity(const AllPole& a, long double stop_min_db) {
    // The degree rises with the selectivity, without bound as it nears 1.
    auto f = [&](long double k) { return elliptic_degree(k, a.ripple_db, stop_min_db) - a.order; };
    std::uintmax_t steps = search_steps;
    const auto [lo, hi] = boost::math::tools::toms748_solve(f, 1e-6L, 1 - 1e-15L, boost::math::tools::eps_tolerance<long double>(), steps);
    const long double k = (lo + hi) / 2;
    return modified(a) ? 1 / std::sqrt(even_stop_x(a.order, a.even_type, k)) : k;
}

std::string even_type_name(const AllPole& a) {
    if (!modified(a)) return "";
    return a.even_type == EvenType::c ? "type c" : "type b";
}

Approximation approximate(const AllPole& a, Poles poles) {
    const int n = a.order;
    if (n < 1 || n > max_order) throw std::invalid_argument("order out of range");
    Approximation out;
    out.of = a;
    switch (a.response) {
    case Response::butterworth:
        // e^(j pi (2k + n - 1) / 2n): the odd half angles turned a quarter.
        for (const Complex& e : odd_half_angles(n)) out.poles.emplace_back(-e.imag(), e.real());
        break;
    case Response::chebyshev: {
        const Real eps2 = epsilon_squared(a.ripple_db);
        const Real v = asinh(1 / sqrt(eps2)) / n, sh = sinh(v), ch = cosh(v);
        for (const Complex& e : odd_half_angles(n)) out.poles.emplace_back(-sh * e.imag(), ch * e.real());
        if (n % 2 == 0) out.dc_transmission = 1 / (1 + eps2);
        break;
    }
    case Response::bessel: {
        const Polynomial b = bessel_polynomial(n);
        const Real w3 = a.delay_normalised ? Real(1) : bessel_half_power(b, n);
        // prod (s - p / w3) = B(w3 s) / w3^n, B monic.
        out.denominator = b;
        for (int k = 0; k <= n; ++k) out.denominator[static_cast<std::size_t>(k)] *= pow(w3, k - n);
        if (poles == Poles::found)
            for (const Complex& p : roots(b)) out.poles.push_back(p / w3);
        break;
    }
    case Response::gaussian:
    case Response::legendre:
        for (const Complex& x : roots(inverse_power_polynomial(a))) out.poles.push_back(left_root(x));
        break;
    case Response::inverse_chebyshev:
    case Response::elliptic: {
        Characteristic k = characteristic(a);
        if (a.response == Response::elliptic) k.gain *= sqrt(epsilon_squared(a.ripple_db));
        out.zeros = k.poles;
        out.reflection = on_axis(k.zeros, k.dc, k.gain);
        if (a.response == Response::elliptic) {
            // The modified forms' poles are the type-a function's, their x = -s^2 mapped back
            // by the bilinear map: a rational map of the closed-form values, no digits lost.
            const Real sel = Real(type_a_selectivity(a));
            const Characteristic type_a = elliptic_function(n, sel);
            const std::vector<Complex> type_a_poles =
                elliptic_poles(n, sel, sqrt(epsilon_squared(a.ripple_db)), 1 / type_a.at(1 / sel));
            const std::optional<EvenMap<Real>> g = map_of(a, type_a);
            for (const Complex& p : type_a_poles) out.poles.push_back(g ? left_root(g->from_type_a(Complex(-p * p))) : p);
        } else {
            out.poles = poles_as_roots(out.zeros, k.zeros, k.dc, k.gain);
        }
        // A type-b elliptic keeps the type-a function's value at DC, where its loss ripple peaks.
        const Real dc = k.at(Real(0));
        out.dc_transmission = 1 / (1 + dc * dc);
        break;
    }
    }
    // A real pole from the formulas may carry a rounding residue as its imaginary part.
    for (Complex& p : out.poles)
        if (abs(p.imag()) < abs(p) * Real(1e-40)) p = Complex(p.real(), 0);
    if (!has_finite_zeros(a.response) && out.denominator.empty()) out.denominator = from_roots(out.poles);
    return out;
}

Real inverse_power(const AllPole& a, const Real& w) {
    const int n = a.order;
    switch (a.response) {
    case Response::butterworth: return 1 + pow(w, 2 * n);
    case Response::chebyshev: {
        const Real t = chebyshev_t(n, w);
        return 1 + epsilon_squared(a.ripple_db) * t * t;
    }
    case Response::bessel: {
        const Polynomial b = bessel_polynomial(n);
        return bessel_inverse_power(b, a.delay_normalised ? w : w * bessel_half_power(b, n));
    }
    case Response::gaussian:
    case Response::legendre: return value_at(inverse_power_polynomial(a), w * w);
    case Response::inverse_chebyshev: {
        const Real wa = type_a_frequency(a, type_a_function(a), w);
        if (wa == 0) return 1;
        const Real t = chebyshev_t(n, 1 / wa);
        return 1 + epsilon_squared(a.stop_min_db) / (t * t);
    }
    case Response::elliptic: {
        const Characteristic type_a = type_a_function(a);
        const Real r = type_a.at(type_a_frequency(a, type_a, w));
        return 1 + epsilon_squared(a.ripple_db) * r * r;
    }
    }
    return 1;
}

long double loss_db(const AllPole& a, long double w) {
    return static_cast<long double>(10 * log10(inverse_power(a, Real(w))));
}

}  // namespace laddersim::synthesis
