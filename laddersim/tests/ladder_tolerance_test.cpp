// Tolerances: the seeded generator and the trial ladders it makes.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "laddersim/design/tolerance.h"

namespace laddersim {
namespace {

TEST(Random, TheSameSeedGivesTheSameDrawsAndAnotherSeedOthers) {
    Random a(7), b(7), c(8);
    int differ = 0;
    for (int k = 0; k < 1000; ++k) {
        const std::uint64_t x = a.next();
        EXPECT_EQ(x, b.next());
        differ += x != c.next();
    }
    // Two unrelated 64-bit draws agree about once in 2^64, so even one match in 1000 would mean
    // the seeds are not independent.
    EXPECT_EQ(differ, 1000);
}

// A tolerance run's trials each draw from their own stream of the seed: the streams must
// repeat, differ from one another, and their first draws, neighbour by neighbour, must be
// as unrelated as the draws of one stream.
TEST(Random, StreamsOfASeedRepeatDifferAndAreUnrelated) {
    EXPECT_EQ(Random(7, 3).next(), Random(7, 3).next());
    EXPECT_NE(Random(7, 3).next(), Random(7, 4).next());
    EXPECT_NE(Random(7, 3).next(), Random(8, 3).next());
    // Stream 0 is a stream of its own, not another name for the plain seeded generator.
    EXPECT_NE(Random(7, 0).next(), Random(7).next());
    const int n = 100000;
    long double sum = 0, lag = 0, previous = 0;
    for (int k = 0; k < n; ++k) {
        // A new generator on each pass makes this the first draw of stream k, not the k-th draw of
        // one stream. Subtracting a half centres it on zero, so that both sums should average to
        // nothing.
        const long double u = Random(1, static_cast<std::uint64_t>(k)).uniform() - 0.5L;
        sum += u;
        lag += u * previous;
        previous = u;
    }
    // A uniform draw has variance 1/12, so the mean of 100000 has a deviation of about 0.00091 and
    // may stray by four of those, 0.0037. A product of two independent draws has variance 1/12
    // squared, hence the extra factor in the lag's limit, which comes to about 0.0011.
    const long double sd = std::sqrt(1.0L / 12 / n);
    EXPECT_NEAR(static_cast<double>(sum / n), 0.0, static_cast<double>(4 * sd));
    EXPECT_NEAR(static_cast<double>(lag / n), 0.0, static_cast<double>(4 * sd * std::sqrt(1.0L / 12)));
}

TEST(Random, UniformAndNormalDrawsHaveTheirMoments) {
    Random r(2026);
    const int n = 200000;
    long double sum = 0, sq = 0, lo = 1, hi = 0;
    for (int k = 0; k < n; ++k) {
        const long double u = r.uniform();
        sum += u;
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_NEAR(static_cast<double>(sum / n), 0.5, static_cast<double>(4 * std::sqrt(1.0L / 12 / n)));
    EXPECT_GE(lo, 0.0L);
    EXPECT_LT(hi, 1.0L);
    // The chance that 200000 uniform draws all stay below 0.999 is about e^-200, so this catches a
    // range that stops short of 1.
    EXPECT_GT(hi, 0.999L);
    sum = 0;
    long double widest = 0;
    for (int k = 0; k < n; ++k) {
        const long double z = r.normal();
        sum += z;
        sq += z * z;
        widest = std::max(widest, std::fabs(z));
    }
    EXPECT_NEAR(static_cast<double>(sum / n), 0.0, static_cast<double>(4 / std::sqrt(static_cast<long double>(n))));
    // The square of a standard normal has variance 2, which gives the mean square a deviation of
    // sqrt(2/n), about 0.0032 here.
    EXPECT_NEAR(static_cast<double>(sq / n), 1.0, static_cast<double>(4 * std::sqrt(2.0L / n)));
    // No draw may pass six sigma; the trial ladders' limit of twice the tolerance relies on this.
    // A normal sample this large should have some 90 draws beyond 3.5, so the tails cannot be cut
    // much shorter either.
    EXPECT_LE(widest, 6.0L);
    EXPECT_GT(widest, 3.5L);
}

// A ladder with one part of each kind in each kind of place.
Ladder fixture() {
    Ladder l;
    l.source_r = {50, 0};
    l.load_r = Value{75, 0};
    Branch c;
    c.network = capacitor({1e-9L, 0}, 3);
    Branch tank;
    tank.placement = Placement::series;
    // The resistor is the control: it has no tolerance, so it must come through each trial unmoved
    // while its neighbours in the tank vary.
    tank.network = parallel_of({inductor({2e-6L, 0}, 4),
                                capacitor({3e-12L, 0}, 5),
                                resistor({1e4L, 0}, 6)});
    l.branches = {c, tank};
    return l;
}

// Copies the parts in visiting order, so that index i means the same part in the nominal ladder
// and in a trial.
std::vector<Part> parts_of(const Ladder& l) {
    std::vector<Part> out;
    for_each_part(l, [&](const Part& p) { out.push_back(p); });
    return out;
}

TEST(TrialLadder, EachKindStaysWithinItsOwnToleranceAndReachesItsEdges) {
    const Ladder nominal = fixture();
    const std::vector<Part> exact = parts_of(nominal);
    struct Case {
        Distribution distribution;
        long double l, c;
    };
    // The last case sets the inductor tolerance to zero while capacitors still move, which shows
    // that each kind follows its own figure.
    for (const Case t : {Case{Distribution::uniform, 0.05L, 0.02L}, Case{Distribution::normal, 0.05L, 0.02L},
                         Case{Distribution::uniform, 0, 0.1L}}) {
        SCOPED_TRACE(static_cast<int>(t.distribution));
        Random random(1);
        std::vector<long double> widest(exact.size()), sq(exact.size());
        const int n = 20000;
        for (int k = 0; k < n; ++k) {
            // Each trial starts from the nominal ladder, so deviations do not build up, while the
            // shared generator moves on and gives new draws.
            const Ladder trial = trial_ladder(nominal, {t.l, t.c, t.distribution}, random);
            EXPECT_EQ(trial.source_r.v, 50);
            EXPECT_EQ(trial.load_r->v, 75);
            const std::vector<Part> moved = parts_of(trial);
            for (std::size_t i = 0; i < exact.size(); ++i) {
                const long double d = moved[i].value.v / exact[i].value.v - 1;
                widest[i] = std::max(widest[i], std::fabs(d));
                sq[i] += d * d;
            }
        }
        for (std::size_t i = 0; i < exact.size(); ++i) {
            const long double tol = exact[i].kind == PartKind::inductor ? t.l
                                    : exact[i].kind == PartKind::capacitor ? t.c
                                                                           : 0;
            // A part without tolerance must match exactly, not nearly. It also has to skip the
            // checks below, where "greater than 0.999 of the tolerance" would ask for 0 > 0.
            if (tol == 0) {
                EXPECT_EQ(widest[i], 0) << "part " << i;
                continue;
            }
            const long double sd = std::sqrt(sq[i] / n);
            if (t.distribution == Distribution::uniform) {
                EXPECT_LE(widest[i], tol * (1 + 1e-15L));
                EXPECT_GT(widest[i], tol * 0.999L);
                // A uniform spread over plus or minus tol has a deviation of tol / sqrt(3): 0.0289
                // for 5%, checked to within 0.001.
                EXPECT_NEAR(static_cast<double>(sd), static_cast<double>(tol / std::sqrt(3.0L)), static_cast<double>(tol * 0.02L));
            } else {
                EXPECT_NEAR(static_cast<double>(sd), static_cast<double>(tol / 3), static_cast<double>(tol * 0.02L));  // the tolerance is three sigma
                // With sigma at a third of the tolerance, the six-sigma limit on normal draws is
                // twice the tolerance, so a 5% part may move by up to 10%.
                EXPECT_LE(widest[i], 2 * tol);
            }
        }
    }
}

}  // namespace
}  // namespace laddersim
