// What finite Q does to a ladder, against the usual estimate for a band-pass filter and
// against its own ideal ladder.

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "laddersim/analysis/dissipation.h"
#include "laddersim/analysis/transformed_design.h"
#include "laddersim/reading/session.h"
#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

// A third-order maximally flat band-pass (g = 1, 2, 1) at 10 MHz, 10% wide, between 50 ohm:
// series resonators in the signal path, a parallel one across it.
struct BandPass {
    Ladder ladder;
    Requirement requirement;
    long double sum_g = 4, fbw = 0.1L;
};

BandPass band_pass() {
    BandPass b;
    const long double f0 = 10e6L, w0 = 2 * pi * f0, r0 = 50, fbw = b.fbw;
    auto series_resonator = [&](long double g) {
        Branch br;
        br.placement = Placement::series;
        br.network = series_of({inductor({g * r0 / (w0 * fbw), 0}), capacitor({fbw / (w0 * g * r0), 0})});
        return br;
    };
    Branch shunt;
    shunt.network = parallel_of({inductor({fbw * r0 / (w0 * 2), 0}), capacitor({2 / (w0 * fbw * r0), 0})});
    b.ladder.source_r = {r0, 0};
    b.ladder.load_r = Value{r0, 0};
    b.ladder.branches = {series_resonator(1), shunt, series_resonator(1)};
    const long double f1 = f0 * (std::sqrt(1 + fbw * fbw / 4) - fbw / 2), f2 = f0 * f0 / f1;
    b.requirement.pass = {{f1, f2}};
    b.requirement.ripple_max_db = 10 * std::log10(2.0L);
    b.requirement.stop = {{0, 0.8L * f1}, {1.25L * f2, INFINITY}};
    b.requirement.stop_min_db = 10;
    b.requirement.slack_db = default_slack_db;
    return b;
}

TEST(Dissipation, BandPassCentreLossMatchesTheUsualEstimate) {
    const BandPass b = band_pass();
    for (const long double q : {50.0L, 200.0L, 1000.0L}) {
        SCOPED_TRACE(static_cast<double>(q));
        const Losses losses{{q}, {q}};
        const long double qu = q / 2;  // a resonator of an L and a C of that Q each
        const long double usual = 4.343L * b.sum_g / (qu * b.fbw);
        const DissipationFigures f = dissipation_figures(b.ladder, losses, b.requirement);
        EXPECT_NEAR(static_cast<double>(f.centre_hz), 10e6, 1e-3);
        EXPECT_NEAR(static_cast<double>(f.ideal_centre_db), 0, 1e-9);
        EXPECT_NEAR(static_cast<double>(f.estimate_db / usual), 1, 1e-3);
        // The estimate is first order in 1/Q: within a few per cent while the loss is small.
        EXPECT_NEAR(static_cast<double>(f.real_centre_db / usual), 1, 0.05 + static_cast<double>(usual) * 0.05);
        // The droop: the edges lose more than the centre, and the band narrows.
        ASSERT_EQ(f.edges.size(), 2u);
        for (const EdgeFigures& e : f.edges) {
            EXPECT_GT(e.real_droop_db, e.ideal_droop_db);
            EXPECT_NEAR(static_cast<double>(e.ideal_droop_db), 10 * std::log10(2.0), 1e-6);
        }
        EXPECT_GT(f.edges[0].real_3db_hz, f.edges[0].ideal_3db_hz);
        EXPECT_LT(f.edges[1].real_3db_hz, f.edges[1].ideal_3db_hz);
        EXPECT_TRUE(f.ideal.meets);
        EXPECT_GT(f.real.ripple_db, f.ideal.ripple_db);
    }
}

// An open load's loss counts from the lossless ladder's open-circuit output at its reference:
// measured against its own output a lossy ladder read 0 dB there. The true losses, from an
// independent nodal solution of each ladder: 2.447 dB at the centre of the band-pass image of
// a 4th-order 1 dB equal-ripple ladder into an open load, with inductors of Q 100, and
// 0.0234 dB at DC for the low-pass with capacitors of Q 1000 at 10 kHz.
TEST(Dissipation, AnOpenLoadsLossIsReferredToTheLosslessLadder) {
    std::istringstream in(test::session(EQRIPLP_PROGRAM, "10000\n1\nY\n4\n15000\n50\n2\nq"));
    const Design low_pass = read_session(in).at(0);
    ASSERT_FALSE(low_pass.ladder.load_r);
    const Design band_pass = transformed_design(low_pass, TransformKind::band_pass, 95000, 105000);
    const struct {
        const Design& design;
        Losses losses;
        long double centre_db, within_db;
    } cases[] = {{band_pass, {{100}, {}}, 2.447L, 1e-3L}, {low_pass, {{}, {1000, 10000}}, 0.0234L, 1e-4L}};
    for (const auto& c : cases) {
        const DissipationFigures f = dissipation_figures(c.design.ladder, c.losses, requirement_of(c.design));
        EXPECT_NEAR(static_cast<double>(f.real_centre_db), static_cast<double>(c.centre_db),
                    static_cast<double>(c.within_db));
    }
}

}  // namespace
}  // namespace laddersim
