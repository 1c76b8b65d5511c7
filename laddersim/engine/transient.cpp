#include "laddersim/engine/transient.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <Eigen/Core>
#include <unsupported/Eigen/Polynomials>

namespace laddersim {

namespace {

using Complex = std::complex<long double>;
using Poly = std::vector<long double>;  // ascending powers of p

Poly times(const Poly& a, const Poly& b) {
    Poly c(a.size() + b.size() - 1, 0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
    return c;
}

Poly plus(Poly a, const Poly& b) {
    if (a.size() < b.size()) a.resize(b.size(), 0);
    for (std::size_t i = 0; i < b.size(); ++i) a[i] += b[i];
    return a;
}

Poly scaled(Poly a, long double k) {
    for (long double& v : a) v *= k;
    return a;
}

// What normalises the parts, and the loss rates (per second) that a Q given at a frequency
// gives them: a resistance r L in series with an inductor, a conductance r C across a
// capacitor.
struct Scale {
    long double w0, r0, rate_l, rate_c;
};

// An impedance as num / den, normalised to the source resistance and to w0.
struct Rational {
    Poly num, den;
};

Rational impedance(const Network& n, const Scale& x) {
    if (n.join == Network::Join::part) {
        const long double v = n.part.value.v;
        switch (n.part.kind) {
        case PartKind::inductor: return {{x.rate_l * v / x.r0, v * x.w0 / x.r0}, {1}};
        case PartKind::capacitor: return {{1}, {x.rate_c * v * x.r0, v * x.w0 * x.r0}};
        case PartKind::resistor: return {{v / x.r0}, {1}};
        }
    }
    Rational z = impedance(n.members.front(), x);
    for (std::size_t k = 1; k < n.members.size(); ++k) {
        const Rational m = impedance(n.members[k], x);
        if (n.join == Network::Join::series)
            z = {plus(times(z.num, m.den), times(m.num, z.den)), times(z.den, m.den)};
        else
            z = {times(z.num, m.num), plus(times(z.num, m.den), times(m.num, z.den))};
    }
    return z;
}

// A value and its derivative in p, carried through the chain.
struct Dual {
    Complex v, d;
};
Dual operator+(Dual a, Dual b) { return {a.v + b.v, a.d + b.d}; }
Dual operator*(Dual a, Dual b) { return {a.v * b.v, a.d * b.v + a.v * b.d}; }
Dual inverse(Dual a) { return {Complex(1) / a.v, -a.d / (a.v * a.v)}; }

Dual impedance_at(const Network& n, Complex p, const Scale& x) {
    if (n.join == Network::Join::part) {
        const long double v = n.part.value.v;
        switch (n.part.kind) {
        case PartKind::inductor: return {p * (v * x.w0 / x.r0) + x.rate_l * v / x.r0, Complex(v * x.w0 / x.r0)};
        case PartKind::capacitor:
            return inverse({p * (v * x.w0 * x.r0) + x.rate_c * v * x.r0, Complex(v * x.w0 * x.r0)});
        case PartKind::resistor: return {Complex(v / x.r0), Complex(0)};
        }
    }
    if (n.join == Network::Join::series) {
        Dual z{0, 0};
        for (const Network& m : n.members) z = z + impedance_at(m, p, x);
        return z;
    }
    Dual y{0, 0};
    for (const Network& m : n.members) y = y + inverse(impedance_at(m, p, x));
    return inverse(y);
}

// The common powers of p, and the zero coefficients above the highest, taken off.
void reduce(Poly& num, Poly& den) {
    while (num.size() > 1 && den.size() > 1 && num.front() == 0 && den.front() == 0) {
        num.erase(num.begin());
        den.erase(den.begin());
    }
    while (num.size() > 1 && num.back() == 0) num.pop_back();
    while (den.size() > 1 && den.back() == 0) den.pop_back();
}

}  // namespace

TimeResponse::TimeResponse(const Ladder& l, const Losses& losses) {
    // w0 from the parts themselves: the geometric mean of their corner frequencies against the
    // source resistance keeps the normalised values near 1 for any band.
    // An ideal source has no resistance: the load's normalises then.
    const long double r0 = l.source_r.v > 0 || !l.load_r ? l.source_r.v : l.load_r->v;
    const long double rs = l.source_r.v / r0;
    long double log_sum = 0;
    int count = 0;
    for_each_part(l, [&](const Part& p) {
        const long double v = std::fabs(p.value.v);
        if (v == 0 || p.kind == PartKind::resistor) return;
        log_sum += std::log(p.kind == PartKind::inductor ? r0 / v : 1 / (v * r0));
        ++count;
    });
    w0_ = count ? std::exp(log_sum / count) : 1;
    // A Q given at a frequency is a fixed resistance or conductance: rational, and kept. A
    // constant Q is a loss that grows with |w|, which no rational function has: left out.
    auto rate = [&](const Quality& q) { return q.at_hz > 0 ? q.rate(0) : 0.0L; };
    losses_left_out_ = (!losses.inductor.lossless() && losses.inductor.at_hz <= 0) ||
                       (!losses.capacitor.lossless() && losses.capacitor.at_hz <= 0);
    const Scale scale{w0_, r0, rate(losses.inductor), rate(losses.capacitor)};

    // The chain matrix of the ladder times the common denominator of its branches: each branch
    // is [[1, Z], [0, 1]] or [[1, 0], [Y, 1]], and with Z = N / D it is [[D, N], [0, D]] / D.
    Poly a{1}, b{0}, c{0}, d{1}, common{1};
    for (const Branch& br : l.branches) {
        const Rational z = impedance(br.network, scale);
        Poly na, nb, nc, nd;
        if (br.placement == Placement::series) {
            // [a b; c d] [D N; 0 D]
            na = times(a, z.den);
            nb = plus(times(a, z.num), times(b, z.den));
            nc = times(c, z.den);
            nd = plus(times(c, z.num), times(d, z.den));
            common = times(common, z.den);
        } else {
            // [a b; c d] [N 0; D N] with Y = D / N
            na = plus(times(a, z.num), times(b, z.den));
            nb = times(b, z.num);
            nc = plus(times(c, z.num), times(d, z.den));
            nd = times(d, z.num);
            common = times(common, z.num);
        }
        a = na, b = nb, c = nc, d = nd;
    }
    // V_source = (a + rs c) V2 + (b + rs d) I2, rs 1 after normalising (0 for an ideal
    // source); I2 = V2 / rl, or 0 for an open load.
    Poly den = plus(a, scaled(c, rs));
    if (l.load_r) den = plus(den, scaled(plus(b, scaled(d, rs)), r0 / l.load_r->v));
    num_ = common;
    den_ = den;
    reduce(num_, den_);
    if (num_.size() > den_.size()) throw std::domain_error("a ladder whose transfer grows without bound");

    dc_gain_ = den_.front() != 0 ? num_.front() / den_.front() : 0;
    direct_ = num_.size() == den_.size() ? num_.back() / den_.back() : 0;

    const std::size_t n = den_.size() - 1;
    if (n == 0) return;
    // 1/H and its derivative from the chain itself, walked from the load to the source in
    // complex arithmetic as the engine walks it: this has none of the cancellation that the
    // expanded polynomial suffers near its roots, and it polishes the roots and gives the
    // residues, 1 / (d(1/H)/dp) at each pole.
    auto reciprocal = [&](Complex p) {
        Dual v{1, 0}, i{l.load_r ? Complex(r0 / l.load_r->v) : Complex(0), 0};
        for (std::size_t k = l.branches.size(); k-- > 0;) {
            const Branch& br = l.branches[k];
            const Dual z = impedance_at(br.network, p, scale);
            if (br.placement == Placement::series)
                v = v + z * i;
            else
                i = i + inverse(z) * v;
        }
        return v + Dual{rs, 0} * i;
    };
    Eigen::Matrix<long double, Eigen::Dynamic, 1> coefficients(static_cast<Eigen::Index>(n + 1));
    for (std::size_t k = 0; k <= n; ++k) coefficients(static_cast<Eigen::Index>(k)) = den_[k] / den_[n];
    Eigen::PolynomialSolver<long double, Eigen::Dynamic> solver(coefficients);
    for (Eigen::Index k = 0; k < solver.roots().size(); ++k) {
        Complex p = solver.roots()(k);
        // Newton steps on 1/H until they stop helping.
        Dual g = reciprocal(p);
        bool converged = false;
        for (int step = 0; step < 30 && g.d != Complex(0); ++step) {
            const Complex next = p - g.v / g.d;
            converged = std::abs(next - p) <= 1e-15L * std::abs(next);
            p = next;
            g = reciprocal(p);
            if (converged) break;
        }
        // A root of the expanded denominator where 1/H has no zero is a mode that the
        // terminals neither drive nor see: a loop of series resonators that all tune to one
        // frequency (the capacitor loops of a low-pass, after a band-stop transform). Its
        // factor is the numerator's too, and cancels. Two roots that end on one pole are one.
        if (!converged || p.real() >= 0) continue;
        bool seen = false;
        for (const Complex& q : poles_) seen = seen || std::abs(q / w0_ - p) <= 1e-9L * std::abs(p);
        if (seen) continue;
        poles_.push_back(p * w0_);
        residues_.push_back(w0_ / g.d);
    }
    // The modes must sum to the chain's own transfer function, at DC and at every pole's
    // ringing frequency, where a lost or a false pole shows most: else no figure is given.
    long double largest = std::abs(direct_), worst = 0;
    std::vector<long double> check{0};
    for (const Complex& q : poles_) check.push_back(std::fabs(q.imag()) / (2 * pi));
    for (long double f : check) {
        const Complex h = Complex(1) / reciprocal(Complex(0, 2 * pi * f / w0_)).v;
        largest = std::max(largest, std::abs(h));
        worst = std::max(worst, std::abs(transfer(f) - h));
    }
    if (!(worst <= 1e-7L * largest))
        throw std::domain_error("its time response does not resolve into simple poles");
}

Complex TimeResponse::transfer(long double f_hz) const {
    const Complex s(0, 2 * pi * f_hz);
    Complex h = direct_;
    for (std::size_t k = 0; k < poles_.size(); ++k) h += residues_[k] / (s - poles_[k]);
    return h;
}

long double TimeResponse::step(long double t) const {
    if (t < 0) return 0;
    // At 0+ the modes cancel but for the part that passes straight through; summed, they
    // would leave their rounding.
    if (t == 0) return direct_;
    // The step's transform H(s)/s: H(0) at s = 0, residue r / p at each pole.
    Complex y = dc_gain_;
    for (std::size_t k = 0; k < poles_.size(); ++k) y += residues_[k] / poles_[k] * std::exp(poles_[k] * t);
    return y.real();
}

TimeResponse::Samples TimeResponse::samples(long double dt, std::size_t n) const {
    Samples s{std::vector<long double>(n, dc_gain_), std::vector<long double>(n, 0)};
    for (std::size_t k = 0; k < poles_.size(); ++k) {
        const Complex factor = std::exp(poles_[k] * dt);
        Complex mode = 1;
        const Complex step_weight = residues_[k] / poles_[k];
        for (std::size_t i = 0; i < n; ++i, mode *= factor) {
            s.step[i] += (step_weight * mode).real();
            s.impulse[i] += (residues_[k] * mode).real();
        }
    }
    if (n > 0) s.step[0] = direct_;
    return s;
}

long double TimeResponse::impulse(long double t) const {
    if (t < 0) return 0;
    Complex y = 0;
    for (std::size_t k = 0; k < poles_.size(); ++k) y += residues_[k] * std::exp(poles_[k] * t);
    return y.real();
}

long double TimeResponse::settled_by_s() const {
    long double slowest = std::numeric_limits<long double>::infinity();
    for (const Complex& p : poles_) slowest = std::min(slowest, std::fabs(p.real()));
    if (!std::isfinite(slowest) || slowest == 0) return 1 / w0_;
    return std::log(1e5L) / slowest;
}

long double TimeResponse::fastest_s() const {
    long double fastest = 1 / w0_;
    for (const Complex& p : poles_) {
        const long double rate = std::max(std::fabs(p.imag()) / (2 * pi), std::fabs(p.real()));
        if (rate > 0) fastest = std::min(fastest, 1 / rate);
    }
    return fastest;
}

}  // namespace laddersim
