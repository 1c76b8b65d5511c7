// The views beside the loss: S11, VSWR and the unwrapped phase of S21 on panels of their own,
// the marks and the figures printed for them, and the CSV's columns; each against the engine.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include <gtest/gtest.h>

#include "laddersim/analysis/analysis.h"
#include "laddersim/analysis/compliance.h"
#include "laddersim/analysis/phase.h"
#include "laddersim/engine/response.h"
#include "laddersim/rendering/csv.h"
#include "laddersim/rendering/plot.h"
#include "laddersim/rendering/plot_text.h"
#include "laddersim/rendering/svg.h"
#include "laddersim/designed.h"
#include "laddersim/synthesis/design.h"
#include "laddersim/tests/forms.h"
#include "laddersim/tests/rendered.h"
#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

using test::Form;
using test::Rendered;

double dbl(long double v) { return static_cast<double>(v); }

const std::vector<Quantity> every_view{Quantity::loss, Quantity::delay, Quantity::s11, Quantity::vswr, Quantity::phase};

Plot plot_of(const Design& d, const PlotView& view, const Asked& extra = {}) {
    Asked asked = extra;
    asked.traces = true;
    return design_plot(d, 1, view, analyse(d, asked));
}

const Curve& curve_named(const Plot& plot, const std::string& label) {
    for (const Panel* p : {&plot.main}) for (const Curve& c : p->curves) if (c.label == label) return c;
    for (const Panel& p : plot.below)
        for (const Curve& c : p.curves)
            if (c.label == label) return c;
    throw std::runtime_error("no curve " + label);
}

// The phase the delay accumulates from a to b, in degrees: -integral of tau d(omega), by
// Simpson's rule on 64 steps (the lossless delay is smooth across a loss pole, where the phase
// itself jumps).
long double phase_from_delay(const Response& r, long double a, long double b) {
    constexpr int n = 64;
    const long double h = (b - a) / n;
    long double sum = r.group_delay_s(a) + r.group_delay_s(b);
    for (int k = 1; k < n; ++k) sum += (k % 2 ? 4 : 2) * r.group_delay_s(a + k * h);
    return -sum * h / 3 * 2 * std::numbers::pi_v<long double> * 180 / std::numbers::pi_v<long double>;
}

// Through band-passes (steep phase at their edges; an elliptic one with poles either side),
// a band-stop, a high-pass and the 15-zero elliptic
// (31 orders of phase through a 5% transition, poles crowded beyond it), on the plot's own
// samples, which include the printed poles: every step of the plotted phase is the delay's
// integral over it plus 180 degrees for each of the ladder's loss poles within it: no step is
// off by a turn, and each pole rises by half a turn.
TEST(PhaseView, UnwrappedContinuousAndHalfATurnUpAtEachLossPole) {
    const Form elliptic_band_pass{"elliptic-band-pass", CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq",
                                  TransformKind::band_pass, 10.5e6L, 10.9e6L};
    for (const Form& form : {test::band_pass, elliptic_band_pass, test::fifteen_zeros, test::band_stop,
                             test::elliptic_high_pass}) {
        SCOPED_TRACE(form.name);
        const Design d = test::design_of(form);
        PlotView view;
        view.shown = {Quantity::loss, Quantity::phase};
        const Plot plot = plot_of(d, view);
        const Curve& phase = curve_named(plot, "phase of S21");
        const Response r(d.ladder);
        const std::vector<long double> poles = resonances_hz(d.ladder);
        int jumps = 0;
        for (std::size_t k = 1; k < phase.x.size(); ++k) {
            const long double a = phase.x[k - 1], b = phase.x[k];
            // A sample within a few digits of a pole reads the phase of either side.
            const auto near_pole = [&](long double f) {
                return std::any_of(poles.begin(), poles.end(), [&](long double p) { return std::fabs(f / p - 1) < 1e-9L; });
            };
            if (near_pole(a) || near_pole(b)) continue;
            ASSERT_FALSE(std::isnan(phase.y[k])) << b;
            const long double within = static_cast<long double>(
                std::count_if(poles.begin(), poles.end(), [&](long double p) { return p > a && p < b; }));
            jumps += static_cast<int>(within);
            const long double expected = phase_from_delay(r, a, b) + 180 * within;
            EXPECT_NEAR(dbl(phase.y[k] - phase.y[k - 1]), dbl(expected), dbl(0.05L)) << "from " << a << " to " << b << " Hz";
        }
        EXPECT_EQ(jumps > 0, !d.poles_hz.empty()) << "the view holds the loss poles";
    }
}

// The jump taken as a rise is the way the same ladder goes with lossy parts, whose zeros lie
// off the axis: past every pole the lossy phase stays within a few degrees of the lossless
// one, not a turn apart. And a frequency on a pole itself has no phase, while the phase after
// it still counts the pole's half turn.
TEST(PhaseView, APoleTakenAsTheSlightestLossTakesIt) {
    const Design d = test::design_of(test::fifteen_zeros);
    Losses losses;
    losses.inductor = Quality{1e5L, 0};
    losses.capacitor = Quality{1e5L, 0};
    const Response lossless(d.ladder), lossy(d.ladder, losses);
    std::vector<long double> f;
    for (int k = 0; k <= 400; ++k) f.push_back(500 * std::pow(10.0L, k / 400.0L));  // 500 Hz to 5 kHz
    const std::vector<long double> poles = resonances_hz(d.ladder);
    const std::vector<long double> exact = unwrapped_phase_deg(lossless, f, poles), with_loss = unwrapped_phase_deg(lossy, f);
    for (std::size_t k = 0; k < f.size(); ++k) {
        if (std::isnan(exact[k])) continue;
        EXPECT_NEAR(dbl(with_loss[k]), dbl(exact[k]), dbl(5)) << f[k] << " Hz";
    }

    // On a grid that holds a pole: no phase there, and the half turn counted across it.
    ASSERT_FALSE(poles.empty());
    const long double p = poles.front();
    const std::vector<long double> across = unwrapped_phase_deg(lossless, {p * 0.999L, p, p * 1.001L}, poles);
    const std::vector<long double> beside = unwrapped_phase_deg(lossless, {p * 0.999L, p * 1.001L}, poles);
    EXPECT_NEAR(dbl(across[2] - across[0]), dbl(beside[1] - beside[0]), dbl(1e-6L));
    EXPECT_NEAR(dbl(beside[1] - beside[0]), dbl(180 + phase_from_delay(lossless, p * 0.999L, p * 1.001L)), dbl(0.05L));
    EXPECT_TRUE(std::isnan(across[1])) << "on the pole itself";

    // Rounded to E24, three of its sections take the same pair of values: one zero of order
    // three, whose half turns all count, so that the rounded ladder ends on the printed one's
    // turn (both of order 31 with 15 zeros), a few degrees apart rather than two turns.
    PlotView view;
    view.shown = {Quantity::phase};
    Asked asked;
    asked.series = Series::e24;
    const Plot plot = plot_of(d, view, asked);
    const Curve& printed = curve_named(plot, "phase of S21");
    const Curve& rounded = curve_named(plot, "phase of S21, E24 parts");
    EXPECT_NEAR(dbl(rounded.y.back()), dbl(printed.y.back()), 5);
}

// S11 in dB and the VSWR (1 + |S11|)/(1 - |S11|) on their panels are the engine's own S11 at
// the plot's frequencies, for the ladder and its rounded parts; an open load has neither.
TEST(ReflectionViews, S11AndVswrAreTheEnginesAtEverySample) {
    for (const Form& form : {test::elliptic, test::band_pass, test::coupled}) {
        SCOPED_TRACE(form.name);
        const Design d = test::design_of(form);
        PlotView view;
        view.shown = every_view;
        Asked with_series;
        with_series.series = Series::e12;
        const Analysis a = [&] {
            Asked q = with_series;
            q.traces = true;
            return analyse(d, q);
        }();
        const Plot plot = design_plot(d, 1, view, a);
        const struct {
            const char* label;
            const Ladder& ladder;
        } ladders[] = {{"", d.ladder}, {", E12 parts", a.rounding->ladder}};
        for (const auto& l : ladders) {
            const Response r(l.ladder);
            const Curve& s11 = curve_named(plot, std::string("S11") + l.label);
            const Curve& vswr = curve_named(plot, std::string("VSWR") + l.label);
            ASSERT_EQ(s11.x, vswr.x);
            for (std::size_t k = 0; k < s11.x.size(); k += 7) {
                const long double g = std::abs(r.s11(s11.x[k]));
                const long double db = 20 * std::log10(g);
                if (std::isfinite(db)) {
                    EXPECT_NEAR(dbl(s11.y[k]), dbl(db), dbl(1e-9L * std::max(1.0L, std::fabs(db))));
                }
                if (g < 1 - 1e-9L) {
                    EXPECT_NEAR(dbl(vswr.y[k]), dbl((1 + g) / (1 - g)), dbl(1e-9L * (1 + g) / (1 - g))) << s11.x[k];
                }
            }
        }
        // Where the table's least pass-band return loss lies, the VSWR panel has room for it.
        ASSERT_TRUE(a.return_loss_db);
        const Panel* vswr_panel = nullptr;
        for (const Panel& p : plot.below)
            if (p.title == "VSWR") vswr_panel = &p;
        ASSERT_TRUE(vswr_panel);
        EXPECT_GT(vswr_panel->y.hi, vswr_of(*a.return_loss_db));
    }
    const Design open = test::design_of(test::flat_open);
    PlotView view;
    view.shown = every_view;
    const Plot plot = plot_of(open, view);
    for (const Panel& p : plot.below) EXPECT_TRUE(p.title != "S11" && p.title != "VSWR") << p.title;
}

// The figures printed for --mark against the engine at F, the phase against the CSV's curve at
// F (the mark is sampled on the dot), and for the rounded parts a row of their own; a mark
// outside the plot is refused.
TEST(Marks, PrintTheEnginesFiguresAndTheCurvesPhase) {
    test::TempDir dir;
    const std::string session = dir.write("s.txt", test::session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"));
    const std::string csv = (dir.path / "m.csv").string();
    const auto r = test::run(test::laddersim("--mark 950 --mark 1.5k --series E12 --show loss,phase --csv '" + csv +
                                             "' '" + session + "'"));
    ASSERT_EQ(r.status, 0) << r.out;
    const Design d = test::design_of(test::elliptic);
    const Response printed(d.ladder);
    std::istringstream lines(r.out);
    std::vector<std::string> rows;
    bool in_marks = false;
    for (std::string l; std::getline(lines, l);) {
        if (in_marks && l.empty()) break;
        if (in_marks) rows.push_back(l);
        in_marks = in_marks || l.rfind("  mark ", 0) == 0;
    }
    ASSERT_EQ(rows.size(), 4u) << r.out;
    const std::string data = test::read_file(csv);
    for (const auto& [row, f] : {std::pair{rows[0], 950.0L}, std::pair{rows[2], 1500.0L}}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(row.rfind(f == 950 ? "  M1 0.95 kHz" : "  M2 1.5 kHz", 0), 0u);
        std::istringstream in(row.substr(row.find("printed") + 7));
        long double loss, rl, vswr, phase, delay;
        std::string db, deg, unit;
        in >> loss >> db >> rl >> db >> vswr >> phase >> deg >> delay >> unit;
        ASSERT_TRUE(in) << row;
        const long double g = std::abs(printed.s11(f));
        EXPECT_NEAR(dbl(loss), dbl(printed.loss_db(f)), dbl(1e-5L * std::max(1.0L, loss)));
        EXPECT_NEAR(dbl(rl), dbl(-20 * std::log10(g)), dbl(1e-5L * rl));
        EXPECT_NEAR(dbl(vswr), dbl((1 + g) / (1 - g)), dbl(std::max(1e-3L, 1e-5L * vswr)));
        EXPECT_NEAR(dbl(delay * (unit == "ms" ? 1e-3L : 1e-6L)), dbl(printed.group_delay_s(f)), dbl(1e-5L * printed.group_delay_s(f)));
        // The CSV's row at F: frequency, loss, loss E12, phase, phase E12.
        const std::string at = format_number(f, 10) + ",";
        const auto from = data.find("\n" + at);
        ASSERT_NE(from, std::string::npos) << "the mark is a sample of the plot";
        std::istringstream cells(data.substr(from + 1, data.find('\n', from + 1) - from - 1));
        std::vector<long double> v;
        for (std::string c; std::getline(cells, c, ',');) v.push_back(std::stold(c));
        ASSERT_EQ(v.size(), 5u);
        EXPECT_NEAR(dbl(phase), dbl(v[3]), dbl(0.006L));
    }
    const auto outside = test::run(test::laddersim("--mark 100k '" + session + "' 2>&1 >/dev/null"));
    EXPECT_EQ(outside.status, 2);
    EXPECT_EQ(outside.out, "laddersim: --mark 100k: design 1's plot runs from 0.2 kHz to 10 kHz (--from and --to move it)\n");
}

// What --show names is read plainly or refused by name, before a session is read.
TEST(Marks, ShowNamesEachQuantityOnce) {
    test::TempDir dir;
    const std::string session = dir.write("s.txt", test::session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"));
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--show loss,smith", "--show takes loss, delay, s11, vswr or phase, several apart by commas, not 'loss,smith'"},
        {"--show loss,", "--show takes loss, delay, s11, vswr or phase, several apart by commas, not 'loss,'"},
        {"--show phase,loss,phase", "--show names phase twice in 'phase,loss,phase'"},
        {"--linear-pass-band=1", "--linear-pass-band takes no argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = test::run(test::laddersim(std::string(c.args) + " '" + session + "' 2>&1 >/dev/null"));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out.rfind(std::string("laddersim: ") + c.says, 0), 0u) << r.out;
    }
    // An open load: said once, the other panels drawn.
    const std::string open = dir.write("o.txt", test::session(BWLP_PROGRAM, "1000\nN\n40\n2000\n50\n2\nq"));
    const auto r = test::run(test::laddersim("--show loss,s11,phase --plot '" + open + "'"));
    EXPECT_NE(r.status, 2);
    EXPECT_NE(r.out.find("  --show s11: the load is open, so the ladder has no S11 to draw\n"), std::string::npos);
    EXPECT_NE(r.out.find("design 1, phase of S21:"), std::string::npos);
    EXPECT_EQ(r.out.find("design 1, S11:"), std::string::npos);
}

// The text plot of --plot alone is the loss, as it always was (scripts read it); the delay's
// panel comes only when --show names it.
TEST(Marks, PlainTextPlotKeepsToTheLoss) {
    test::TempDir dir;
    const std::string session = dir.write("s.txt", test::session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"));
    const auto plain = test::run(test::laddersim("--plot '" + session + "'"));
    const auto asked = test::run(test::laddersim("--plot --show loss,delay '" + session + "'"));
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(asked.status, 0);
    EXPECT_EQ(plain.out.find("design 1, group delay:"), std::string::npos) << plain.out;
    EXPECT_NE(asked.out.find("design 1, group delay:"), std::string::npos) << asked.out;
}

// Between very unequal ends a ladder carries a flat loss (here 2.55 dB at 1:5), which the
// requirement does not count as ripple: the mask stands on it, so the curve that meets the
// requirement stays clear of the mask on every panel.
TEST(PlotMask, StandsOnTheFlatLossOfUnequalEnds) {
    synthesis::Requirements q;
    q.response = {.response = synthesis::Response::chebyshev, .order = 5, .ripple_db = 0.1L};
    q.order = 5;
    q.cutoff_hz = 1e6L;
    q.source_ohms = 50;
    q.load_ohms = 250;
    const Design d = design_of(synthesis::design(q), q);
    Asked asked;
    asked.traces = true;
    const Analysis a = analyse(d, asked);
    ASSERT_TRUE(a.printed.meets);
    ASSERT_GT(a.printed.least_pass_db, 2);
    const Plot plot = design_plot(d, 1, {}, a);
    std::vector<const Panel*> panels{&plot.main};
    for (const Panel& p : plot.details) panels.push_back(&p);
    for (const Panel* p : panels)
        for (const Area& m : p->areas) {
            const Curve& loss = p->curves.front();
            for (std::size_t k = 0; k < loss.x.size(); ++k) {
                if (!(loss.x[k] > m.x.front() && loss.x[k] < m.x.back() && std::isfinite(loss.y[k]))) continue;
                EXPECT_FALSE(loss.y[k] > m.lower.front() && loss.y[k] < m.upper.front())
                    << p->title << " at " << dbl(loss.x[k]) << " Hz: " << dbl(loss.y[k]) << " dB";
            }
        }
}

// Every panel and two marks of a low-pass, a band-pass and a band-stop, with rounded parts:
// no label covers another or leaves the picture; the text plot keeps within 79 columns.
TEST_F(Rendered, EveryViewWithTwoMarksLeavesEveryLabelClear) {
    for (const Form& form : {test::elliptic, test::band_pass, test::band_stop}) {
        SCOPED_TRACE(form.name);
        const Design d = test::design_of(form);
        const Span span = frequency_span(d);
        PlotView view;
        view.shown = every_view;
        view.marks_hz = {std::sqrt(span.lo_hz * span.hi_hz), span.lo_hz * std::pow(span.hi_hz / span.lo_hz, 0.8L)};
        Asked asked;
        asked.series = Series::e12;
        const Plot plot = plot_of(d, view, asked);
        const std::string svg = svg_of(plot);
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        EXPECT_EQ(svg.find("inf"), std::string::npos);
        for (const char* title : {"S11", "VSWR", "phase of S21", "M1 ", "M2 "}) EXPECT_NE(svg.find(title), std::string::npos) << title;
        test::expect_clear(test::render(svg, form.name), form.name);
        std::ostringstream text;
        print_text_plot(text, plot, "design 1");
        std::istringstream lines(text.str());
        for (std::string l; std::getline(lines, l);) EXPECT_LE(l.size(), 79u) << l;
        for (const char* panel : {"design 1, group delay:", "design 1, S11:", "design 1, VSWR:", "design 1, phase of S21:"})
            EXPECT_NE(text.str().find(panel), std::string::npos) << panel;
        EXPECT_NE(text.str().find("M1 "), std::string::npos);
    }
}

// One column per quantity shown, in the order of the panels, each with its unit; a list
// without the loss has no loss column; the loss range and a linear pass band as asked.
TEST(PlotColumns, OnePerQuantityShownWithItsUnit) {
    const Design d = test::design_of(test::band_pass);
    const struct {
        std::vector<Quantity> shown;
        const char* heading;
    } cases[] = {
        {{Quantity::loss, Quantity::delay}, "frequency_Hz,loss_dB,group_delay_s,loss_E12_dB,group_delay_E12_s"},
        {{Quantity::s11, Quantity::phase, Quantity::vswr}, "frequency_Hz,S11_dB,S11_E12_dB,phase_deg,phase_E12_deg,VSWR,VSWR_E12"},
        {{Quantity::loss, Quantity::phase}, "frequency_Hz,loss_dB,loss_E12_dB,phase_deg,phase_E12_deg"},
        {{Quantity::delay}, "frequency_Hz,group_delay_s,group_delay_E12_s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        PlotView view;
        view.shown = c.shown;
        Asked asked;
        asked.series = Series::e12;
        const Plot plot = plot_of(d, view, asked);
        const std::string csv = csv_of(plot);
        EXPECT_EQ(csv.substr(0, csv.find('\n')), c.heading);
        const auto commas = std::count(c.heading, c.heading + std::string(c.heading).size(), ',');
        std::istringstream rows(csv);
        std::string row;
        std::getline(rows, row);
        for (int k = 0; k < 5 && std::getline(rows, row); ++k) EXPECT_EQ(std::count(row.begin(), row.end(), ','), commas);
        EXPECT_EQ(plot.details.empty(), c.shown.front() != Quantity::loss);
    }
    PlotView view;
    view.loss_range_db = std::pair{20.0L, 80.0L};
    view.linear_pass_band = true;
    const Plot plot = plot_of(d, view);
    EXPECT_EQ(plot.main.y.lo, 20);
    EXPECT_EQ(plot.main.y.hi, 80);
    ASSERT_EQ(plot.details.size(), 1u);
    EXPECT_FALSE(plot.details[0].x.log);
    std::ostringstream text;
    print_text_plot(text, plot, "design 1");
    EXPECT_NE(text.str().find("\n   20 |"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("design 1, pass band: loss in dB against frequency in MHz (linear axis)"), std::string::npos);
}

}  // namespace
}  // namespace laddersim
