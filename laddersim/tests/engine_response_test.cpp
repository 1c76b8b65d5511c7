// The engine's batch loss against the same ladders evaluated in 50-digit arithmetic: the
// error bound that engine/response.h states, on the ladders where double precision is
// hardest pressed (15 zeros with a narrow transition, order 20, open loads).

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <gtest/gtest.h>

#include "laddersim/engine/response.h"
#include "laddersim/session/session.h"
#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

using Real = boost::multiprecision::cpp_bin_float_50;

// Complex arithmetic of the reference, written out: only what an immittance needs.
struct Exact {
    Real re, im;
};
Exact operator+(const Exact& a, const Exact& b) { return {a.re + b.re, a.im + b.im}; }
Exact operator*(const Exact& a, const Exact& b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
Exact inverse(const Exact& a) {
    const Real n = a.re * a.re + a.im * a.im;
    return {a.re / n, -a.im / n};
}

// The impedance and the admittance of a network at w, from its parts: series members add
// impedances, parallel members admittances; each part's own immittance taken the way that
// stays finite at DC. Another route than the engine's closed forms and postfix steps.
Exact admittance(const Network& n, const Real& w);

Exact impedance(const Network& n, const Real& w) {
    if (n.join == Network::Join::part) {
        const Real v = Real(n.part.value.v);
        switch (n.part.kind) {
        case PartKind::inductor: return {0, w * v};
        case PartKind::capacitor: return inverse({0, w * v});
        case PartKind::resistor: return {v, 0};
        }
    }
    if (n.join == Network::Join::parallel) return inverse(admittance(n, w));
    Exact sum{0, 0};
    for (const Network& m : n.members) sum = sum + impedance(m, w);
    return sum;
}

Exact admittance(const Network& n, const Real& w) {
    if (n.join == Network::Join::part) {
        const Real v = Real(n.part.value.v);
        switch (n.part.kind) {
        case PartKind::inductor: return inverse({0, w * v});
        case PartKind::capacitor: return {0, w * v};
        case PartKind::resistor: return {1 / v, 0};
        }
    }
    if (n.join == Network::Join::series) return inverse(impedance(n, w));
    Exact sum{0, 0};
    for (const Network& m : n.members) sum = sum + admittance(m, w);
    return sum;
}

// |Vs|^2 for 1 V across the load: the chain from the load back to the source.
Real source_power(const Ladder& l, const Real& w) {
    Exact v{1, 0}, i{l.load_r ? 1 / Real(l.load_r->v) : Real(0), 0};
    for (auto b = l.branches.rbegin(); b != l.branches.rend(); ++b) {
        if (b->placement == Placement::series)
            v = v + impedance(b->network, w) * i;
        else
            i = i + admittance(b->network, w) * v;
    }
    const Exact vs = v + Exact{Real(l.source_r.v), 0} * i;
    return vs.re * vs.re + vs.im * vs.im;
}

Real exact_loss_db(const Ladder& l, const Real& f) {
    const Real w = 2 * boost::math::constants::pi<Real>() * f;
    if (l.load_r) return 10 * log10(source_power(l, w) * Real(l.load_r->v) / (4 * Real(l.source_r.v)));
    const Real ref = 2 * boost::math::constants::pi<Real>() * Real(l.open_reference_hz);
    return 10 * log10(source_power(l, w) / source_power(l, ref));
}

struct Case {
    const char* name;
    const char* program;
    std::string typed;
};

TEST(BatchLoss, KeepsItsStatedErrorBoundAgainstFiftyDigitArithmetic) {
    const std::vector<Case> cases{
        {"cauerdsn 1, 1.05, 15 zeros", CAUERDSN_PROGRAM, "1\n1.05\n15\n80\n600\nq"},
        {"cauerdsn 10, 10.02, 15 zeros", CAUERDSN_PROGRAM, "10\n10.02\n15\n140\n600\nq"},
        {"cauerdsn high-pass, 15 zeros", CAUERDSN_PROGRAM, "1.2\n1\n15\n80\n600\nq"},
        {"eqriplp order 20", EQRIPLP_PROGRAM, "1000\n.5\nY\n20\n2000\n50\n1\nq"},
        {"eqriplp order 20, open load", EQRIPLP_PROGRAM, "1000\n.5\nY\n20\n2000\n50\n2\nq"},
        {"bwlp order 20", BWLP_PROGRAM, "1000\nY\n20\n2000\n50\n1\nq"},
        {"bwlp order 20, open load", BWLP_PROGRAM, "1000\nY\n20\n2000\n50\n2\nq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(test::session(c.program, c.typed));
        const std::vector<Design> designs = read_session(in);
        ASSERT_FALSE(designs.empty());
        const Design& d = designs.front();
        const Response response(d.ladder);
        // The pass band densest at its edge, where the ripples crowd; then evenly in log f
        // from FC through the transition and the loss poles to a thousand times FS.
        const double fc = static_cast<double>(d.pass_edge_hz), fs = static_cast<double>(d.stop_edge_hz);
        const bool high_pass = fs < fc;
        std::vector<double> pass, stop;
        const int n = 600;
        for (int k = 1; k <= n; ++k) {
            const double t = std::sin(M_PI / 2 * k / n);
            pass.push_back(high_pass ? fc / t : fc * t);
            const double far = high_pass ? fs / 1000 : fs * 1000;
            stop.push_back(fc * std::pow(far / fc, static_cast<double>(k) / n));
        }
        const std::vector<double> pass_db = response.loss_db(pass), stop_db = response.loss_db(stop);
        double pass_error = 0, stop_error = 0, per_db = 0, widest = 0;  // the last three for the log
        for (int k = 0; k < n; ++k) {
            const double e = static_cast<double>(abs(Real(pass_db[k]) - exact_loss_db(d.ladder, Real(pass[k]))));
            pass_error = std::max(pass_error, e);
            const Real exact = exact_loss_db(d.ladder, Real(stop[k]));
            const double loss = static_cast<double>(exact);
            if (loss > 300) continue;  // a pole hit within a few digits: any large loss is right
            const double s = static_cast<double>(abs(Real(stop_db[k]) - exact));
            EXPECT_LE(s, 1e-10 + 1e-12 * loss) << "at " << stop[k] << " Hz, loss " << loss << " dB";
            if (loss <= 140) stop_error = std::max(stop_error, s);
            per_db = std::max(per_db, s / std::max(loss, 1.0));
            widest = std::max(widest, loss);
        }
        EXPECT_LE(pass_error, 1e-10);
        EXPECT_GT(widest, 100);  // the stop band was reached
        std::printf("  %-28s pass %.2g dB, beyond it to 140 dB %.2g dB, %.2g of the loss\n", c.name,
                    pass_error, stop_error, per_db);
    }
}

// Ladders the batch does not take in lanes (lossy parts, band networks) come from the
// long double chain, rounded: the same loss as the single-point call to a double's rounding.
TEST(BatchLoss, OtherLaddersAreThePointCallRounded) {
    std::istringstream in(test::session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"));
    const Design d = read_session(in).front();
    const Response lossy(d.ladder, Losses{{80}, {400}});
    std::vector<double> f;
    for (int k = 1; k <= 300; ++k) f.push_back(10.0 * k);
    const std::vector<double> loss = lossy.loss_db(f);
    for (std::size_t k = 0; k < f.size(); ++k)
        EXPECT_EQ(loss[k], static_cast<double>(lossy.loss_db(static_cast<long double>(f[k])))) << f[k];
}

// The cases the chain must not turn into a number: a pole hit exactly, and DC through a
// series capacitor, read infinite, as the single-point call reads them.
TEST(BatchLoss, ABlockedPathReadsInfiniteAsThePointCallDoes) {
    Ladder l;
    l.source_r = {50, 0};
    l.load_r = Value{50, 0};
    Branch c;
    c.placement = Placement::series;
    c.network = capacitor({1e-6L, 0});
    Branch arm;  // L series C across the rails: a short at its resonance
    arm.network = series_of({inductor({1e-3L, 0}), capacitor({1e-6L, 0})});
    l.branches = {c, arm};
    const Response r(l);
    const double pole = static_cast<double>(resonance_hz(1e-3L, 1e-6L));
    const std::vector<double> f{0, pole, 2 * pole};
    const std::vector<double> loss = r.loss_db(f);
    EXPECT_TRUE(std::isinf(loss[0]));
    EXPECT_EQ(std::isinf(loss[1]), std::isinf(r.loss_db(static_cast<long double>(pole))));
    EXPECT_NEAR(loss[2], static_cast<double>(r.loss_db(static_cast<long double>(2 * pole))), 1e-12);
}

}  // namespace
}  // namespace laddersim
