// The engine's batch loss against the same ladders evaluated in 50-digit arithmetic: the
// error bound that engine/response.h states, on the ladders where double precision is
// hardest pressed (15 zeros with a narrow transition, order 20, open loads), their band forms
// and lossy parts.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <gtest/gtest.h>

#include "laddersim/engine/response.h"
#include "laddersim/model/transform.h"
#include "laddersim/reading/session.h"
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

// A ladder at one angular frequency, its parts' losses with it.
struct At {
    const Losses& losses;
    Real w;

    // X (r + jw): an inductor's impedance, a capacitor's admittance (see Quality).
    Exact lossy(const Quality& q, const Real& x) const {
        const Real r = q.lossless() ? Real(0) : q.at_hz > 0 ? 2 * pi_() * Real(q.at_hz) / Real(q.q) : w / Real(q.q);
        return {x * r, x * w};
    }
    static Real pi_() { return boost::math::constants::pi<Real>(); }

    // The impedance and the admittance of a network, from its parts: series members add
    // impedances, parallel members admittances; each part's own immittance taken the way
    // that stays finite at DC. Another route than the engine's closed forms and steps.
    Exact impedance(const Network& n) const {
        if (n.join == Network::Join::part) {
            const Real v = Real(n.part.value.v);
            switch (n.part.kind) {
            case PartKind::inductor: return lossy(losses.inductor, v);
            case PartKind::capacitor: return inverse(lossy(losses.capacitor, v));
            case PartKind::resistor: return {v, 0};
            }
        }
        if (n.join == Network::Join::parallel) return inverse(admittance(n));
        Exact sum{0, 0};
        for (const Network& m : n.members) sum = sum + impedance(m);
        return sum;
    }
    Exact admittance(const Network& n) const {
        if (n.join == Network::Join::part) {
            const Real v = Real(n.part.value.v);
            switch (n.part.kind) {
            case PartKind::inductor: return inverse(lossy(losses.inductor, v));
            case PartKind::capacitor: return lossy(losses.capacitor, v);
            case PartKind::resistor: return {1 / v, 0};
            }
        }
        if (n.join == Network::Join::series) return inverse(impedance(n));
        Exact sum{0, 0};
        for (const Network& m : n.members) sum = sum + admittance(m);
        return sum;
    }

    // |Vs|^2 for 1 V across the load: the chain from the load back to the source.
    Real source_power(const Ladder& l) const {
        Exact v{1, 0}, i{l.load_r ? 1 / Real(l.load_r->v) : Real(0), 0};
        for (auto b = l.branches.rbegin(); b != l.branches.rend(); ++b) {
            if (b->placement == Placement::series)
                v = v + impedance(b->network) * i;
            else
                i = i + admittance(b->network) * v;
        }
        const Exact vs = v + Exact{Real(l.source_r.v), 0} * i;
        return vs.re * vs.re + vs.im * vs.im;
    }
};

Real exact_loss_db(const Ladder& l, const Losses& losses, double f) {
    const Real p = At{losses, 2 * At::pi_() * Real(f)}.source_power(l);
    if (l.load_r) return 10 * log10(p * Real(l.load_r->v) / (4 * Real(l.source_r.v)));
    return 10 * log10(p / At{losses, 2 * At::pi_() * Real(l.open_reference_hz)}.source_power(l));
}

// A ladder and the frequencies it is held at: across its pass band, and beyond it.
struct Sweep {
    std::string name;
    Ladder ladder;
    Losses losses;
    std::vector<double> pass, beyond;
};

// The pass band densest at its edge, where the ripples crowd; then evenly in log f from FC
// through the transition and the loss poles to a thousand times FS (a thousandth for a
// high-pass).
Sweep sweep_of(const std::string& name, const char* program, const std::string& typed) {
    std::istringstream in(test::session(program, typed));
    const Design d = read_session(in).at(0);
    const double fc = static_cast<double>(d.pass_edge_hz), fs = static_cast<double>(d.stop_edge_hz);
    const double far = fs < fc ? fs / 1000 : fs * 1000;
    Sweep s{name, d.ladder, {}, {}, {}};
    const int n = 600;
    for (int k = 1; k <= n; ++k) {
        const double t = std::sin(M_PI / 2 * k / n);
        s.pass.push_back(fs < fc ? fc / t : fc * t);
        s.beyond.push_back(fc * std::pow(far / fc, static_cast<double>(k) / n));
    }
    return s;
}

// The same held at the images of its frequencies, for a band form made from a low-pass.
Sweep transformed(Sweep s, const std::string& name, const Transform& t) {
    auto images = [&t](const std::vector<double>& u) {
        std::vector<double> f;
        for (double x : u)
            for (long double image : transformed_frequencies(t, x)) f.push_back(static_cast<double>(image));
        return f;
    };
    return {name, laddersim::transformed(s.ladder, t), s.losses, images(s.pass), images(s.beyond)};
}

Sweep lossy(Sweep s, const std::string& name, const Losses& losses) {
    s.name = name;
    s.losses = losses;
    return s;
}

TEST(BatchLoss, KeepsItsStatedErrorBoundAgainstFiftyDigitArithmetic) {
    const Sweep narrow = sweep_of("cauerdsn 10, 10.02, 15 zeros", CAUERDSN_PROGRAM, "10\n10.02\n15\n140\n600\nq");
    const Sweep wide = sweep_of("cauerdsn 1, 1.05, 15 zeros", CAUERDSN_PROGRAM, "1\n1.05\n15\n80\n600\nq");
    const Sweep open = sweep_of("eqriplp order 20, open load", EQRIPLP_PROGRAM, "1000\n.5\nY\n20\n2000\n50\n2\nq");
    const Losses q{{100}, {1000, 10000}};  // Q 100 everywhere; 1000 at 10 kHz
    const std::vector<Sweep> sweeps{
        narrow,
        wide,
        sweep_of("cauerdsn high-pass, 15 zeros", CAUERDSN_PROGRAM, "1.2\n1\n15\n80\n600\nq"),
        sweep_of("eqriplp order 20", EQRIPLP_PROGRAM, "1000\n.5\nY\n20\n2000\n50\n1\nq"),
        open,
        sweep_of("bwlp order 20", BWLP_PROGRAM, "1000\nY\n20\n2000\n50\n1\nq"),
        sweep_of("bwlp order 20, open load", BWLP_PROGRAM, "1000\nY\n20\n2000\n50\n2\nq"),
        // The band forms are networks of four parts a branch: the batch's other path.
        transformed(wide, "band-pass of 1, 1.05", {TransformKind::band_pass, 1000, 95e3L, 105e3L}),
        transformed(wide, "band-stop of 1, 1.05", {TransformKind::band_stop, 1000, 95e3L, 105e3L}),
        transformed(open, "band-pass of order 20, open", {TransformKind::band_pass, 1000, 9e3L, 11e3L}),
        lossy(narrow, "10, 10.02, lossy parts", q),
        lossy(transformed(wide, "", {TransformKind::band_pass, 1000, 95e3L, 105e3L}), "band-pass, lossy", q),
    };
    for (const Sweep& s : sweeps) {
        SCOPED_TRACE(s.name);
        const Response response(s.ladder, s.losses);
        const std::vector<double> pass_db = response.loss_db(s.pass), beyond_db = response.loss_db(s.beyond);
        double pass_error = 0, beyond_error = 0, per_db = 0, widest = 0;  // the last three for the log
        for (std::size_t k = 0; k < s.pass.size(); ++k) {
            const Real exact = exact_loss_db(s.ladder, s.losses, s.pass[k]);
            pass_error = std::max(pass_error, static_cast<double>(abs(Real(pass_db[k]) - exact)));
        }
        for (std::size_t k = 0; k < s.beyond.size(); ++k) {
            const Real exact = exact_loss_db(s.ladder, s.losses, s.beyond[k]);
            const double loss = static_cast<double>(exact);
            if (loss > 300) continue;  // a pole hit within a few digits: any large loss is right
            const double e = static_cast<double>(abs(Real(beyond_db[k]) - exact));
            EXPECT_LE(e, 1e-9 + 1e-11 * loss) << "at " << s.beyond[k] << " Hz, loss " << loss << " dB";
            if (loss <= 140) beyond_error = std::max(beyond_error, e);
            per_db = std::max(per_db, e / std::max(loss, 1.0));
            widest = std::max(widest, loss);
        }
        EXPECT_LE(pass_error, 1e-10);
        EXPECT_GT(widest, 100);  // the stop band was reached
        std::printf("  %-30s pass %.2g dB, beyond it to 140 dB %.2g dB, %.2g of the loss\n", s.name.c_str(),
                    pass_error, beyond_error, per_db);
    }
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

// A frequency's loss does not depend on the call it comes in: a search's few samples run in a
// narrow block, a sweep's many in full ones with a short one last, and each lane takes the same
// steps at every width. Every count about each block width, on a ladder of closed forms and on
// one of networks (the band-pass image, with lossy parts).
TEST(BatchLoss, AFrequencysLossIsTheSameInACallOfAnySize) {
    const Sweep low = sweep_of("15 zeros", CAUERDSN_PROGRAM, "10\n10.02\n15\n140\n600\nq");
    const Sweep band = lossy(transformed(low, "", {TransformKind::band_pass, 10e3L, 95e3L, 105e3L}), "lossy band-pass",
                             Losses{{100, 0}, {300, 0}});
    for (const Sweep* s : {&low, &band}) {
        SCOPED_TRACE(s->name);
        const Response r(s->ladder, s->losses);
        std::vector<double> f = s->pass;
        f.insert(f.end(), s->beyond.begin(), s->beyond.end());
        const std::vector<double> whole = r.loss_db(f);
        for (const std::size_t n : {1, 2, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 129, 200}) {
            SCOPED_TRACE(n);
            for (std::size_t first = 0; first + n <= f.size(); first += 97) {
                const std::vector<double> part = r.loss_db(std::span<const double>(f).subspan(first, n));
                for (std::size_t j = 0; j < n; ++j) ASSERT_EQ(part[j], whole[first + j]) << "at " << f[first + j] << " Hz";
            }
        }
    }
}

// The output impedance in double, which a moved ladder's load is read from, against the
// long double one over the pass band and beyond: closed forms, the band-pass image's networks,
// and the same ladder driven from an ideal source, whose first shunt branch it shorts.
TEST(OutputImpedance, TheDoubleFormAgreesWithTheExtendedOne) {
    const Sweep low = sweep_of("15 zeros", CAUERDSN_PROGRAM, "10\n10.02\n15\n140\n600\nq");
    const Sweep band = transformed(low, "band-pass", {TransformKind::band_pass, 10e3L, 95e3L, 105e3L});
    Sweep ideal = low;
    ideal.name = "ideal source";
    ideal.ladder.source_r = {0, 0};
    for (const Sweep* s : std::initializer_list<const Sweep*>{&low, &band, &ideal}) {
        SCOPED_TRACE(s->name);
        const Response r(s->ladder);
        std::vector<double> f = s->pass;
        f.insert(f.end(), s->beyond.begin(), s->beyond.end());
        double worst = 0;
        for (double hz : f) {
            const Complex exact = r.output_impedance(hz);
            const std::complex<double> near = r.output_impedance_near(hz);
            const double off = std::abs(std::complex<double>(static_cast<double>(exact.real()), static_cast<double>(exact.imag())) - near) / static_cast<double>(std::abs(exact));
            worst = std::max(worst, off);
            ASSERT_LT(off, 1e-9) << "at " << hz << " Hz";
        }
        std::printf("  %-14s worst relative error %.2g\n", s->name.c_str(), worst);
    }
}

}  // namespace
}  // namespace laddersim
