#include "laddersim/synthesis/darlington.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "laddersim/model/units.h"
#include "laddersim/synthesis/multiprecision.h"

namespace laddersim::synthesis {

namespace {

const char* form_text(Form f) { return f == Form::shunt_first ? "a shunt capacitor" : "a series inductor"; }

// A response whose DC lies in a trough of its ripple passes h0 < 1 of its peak there: ends that
// pass more at DC (4r / (1 + r)^2 > h0) cannot be had.
SynthesisError ratio_refused(const Approximation& a, long double r) {
    const long double below = largest_ratio_below_one(a);
    return SynthesisError(SynthesisError::Cause::ratio,
                          "the response passes " + format_number(static_cast<long double>(10 * log10(1 / a.dc_transmission)), 5) +
                              " dB less at DC than at its peak, so RL/RS must be at most " + format_number(below, 5) +
                              " or at least " + format_number(1 / below, 5) + ", not " + format_number(r, 5));
}

// Where the reflection at DC has one sign for the form, the load lies on one side of the source.
SynthesisError wrong_side(int n, Form form, long double r) {
    return SynthesisError(SynthesisError::Cause::form,
                          "order " + std::to_string(n) + " of this response puts the load " +
                              (form == Form::shunt_first ? "below" : "above") + " the source when " + form_text(form) +
                              " comes first, and RL/RS is " + format_number(r, 5));
}

// The continued fraction of a/b about infinity, deg a = deg b + 1: the branch values in order,
// and what is left at the end, of the kind (impedance or admittance) of the last branch's
// immittance. In exact arithmetic each removal of a pole at infinity leaves a function with a
// zero at infinity, so the term below the leading one cancels too: it is dropped, as rounding
// is all it holds.
struct Expansion {
    std::vector<Real> g;
    Real remainder;
};

Expansion continued_fraction(Polynomial a, Polynomial b) {
    Expansion e;
    while (!b.empty()) {
        const Real q = a.back() / b.back();
        e.g.push_back(q);
        for (std::size_t i = 0; i < b.size(); ++i) a[i + 1] -= q * b[i];
        a.pop_back();
        if (a.size() == 1) {
            e.remainder = a[0] / b[0];
            break;
        }
        a.pop_back();
        std::swap(a, b);
    }
    return e;
}

// The reflection function's numerator N: the polynomial with N(s) N(-s) = D(s) D(-s) - K, its
// zeros in the closed left half plane. Zeros on the axis come in pairs (|S21| touches 1 there);
// the root finder returns each pair as two close roots, which are taken as one double zero.
std::vector<Complex> reflection_zeros(const Polynomial& d_squared, const Real& transmission) {
    Polynomial q = d_squared;
    q[0] = d_squared[0] * (1 - transmission);
    // Coefficients that vanish exactly (a Butterworth between equal ends has them all zero but
    // the last) come out of the pole products as rounding: they are zeros at DC, and a root
    // finder would smear such a multiple root over a circle.
    Real largest = 0;
    for (const Real& c : q) largest = std::max(largest, abs(c));
    for (Real& c : q)
        if (abs(c) < largest * Real(1e-40)) c = 0;
    std::vector<Complex> zeros;
    while (q.size() > 1 && q[0] == 0) {
        q.erase(q.begin());
        zeros.emplace_back(0);
    }
    if (q.size() < 2) return zeros;
    // Found roots: a response of this kind has its double zeros only where |S21| = 1, which
    // the closed forms below take for the responses that have them.
    std::vector<Real> on_axis;
    for (const Complex& x : roots(q)) {
        if (x.real() > 0 && abs(x.imag()) <= abs(x) * Real(1e-20)) on_axis.push_back(x.real());
        else zeros.push_back(left_root(x));
    }
    std::sort(on_axis.begin(), on_axis.end());
    for (std::size_t i = 0; i + 1 < on_axis.size(); i += 2) {
        const Real w = sqrt((on_axis[i] + on_axis[i + 1]) / 2);
        zeros.emplace_back(0, w);
        zeros.emplace_back(0, -w);
    }
    if (on_axis.size() % 2) throw std::logic_error("a single reflection zero on the axis");
    return zeros;
}

// The same zeros in closed form, where the response has one. 1 - |S21|^2 has the response's
// own shape with 1 - G in place of 1, G = T / h0 the pass band's peak transfer: a Butterworth's
// zeros lie on a circle of radius (1 - G)^(1/2n), a Chebyshev's on the ellipse of its poles with
// sqrt(1 - G) / eps in place of 1 / eps (the classical closed form between unequal ends).
std::optional<std::vector<Complex>> closed_form_zeros(const Approximation& a, const Real& peak_transfer) {
    const int n = a.of.order;
    const Real rest = 1 - peak_transfer > 0 ? 1 - peak_transfer : Real(0);
    std::vector<Complex> zeros;
    if (a.of.response == Response::butterworth) {
        const Real radius = rest == 0 ? Real(0) : pow(rest, Real(1) / (2 * n));
        for (const Complex& e : odd_half_angles(n)) zeros.emplace_back(-radius * e.imag(), radius * e.real());
    } else if (a.of.response == Response::chebyshev) {
        const Real eps = sqrt(pow(Real(10), Real(a.of.ripple_db) / 10) - 1);
        const Real v = asinh(sqrt(rest) / eps) / n, sh = sinh(v), ch = cosh(v);
        for (const Complex& e : odd_half_angles(n)) zeros.emplace_back(-sh * e.imag(), ch * e.real());
    } else {
        return std::nullopt;
    }
    // cos(pi/2) is a rounding, not a frequency: the zero it gives lies on the real axis.
    for (Complex& z : zeros)
        if (abs(z.imag()) < Real(1e-90)) z = Complex(z.real(), 0);
    return zeros;
}

Polynomial even_part(const Polynomial& p, int parity) {
    Polynomial e(p.size(), Real(0));
    for (std::size_t i = static_cast<std::size_t>(parity); i < p.size(); i += 2) e[i] = p[i];
    while (e.size() > 1 && e.back() == 0) e.pop_back();
    return e;
}

// p / (s^2 + w2), whose remainder (rounding, where w2 is a root pair of p) is dropped.
Polynomial divided_by_resonance(const Polynomial& p, const Real& w2) {
    Polynomial q(p.size() - 2, Real(0));
    for (std::size_t j = q.size(); j-- > 0;) q[j] = p[j + 2] - (j + 2 < q.size() ? w2 * q[j + 2] : Real(0));
    return q;
}

// The zeros' indices (rising) in the order of the arms from the source: the highest, the third
// highest, ..., then up from the load the second highest, the fourth, ...
std::vector<std::size_t> section_order(std::size_t m) {
    std::vector<std::size_t> from_source, from_load;
    for (std::size_t k = 0; k < m; ++k) (k % 2 ? from_load : from_source).push_back(m - 1 - k);
    from_source.insert(from_source.end(), from_load.rbegin(), from_load.rend());
    return from_source;
}

// The ladder with its arms in this order of the zeros (indices into the rising zeros), or
// nothing where a part comes out negative.
// The input admittance between resistors, (E + F) / (E - F), F taken with E's sign at infinity
// so that it has the pole there that the first shunt capacitor takes.
std::pair<Polynomial, Polynomial> terminated_admittance(const Approximation& a, const Polynomial& reflection) {
    Polynomial e = from_roots(a.poles);
    for (Real& c : e) c *= reflection.back();
    Polynomial f = reflection;
    f.resize(e.size(), Real(0));
    Polynomial num = e, den = e;
    for (std::size_t i = 0; i < e.size(); ++i) {
        num[i] += f[i];
        den[i] -= f[i];
    }
    den.pop_back();  // the leading terms cancel
    return {num, den};
}

// The ladder of input admittance num / den with its arms in this order of the zeros (indices
// into the rising zeros), into a resistor or an open end, or nothing where a part comes out
// negative. A zero of the admittance at infinity is a series inductor first.
std::optional<Prototype> zero_shifting(const Approximation& a, Polynomial num, Polynomial den, bool open,
                                      const std::vector<std::size_t>& order) {
    Prototype p;
    p.form = Form::shunt_first;
    if (num.size() < den.size()) {
        // Z = den / num less s L, whose two leading terms cancel (the rest has a zero at infinity).
        const Real l = den.back() / num.back();
        if (!(l > 0)) return std::nullopt;
        for (std::size_t i = 0; i < num.size(); ++i) den[i + 1] -= l * num[i];
        den.resize(den.size() - 2);
        p.form = Form::series_first;
        p.g.push_back(static_cast<long double>(l));
        p.resonating.push_back(0);
    }
    auto add = [&](const Real& g, const Real& resonating) {
        if (!(g > 0) || !(resonating >= 0)) return false;
        p.g.push_back(static_cast<long double>(g));
        p.resonating.push_back(static_cast<long double>(resonating));
        return true;
    };
    for (std::size_t i : order) {
        const Real w = a.zeros[i], w2 = w * w;
        const Complex s(0, w);
        // Y(jw) is a susceptance at a transmission zero: the shunt capacitor takes it all.
        const Real c = (value_at(num, s) / value_at(den, s)).imag() / w;
        if (!add(c, 0)) return std::nullopt;
        for (std::size_t k = 0; k < den.size(); ++k) num[k + 1] -= c * den[k];
        const Polynomial q = divided_by_resonance(num, w2);
        // The impedance den / ((s^2 + w^2) q) has a pole at jw: the tank k s / (s^2 + w^2).
        const Real k = (value_at(den, s) / (s * value_at(q, s))).real();
        if (!add(k / w2, 1 / k)) return std::nullopt;
        for (std::size_t j = 0; j < q.size(); ++j) den[j + 1] -= k * q[j];
        den = divided_by_resonance(den, w2);
        num = q;
    }
    // What is left has no finite zero: the last shunt capacitor across the load's conductance,
    // or at an even order a shunt capacitor and a series inductor into the load's resistance.
    const Expansion rest = continued_fraction(num, den);
    for (const Real& g : rest.g)
        if (!add(g, 0)) return std::nullopt;
    // Into an open end the remainder is rounding: no conductance is left.
    if (!open) p.load = static_cast<long double>(rest.g.size() % 2 ? 1 / rest.remainder : rest.remainder);
    return p;
}

// Between equal ends the dual ladder has the same transfer: the same values, a series inductor
// first and shunt series-LC arms (the fewest capacitors).
Prototype dual(Prototype p, std::optional<Form> asked) {
    if (asked) p.form = *asked;
    return p;
}

std::string order_text(const std::vector<std::size_t>& order) {
    std::string s;
    for (std::size_t i : order) s += (s.empty() ? "" : ", ") + std::to_string(i + 1);
    return s;
}

// p(s) p(-s) at s = jw, as a polynomial in x = w^2.
Polynomial on_the_axis(const Polynomial& p) {
    Polynomial mirrored = p;
    for (std::size_t i = 1; i < p.size(); i += 2) mirrored[i] = -mirrored[i];
    const Polynomial both = product(p, mirrored);
    Polynomial x;
    for (std::size_t i = 0; i < both.size(); i += 2) x.push_back(i % 4 ? -both[i] : both[i]);
    return x;
}

// The reflection numerator between a source of 1 and a load of r: F F* = E E* - T P P*, T the
// pass band's peak transfer that the ends allow, which the whole pass band then loses. Its zeros
// leave the axis; all on the left put the load below the source, one real zero (an odd order
// has one) moved to the right above it.
Polynomial reflection_between(const Approximation& a, const Real& t, bool above) {
    if (t == 1) return a.reflection;
    Polynomial p{Real(1)};
    for (const Real& z : a.zeros) p = product(p, {z * z, Real(0), Real(1)});
    Polynomial q = on_the_axis(a.reflection);
    const Polynomial pp = on_the_axis(p);
    for (std::size_t i = 0; i < pp.size(); ++i) q[i] += (1 - t) * pp[i];
    std::vector<Complex> zeros;
    for (const Complex& x : roots(q)) zeros.push_back(left_root(x));
    if (above) {
        auto real = std::find_if(zeros.begin(), zeros.end(), [](const Complex& z) { return abs(z.imag()) <= abs(z) * Real(1e-40); });
        if (real == zeros.end()) throw std::logic_error("an odd order without a real reflection zero");
        *real = Complex(-real->real(), 0);
    }
    Polynomial f = from_roots(zeros);
    for (Real& c : f) c *= a.reflection.back();
    return f;
}

// Tries the orders of the arms: cauerdsn's first; then, for few enough zeros to try them all
// (5! = 120 syntheses), every other one.
Prototype first_positive(const Approximation& a, const Polynomial& num, const Polynomial& den, bool open) {
    const std::vector<std::size_t> tried = section_order(a.zeros.size());
    if (auto p = zero_shifting(a, num, den, open, tried)) return *p;
    const bool all = a.zeros.size() <= 5;
    if (all) {
        std::vector<std::size_t> order = tried;
        std::sort(order.begin(), order.end());
        do {
            if (auto p = zero_shifting(a, num, den, open, order)) return *p;
        } while (std::next_permutation(order.begin(), order.end()));
    }
    throw SynthesisError(SynthesisError::Cause::parts,
                         std::string("no order of the loss poles gives positive parts: tried ") +
                             (all ? "every one" : "the order ") + (all ? ", first " : "") + order_text(tried) +
                             " (the poles counted from the lowest); a higher stop-band loss or order helps");
}

// With an open load the branch next to it is a shunt capacitor, so the order decides the form.
Form open_load_form(int n, std::optional<Form> asked) {
    const Form form = n % 2 ? Form::shunt_first : Form::series_first;
    if (asked && *asked != form)
        throw SynthesisError(SynthesisError::Cause::form,
                             "with an open load the branch next to it is a shunt capacitor, so order " +
                                 std::to_string(n) + " starts with " + form_text(form));
    return form;
}

Prototype zero_shifting(const Approximation& a, std::optional<long double> load_ratio, std::optional<Form> asked) {
    const int n = static_cast<int>(a.poles.size());
    if (!load_ratio) {
        // Driven from a resistor into an open end: V2/E = z21 / (1 + z11) = P / E with z21 = P / O
        // and z11 = V / O, V and O the even and odd parts of E (P is even): the input
        // admittance is O / V.
        open_load_form(n, asked);
        const Polynomial e = from_roots(a.poles);
        return first_positive(a, even_part(e, 1), even_part(e, 0), true);
    }
    long double ratio = *load_ratio;
    // A ratio within a rounding of 1 is 1: the ends then cost nothing.
    if (std::fabs(ratio - 1) <= 1e-12L) ratio = 1;
    // An even order's reflection zeros come in pairs or quadruplets, none real to move: the
    // reflection at DC has one sign, and the ratio decides the first branch, as it does for an
    // even-order Chebyshev.
    if (n % 2 == 0 && ratio != 1) {
        const Form side = ratio < 1 ? Form::shunt_first : Form::series_first;
        if (asked && *asked != side) throw wrong_side(n, *asked, ratio);
        asked = side;
    }
    // The dual of the ladder into 1/r is the series-first ladder into r.
    const bool series = asked && *asked == Form::series_first;
    const long double r = series ? 1 / ratio : ratio;
    // The pass band's peak transfer: what the ends pass at DC over what the response passes there.
    Real peak = 4 * Real(r) / ((1 + Real(r)) * (1 + Real(r))) / a.dc_transmission;
    // A ratio typed from the printed digits of a type-b limit lies a rounding from it: the limit.
    if (a.dc_transmission < 1 && abs(peak - 1) <= Real(1e-5)) peak = 1;
    if (peak > 1) throw ratio_refused(a, ratio);
    const Polynomial reflection = reflection_between(a, peak, r > 1);
    const long double flat = static_cast<long double>(-10 * log10(peak)) + 0.0L;
    auto finished = [&](Prototype p) {
        p.flat_loss_db = std::max(0.0L, flat);
        if (series) p.load = 1 / *p.load;
        return dual(p, asked);
    };
    const auto [num, den] = terminated_admittance(a, reflection);
    return finished(first_positive(a, num, den, false));
}

}  // namespace

long double largest_ratio_below_one(const Approximation& a) {
    // 4r / (1 + r)^2 = h0, the root below 1.
    const Real h0 = a.dc_transmission;
    if (h0 >= 1) return 1;
    return static_cast<long double>((2 - h0 - 2 * sqrt(1 - h0)) / h0);
}

Prototype synthesize(const Approximation& a, std::optional<long double> load_ratio, std::optional<Form> asked) {
    if (has_finite_zeros(a.of.response)) return zero_shifting(a, load_ratio, asked);
    const int n = a.of.order;
    const Polynomial& d = a.denominator;
    Prototype p;
    Polynomial num, den;
    if (!load_ratio) {
        // Driven from a resistor into an open end: V2/E = z21 / (1 + z11) with z11 the ratio of
        // D's even and odd parts.
        p.form = open_load_form(n, asked);
        num = even_part(d, n % 2);      // the part of D's degree
        den = even_part(d, 1 - n % 2);  // the other
    } else {
        const long double r = *load_ratio;
        Real t = 4 * Real(r) / ((1 + Real(r)) * (1 + Real(r)));
        const Real h0 = a.dc_transmission;
        // A ratio typed from the printed digits of the limit (eqriplp prints five) lies a
        // rounding from it, where the parts move with the square root of the distance: it is
        // taken as the limit itself.
        if (abs(t / h0 - 1) <= Real(1e-5)) t = h0;
        if (t > h0) throw ratio_refused(a, r);
        // Zero, not a rounding below it, where the ends cost nothing.
        p.flat_loss_db = std::max(0.0L, static_cast<long double>(-10 * log10(t / h0))) + 0.0L;
        const Form form = asked ? *asked : r > 1 ? Form::series_first : Form::shunt_first;
        p.form = form;
        std::vector<Complex> zeros;
        if (auto closed = closed_form_zeros(a, t / h0)) zeros = std::move(*closed);
        else zeros = reflection_zeros(a.poles.empty() ? on_the_axis(d) : squared_magnitude(a.poles), t);
        // N(0) / D(0) is the reflection at DC, (r - 1) / (r + 1) seen into a series inductor and
        // the opposite seen into a shunt capacitor. Zeros all on the left give it the sign of a
        // load above the source with a series inductor first; the other side takes one real zero
        // moved to the right half plane, which only a response with a real reflection zero has.
        const bool above = r > 1;
        if (r != 1 && above != (form == Form::series_first)) {
            auto real = std::min_element(zeros.begin(), zeros.end(), [](const Complex& x, const Complex& y) {
                const bool xr = x.imag() == 0 && x.real() != 0, yr = y.imag() == 0 && y.real() != 0;
                if (xr != yr) return xr;
                return abs(x) < abs(y);
            });
            if (real == zeros.end() || real->imag() != 0 || real->real() == 0) throw wrong_side(n, form, r);
            *real = -*real;
        }
        const Polynomial nr = from_roots(zeros);
        num = d;
        den = d;
        for (std::size_t i = 0; i < d.size(); ++i) {
            num[i] += nr[i];
            den[i] -= nr[i];
        }
        den.pop_back();  // both monic: the leading terms cancel
    }
    const Expansion e = continued_fraction(num, den);
    if (static_cast<int>(e.g.size()) != n) throw std::logic_error("the expansion ended early");
    for (const Real& g : e.g) {
        if (!(g > 0)) throw std::logic_error("a branch value not positive");
        p.g.push_back(static_cast<long double>(g));
    }
    p.resonating.assign(p.g.size(), 0);
    // The remainder is the load's impedance after a series branch, its admittance after a shunt.
    const bool last_series = (p.form == Form::series_first) == (n % 2 == 1);
    if (load_ratio) p.load = static_cast<long double>(last_series ? e.remainder : 1 / e.remainder);
    return p;
}

Prototype synthesize_from_ideal_source(const Approximation& a, std::optional<Form> asked) {
    if (asked && *asked != Form::series_first)
        throw SynthesisError(SynthesisError::Cause::form,
                             "from a zero-ohm source the branch next to it is a series inductor: a shunt capacitor "
                             "across an ideal source carries no signal");
    // With RS = 0 and RL = 1, V_load / E = -y21 / (1 + y22), y22 seen from the load with the
    // source shorted: the open load's 1 + z11 with admittance for impedance. So the dual of the
    // open-load ladder (series for shunt, the same values: a shunt arm's capacitor and inductor
    // become a series tank's inductor and capacitor), turned end for end.
    Prototype p = synthesize(a, std::nullopt, std::nullopt);
    std::reverse(p.g.begin(), p.g.end());
    std::reverse(p.resonating.begin(), p.resonating.end());
    p.form = Form::series_first;
    p.load = 1;
    p.ideal_source = true;
    p.flat_loss_db = 0;
    return p;
}

}  // namespace laddersim::synthesis
