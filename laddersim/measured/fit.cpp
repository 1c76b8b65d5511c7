#include "laddersim/measured/fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <Eigen/Dense>
#include <unsupported/Eigen/AutoDiff>
#include <unsupported/Eigen/LevenbergMarquardt>

namespace laddersim {

namespace {

// A complex number of any scalar the solver differentiates through: std::complex is defined
// for the floating types alone.
template <class T>
struct Cx {
    T re, im;
};
template <class T> Cx<T> operator+(const Cx<T>& a, const Cx<T>& b) { return {a.re + b.re, a.im + b.im}; }
template <class T> Cx<T> operator-(const Cx<T>& a, const Cx<T>& b) { return {a.re - b.re, a.im - b.im}; }
template <class T> Cx<T> operator*(const Cx<T>& a, const Cx<T>& b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
template <class T> Cx<T> operator*(const Cx<T>& a, double k) { return {a.re * k, a.im * k}; }
template <class T> Cx<T> inverse(const Cx<T>& a) {
    const T n = a.re * a.re + a.im * a.im;
    return {a.re / n, -a.im / n};
}

// A branch's network in postfix order, as the model evaluates it.
struct Step {
    enum class Op { part, series, parallel } op = Op::part;
    PartKind kind = PartKind::capacitor;
    int parameter = -1;  // the fitted value's index; -1: a resistor, fixed
    double value = 0;    // the design's value
    std::size_t count = 0;
};

struct ModelBranch {
    bool series = false;
    std::vector<Step> steps;
};

void flatten(const Network& n, std::vector<Step>& steps, int& parameter) {
    if (n.join == Network::Join::part) {
        Step s;
        s.kind = n.part.kind;
        s.value = static_cast<double>(n.part.value.v);
        if (n.part.kind != PartKind::resistor) s.parameter = parameter++;
        steps.push_back(s);
        return;
    }
    for (const Network& m : n.members) flatten(m, steps, parameter);
    Step s;
    s.op = n.join == Network::Join::series ? Step::Op::series : Step::Op::parallel;
    s.count = n.members.size();
    steps.push_back(s);
}

// A part more than a factor of four from the design is not a part moved but another filter:
// the fit is held within that range, and a value that reaches its end is reported.
constexpr double largest_factor = 4;
const double log_largest = std::log(largest_factor);

// The weighted residuals of the ladder's two-port against the measurement: per frequency, the
// real and imaginary parts of S21's error, then S11's, each over the measured magnitude.
// The engine computes a response for one set of values in long double; the fit needs it as a
// function of the values, in double (a measurement has far fewer digits) and on the solver's
// dual numbers, so it walks the chain matrices itself. A measurement the engine wrote is fitted
// to a residual of 1e-11 (the tests), which is the two agreeing.
struct Model {
    std::vector<ModelBranch> branches;
    std::size_t parameters = 0;
    Losses losses;
    bool fit_q = false;
    double r1 = 50, r2 = 50;
    std::vector<double> omega;
    std::vector<Cx<double>> s21, s11;
    std::vector<double> w21, w11;

    std::size_t residuals() const { return omega.size() * 4; }

    // The loss rate of a part at w for a 1/Q of u: r = w u for a constant Q, 2 pi F u for a Q
    // given at F (see model/losses.h).
    static double rate_scale(const Quality& q, double w) {
        return q.at_hz > 0 ? 2 * static_cast<double>(pi * q.at_hz) : w;
    }

    // The solver's parameters q: for each part y, whose log ratio to the design is
    // x = X tanh(y / X), held within a factor e^X = largest_factor; then, with fit_q, v for the
    // inductors and the capacitors, whose 1/Q is v^2 (never below zero).
    template <class T>
    static T log_ratio(const T& y) {
        using std::tanh;
        return T(log_largest) * tanh(y / log_largest);
    }

    template <class T>
    void evaluate(const T* q, T* out) const {
        T u_l, u_c;
        if (fit_q) {
            u_l = q[parameters] * q[parameters];
            u_c = q[parameters + 1] * q[parameters + 1];
        } else {
            u_l = T(losses.inductor.lossless() ? 0.0 : static_cast<double>(1 / losses.inductor.q));
            u_c = T(losses.capacitor.lossless() ? 0.0 : static_cast<double>(1 / losses.capacitor.q));
        }
        std::vector<T> value(parameters);
        using std::exp;
        for (std::size_t k = 0; k < parameters; ++k) value[k] = exp(log_ratio(q[k]));
        std::vector<Cx<T>> stack;
        for (std::size_t k = 0; k < omega.size(); ++k) {
            const double w = omega[k];
            const T rl = u_l * rate_scale(losses.inductor, w), rc = u_c * rate_scale(losses.capacitor, w);
            Cx<T> a{T(1), T(0)}, b{T(0), T(0)}, c{T(0), T(0)}, d{T(1), T(0)};
            for (const ModelBranch& br : branches) {
                stack.clear();
                for (const Step& s : br.steps) {
                    if (s.op == Step::Op::part) {
                        if (s.kind == PartKind::resistor) {
                            stack.push_back({T(s.value), T(0)});
                        } else {
                            const T v = value[static_cast<std::size_t>(s.parameter)] * s.value;
                            // L (jw + r) is an inductor's impedance, C (jw + r) a capacitor's
                            // admittance.
                            const Cx<T> imm{v * (s.kind == PartKind::inductor ? rl : rc), v * w};
                            stack.push_back(s.kind == PartKind::inductor ? imm : inverse(imm));
                        }
                        continue;
                    }
                    Cx<T> sum{T(0), T(0)};
                    for (std::size_t m = 0; m < s.count; ++m) {
                        sum = sum + (s.op == Step::Op::series ? stack.back() : inverse(stack.back()));
                        stack.pop_back();
                    }
                    stack.push_back(s.op == Step::Op::series ? sum : inverse(sum));
                }
                const Cx<T> z = stack.back();
                if (br.series) {
                    b = a * z + b;
                    d = c * z + d;
                } else {
                    const Cx<T> y = inverse(z);
                    a = a + b * y;
                    c = c + d * y;
                }
            }
            // The two-port's S-parameters referred to the ports' resistances.
            const Cx<T> ar2 = a * r2, cr = c * (r1 * r2), dr1 = d * r1;
            const Cx<T> den_inv = inverse(ar2 + b + cr + dr1);
            const Cx<T> m21 = den_inv * (2 * std::sqrt(r1 * r2));
            const Cx<T> m11 = (ar2 + b - cr - dr1) * den_inv;
            T* o = out + 4 * k;
            o[0] = (m21.re - s21[k].re) * w21[k];
            o[1] = (m21.im - s21[k].im) * w21[k];
            o[2] = (m11.re - s11[k].re) * w11[k];
            o[3] = (m11.im - s11[k].im) * w11[k];
        }
    }
};

// The model as the solver sees it: residuals, and their Jacobian by forward-mode automatic
// differentiation, eight parameters at a time in dual numbers of fixed size (no allocation in
// the evaluation). A residual that is not finite (a branch at an exact resonance) is set large,
// so that the step that made it is refused.
struct Solved : Eigen::DenseFunctor<double> {
    static constexpr int stride = 8;
    using Dual = Eigen::AutoDiffScalar<Eigen::Matrix<double, stride, 1>>;

    const Model& model;
    Solved(const Model& m, int inputs)
        : Eigen::DenseFunctor<double>(inputs, static_cast<int>(m.residuals())), model(m) {}

    static double finite(double v) { return std::isfinite(v) ? v : 1e150; }

    int operator()(const InputType& q, ValueType& f) const {
        model.evaluate(q.data(), f.data());
        for (Eigen::Index k = 0; k < f.size(); ++k) f(k) = finite(f(k));
        return 0;
    }

    int df(const InputType& q, JacobianType& jac) const {
        const Eigen::Index n = q.size();
        std::vector<Dual> dq(static_cast<std::size_t>(n)), out(model.residuals());
        for (Eigen::Index first = 0; first < n; first += stride) {
            for (Eigen::Index k = 0; k < n; ++k) {
                dq[static_cast<std::size_t>(k)].value() = q(k);
                dq[static_cast<std::size_t>(k)].derivatives().setZero();
                if (k >= first && k < first + stride) dq[static_cast<std::size_t>(k)].derivatives()(k - first) = 1;
            }
            model.evaluate(dq.data(), out.data());
            for (Eigen::Index r = 0; r < jac.rows(); ++r)
                for (Eigen::Index k = first; k < std::min(n, first + stride); ++k)
                    jac(r, k) = finite(out[static_cast<std::size_t>(r)].derivatives()(k - first));
        }
        return 0;
    }
};

// The floor of the weights: a measured magnitude below -60 dB is mostly the analyser's noise.
constexpr double weight_floor = 1e-3;

std::string hz_text(long double f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6Lg Hz", f);
    return buf;
}

}  // namespace

Fit fit_measurement(const Ladder& design, const Measurement& m, const FitRequest& request) {
    Fit fit;
    fit.points = m.f_hz.size();
    fit.with_s11 = true;
    // Figures from a measurement that misses part of the band would speak of a filter the
    // data never saw.
    const long double lo_needed = request.band_lo_hz;
    if (m.f_hz.front() > lo_needed * (1 + 1e-9L) || m.f_hz.back() < request.band_hi_hz * (1 - 1e-9L)) {
        fit.distrust.push_back("the measurement, " + hz_text(m.f_hz.front()) + " to " + hz_text(m.f_hz.back()) +
                               ", does not cover the band the design is held to, " + hz_text(lo_needed) + " to " +
                               hz_text(request.band_hi_hz));
        return fit;
    }

    Model model;
    int parameter = 0;
    for (const Branch& b : design.branches) {
        ModelBranch mb;
        mb.series = b.placement == Placement::series;
        flatten(b.network, mb.steps, parameter);
        model.branches.push_back(std::move(mb));
    }
    model.parameters = static_cast<std::size_t>(parameter);
    model.losses = request.losses;
    model.fit_q = request.fit_q;
    model.r1 = static_cast<double>(m.r1_ohm);
    model.r2 = static_cast<double>(m.r2_ohm);
    for (std::size_t k = 0; k < m.f_hz.size(); ++k) {
        // At DC an ideal ladder's branches are opens and shorts, with no derivative to fit.
        if (m.f_hz[k] <= 0) continue;
        model.omega.push_back(static_cast<double>(2 * pi * m.f_hz[k]));
        const auto s21 = m.s21[k], s11 = m.s11[k];
        model.s21.push_back({static_cast<double>(s21.real()), static_cast<double>(s21.imag())});
        model.s11.push_back({static_cast<double>(s11.real()), static_cast<double>(s11.imag())});
        model.w21.push_back(1 / std::max(static_cast<double>(std::abs(s21)), weight_floor));
        model.w11.push_back(1 / std::max(static_cast<double>(std::abs(s11)), weight_floor));
    }
    const std::size_t n = model.parameters;
    const std::size_t residuals = model.residuals();
    const std::size_t p = n + (request.fit_q ? 2 : 0);

    // From the design's values, and a Q of 100 where none is given.
    Eigen::VectorXd q = Eigen::VectorXd::Zero(static_cast<Eigen::Index>(p));
    if (request.fit_q) {
        auto start = [](const Quality& quality) { return std::sqrt(quality.lossless() ? 0.01 : 1 / static_cast<double>(quality.q)); };
        q(static_cast<Eigen::Index>(n)) = start(request.losses.inductor);
        q(static_cast<Eigen::Index>(n) + 1) = start(request.losses.capacitor);
    }
    Solved solved(model, static_cast<int>(p));
    Eigen::LevenbergMarquardt<Solved> lm(solved);
    lm.setMaxfev(400);
    lm.setFtol(1e-14);
    lm.setXtol(1e-12);
    lm.setGtol(1e-16);
    const Eigen::LevenbergMarquardtSpace::Status status = lm.minimize(q);
    fit.iterations = static_cast<int>(lm.iterations());

    // The residuals and the Jacobian at the solution, for the covariance and for what the data
    // can tell apart; the Jacobian taken from the solver's parameters to x and to 1/Q.
    Eigen::VectorXd at_solution(static_cast<Eigen::Index>(residuals));
    solved(q, at_solution);
    Eigen::MatrixXd jac(static_cast<Eigen::Index>(residuals), static_cast<Eigen::Index>(p));
    solved.df(q, jac);
    std::vector<double> x(n), u(2, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
        const double y = q(static_cast<Eigen::Index>(k));
        x[k] = Model::log_ratio(y);
        const double t = std::tanh(y / log_largest);
        jac.col(static_cast<Eigen::Index>(k)) /= std::max(1 - t * t, 1e-300);  // dx/dy
    }
    if (request.fit_q)
        for (int k = 0; k < 2; ++k) {
            const double v = q(static_cast<Eigen::Index>(n) + k);
            u[static_cast<std::size_t>(k)] = v * v;
            if (v != 0) jac.col(static_cast<Eigen::Index>(n) + k) /= 2 * v;  // du/dv
        }
    const double ssr = at_solution.squaredNorm();
    fit.residual_rms = std::sqrt(ssr / static_cast<double>(residuals));

    // A Q that ran to no loss at all sits on its bound, where the data only say "at least":
    // it is left out of the covariance, as a value held.
    std::vector<Eigen::Index> free;
    for (std::size_t k = 0; k < n; ++k) free.push_back(static_cast<Eigen::Index>(k));
    if (request.fit_q)
        for (int k = 0; k < 2; ++k)
            if (u[static_cast<std::size_t>(k)] > 1e-9) free.push_back(static_cast<Eigen::Index>(n) + k);
    Eigen::MatrixXd jf(jac.rows(), static_cast<Eigen::Index>(free.size()));
    for (std::size_t k = 0; k < free.size(); ++k) jf.col(static_cast<Eigen::Index>(k)) = jac.col(free[k]);
    // Columns scaled to one, so that the conditioning speaks of the parameters' own effects.
    const Eigen::VectorXd norms = jf.colwise().norm().transpose();
    Eigen::MatrixXd scaled = jf;
    for (Eigen::Index k = 0; k < scaled.cols(); ++k) scaled.col(k) /= std::max(norms(k), 1e-300);
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(scaled, Eigen::ComputeThinV);
    const Eigen::VectorXd sv = svd.singularValues();
    const double dof = std::max<double>(1, static_cast<double>(residuals) - static_cast<double>(free.size()));
    const double s2 = ssr / dof;
    // (J'J)^-1 from the SVD of the scaled J: V S^-2 V', unscaled by the column norms.
    Eigen::VectorXd inv_s2 = sv.array().square().inverse();
    Eigen::MatrixXd cov_scaled = svd.matrixV() * inv_s2.asDiagonal() * svd.matrixV().transpose();
    Eigen::MatrixXd cov(cov_scaled.rows(), cov_scaled.cols());
    for (Eigen::Index r = 0; r < cov.rows(); ++r)
        for (Eigen::Index c = 0; c < cov.cols(); ++c) cov(r, c) = cov_scaled(r, c) / (norms(r) * norms(c)) * s2;

    std::vector<const Part*> parts;
    std::vector<std::size_t> index;  // in for_each_part order, resistors counted
    std::size_t all = 0;
    for_each_part(design, [&](const Part& part) {
        if (part.kind != PartKind::resistor) {
            index.push_back(all);
            parts.push_back(&part);
        }
        ++all;
    });
    for (std::size_t k = 0; k < n; ++k) {
        FittedPart f;
        f.index = index[k];
        f.design = parts[k]->value.v;
        f.change = std::expm1(static_cast<long double>(x[k]));
        f.fitted = f.design * (1 + f.change);
        // d(change)/dx = exp(x): the log's sigma taken to the change.
        f.sigma = std::sqrt(std::max(0.0, cov(static_cast<Eigen::Index>(k), static_cast<Eigen::Index>(k)))) *
                  (1 + f.change);
        fit.parts.push_back(f);
    }
    if (request.fit_q) {
        auto q_of = [&](int k, FittedQ& fq) {
            fq.fitted = true;
            const double uk = u[static_cast<std::size_t>(k)];
            const auto where = std::find(free.begin(), free.end(), static_cast<Eigen::Index>(n) + k);
            if (where == free.end()) {
                fq.q = std::numeric_limits<long double>::infinity();
                return;
            }
            const Eigen::Index i = where - free.begin();
            fq.q = 1 / static_cast<long double>(uk);
            // d(1/u) = du / u^2.
            fq.sigma = std::sqrt(std::max(0.0, cov(i, i))) / (uk * uk);
        };
        q_of(0, fit.inductor_q);
        q_of(1, fit.capacitor_q);
    }

    // What the data cannot tell apart: two parameters whose effects on the response are so
    // nearly the same that their estimates trade one for the other.
    constexpr double confounded_correlation = 0.999;
    for (std::size_t a = 0; a < free.size(); ++a)
        for (std::size_t b = a + 1; b < free.size(); ++b) {
            const auto i = static_cast<Eigen::Index>(a), j = static_cast<Eigen::Index>(b);
            const double corr = cov(i, j) / std::sqrt(cov(i, i) * cov(j, j));
            if (std::fabs(corr) > confounded_correlation && free[a] < static_cast<Eigen::Index>(n) &&
                free[b] < static_cast<Eigen::Index>(n))
                fit.confounded.emplace_back(a, b);
        }
    const double condition = sv.size() ? sv(0) / std::max(sv(sv.size() - 1), 1e-300) : 0;
    using Eigen::LevenbergMarquardtSpace::Status;
    if (status == Status::TooManyFunctionEvaluation || status == Status::ImproperInputParameters ||
        status == Status::UserAsked)
        fit.distrust.push_back("the fit did not converge in " + std::to_string(fit.iterations) + " iterations");
    for (std::size_t k = 0; k < n; ++k)
        if (std::fabs(x[k]) > log_largest * (1 - 1e-3)) {
            fit.distrust.push_back("a value reached a factor of " + std::to_string(static_cast<int>(largest_factor)) +
                                   " from the design's, the end of the fit's range");
            break;
        }
    if (fit.residual_rms > largest_trusted_residual) {
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "the residual, %.3g, is more than %.3g: the design's ladder does not describe the measurement",
                      static_cast<double>(fit.residual_rms), static_cast<double>(largest_trusted_residual));
        fit.distrust.push_back(buf);
    }
    const bool finite = std::all_of(fit.parts.begin(), fit.parts.end(),
                                    [](const FittedPart& f) { return std::isfinite(f.sigma); });
    if (!fit.confounded.empty() || condition > 1e8 || !finite)
        fit.distrust.push_back("the data cannot tell some parts apart");

    for (FittedPart& f : fit.parts)
        f.moved = std::fabs(f.change) > least_moved_change && std::fabs(f.change) > 3 * f.sigma;
    return fit;
}

}  // namespace laddersim
