// The one band search against dense sweeps: the ripple, the stop-band minimum and the 3 dB
// edge that the requirement's verdict and the figure table report, to 1e-4 dB, on narrow
// transitions where the stop band's dips crowd against its edge.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "laddersim/analysis/compliance.h"
#include "laddersim/analysis/figures.h"
#include "laddersim/analysis/requirement.h"
#include "laddersim/analysis/sensitivity.h"
#include "laddersim/analysis/transformed_design.h"
#include "laddersim/design/rounding.h"
#include "laddersim/design/tolerance.h"
#include "laddersim/reading/session.h"
#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

constexpr long double agreement_db = 1e-4L;
constexpr long double infinity = std::numeric_limits<long double>::infinity();

// A sweep of a band's loss, densest where a low-pass band's ripples crowd (at its edge), of
// the pass band over its even variable and of the stop band evenly in log f between the
// ladder's resonances, where the loss has one dip each: 30,000 points across a pass band,
// 2,000 to each stop-band dip and 2,000 more across the two steps around its least point
// resolve every extremum here to some 1e-5 dB (the searches agree with them to 6e-6 dB at
// worst), a narrow one (a resonator of a band-stop moved by 1%) as well as a broad one.
struct Swept {
    long double most = -infinity, least = infinity, stop_least = infinity;
};

Swept sweep(const Response& r, const Requirement& req, const Ladder& ladder, int per_dip = 2000) {
    Swept s;
    const int n = 30000;
    for (const Band& b : req.pass)
        for (int k = 0; k <= n; ++k) {
            const long double t = std::sin(pi / 2 * k / n);
            // A band-pass's pass band evenly in log f, its ripples crowding towards both edges.
            const long double f = b.lo_hz <= 0          ? b.hi_hz * t
                                  : std::isfinite(b.hi_hz) ? b.lo_hz * std::pow(b.hi_hz / b.lo_hz, 1.0L * k / n)
                                  : t > 0                  ? b.lo_hz / t
                                                           : b.lo_hz * 1e6L;
            const long double loss = r.loss_db(f);
            s.most = std::max(s.most, loss);
            s.least = std::min(s.least, loss);
        }
    const std::vector<long double> zeros = resonances_hz(ladder);
    for (const Band& b : req.stop) {
        std::vector<long double> splits;
        for (long double z : zeros)
            if (z > b.lo_hz && z < b.hi_hz) splits.push_back(z);
        std::sort(splits.begin(), splits.end());
        splits.insert(splits.begin(), b.lo_hz > 0 ? b.lo_hz : splits.front() / 100);
        splits.push_back(std::isinf(b.hi_hz) ? splits.back() * 100 : b.hi_hz);
        for (std::size_t p = 0; p + 1 < splits.size(); ++p) {
            // Each piece swept, then the two steps around its least point swept again as
            // finely, so that a narrow dip is resolved as well as a broad one.
            const long double step = std::log(splits[p + 1] / splits[p]) / per_dip;
            long double x0 = std::log(splits[p]), at = x0, least = infinity;
            for (int k = 0; k <= per_dip; ++k)
                if (const long double loss = r.loss_db(std::exp(x0 + step * k)); loss < least) least = loss, at = x0 + step * k;
            for (int k = -1000; k <= 1000; ++k) {
                const long double x = std::clamp(at + step * k / 1000, x0, std::log(splits[p + 1]));
                least = std::min(least, r.loss_db(std::exp(x)));
            }
            s.stop_least = std::min(s.stop_least, least);
        }
    }
    return s;
}

const Figure& named(const std::vector<Figure>& figures, const std::string& name) {
    for (const Figure& f : figures)
        if (f.name == name) return f;
    throw std::runtime_error("no figure " + name);
}

TEST(BandSearch, AgreesWithDenseSweepsToATenThousandthOfADecibel) {
    struct Case {
        const char* program;
        std::string typed;
        std::optional<TransformKind> band = std::nullopt;  // from 9.5 to 10.5 kHz
    };
    const std::vector<Case> cases{
        // The images crowd the poles of a band-stop together: pole 5 of 5 below its centre
        // lies beside the end of the bracket its search keeps to.
        {CAUERDSN_PROGRAM, "1\n1.05\n5\n60\n600\nq", TransformKind::band_stop},
        {CAUERDSN_PROGRAM, "1\n1.05\n5\n60\n600\nq", TransformKind::band_pass},
        {CAUERDSN_PROGRAM, "1\n1.5\n2\n40\n50\nq", TransformKind::band_stop},
        // FS/FC = 1.05 at 60 dB: the dips of the stop band crowd against its edge.
        {CAUERDSN_PROGRAM, "1\n1.05\n1\n60\n600\nq"},
        {CAUERDSN_PROGRAM, "1\n1.05\n3\n60\n600\nq"},
        {CAUERDSN_PROGRAM, "1\n1.05\n5\n60\n600\nq"},
        {CAUERDSN_PROGRAM, "1\n1.05\n15\n80\n600\nq"},
        {CAUERDSN_PROGRAM, "10\n10.02\n15\n140\n600\nq"},
        {CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"},
        {CAUERDSN_PROGRAM, "2\n2.1\n5\n70\n1000\nq"},
        {CAUERDSN_PROGRAM, "1.2\n1\n5\n50\n600\nq"},  // high-pass
        {EQRIPLP_PROGRAM, "1000\n0.5\nY\n7\n1500\n50\n1\nq"},
        {BWLP_PROGRAM, "1000\nY\n5\n1500\n50\n1\nq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::istringstream in(test::session(c.program, c.typed));
        Design d = read_session(in).at(0);
        if (c.band) d = transformed_design(d, *c.band, 9500, 10500);
        const Requirement req = requirement_of(d);
        const Response response(d.ladder);
        const Swept s = sweep(response, req, d.ladder);
        const long double ripple = s.most - s.least, stop_min = s.stop_least - s.least;

        // The requirement's verdict, yield, sensitivity and rounding measure by compliance.
        const Compliance m = compliance(d.ladder, {}, req);
        EXPECT_NEAR(static_cast<double>(m.ripple_db), static_cast<double>(ripple), static_cast<double>(agreement_db));
        EXPECT_NEAR(static_cast<double>(m.stop_min_db), static_cast<double>(stop_min),
                    static_cast<double>(agreement_db));

        // The figure table, through the same search.
        const std::vector<Figure> figures = measure_figures(d);
        EXPECT_NEAR(static_cast<double>(named(figures, "ripple").measured), static_cast<double>(ripple),
                    static_cast<double>(agreement_db));
        // A band form has a stop-band minimum on either side of its centre.
        long double stop_figure = infinity;
        for (const Figure& f : figures)
            if (f.name.rfind("stop-band min", 0) == 0 || f.name.rfind("stop min", 0) == 0)
                stop_figure = std::min(stop_figure, f.measured);
        if (d.stop_band_equiripple) {
            EXPECT_NEAR(static_cast<double>(stop_figure), static_cast<double>(stop_min), static_cast<double>(agreement_db));
        }
        // The requirement's search as the analysis takes it from the figure table's, where the
        // design is not transformed; and the least return loss read at the loss peaks it found,
        // against a search of |S11| over the pass band.
        std::optional<Found> found;
        measure_figures(d, nullptr, &found);
        ASSERT_EQ(found.has_value(), !c.band);
        const Searched printed = found ? searched(d.ladder, req, *found) : searched(d.ladder, req);
        EXPECT_NEAR(static_cast<double>(printed.compliance.ripple_db), static_cast<double>(ripple),
                    static_cast<double>(agreement_db));
        EXPECT_NEAR(static_cast<double>(printed.compliance.stop_min_db), static_cast<double>(stop_min),
                    static_cast<double>(agreement_db));
        EXPECT_NEAR(static_cast<double>(least_return_loss_db(d.ladder, response, req, printed)),
                    static_cast<double>(least_return_loss_db(response, req, search_for(d.ladder, req))), 1e-6);
        // Each loss pole where the loss has no bound: the 15th of `10, 10.02, 15` lies just above
        // FS, beside the dip that the stop band's edge makes.
        for (const Figure& f : figures)
            if (f.name.find("pole") != std::string::npos) {
                EXPECT_GT(response.loss_db(f.measured), 150) << f.name;
            }
        // The 3 dB edge: the loss there is the half-power level, and it is the outermost
        // crossing, which a sweep towards the stop band from it does not cross again.
        if (c.band) continue;
        const long double f3 = named(figures, "3 dB frequency").measured;
        const long double level = 10 * std::log10(2.0L) + (response.open_load() ? s.least : 0);
        EXPECT_NEAR(static_cast<double>(response.loss_db(f3)), static_cast<double>(level),
                    static_cast<double>(agreement_db));
        const long double fs = d.stop_edge_hz;
        for (int k = 1; k <= 1000; ++k) {
            const long double f = f3 * std::pow(fs / f3, k / 1000.0L);
            ASSERT_GT(response.loss_db(f), level - agreement_db) << "crossed again at " << f << " Hz";
        }
    }
}

// Trial ladders, as a tolerance run makes them, and lossy ones: ripples of unequal height,
// moved poles, drooping edges; searched afresh and from the nominal's peaks and dips.
TEST(BandSearch, FindsWhatDenseSweepsFindOnTrialAndLossyLadders) {
    for (const std::string typed : {"1\n1.2\n3\n50\n600\nq", "10\n10.02\n15\n140\n600\nq"}) {
        std::istringstream in(test::session(CAUERDSN_PROGRAM, typed));
        const Design d = read_session(in).at(0);
        const Requirement req = requirement_of(d);
        Random random(3);
        // On the worked example trials whose ripples have moved by several samples.
        const long double spread = typed[2] == '1' ? 3e-2L : 2e-4L;
        for (int trial = 0; trial < 6; ++trial) {
            SCOPED_TRACE(typed.substr(0, 8) + " trial " + std::to_string(trial));
            const Ladder l = trial == 0 ? d.ladder : trial_ladder(d.ladder, {spread, spread}, random);
            const Losses losses = trial >= 4 ? Losses{{80}, {400}} : Losses{};
            const Swept s = sweep(Response(l, losses), req, l);
            Search seeded = search_for(d.ladder, req);
            seed_pass_bands(seeded, Response(d.ladder, losses), req);
            seeded.resonances_hz = resonances_hz(l);
            for (const Compliance& c : {compliance(l, losses, req), compliance(Response(l, losses), req, seeded)}) {
                EXPECT_NEAR(static_cast<double>(c.ripple_db), static_cast<double>(s.most - s.least),
                            static_cast<double>(agreement_db));
                EXPECT_NEAR(static_cast<double>(c.stop_min_db), static_cast<double>(s.stop_least - s.least),
                            static_cast<double>(agreement_db));
            }
        }
    }
}

// The slack's spread from one search, each moved ladder measured where the printed one has
// its extremes, against a whole search of every moved ladder.
TEST(BandSearch, OneSearchGivesTheSpreadOfThePrintedDigits) {
    for (const std::string typed : {"1\n1.05\n5\n60\n600\nq", "1\n1.05\n15\n80\n600\nq", "1.2\n1\n5\n50\n600\nq"}) {
        SCOPED_TRACE(typed);
        std::istringstream in(test::session(CAUERDSN_PROGRAM, typed));
        const Design d = read_session(in).at(0);
        const Requirement req = requirement_of(d);
        const Compliance exact = compliance(d.ladder, {}, req);
        long double ripple = 0, stop = 0;
        Ladder moved = d.ladder;
        for_each_half_step(moved, [&] {
            const Compliance c = compliance(moved, {}, req);
            ripple += std::fabs(c.ripple_db - exact.ripple_db);
            stop += std::fabs(c.stop_min_db - exact.stop_min_db);
        });
        const long double searched = std::max(ripple, stop);
        EXPECT_NEAR(static_cast<double>(printed_digits_spread_db(d.ladder, req, laddersim::searched(d.ladder, req))), static_cast<double>(searched),
                    static_cast<double>(0.01L * searched));
        // The analysis takes the spread from the figure table's own moved ladders where the
        // requirement was searched by the table: to the bit what measuring them again gives.
        std::optional<Found> found;
        measure_figures(d, nullptr, &found);
        ASSERT_TRUE(found && found->moved_loss_db);
        const Searched from_table = laddersim::searched(d.ladder, req, *found);
        EXPECT_EQ(printed_digits_spread_db(req, from_table, *found->moved_loss_db),
                  printed_digits_spread_db(d.ladder, req, from_table));
    }
}

// A rounded ladder's loss poles, each its own section's: rounding 2, 2.1, 5 to E24 moves
// section 4's pole below pole 5's bracket and section 5's below FS, where a search of each
// exact pole's bracket read pole 4 at the bracket's end (87 dB) and pole 5 at section 4's.
TEST(BandSearch, ARoundedLaddersPolesAreItsOwnSectionsZeros) {
    for (const auto& [typed, series] : {std::pair{"2\n2.1\n5\n70\n1000\nq", Series::e24},
                                        std::pair{"2\n2.1\n6\n70\n1000\nq", Series::e24},
                                        std::pair{"2\n2.1\n5\n70\n1000\nq", Series::e12}}) {
        SCOPED_TRACE(typed);
        std::istringstream in(test::session(CAUERDSN_PROGRAM, typed));
        const Design d = read_session(in).at(0);
        const Ladder rounded = rounded_ladder(d.ladder, series);
        const Response r(rounded);
        std::vector<long double> found;
        for (const Figure& f : measure_figures(d, &rounded))
            if (f.name.rfind("loss pole", 0) == 0) {
                ASSERT_TRUE(f.rounded);
                EXPECT_GT(r.loss_db(*f.rounded), 150) << f.name << " at " << *f.rounded;
                for (long double g : found) EXPECT_GT(std::fabs(*f.rounded / g - 1), 1e-6L) << f.name;
                found.push_back(*f.rounded);
            }
        EXPECT_EQ(found.size(), d.poles_hz.size());
    }
}

// Rounding the band-pass image of 1, 1.05, 1, 60 to E24 moves a zero into its pass band:
// the loss there has no bound, and the ripple is the ceiling, not wherever a search of
// samples stopped short of the zero (250.9 dB).
TEST(BandSearch, AZeroInThePassBandGivesTheCeiling) {
    std::istringstream in(test::session(CAUERDSN_PROGRAM, "1\n1.05\n1\n60\n600\nq"));
    const Design d = transformed_design(read_session(in).at(0), TransformKind::band_pass, 9500, 10500);
    const Requirement req = requirement_of(d);
    const Ladder rounded = rounded_ladder(d.ladder, Series::e24);
    bool inside = false;
    for (long double z : resonances_hz(rounded))
        for (const Band& b : req.pass) inside = inside || (z > b.lo_hz && z < b.hi_hz);
    ASSERT_TRUE(inside);
    const Compliance c = compliance(rounded, {}, req);
    EXPECT_NEAR(static_cast<double>(c.ripple_db + c.least_pass_db), static_cast<double>(loss_ceiling_db), 1e-9);
}

// What 1% of each part does, on the images of an elliptic low-pass: each transformed
// resonator has two zeros where none of its LC pairs resonates, and a search split at the
// pairs' resonances read -34.6 dB for LA3 of this band-stop where the moved ladder reaches
// -36.12 dB.
TEST(BandSearch, SensitivityOfBandFormsIsWhatDenseSweepsOfTheMovedLaddersFind) {
    struct Case {
        std::string typed;
        TransformKind band;
        Limits limits;
    };
    for (const Case& c : {Case{"1\n1.5\n2\n40\n50\nq", TransformKind::band_stop, {0.3L, 35.0L, {}}},
                          Case{"1\n1.5\n3\n50\n50\nq", TransformKind::band_pass, {0.5L, 45.0L, {}}}}) {
        SCOPED_TRACE(c.typed);
        std::istringstream in(test::session(CAUERDSN_PROGRAM, c.typed));
        const Design d = transformed_design(read_session(in).at(0), c.band, 9500, 10500);
        const Requirement req = with_limits(requirement_of(d), c.limits);
        auto swept = [&](const Ladder& l) {
            const Swept s = sweep(Response(l), req, l);
            return Compliance{s.most - s.least, s.stop_least - s.least, s.least, false};
        };
        const Compliance nominal = swept(d.ladder);
        const std::vector<PartSensitivity> parts = sensitivity(d.ladder, {}, req);
        ASSERT_GE(parts.size(), 3u);
        for (std::size_t n = 0; n < 3; ++n) {  // the parts that matter most
            const PartSensitivity& p = parts[n];
            long double ripple = -infinity, stop = infinity;
            for (const long double factor : {1.01L, 0.99L}) {
                Ladder l = d.ladder;
                std::size_t k = 0;
                for_each_part(l, [&](Part& q) {
                    if (k++ == p.index) q.value.v *= factor;
                });
                const Compliance m = swept(l);
                ripple = std::max(ripple, m.ripple_db);
                stop = std::min(stop, m.stop_min_db);
            }
            EXPECT_NEAR(static_cast<double>(p.ripple_db), static_cast<double>(ripple - nominal.ripple_db), 1e-3);
            EXPECT_NEAR(static_cast<double>(p.stop_min_db), static_cast<double>(stop - nominal.stop_min_db), 1e-3);
        }
    }
}

}  // namespace
}  // namespace laddersim
