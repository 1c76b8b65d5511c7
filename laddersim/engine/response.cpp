#include "laddersim/engine/response.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <iterator>
#include <numbers>
#include <utility>

#include <sys/platform/x86.h>

namespace laddersim {

namespace {

// Complex products and quotients written out: the library's operators check every result
// for infinities and NaNs, which costs more than the arithmetic in this inner loop.
inline Complex mul(Complex a, Complex b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

inline Complex quotient(Complex a, Complex b) {
    const long double n = b.real() * b.real() + b.imag() * b.imag();
    return {(a.real() * b.real() + a.imag() * b.imag()) / n,
            (a.imag() * b.real() - a.real() * b.imag()) / n};
}

inline bool is_zero(Complex a) { return a.real() == 0 && a.imag() == 0; }

// An impedance as numerator over denominator, each with its derivative d/d(omega). Joins
// never divide, so a resonant network stays finite at DC and at its resonance, and lose no
// digits far from it: an L parallel C comes out as jwL / (1 - w^2 LC) exactly.
}  // namespace

struct Response::Ratio {
    Complex n, dn, d, dd;
};

namespace {

using Ratio = Response::Ratio;

// A lossy inductor is L (r + jw) and a lossy capacitor 1 / (C (r + jw)), r the loss rate of
// its kind; r = 0 is the ideal part.
Ratio part_ratio(PartKind kind, long double value, long double w, const Losses& losses) {
    switch (kind) {
    case PartKind::inductor: {
        const Quality& q = losses.inductor;
        return {{value * q.rate(w), w * value}, {value * q.rate_slope(), value}, 1, 0};
    }
    case PartKind::capacitor: {
        const Quality& q = losses.capacitor;
        return {1, 0, {value * q.rate(w), w * value}, {value * q.rate_slope(), value}};
    }
    case PartKind::resistor: return {value, 0, 1, 0};
    }
    return {0, 0, 1, 0};
}

// a.n/a.d + b.n/b.d has the numerator a.n b.d + b.n a.d; a parallel join has it as its
// denominator.
Complex cross(const Ratio& a, const Ratio& b) { return mul(a.n, b.d) + mul(b.n, a.d); }
Complex d_cross(const Ratio& a, const Ratio& b) {
    return mul(a.dn, b.d) + mul(a.n, b.dd) + mul(b.dn, a.d) + mul(b.n, a.dd);
}

// Without the derivatives (a loss, an impedance) only the values are formed: the same
// operations on them, so the same bits, at half the cost.
template <bool with_derivative>
Ratio join(Response::Step::Op op, const Ratio& a, const Ratio& b) {
    if constexpr (!with_derivative) {
        if (op == Response::Step::Op::series) return {cross(a, b), 0, mul(a.d, b.d), 0};
        return {mul(a.n, b.n), 0, cross(a, b), 0};
    }
    if (op == Response::Step::Op::series)
        return {cross(a, b), d_cross(a, b), mul(a.d, b.d), mul(a.dd, b.d) + mul(a.d, b.dd)};
    return {mul(a.n, b.n), mul(a.dn, b.n) + mul(a.n, b.dn), cross(a, b), d_cross(a, b)};
}

// Appends the steps of a network in postfix order; returns the stack depth it needs.
std::uint32_t compile(const Network& net, std::vector<Response::Step>& steps) {
    using Step = Response::Step;
    if (net.join == Network::Join::part) {
        steps.push_back({Step::Op::part, net.part.kind, 0, net.part.value.v});
        return 1;
    }
    std::uint32_t depth = 0, k = 0;
    for (const Network& m : net.members) depth = std::max(depth, k++ + compile(m, steps));
    steps.push_back({net.join == Network::Join::series ? Step::Op::series : Step::Op::parallel,
                     PartKind::capacitor, static_cast<std::uint32_t>(net.members.size()), 0});
    return depth;
}

// The network of one stage at w, as a ratio.
template <bool with_derivative>
Ratio evaluate(const Response::Step* first, const Response::Step* last, long double w,
               const Losses& losses, Ratio* stack) {
    std::size_t top = 0;
    for (const Response::Step* s = first; s != last; ++s) {
        if (s->op == Response::Step::Op::part) {
            stack[top++] = part_ratio(s->kind, s->value, w, losses);
            continue;
        }
        Ratio r = stack[top - s->count];
        for (std::size_t k = top - s->count + 1; k < top; ++k) r = join<with_derivative>(s->op, r, stack[k]);
        top -= s->count;
        stack[top++] = r;
    }
    return stack[0];
}

}  // namespace

namespace {

// The closed form of a branch the reports print, where it has one.
Response::Stage stage_of(const Branch& b) {
    using Form = Response::Stage::Form;
    Response::Stage s;
    s.series = b.placement == Placement::series;
    const Network& n = b.network;
    if (n.join == Network::Join::part) {
        if (n.part.kind == PartKind::resistor) return s;
        // In the conductor an inductor's Z and across the rails a capacitor's Y grow with w.
        const bool grows = s.series == (n.part.kind == PartKind::inductor);
        s.form = grows ? Form::proportional : Form::inverse;
        s.k = n.part.value.v;
        return s;
    }
    const auto r = resonator_of(n);
    const bool tank = s.series && n.join == Network::Join::parallel;
    const bool arm = !s.series && n.join == Network::Join::series;
    if (r && (tank || arm)) {
        // Tank: Z = jwL/(1 - w^2 LC). Arm: Y = jwC/(1 - w^2 LC). Written so, not as the
        // reciprocal of a sum, they stay finite at DC and lose no digits far from resonance.
        s.form = Form::resonant;
        s.k = tank ? r->inductor->value.v : r->capacitor->value.v;
        s.m = r->inductor->value.v * r->capacitor->value.v;
    }
    return s;
}

// Enough for any network the reports or the transforms make; deeper ones use the heap.
constexpr std::uint32_t inline_depth = 16;

}  // namespace

Response::Response(const Ladder& ladder, const Losses& losses)
    : rs_(ladder.source_r.v), rl_(ladder.load_r ? ladder.load_r->v : 0), has_load_(ladder.load_r),
      losses_(losses) {
    stages_.reserve(ladder.branches.size());
    for (const Branch& b : ladder.branches) {
        // The closed forms are of ideal parts, whose immittances are purely imaginary; lossy
        // parts are evaluated from the network's steps.
        Stage s = losses_.lossless() ? stage_of(b) : Stage{};
        s.series = b.placement == Placement::series;
        if (s.form == Stage::Form::network) {
            s.first = static_cast<std::uint32_t>(steps_.size());
            depth_ = std::max(depth_, compile(b.network, steps_));
            s.last = static_cast<std::uint32_t>(steps_.size());
            s.reactive = losses_.lossless() &&
                         std::none_of(steps_.begin() + s.first, steps_.begin() + s.last, [](const Step& step) {
                             return step.op == Step::Op::part && step.kind == PartKind::resistor;
                         });
        }
        stages_.push_back(s);
        closed_only_ = closed_only_ && s.form != Stage::Form::network;
    }

    // Only an open load needs the reference, taken where its ladder passes everything.
    if (!has_load_)
        dc_reference_ = std::abs(source_voltage(chain<false>(2.0L * pi * ladder.open_reference_hz)));
}

// Apart from the chain, so that the chain of a ladder of closed forms carries no stack.
template <bool with_derivative>
Ratio Response::network_ratio(const Stage& s, long double w) const {
    if (depth_ <= inline_depth) {
        Ratio stack[inline_depth];
        return evaluate<with_derivative>(steps_.data() + s.first, steps_.data() + s.last, w, losses_, stack);
    }
    std::vector<Ratio> stack(depth_);
    return evaluate<with_derivative>(steps_.data() + s.first, steps_.data() + s.last, w, losses_, stack.data());
}

namespace {

// X of a closed-form stage at w and its derivative; false where the stage blocks (an open in
// the conductor, a short across the rails).
inline bool closed_form(const Response::Stage& s, long double w, long double& x, long double& dx) {
    switch (s.form) {
    case Response::Stage::Form::proportional:
        x = w * s.k;
        dx = s.k;
        return true;
    case Response::Stage::Form::inverse: {
        const long double wk = w * s.k;
        if (wk == 0) return false;
        x = -1.0L / wk;
        dx = -x / w;
        return true;
    }
    case Response::Stage::Form::resonant: {
        const long double wm = w * w * s.m;
        const long double d = 1.0L - wm;
        if (d == 0) return false;
        x = w * s.k / d;
        dx = s.k * (1.0L + wm) / (d * d);
        return true;
    }
    case Response::Stage::Form::network: break;
    }
    return false;
}

}  // namespace

template <bool with_derivative>
Response::Chain Response::chain(long double w) const {
    // The voltage v and current i at each point, as separate reals in locals: kept out of
    // memory, the extended values pass from stage to stage without a store and a reload.
    long double vr = 1, vi = 0, ir = has_load_ ? 1.0L / rl_ : 0, ii = 0;
    long double dvr = 0, dvi = 0, dir = 0, dii = 0;
    if constexpr (!with_derivative) {
        if (closed_only_ && stages_.size() <= closed_ahead) {
            // Every X first: the divisions do not depend on one another, so they overlap,
            // and the chain that follows is only products and sums.
            long double xs[closed_ahead];
            const std::size_t n = stages_.size();
            for (std::size_t k = 0; k < n; ++k) {
                long double dx = 0;
                if (!closed_form(stages_[k], w, xs[k], dx)) return Chain{{}, {}, {}, {}, true};
            }
            for (std::size_t k = n; k-- > 0;) {
                const long double x = xs[k];
                if (stages_[k].series) {
                    vr -= x * ii;
                    vi += x * ir;
                } else {
                    ir -= x * vi;
                    ii += x * vr;
                }
            }
            return Chain{{vr, vi}, {}, {ir, ii}, {}, false};
        }
    }
    for (auto s = stages_.rbegin(); s != stages_.rend(); ++s) {
        // In the conductor the branch adds Z times the current to the voltage; across the
        // rails Y times the voltage to the current. j x times a complex number is a swap and
        // a sign, no multiplication of complexes.
        if (s->form != Stage::Form::network) {
            long double x = 0, dx = 0;
            if (!closed_form(*s, w, x, dx)) return Chain{{}, {}, {}, {}, true};
            if (s->series) {
                if constexpr (with_derivative) {
                    dvr += -dx * ii - x * dii;
                    dvi += dx * ir + x * dir;
                }
                vr -= x * ii;
                vi += x * ir;
            } else {
                if constexpr (with_derivative) {
                    dir += -dx * vi - x * dvi;
                    dii += dx * vr + x * dvr;
                }
                ir -= x * vi;
                ii += x * vr;
            }
            continue;
        }
        const Ratio r = network_ratio<with_derivative>(*s, w);
        const Complex& num = s->series ? r.n : r.d;
        const Complex& den = s->series ? r.d : r.n;
        if (is_zero(den)) return Chain{{}, {}, {}, {}, true};
        const Complex value = quotient(num, den);
        const Complex from = s->series ? Complex(ir, ii) : Complex(vr, vi);
        const Complex d_from = s->series ? Complex(dir, dii) : Complex(dvr, dvi);
        Complex to = s->series ? Complex(vr, vi) : Complex(ir, ii);
        Complex d_to = s->series ? Complex(dvr, dvi) : Complex(dir, dii);
        if constexpr (with_derivative) {
            const Complex& dnum = s->series ? r.dn : r.dd;
            const Complex& dden = s->series ? r.dd : r.dn;
            const Complex derivative = quotient(mul(dnum, den) - mul(num, dden), mul(den, den));
            d_to += mul(derivative, from) + mul(value, d_from);
        }
        to += mul(value, from);
        (s->series ? vr : ir) = to.real();
        (s->series ? vi : ii) = to.imag();
        (s->series ? dvr : dir) = d_to.real();
        (s->series ? dvi : dii) = d_to.imag();
    }
    return Chain{{vr, vi}, {dvr, dvi}, {ir, ii}, {dir, dii}, false};
}

long double Response::loss_ratio(long double vs2) const {
    // P_max / P_load = (Vs^2 / 4Rs) / (1 / RL) with 1 V across the load; in this order of
    // operations, which the printed figures were measured with.
    if (has_load_ && rs_ > 0) return vs2 * rl_ / (4.0L * rs_);
    // From an ideal source |E / V_load|^2 is Vs^2 itself.
    if (has_load_) return vs2;
    return vs2 / (dc_reference_ * dc_reference_);
}

long double Response::loss_db(long double f) const {
    const Chain c = chain<false>(2.0L * pi * f);
    // |Vs|^2 from its parts, without the scaled modulus a root would need.
    const Complex vs = source_voltage(c);
    const long double vs2 = c.blocked ? std::numeric_limits<long double>::infinity()
                                      : vs.real() * vs.real() + vs.imag() * vs.imag();
    // At a transmission zero the chain overflows; the loss there is infinite.
    if (!std::isfinite(vs2)) return std::numeric_limits<long double>::infinity();
    return 10.0L * std::log10(loss_ratio(vs2));
}

namespace {

// The frequencies the batch chain takes side by side: enough to fill the vector lanes many
// times over and keep the divisions of a stage in flight, few enough that a block's state
// stays in the first-level cache.
constexpr std::size_t block = 64;

struct Block {
    alignas(64) double w[block];
    alignas(64) double vr[block], vi[block], ir[block], ii[block];
};

// An immittance across the block as numerator over denominator, as Ratio has it (without the
// derivatives, which a loss does not need).
struct Ratios {
    alignas(64) double nr[block], ni[block], dr[block], di[block];
};

// The loss rate r = a + b w of a kind of part (see Quality), in double.
struct Rate {
    double a = 0, b = 0;
    explicit Rate(const Quality& q)
        : a(q.lossless() || q.at_hz <= 0 ? 0 : static_cast<double>(2 * pi * q.at_hz / q.q)),
          b(q.lossless() || q.at_hz > 0 ? 0 : static_cast<double>(1 / q.q)) {}
};

// One stage across the block: X at each frequency from `x`, then the chain's update, as in
// Response::chain. Every loop is over the frequencies alone, so it runs in vector lanes.
template <std::size_t lanes, class X>
inline void stage_step(Block& b, bool series, X x) {
    if (series) {
        for (std::size_t j = 0; j < lanes; ++j) {
            const double xj = x(j);
            b.vr[j] -= xj * b.ii[j];
            b.vi[j] += xj * b.ir[j];
        }
    } else {
        for (std::size_t j = 0; j < lanes; ++j) {
            const double xj = x(j);
            b.ir[j] -= xj * b.vi[j];
            b.ii[j] += xj * b.vr[j];
        }
    }
}

// A network of ideal parts has the immittance jX with X real: its steps are taken on real
// numerators and denominators (in the real parts of the stack's Ratios): a quarter of the
// complex arithmetic, and no more rounding, since the complex steps of such a network only
// add products by exact zeros. An inductor is wL over 1, a capacitor -1 over wC; in series
// the reactances add, in parallel X = Xa Xb / (Xa + Xb).
template <std::size_t lanes>
inline void reactive_step(Block& b, const Response::Stage& stage, const Response::Step* steps, Ratios* stack) {
    using Op = Response::Step::Op;
    std::size_t top = 0;
    for (const Response::Step* s = steps + stage.first; s != steps + stage.last; ++s) {
        if (s->op == Op::part) {
            Ratios& r = stack[top++];
            const double v = static_cast<double>(s->value);
            const bool inductor = s->kind == PartKind::inductor;
            double *wv = inductor ? r.nr : r.dr, *other = inductor ? r.dr : r.nr;
            const double constant = inductor ? 1 : -1;
            for (std::size_t j = 0; j < lanes; ++j) {
                wv[j] = b.w[j] * v;
                other[j] = constant;
            }
            continue;
        }
        // (na db + nb da) / (da db) in series; na nb / (na db + nb da) in parallel.
        const bool series = s->op == Op::series;
        Ratios& a = stack[top - s->count];
        double* cross = series ? a.nr : a.dr;
        double* product = series ? a.dr : a.nr;
        for (std::size_t k = top - s->count + 1; k < top; ++k) {
            const Ratios& m = stack[k];
            const double* m_product = series ? m.dr : m.nr;
            for (std::size_t j = 0; j < lanes; ++j) {
                const double c = a.nr[j] * m.dr[j] + m.nr[j] * a.dr[j];
                product[j] = product[j] * m_product[j];
                cross[j] = c;
            }
        }
        top -= s->count - 1;
    }
    // Z = jX in the conductor; across the rails Y = 1/(jX) = j(-1/X).
    const Ratios& r = stack[0];
    if (stage.series)
        stage_step<lanes>(b, true, [&](std::size_t j) { return r.nr[j] / r.dr[j]; });
    else
        stage_step<lanes>(b, false, [&](std::size_t j) { return -r.dr[j] / r.nr[j]; });
}

// A network stage's steps across the block, on a stack of `Ratios`, as evaluate() takes them;
// then the chain's update with its impedance (in the conductor) or admittance (across).
template <std::size_t lanes>
inline void network_step(Block& b, const Response::Stage& stage, const Response::Step* steps, Ratios* stack,
                         Rate inductor, Rate capacitor) {
    using Op = Response::Step::Op;
    if (stage.reactive) {
        reactive_step<lanes>(b, stage, steps, stack);
        return;
    }
    std::size_t top = 0;
    for (const Response::Step* s = steps + stage.first; s != steps + stage.last; ++s) {
        if (s->op == Op::part) {
            // L (r + jw) over 1; 1 over C (r + jw); R over 1.
            Ratios& r = stack[top++];
            const double v = static_cast<double>(s->value);
            const bool over = s->kind == PartKind::capacitor;
            double *xr = over ? r.dr : r.nr, *xi = over ? r.di : r.ni;
            double *one_r = over ? r.nr : r.dr, *one_i = over ? r.ni : r.di;
            const Rate rate = s->kind == PartKind::inductor ? inductor : capacitor;
            const double reactive = s->kind == PartKind::resistor ? 0 : v;
            const double a = s->kind == PartKind::resistor ? v : v * rate.a, bw = v * rate.b;
            for (std::size_t j = 0; j < lanes; ++j) {
                xr[j] = a + bw * b.w[j];
                xi[j] = reactive * b.w[j];
                one_r[j] = 1;
                one_i[j] = 0;
            }
            continue;
        }
        // a.n/a.d + b.n/b.d = (a.n b.d + b.n a.d) / (a.d b.d); a parallel join is the same
        // with numerator and denominator exchanged.
        const bool series = s->op == Op::series;
        Ratios& a = stack[top - s->count];
        double *anr = series ? a.nr : a.dr, *ani = series ? a.ni : a.di;
        double *adr = series ? a.dr : a.nr, *adi = series ? a.di : a.ni;
        for (std::size_t k = top - s->count + 1; k < top; ++k) {
            const Ratios& m = stack[k];
            const double *mnr = series ? m.nr : m.dr, *mni = series ? m.ni : m.di;
            const double *mdr = series ? m.dr : m.nr, *mdi = series ? m.di : m.ni;
            for (std::size_t j = 0; j < lanes; ++j) {
                const double cr = anr[j] * mdr[j] - ani[j] * mdi[j] + mnr[j] * adr[j] - mni[j] * adi[j];
                const double ci = anr[j] * mdi[j] + ani[j] * mdr[j] + mnr[j] * adi[j] + mni[j] * adr[j];
                const double pr = adr[j] * mdr[j] - adi[j] * mdi[j], pim = adr[j] * mdi[j] + adi[j] * mdr[j];
                anr[j] = cr;
                ani[j] = ci;
                adr[j] = pr;
                adi[j] = pim;
            }
        }
        top -= s->count - 1;
    }
    // The chain adds Z i to v in the conductor, Y v to i across the rails. A zero denominator
    // (the path blocked) divides zero by zero, and the loss reads infinite.
    const Ratios& r = stack[0];
    double *to_r = stage.series ? b.vr : b.ir, *to_i = stage.series ? b.vi : b.ii;
    const double *from_r = stage.series ? b.ir : b.vr, *from_i = stage.series ? b.ii : b.vi;
    const double *num_r = stage.series ? r.nr : r.dr, *num_i = stage.series ? r.ni : r.di;
    const double *den_r = stage.series ? r.dr : r.nr, *den_i = stage.series ? r.di : r.ni;
    for (std::size_t j = 0; j < lanes; ++j) {
        const double n = den_r[j] * den_r[j] + den_i[j] * den_i[j];
        const double xr = (num_r[j] * den_r[j] + num_i[j] * den_i[j]) / n;
        const double xi = (num_i[j] * den_r[j] - num_r[j] * den_i[j]) / n;
        to_r[j] += xr * from_r[j] - xi * from_i[j];
        to_i[j] += xr * from_i[j] + xi * from_r[j];
    }
}

// The chain across a block of angular frequencies, load end first. A closed-form stage that
// blocks (an open in the conductor, a short across the rails) divides by zero: the infinity
// it makes reaches the source voltage, and its loss reads infinite. Compiled for each width
// and each instruction set, below.
template <std::size_t lanes>
__attribute__((always_inline)) inline void block_chain_of(Block& b, const std::vector<Response::Stage>& stages,
                                                          const Response::Step* steps, Ratios* stack, Rate inductor,
                                                          Rate capacitor, double load_current) {
    using Form = Response::Stage::Form;
    for (std::size_t j = 0; j < lanes; ++j) {
        b.vr[j] = 1;
        b.vi[j] = 0;
        b.ir[j] = load_current;
        b.ii[j] = 0;
    }
    for (auto s = stages.rbegin(); s != stages.rend(); ++s) {
        const double k = static_cast<double>(s->k), m = static_cast<double>(s->m);
        switch (s->form) {
        case Form::proportional: stage_step<lanes>(b, s->series, [&](std::size_t j) { return b.w[j] * k; }); break;
        case Form::inverse: stage_step<lanes>(b, s->series, [&](std::size_t j) { return -1.0 / (b.w[j] * k); }); break;
        case Form::resonant:
            stage_step<lanes>(b, s->series, [&](std::size_t j) { return b.w[j] * k / (1.0 - b.w[j] * b.w[j] * m); });
            break;
        case Form::network: network_step<lanes>(b, *s, steps, stack, inductor, capacitor); break;
        }
    }
}

// The widths a block runs at: a search's few samples take a narrow one, a sweep the widest.
// Each lane's arithmetic is the same at every width, so the width changes no bit.
constexpr std::size_t widths[] = {8, 16, 32, block};

using BlockChain = void (*)(Block&, const std::vector<Response::Stage>&, const Response::Step*, Ratios*, Rate, Rate,
                            double);

// The same operations in AVX2's wider lanes and in SSE2's, chosen by the C library's own
// reading of the processor (no CPUID of ours at start-up, which a virtual machine traps).
template <std::size_t lanes>
__attribute__((target("avx2"))) void block_chain_avx2(Block& b, const std::vector<Response::Stage>& stages,
                                                      const Response::Step* steps, Ratios* stack, Rate inductor,
                                                      Rate capacitor, double load_current) {
    block_chain_of<lanes>(b, stages, steps, stack, inductor, capacitor, load_current);
}

template <std::size_t lanes>
void block_chain_sse2(Block& b, const std::vector<Response::Stage>& stages, const Response::Step* steps,
                      Ratios* stack, Rate inductor, Rate capacitor, double load_current) {
    block_chain_of<lanes>(b, stages, steps, stack, inductor, capacitor, load_current);
}

// The chain for the narrowest width that holds n frequencies, and that width.
std::pair<BlockChain, std::size_t> block_chain_for(std::size_t n) {
    static const bool avx2 = CPU_FEATURE_ACTIVE(AVX2);
    static constexpr BlockChain avx2_chains[] = {block_chain_avx2<widths[0]>, block_chain_avx2<widths[1]>,
                                                 block_chain_avx2<widths[2]>, block_chain_avx2<widths[3]>};
    static constexpr BlockChain sse2_chains[] = {block_chain_sse2<widths[0]>, block_chain_sse2<widths[1]>,
                                                 block_chain_sse2<widths[2]>, block_chain_sse2<widths[3]>};
    std::size_t k = 0;
    while (widths[k] < n && k + 1 < std::size(widths)) ++k;
    return {(avx2 ? avx2_chains : sse2_chains)[k], widths[k]};
}

}  // namespace

void Response::loss_db(std::span<const double> f_hz, std::span<double> out) const {
    const double rs = static_cast<double>(rs_);
    // The loss from |Vs|^2, as loss_db(f) has it.
    const double scale = static_cast<double>(loss_ratio(1.0L));
    const double load_current = has_load_ ? static_cast<double>(1.0L / rl_) : 0.0;
    Block b;
    std::vector<Ratios> stack(closed_only_ ? 0 : depth_);
    for (std::size_t first = 0; first < f_hz.size(); first += block) {
        const std::size_t n = std::min(block, f_hz.size() - first);
        const auto [block_chain, lanes] = block_chain_for(n);
        // A short block repeats its last frequency: the lanes always run full.
        for (std::size_t j = 0; j < lanes; ++j) b.w[j] = 2 * std::numbers::pi * f_hz[first + std::min(j, n - 1)];
        block_chain(b, stages_, steps_.data(), stack.data(), Rate(losses_.inductor), Rate(losses_.capacitor),
                    load_current);
        for (std::size_t j = 0; j < n; ++j) {
            const double vr = b.vr[j] + rs * b.ir[j], vi = b.vi[j] + rs * b.ii[j];
            const double vs2 = vr * vr + vi * vi;
            out[first + j] = std::isfinite(vs2) ? 10 * std::log10(vs2 * scale) : std::numeric_limits<double>::infinity();
        }
    }
}

std::vector<double> Response::loss_db(std::span<const double> f_hz) const {
    std::vector<double> out(f_hz.size());
    loss_db(f_hz, out);
    return out;
}

std::vector<long double> Response::loss_db(const std::vector<long double>& f_hz) const {
    const std::vector<double> f(f_hz.begin(), f_hz.end());
    const std::vector<double> loss = loss_db(f);
    return {loss.begin(), loss.end()};
}

long double Response::power_ratio(long double f) const {
    const Chain c = chain<false>(2.0L * pi * f);
    const Complex vs = source_voltage(c);
    const long double vs2 = vs.real() * vs.real() + vs.imag() * vs.imag();
    return c.blocked || !std::isfinite(vs2) ? 0 : 1.0L / vs2;
}

long double Response::group_delay_s(long double f) const {
    // H = 1/Vs, so the delay -d(arg H)/dw is d(arg Vs)/dw = Im(Vs'/Vs).
    const Chain c = chain<true>(2.0L * pi * f);
    if (c.blocked) return 0;
    return quotient(c.dv + rs_ * c.di, source_voltage(c)).imag();
}

Complex Response::voltage_ratio(long double f) const {
    const Chain c = chain<false>(2.0L * pi * f);
    const Complex vs = source_voltage(c);
    // At a transmission zero the chain overflows: no output.
    if (c.blocked || !std::isfinite(std::abs(vs))) return 0;
    return quotient(1, vs);
}

Complex Response::s21(long double f) const {
    const long double k = !has_load_ ? 2.0L : rs_ > 0 ? 2.0L * std::sqrt(rs_ / rl_) : 1.0L;
    return k * voltage_ratio(f);
}

Complex Response::s11(long double f) const {
    // (Zin - Rs) / (Zin + Rs) with Zin = v / i, written so that an open input (i = 0) is
    // total reflection rather than a division by zero.
    const Chain c = chain<false>(2.0L * pi * f);
    if (c.blocked) return 1;
    return quotient(c.v - rs_ * c.i, c.v + rs_ * c.i);
}

Complex Response::input_impedance(long double f) const {
    const Chain c = chain<false>(2.0L * pi * f);
    if (c.blocked || is_zero(c.i)) return std::numeric_limits<long double>::infinity();
    return quotient(c.v, c.i);
}

namespace {

// 1/z as the output impedance takes it: in long double by the library's operator, which keeps
// 1/(1/z) exact, so that a ladder that reaches its load unchanged shows it exactly; in double
// written out, for a ladder near a measured one.
inline Complex reciprocal(const Complex& z) { return 1.0L / z; }
inline std::complex<double> reciprocal(const std::complex<double>& z) {
    const double n = z.real() * z.real() + z.imag() * z.imag();
    return {z.real() / n, -z.imag() / n};
}

}  // namespace

template <class T>
std::complex<T> Response::output_impedance_as(T f) const {
    using C = std::complex<T>;
    const T w = 2 * static_cast<T>(pi) * f;
    C z = static_cast<T>(rs_);
    for (const Stage& s : stages_) {
        const T k = static_cast<T>(s.k), m = static_cast<T>(s.m);
        C value;  // Z in the conductor, Y across the rails
        switch (s.form) {
        case Stage::Form::proportional: value = C(0, w * k); break;
        case Stage::Form::inverse: value = C(0, T(-1)) / (w * k); break;
        case Stage::Form::resonant: value = C(0, w * k) / (T(1) - w * w * m); break;
        case Stage::Form::network: {
            const Ratio r = network_ratio<false>(s, w);
            const Complex x = s.series ? r.n / r.d : r.d / r.n;
            value = C(static_cast<T>(x.real()), static_cast<T>(x.imag()));
            break;
        }
        }
        // A shunt branch across an ideal source (no resistance) leaves it a short.
        z = s.series ? z + value : z == C(0) ? z : reciprocal(reciprocal(z) + value);
    }
    return z;
}

// Once per figure, not per point.
Complex Response::output_impedance(long double f) const { return output_impedance_as(f); }

std::complex<double> Response::output_impedance_near(double f) const { return output_impedance_as(f); }

long double loss_db(const Ladder& ladder, long double f) { return Response(ladder).loss_db(f); }

long double group_delay_s(const Ladder& ladder, long double f) {
    return Response(ladder).group_delay_s(f);
}

}  // namespace laddersim
