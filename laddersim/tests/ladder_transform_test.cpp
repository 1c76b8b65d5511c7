// The frequency transforms: exact images of any low-pass, and the coupled-resonator band-pass
// against the published design values and its own simulated response.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "laddersim/engine/response.h"
#include "laddersim/model/transform.h"

namespace laddersim {
namespace {

testing::AssertionResult near(long double a, long double b, long double tolerance) {
    if (std::fabs(a - b) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << a << " and " << b << " differ by " << std::fabs(a - b)
                                       << ", more than " << tolerance;
}

Network L(long double v, long double step = 0) { return inductor({v, step}); }
Network C(long double v, long double step = 0) { return capacitor({v, step}); }

Branch branch(Placement placement, Network n) {
    Branch b;
    b.placement = placement;
    b.network = std::move(n);
    return b;
}

// The all-pole low-pass of the element values g (g[0] = 1, g[n+1] the load; 0 for open),
// shunt capacitor first, between 50 ohm, with its pass band to fc.
Ladder all_pole(const std::vector<long double>& g, long double fc) {
    const long double wc = 2 * pi * fc, r0 = 50;
    Ladder l;
    l.source_r = {r0, 0};
    for (std::size_t i = 1; i + 1 < g.size(); ++i)
        l.branches.push_back(i % 2 ? branch(Placement::shunt, C(g[i] / (wc * r0), 1e-12L))
                                   : branch(Placement::series, L(g[i] * r0 / wc, 1e-9L)));
    if (g.back() > 0) {
        const bool after_shunt = (g.size() - 2) % 2 == 1;
        l.load_r = Value{after_shunt ? g.back() * r0 : r0 / g.back(), 0};
    }
    return l;
}

// 5 poles, 0.1 dB equal ripple: the published prototype values.
const std::vector<long double> cheby5{1, 1.1468L, 1.3712L, 1.9750L, 1.3712L, 1.1468L, 1};

// A small elliptic low-pass as cauerdsn draws it: shunt C, a parallel-LC tank in the signal
// path, shunt C, between equal resistors; pass band to 1 kHz, loss pole near 1.6 kHz.
Ladder elliptic() {
    Ladder l;
    l.source_r = {600, 0};
    l.load_r = Value{600, 0};
    l.branches.push_back(branch(Placement::shunt, C(0.2e-6L)));
    l.branches.push_back(
        branch(Placement::series, parallel_of({L(0.09L), C(0.11e-6L)})));
    l.branches.push_back(branch(Placement::shunt, C(0.2e-6L)));
    return l;
}

TEST(Transform, LossEqualsTheLowPassLossAtTheMappedFrequency) {
    Ladder open_end = all_pole({1, 0.5L, 1.3L, 1.6L, 0}, 1000);
    Ladder negative = elliptic();
    negative.branches.back().network.part.value.v = -0.05e-6L;  // cannot be built, but maps exactly
    struct Case {
        const char* name;
        Ladder lp;
        long double fc;
    };
    const std::vector<Case> ladders{{"all-pole", all_pole(cheby5, 1000), 1000},
                                    {"open load", open_end, 1000},
                                    {"elliptic", elliptic(), 1000},
                                    {"negative part", negative, 1000}};
    const std::vector<Transform> transforms{{TransformKind::high_pass, 1000, 10.7e6L, 0},
                                            {TransformKind::band_pass, 1000, 10.5e6L, 10.9e6L},
                                            {TransformKind::band_stop, 1000, 455e3L, 470e3L},
                                            {TransformKind::band_pass, 1000, 1e3L, 1e6L}};
    for (const Case& c : ladders)
        for (const Transform& t : transforms) {
            SCOPED_TRACE(std::string(c.name) + ", transform " + std::to_string(static_cast<int>(t.kind)) +
                         " to " + std::to_string(static_cast<double>(t.f1_hz)));
            Ladder lp = c.lp;
            const Ladder image = transformed(lp, t);
            for (long double r : {0.3L, 0.9L, 0.99L, 1.0L, 1.01L, 1.2L, 3.0L}) {
                const long double f = r * (t.kind == TransformKind::band_stop ? t.f2_hz : centre_hz(t));
                const long double u = lowpass_frequency(t, f);
                if (!std::isfinite(u)) continue;
                const long double want = loss_db(lp, u), got = loss_db(image, f);
                EXPECT_TRUE(near(got, want, 1e-9L * std::fmax(1, std::fabs(want)))) << "at " << f << " Hz";
            }
        }
}

TEST(Transform, MappedFrequenciesInvertTheMapping) {
    const std::vector<Transform> transforms{{TransformKind::high_pass, 1000, 2500, 0},
                                            {TransformKind::band_pass, 1000, 10.5e6L, 10.9e6L},
                                            {TransformKind::band_stop, 2000, 455e3L, 470e3L}};
    for (const Transform& t : transforms)
        for (long double u : {1.0L, 999.0L, 1000.0L, 1500.0L, 1e5L}) {
            const auto fs = transformed_frequencies(t, u);
            ASSERT_EQ(fs.size(), t.kind == TransformKind::high_pass ? 1u : 2u);
            for (long double f : fs) EXPECT_TRUE(near(lowpass_frequency(t, f), u, 1e-12L * u));
            if (fs.size() == 2) {
                EXPECT_LT(fs[0], fs[1]);
            }
        }
    // The pass-band edge maps onto the edges asked for.
    const Transform bp{TransformKind::band_pass, 1000, 10.5e6L, 10.9e6L};
    const auto edges = transformed_frequencies(bp, 1000);
    EXPECT_TRUE(near(edges[0], 10.5e6L, 1e-6L));
    EXPECT_TRUE(near(edges[1], 10.9e6L, 1e-6L));
    const Transform bs{TransformKind::band_stop, 1000, 455e3L, 470e3L};
    EXPECT_TRUE(near(transformed_frequencies(bs, 1000)[0], 455e3L, 1e-7L));
    EXPECT_TRUE(near(transformed_frequencies(bs, 1000)[1], 470e3L, 1e-7L));
}

TEST(Transform, PartsOfTheNarrowBandPassAsPublished) {
    // 5 poles of 0.1 dB at 10 MHz, 400 kHz wide, 50 ohm: the shunt C becomes 27.7 nH with
    // 9.1 nF in parallel, the series L becomes 27.3 uH with 9.3 pF in series, and each part keeps
    // the relative step of the value it comes from.
    const long double bw = 400e3L, f1 = (-bw + std::sqrt(bw * bw + 4e14L)) / 2;
    const Ladder bp = transformed(all_pole(cheby5, 1000), {TransformKind::band_pass, 1000, f1, f1 + bw});
    ASSERT_EQ(bp.branches.size(), 5u);
    const Network& shunt = bp.branches[0].network;
    const Network& series = bp.branches[1].network;
    EXPECT_EQ(bp.branches[0].placement, Placement::shunt);
    ASSERT_EQ(shunt.join, Network::Join::parallel);
    ASSERT_EQ(series.join, Network::Join::series);
    ASSERT_EQ(shunt.members.size(), 2u);
    ASSERT_EQ(series.members.size(), 2u);
    EXPECT_EQ(shunt.members[0].part.kind, PartKind::capacitor);
    EXPECT_TRUE(near(shunt.members[0].part.value.v, 9.126e-9L, 0.001e-9L));
    EXPECT_TRUE(near(shunt.members[1].part.value.v, 27.76e-9L, 0.01e-9L));
    EXPECT_EQ(series.members[0].part.kind, PartKind::inductor);
    EXPECT_TRUE(near(series.members[0].part.value.v, 27.28e-6L, 0.01e-6L));
    EXPECT_TRUE(near(series.members[1].part.value.v, 9.285e-12L, 0.001e-12L));
    const Ladder lp = all_pole(cheby5, 1000);
    const Value& c1 = lp.branches[0].network.part.value;
    for (const Network& m : shunt.members)
        EXPECT_TRUE(near(m.part.value.step / m.part.value.v, c1.step / c1.v, 1e-15L));
}

TEST(Coupled, DesignValuesOfThePublishedCase) {
    // 5 poles, 0.1 dB, FBW 0.10: Qe = 11.468, k12 = 0.07975, k23 = 0.06077.
    const Couplings c = couplings(cheby5, 0.10L);
    EXPECT_TRUE(near(c.qe_source, 11.468L, 0.0005L));
    EXPECT_TRUE(near(c.qe_load, 11.468L, 0.0005L));
    ASSERT_EQ(c.k.size(), 4u);
    EXPECT_TRUE(near(c.k[0], 0.07975L, 0.000005L));
    EXPECT_TRUE(near(c.k[1], 0.06077L, 0.000005L));
    EXPECT_TRUE(near(c.k[2], c.k[1], 1e-15L));
    EXPECT_TRUE(near(c.k[3], c.k[0], 1e-15L));
    // The g values come back from the printed ladder, whichever its pass-band edge.
    const auto g = prototype_g(all_pole(cheby5, 3300), 3300);
    ASSERT_EQ(g.size(), cheby5.size());
    for (std::size_t i = 0; i < g.size(); ++i) EXPECT_TRUE(near(g[i], cheby5[i], 1e-12L)) << i;
    const auto open = prototype_g(all_pole({1, 0.5L, 1.3L, 1.6L, 0}, 1000), 1000);
    EXPECT_TRUE(std::isinf(open.back()));
}

// The edges of the pass band: the outermost frequencies around the centre where the loss is at
// the level, found by bisection between the centre and a point beyond.
long double crossing(const Ladder& l, long double inside, long double outside, long double level) {
    for (int i = 0; i < 100; ++i) {
        const long double mid = std::sqrt(inside * outside);
        (loss_db(l, mid) <= level ? inside : outside) = mid;
    }
    return inside;
}

TEST(Coupled, NarrowBandFilterKeepsItsRippleAndEdges) {
    // 10.5 to 10.9 MHz (FBW 3.7%) with 1 uH resonators: the pass band within a small part of
    // the bandwidth of where it was asked, the ripple at 0.1 dB.
    const long double f1 = 10.5e6L, f2 = 10.9e6L, f0 = std::sqrt(f1 * f2);
    const Ladder l = coupled_band_pass(all_pole(cheby5, 1000), 1000, f1, f2, 1e-6L);
    ASSERT_EQ(l.branches.size(), 11u);  // coupling C, then 5 resonators between 4 couplings, C
    for (const Branch& b : l.branches)
        for_each_part_of(b.network, [](const Part& p) { EXPECT_GT(p.value.v, 0); });
    EXPECT_TRUE(near(loss_db(l, f0), 0, 0.1L));
    const long double level = 0.1L + 0.01L;
    const long double lo = crossing(l, f0, f1 * 0.9L, level);
    const long double hi = crossing(l, f0, f2 * 1.1L, level);
    EXPECT_TRUE(near(lo, f1, 0.01L * (f2 - f1)));
    EXPECT_TRUE(near(hi, f2, 0.01L * (f2 - f1)));
    long double worst = 0;
    for (int i = 0; i <= 400; ++i) worst = std::fmax(worst, loss_db(l, lo * std::pow(hi / lo, i / 400.0L)));
    EXPECT_LE(worst, level);
}

TEST(Coupled, RefusesWhatItCannotBuild) {
    const long double f1 = 10.5e6L, f2 = 10.9e6L;
    Ladder negative = all_pole(cheby5, 1000);
    negative.branches[2].network.part.value.v *= -1;
    struct Case {
        const char* name;
        Ladder lp;
        long double f1, f2, l;
        const char* says;
    };
    const std::vector<Case> cases{
        {"elliptic", elliptic(), f1, f2, 1e-6L, "all-pole ladder"},
        {"negative part", negative, f1, f2, 1e-6L, "positive element values"},
        // The limit is the inductance, and the message gives the range that works.
        {"inductance too small", all_pole(cheby5, 1000), f1, f2, 1e-9L,
         "the resonator inductance 1 nH is too small for the coupled form of this band: it takes from 24.252 nH "
         "to 21.498 \u00b5H"},
        {"inductance too large", all_pole(cheby5, 1000), f1, f2, 21.5e-6L, "21.5 \u00b5H is too large"},
        {"band too wide", all_pole(cheby5, 1000), 1e6L, 10e6L, 1e-4L, "too wide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            coupled_band_pass(c.lp, 1000, c.f1, c.f2, c.l);
            ADD_FAILURE() << "built";
        } catch (const TransformError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // The ends of the range as printed, rounded inwards, both build.
    for (const long double l : {24.252e-9L, 21.498e-6L})
        EXPECT_NO_THROW(coupled_band_pass(all_pole(cheby5, 1000), 1000, f1, f2, l)) << static_cast<double>(l);
}

}  // namespace
}  // namespace laddersim
