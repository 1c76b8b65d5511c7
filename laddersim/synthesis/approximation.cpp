#include "laddersim/synthesis/approximation.h"

#include <complex>
#include <limits>
#include <stdexcept>

#include <boost/math/tools/roots.hpp>

namespace laddersim::synthesis {

const char* response_name(Response r) {
    switch (r) {
    case Response::butterworth: return "Butterworth";
    case Response::chebyshev: return "Chebyshev";
    case Response::bessel: return "Bessel";
    case Response::gaussian: return "Gaussian";
    case Response::legendre: return "Legendre";
    }
    return "";
}

std::optional<Response> response_named(const std::string& name) {
    for (Response r : {Response::butterworth, Response::chebyshev, Response::bessel, Response::gaussian,
                       Response::legendre}) {
        std::string lower = response_name(r);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == name) return r;
    }
    return std::nullopt;
}

namespace {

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

}  // namespace

Approximation approximate(const AllPole& a) {
    const int n = a.order;
    if (n < 1 || n > max_order) throw std::invalid_argument("order out of range");
    const Real pi = pi_real();
    Approximation out;
    out.of = a;
    switch (a.response) {
    case Response::butterworth:
        for (int k = 1; k <= n; ++k) {
            const Real theta = pi * (2 * k + n - 1) / (2 * n);
            out.poles.emplace_back(cos(theta), sin(theta));
        }
        break;
    case Response::chebyshev: {
        const Real eps2 = epsilon_squared(a.ripple_db);
        const Real v = asinh(1 / sqrt(eps2)) / n;
        for (int k = 1; k <= n; ++k) {
            const Real theta = pi * (2 * k - 1) / (2 * n);
            out.poles.emplace_back(-sinh(v) * sin(theta), cosh(v) * cos(theta));
        }
        if (n % 2 == 0) out.dc_transmission = 1 / (1 + eps2);
        break;
    }
    case Response::bessel: {
        const Polynomial b = bessel_polynomial(n);
        const Real w3 = a.delay_normalised ? Real(1) : bessel_half_power(b, n);
        for (const Complex& p : roots(b)) out.poles.push_back(p / w3);
        break;
    }
    case Response::gaussian:
    case Response::legendre:
        for (const Complex& x : roots(inverse_power_polynomial(a))) out.poles.push_back(left_root(x));
        break;
    }
    // A real pole from the formulas may carry a rounding residue as its imaginary part.
    for (Complex& p : out.poles)
        if (abs(p.imag()) < abs(p) * Real(1e-40)) p = Complex(p.real(), 0);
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
    }
    return 1;
}

long double loss_db(const AllPole& a, long double w) {
    return static_cast<long double>(10 * log10(inverse_power(a, Real(w))));
}

}  // namespace laddersim::synthesis
