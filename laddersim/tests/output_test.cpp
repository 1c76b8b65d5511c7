// The plots: round ticks, labels clear of each other, curves cut where they leave the scale,
// the mask at the band edges, the CSV; and every picture rendered by a real SVG renderer, its
// text checked for overlap by the renderer's own glyph outlines.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "laddersim/analysis/compliance.h"
#include "laddersim/analysis/requirement.h"
#include "laddersim/analysis/yield.h"
#include "laddersim/design/rounding.h"
#include "laddersim/rendering/csv.h"
#include "laddersim/rendering/measured_plot.h"
#include "laddersim/rendering/plot.h"
#include "laddersim/rendering/plot_text.h"
#include "laddersim/rendering/response_plot.h"
#include "laddersim/rendering/svg.h"
#include "laddersim/rendering/text_layout.h"
#include "laddersim/rendering/ticks.h"
#include "laddersim/rendering/wrapped_text.h"
#include "laddersim/reading/session.h"
#include "laddersim/tests/rendered.h"
#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

using test::run;
using test::session;
using test::TempDir;
using test::attributes;
using test::numbers_in;
using test::Rendered;
using test::render;
using test::expect_clear;
using test::Picture;

constexpr long double above_all = std::numeric_limits<long double>::infinity();

// A value is round when it is 1, 2 or 5 times a power of ten, or a whole multiple of the step.
bool multiple_of(long double v, long double step) {
    const long double q = v / step;
    return std::fabs(q - std::round(q)) < 1e-9L;
}

bool one_two_five(long double step) {
    const long double m = step / std::pow(10.0L, std::floor(std::log10(step) + 1e-12L));
    return std::fabs(m - 1) < 1e-9L || std::fabs(m - 2) < 1e-9L || std::fabs(m - 5) < 1e-9L;
}

std::vector<std::string> labels_of(const Ticks& t) {
    std::vector<std::string> v;
    for (const Tick& k : t.major) v.push_back(k.label);
    return v;
}

// Words are runs between any white space; a unit symbol (a prefix, then Hz, dB, ohm, H, F or
// s, then punctuation) after a number goes to the next line with it, and nothing else does.
TEST(WrappedText, AUnitStaysWithItsNumber) {
    const auto wrapped = [](const std::string& text) {
        std::ostringstream out;
        print_wrapped(out, "> ", text, 4);
        return out.str();
    };
    EXPECT_EQ(wrapped("a  b\tc\n d\v\f\re"), "> a b c d e\n");
    const std::string filler(72, 'x');  // the number fits after it, the number and unit do not
    const struct {
        const char* tail;
        const char* wrapped_tail;  // what follows the filler
    } tails[] = {
        {"12 kHz, then", "\n    12 kHz, then\n"},
        {"12 \u00b5H.", "\n    12 \u00b5H.\n"},  // micro, and punctuation after the unit
        {"5 mohm) x", "\n    5 mohm) x\n"},
        {"70 ms", "\n    70 ms\n"},
        {"7 xHz", " 7\n    xHz\n"},  // no such prefix
        {"a dB", " a\n    dB\n"},   // no number before it
        {"9 kg", " 9\n    kg\n"},   // no such unit
    };
    for (const auto& t : tails) {
        SCOPED_TRACE(t.tail);
        EXPECT_EQ(wrapped(filler + " " + t.tail), "> " + filler + t.wrapped_tail);
    }
}

TEST(Ticks, LinearStepsAreRoundAndIncludeZero) {
    const struct {
        long double lo, hi;
        const char* unit;
    } cases[] = {{-4, 100, "dB"}, {-0.06L, 1.5L, "dB"}, {-0.0001L, 0.003L, "dB"}, {-3, 120, "dB"},
                 {-0.0002L, 0.00597L, "ms"}, {-4e-9L, 9.8e-8L, "ns"}, {0, 0.098L, "ms"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.hi));
        const Unit unit = std::string(c.unit) == "dB" ? decibel_unit() : second_unit();
        const Ticks t = linear_ticks(c.lo, c.hi, unit, TickRoom{150, false, 11});
        ASSERT_GE(t.major.size(), 3u);
        EXPECT_EQ(t.unit, c.unit);
        const long double step = t.major[1].value - t.major[0].value;
        EXPECT_TRUE(one_two_five(step)) << static_cast<double>(step);
        bool zero = false;
        for (const Tick& k : t.major) {
            EXPECT_TRUE(multiple_of(k.value, step));
            EXPECT_GE(k.value, c.lo);
            EXPECT_LE(k.value, c.hi + step * 1e-9L);
            EXPECT_EQ(k.label.find('e'), std::string::npos) << k.label;
            zero = zero || k.label == "0";
        }
        EXPECT_TRUE(zero);
    }
}

TEST(Ticks, LogAxisOnOneTwoFiveWithOnePrefix) {
    const struct {
        long double lo, hi;
        std::vector<std::string> labels;
        const char* unit;
    } cases[] = {
        {200, 10000, {"0.2", "0.5", "1", "2", "5", "10"}, "kHz"},
        {100, 5000, {"0.1", "0.2", "0.5", "1", "2", "5"}, "kHz"},
        {2, 500, {"2", "5", "10", "20", "50", "100", "200", "500"}, "Hz"},
        {2e6L, 5e7L, {"2", "5", "10", "20", "50"}, "MHz"},
        // About a decade (a band-stop from 1 to 2 MHz): 1, 2 and 5 alone would label three places.
        {0.45e6L, 4.4e6L, {"0.5", "0.6", "0.7", "0.8", "0.9", "1", "2", "3", "4"}, "MHz"},
        // Seven decades do not fit 1-2-5 across 600 pixels: the decades alone.
        {1, 1e7L, {"0.001", "0.01", "0.1", "1", "10", "100", "1000", "10000"}, "kHz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.lo));
        const Ticks t = log_ticks(c.lo, c.hi, hertz_unit(), TickRoom{600, true, 11});
        EXPECT_EQ(labels_of(t), c.labels);
        EXPECT_EQ(t.unit, c.unit);
    }
    // Narrower than half a decade: round linear steps, still in one unit.
    const Ticks narrow = log_ticks(10.6e6L, 10.8e6L, hertz_unit(), TickRoom{600, true, 11});
    EXPECT_EQ(narrow.unit, "MHz");
    EXPECT_GE(narrow.major.size(), 3u);
    EXPECT_EQ(narrow.major.front().label, "10.6");
}

TEST(Ticks, LabelsShowTheValueWithoutNoise) {
    const struct {
        long double v;
        const char* text;
    } cases[] = {{0, "0"}, {-0.0L, "0"}, {0.2L, "0.2"}, {1e4L, "10000"}, {0.0005L, "0.0005"},
                 {-20, "-20"}, {1.05L, "1.05"}, {2.5e-3L * 1e3L, "2.5"}};
    for (const auto& c : cases) EXPECT_EQ(tick_label(c.v), c.text);
}

TEST(TextLayout, EdgeLabelsStandClearOfEachOtherAndOfTheStems) {
    // Edges 5 px apart (15 zeros), a band-pass's four, and a crowd of six.
    const std::vector<std::vector<RowLabel>> cases = {
        {{300, "FC 1 kHz", true}, {305, "FS 1.05 kHz", false}},
        {{200, "FS1 9 MHz", true}, {210, "FC1 10.6 MHz", false}, {222, "FC2 10.8 MHz", true},
         {240, "FS2 12 MHz", false}},
        {{100, "A 1", false}, {101, "B 2", false}, {102, "C 3", true}, {103, "D 4", true},
         {104, "E 5", false}, {700, "far right edge", false}},
    };
    for (const auto& labels : cases) {
        SCOPED_TRACE(labels.front().text);
        const auto placed = place_in_rows(labels, 11, 14, 50, 740);
        ASSERT_EQ(placed.size(), labels.size());
        std::vector<Box> boxes;
        for (std::size_t k = 0; k < labels.size(); ++k) {
            const Box b = text_box(labels[k].text, 11, placed[k].text_x, -14.0 * placed[k].row, placed[k].anchor);
            EXPECT_GE(b.x0, 50);
            EXPECT_LE(b.x1, 740);
            for (const Box& o : boxes) EXPECT_FALSE(overlaps(o, b)) << labels[k].text;
            boxes.push_back(b);
        }
        // The first label takes the row nearest the line, on its preferred side.
        EXPECT_EQ(placed[0].row, 0);
        EXPECT_EQ(placed[0].anchor, labels[0].left_of_x ? Anchor::end : Anchor::start);
    }
}

// A panel over 1..100 with a loss axis 0..100 dB, downwards.
Plot one_panel(std::vector<long double> x, std::vector<long double> y) {
    Plot p;
    p.title = "test";
    p.main.x = Axis{"frequency", hertz_unit(), 1, 100, true, false};
    p.main.y = Axis{"loss", decibel_unit(), 0, 100, false, true};
    Curve c;
    c.label = "loss";
    c.column = "loss_dB";
    c.style.colour = "#000000";
    c.x = std::move(x);
    c.y = std::move(y);
    c.marks_off_scale = true;
    p.main.curves.push_back(std::move(c));
    return p;
}

std::vector<std::vector<std::pair<double, double>>> polylines(const std::string& svg) {
    std::vector<std::vector<std::pair<double, double>>> out;
    for (const std::string& pts : attributes(svg, "polyline", "points")) {
        const std::vector<double> v = numbers_in(pts);
        out.emplace_back();
        for (std::size_t k = 0; k + 1 < v.size(); k += 2) out.back().emplace_back(v[k], v[k + 1]);
    }
    return out;
}

TEST(SvgPlot, LossBeyondTheScaleIsCutAndMarkedNotDrawnAlongTheFrame) {
    const std::string svg = svg_of(one_panel({1, 2, 4, 8, 16, 32, 64, 100},
                                             {0, 50, 300, 400, above_all, 500, 60, 20}));
    const auto lines = polylines(svg);
    ASSERT_EQ(lines.size(), 2u) << "a run into the stop band and one out of it";
    // No two neighbouring points lie on the same horizontal line at the frame's foot.
    const double foot = lines[0].back().second;
    EXPECT_DOUBLE_EQ(lines[1].front().second, foot);
    for (const auto& l : lines)
        for (std::size_t k = 1; k < l.size(); ++k)
            EXPECT_FALSE(l[k].second == foot && l[k - 1].second == foot);
    EXPECT_NE(svg.find("beyond the scale"), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
}

TEST(Csv, HeadingThenOneRowPerPointAndNoInfinity) {
    const std::string csv = csv_of(one_panel({1, 10, 100}, {0.5L, above_all, 42.125L}));
    EXPECT_EQ(csv, "frequency_Hz,loss_dB\n1,0.5\n10,\n100,42.125\n");
}

const Requirement low_pass{{{0, 1000}}, 0.5L, {{2000, above_all}}, 40, 0, false};

// At a transmission zero the loss is missing, and so is the delay, in the CSV as in the plot.
TEST(Csv, AMissingLossLeavesTheDelayOfItsLadderMissingToo) {
    const Trace notch{"", [](long double f) { return f == 2000 ? above_all : 1.0L; },
                      [](long double) { return 0.0L; }};
    const std::string csv = csv_of(response_plot("t", low_pass, {notch}, View{1000, 4000, 3, {}}));
    EXPECT_EQ(csv, "frequency_Hz,loss_dB,group_delay_s\n1000,1,0\n2000,,\n4000,1,0\n");
}

Trace flat(long double loss) {
    return {"", [loss](long double f) { return f < 1000 ? 0.25L : loss * std::log2(f / 1000); },
            [](long double) { return 1e-3L; }};
}

TEST(ResponsePlot, MaskSitsAtTheEdgesAndTheLimits) {
    const Plot p = response_plot("t", low_pass, {flat(40)}, View{200, 10000, 101, {}});
    ASSERT_EQ(p.main.areas.size(), 2u);
    const Area& pass = p.main.areas[0];
    EXPECT_EQ(pass.x.front(), 200);
    EXPECT_EQ(pass.x.back(), 1000);
    EXPECT_EQ(pass.lower.front(), 0.5L);
    EXPECT_TRUE(std::isinf(pass.upper.front()));
    const Area& stop = p.main.areas[1];
    EXPECT_EQ(stop.x.front(), 2000);
    EXPECT_EQ(stop.x.back(), 10000);
    EXPECT_EQ(stop.upper.front(), 40);
    ASSERT_EQ(p.main.edges.size(), 2u);
    EXPECT_EQ(p.main.edges[0].name, "FC");
    EXPECT_EQ(p.main.edges[0].x, 1000);
    EXPECT_EQ(p.main.edges[1].name, "FS");
    // The detail covers the pass band within the view, on a few times the ripple.
    ASSERT_EQ(p.details.size(), 1u);
    EXPECT_EQ(p.details[0].x.lo, 200);
    EXPECT_GT(p.details[0].x.hi, 1000);
    EXPECT_LT(p.details[0].x.hi, 1100);
    EXPECT_LE(p.details[0].y.hi, 2);
    EXPECT_GE(p.details[0].y.hi, 1.5);

    // Two pass bands (a band-stop): two detail panels and numbered edges.
    const Requirement stop_band{{{0, 1000}, {4000, above_all}}, 0.5L, {{1500, 2500}}, 40, 0, false};
    const Plot two = response_plot("t", stop_band, {flat(40)}, View{200, 20000, 101, {}});
    ASSERT_EQ(two.details.size(), 2u);
    EXPECT_LT(two.details[1].x.lo, 4000);
    EXPECT_GT(two.details[1].x.lo, 3600);
    std::vector<std::string> names;
    for (const EdgeMark& e : two.main.edges) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"FC1", "FS1", "FS2", "FC2"}));
}

// ---------------------------------------------------------------- rendered

// The planted texts name the pictures' face, as every picture does: with none, the renderer's
// default face decides, and a narrow one (a browser's) leaves the two apart. The second starts
// where three quarters of the first's width in that face end.
TEST_F(Rendered, TheCheckSeesTextsThatCollide) {
    const std::string second_x = std::to_string(10 + 0.75 * text_width("pass 1", 16));
    const Picture p = render("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"40\" "
                             "font-family=\"" + std::string(picture_font) + "\" font-size=\"16\">\n"
                             "<text x=\"10\" y=\"20\">pass 1</text>\n<text x=\"" + second_x +
                             "\" y=\"20\">stop 1.2</text>\n</svg>\n",
                             "collide");
    ASSERT_EQ(p.texts.size(), 2u);
    EXPECT_TRUE(overlaps(p.texts[0], p.texts[1]));
}

Design design_of(const char* program, const std::string& typed) {
    std::istringstream in(session(program, typed));
    return read_session(in).at(0);
}

TEST_F(Rendered, EveryDesignReadsWithoutCollisions) {
    const struct {
        const char* name;
        const char* program;
        const char* typed;
        bool e12;
    } cases[] = {
        {"elliptic", CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq", false},
        {"fifteen-zeros", CAUERDSN_PROGRAM, "1\n1.05\n15\n80\n600\nq", false},
        {"high-pass", CAUERDSN_PROGRAM, "1.2\n1\n3\n50\n600\nq", true},
        {"equal-ripple-e12", EQRIPLP_PROGRAM, "1000\n.5\nN\n40\n2000\n50\n1\nq", true},
        {"twenty", EQRIPLP_PROGRAM, "1000\n.5\ny\n20\n1010\n50\n2\nq", false},
        {"flat-open", BWLP_PROGRAM, "1000\nN\n40\n2000\n50\n2\nq", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Design d = design_of(c.program, c.typed);
        Asked asked;
        if (c.e12) asked.series = Series::e12;
        asked.traces = true;
        const Plot plot = design_plot(d, 1, PlotView{}, analyse(d, asked));
        // The mask and the edge marks sit at the printed edges, FC and FS.
        const long double below = std::min(d.pass_edge_hz, d.stop_edge_hz);
        const long double above = std::max(d.pass_edge_hz, d.stop_edge_hz);
        ASSERT_EQ(plot.main.areas.size(), 2u);
        for (const Area& a : plot.main.areas) EXPECT_TRUE(a.x.back() == below || a.x.front() == above);
        std::vector<EdgeMark> edges, points;
        for (const EdgeMark& e : plot.main.edges) (e.measured ? points : edges).push_back(e);
        ASSERT_EQ(edges.size(), 2u);
        EXPECT_EQ(edges[0].x, below);
        EXPECT_EQ(edges[1].x, above);
        EXPECT_EQ(edges[0].name, d.map.form() == FilterForm::high_pass ? "FS" : "FC");
        // The measured 3 dB point is marked beside them, in the transition, unless it lies on
        // FC (a flat response's).
        EXPECT_EQ(points.size(), std::string(c.name) == "flat-open" ? 0u : 1u);
        for (const EdgeMark& p : points) {
            EXPECT_EQ(p.name, "3 dB");
            EXPECT_GT(p.x, below);
            EXPECT_LT(p.x, above);
        }
        const std::string svg = svg_of(plot);
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        EXPECT_EQ(svg.find("inf"), std::string::npos);
        expect_clear(render(svg, c.name), c.name);
    }
}

TEST_F(Rendered, SeveralBandsAndANarrowView) {
    const Requirement band_pass{{{10.6e6L, 10.8e6L}}, 0.5L, {{0, 10e6L}, {11.4e6L, above_all}}, 60, 0, false};
    const Trace t{"E96 parts", [](long double f) { return std::fabs(f - 10.7e6L) / 1e4L; },
                  [](long double) { return 2e-6L; }};
    const Plot wide = response_plot("band-pass", band_pass, {t}, View{5e6L, 20e6L, 301, {}});
    expect_clear(render(svg_of(wide), "band-pass"), "band-pass");
    const Requirement band_stop{{{0, 1000}, {1100, above_all}}, 0.1L, {{1040, 1060}}, 30, 0, false};
    const Plot narrow = response_plot("band-stop", band_stop, {flat(30), flat(31)}, View{900, 1300, 301, {}});
    ASSERT_EQ(narrow.details.size(), 2u);
    expect_clear(render(svg_of(narrow), "band-stop"), "band-stop");
}

// A tolerance run's band joins the pictures as one more area: behind the curves of the main
// panel and of the pass-band panel, its bounds about the printed ladder's loss, its legend
// entry clear of the others.
TEST_F(Rendered, TheBandOfATrialRunReadsWithoutCollisions) {
    const Design d = design_of(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq");
    Asked asked;
    asked.limits = {0.5L, 40.0L, {}};
    asked.trials = TrialRun{{0.02L, 0.02L}, {}, 100, 1};
    asked.envelope_hz = envelope_sweep(d, PlotView{});
    asked.traces = true;
    const Plot plot = design_plot(d, 1, PlotView{}, analyse(d, asked));
    ASSERT_EQ(plot.main.areas.size(), 3u);
    const Area& band = plot.main.areas.front();
    EXPECT_EQ(band.label, "the loss of 100 trials");
    ASSERT_EQ(plot.details.size(), 1u);
    EXPECT_EQ(plot.details[0].areas.front().label, band.label);
    const Response exact(d.ladder);
    for (std::size_t k = 0; k < band.x.size(); k += 50) {
        const long double loss = exact.loss_db(band.x[k]);
        if (loss > 200) continue;  // a notch, where the band is only as deep as its samples
        EXPECT_LE(band.lower[k], loss + 0.5L) << band.x[k];
        EXPECT_GE(band.upper[k], loss - 0.5L) << band.x[k];
        EXPECT_LE(band.lower[k], band.upper[k]);
    }
    // The CSV holds the band in numbers, as the page says, on the trials' own frequencies.
    const std::string csv = csv_of(plot);
    ASSERT_NE(csv.find("trials_least_loss_dB,trials_greatest_loss_dB\n"), std::string::npos) << csv.substr(0, 200);
    EXPECT_NE(csv.find("\n" + format_number(band.x[1], 10) + ",,,"), std::string::npos);
    const std::string svg = svg_of(plot);
    EXPECT_NE(svg.find("the loss of 100 trials"), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    expect_clear(render(svg, "trials"), "trials");
    std::ostringstream text;
    print_text_plot(text, plot, "design 1");
    EXPECT_NE(text.str().find("~ the loss of 100 trials"), std::string::npos) << text.str();
}

// A measured filter's loss and return loss join the pictures as two more curves, with their
// legend entries clear of the others and the text plot's key naming their marks.
TEST_F(Rendered, AMeasuredFilterReadsWithoutCollisions) {
    const Design d = design_of(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq");
    Ladder moved = d.ladder;
    for_each_part(moved, [](Part& p) { p.value.v *= p.kind == PartKind::inductor ? 1.02L : 1; });
    const Response response(moved);
    Measurement m;
    m.r1_ohm = m.r2_ohm = 600;
    for (int k = 0; k <= 800; ++k) {
        const long double f = 100 + k * 6.125L;
        m.f_hz.push_back(f);
        m.s21.push_back(response.s21(f));
        m.s12.push_back(response.s21(f));
        m.s11.push_back(response.s11(f));
        m.s22.push_back(response.s11(f));
    }
    Asked asked;
    asked.traces = true;
    asked.measured = &m;
    const Analysis a = analyse(d, asked);
    ASSERT_TRUE(a.measured);
    Plot plot = design_plot(d, 1, PlotView{}, a, true);
    add_measured_curves(plot, *a.measured, true);
    const std::string svg = svg_of(plot);
    for (const char* label : {"measured loss", "measured return loss"}) EXPECT_NE(svg.find(label), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    expect_clear(render(svg, "measured"), "measured");
    std::ostringstream text;
    print_text_plot(text, plot, "design 1");
    // The measured return loss beside the computed one, on the return loss's own panel.
    EXPECT_NE(text.str().find("* loss, m measured loss,"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("r return loss, n measured return loss"), std::string::npos) << text.str();
}

// The 30 MHz Chebyshev a user draws with its return loss and a trial run: the pass band spread
// out on a linear scale with its edge ticked, the return loss on its own panel apart from the
// loss and its mask, and the mask in stripes, so that the trials' band keeps its colour in it.
TEST_F(Rendered, TheThirtyMegahertzChebyshevShowsItsRippleAndReturnLossApart) {
    const Design d = design_of(EQRIPLP_PROGRAM, "30e6\n0.1\ny\n7\n45e6\n50\n1\nq");
    Asked asked;
    asked.trials = TrialRun{{0.02L, 0.02L}, {}, 50, 1};
    asked.envelope_hz = envelope_sweep(d, PlotView{});
    asked.traces = true;
    const Plot plot = design_plot(d, 1, PlotView{}, analyse(d, asked), true);
    for (const Curve& c : plot.main.curves) EXPECT_NE(c.label, "return loss");
    ASSERT_EQ(plot.below.size(), 1u);
    ASSERT_EQ(plot.below[0].curves.size(), 1u);
    EXPECT_EQ(plot.below[0].curves[0].column, "return_loss_dB");
    EXPECT_TRUE(plot.below[0].areas.empty());
    const std::string csv = csv_of(plot);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "frequency_Hz,loss_dB,group_delay_s,return_loss_dB,trials_least_loss_dB,trials_greatest_loss_dB");

    ASSERT_EQ(plot.details.size(), 1u);
    const Axis& x = plot.details[0].x;
    EXPECT_FALSE(x.log);
    const Ticks ticks = linear_ticks(x.lo, x.hi, x.unit, TickRoom{600, true, 11});
    EXPECT_TRUE(std::any_of(ticks.major.begin(), ticks.major.end(),
                            [](const Tick& t) { return std::fabs(t.value - 30e6L) < 1; }));

    const std::string svg = svg_of(plot);
    EXPECT_NE(svg.find("<pattern id=\"hatch-"), std::string::npos);
    // The rejection the report printed at FS, with its digits.
    EXPECT_NE(svg.find("rejection 36.16925 dB)"), std::string::npos);
    EXPECT_EQ(svg.find("fill=\"#e8a040\" fill-opacity"), std::string::npos) << "the mask as a tint";
    expect_clear(render(svg, "chebyshev-30"), "chebyshev-30");
}

// A rounded elliptic ladder's zeros lie off the printed poles: each of its notches in view is
// sampled where it is, and so runs beyond the scale and is marked there.
TEST(DesignPlot, RoundedNotchesReachBeyondTheScale) {
    const Design d = design_of(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq");
    Asked asked;
    asked.series = Series::e12;
    asked.traces = true;
    const Analysis a = analyse(d, asked);
    const Plot plot = design_plot(d, 1, PlotView{}, a);
    const Curve& e12 = plot.main.curves.at(2);
    ASSERT_EQ(e12.label, "loss, E12 parts");
    for (long double zero : resonances_hz(a.rounding->ladder)) {
        if (zero < plot.main.x.lo || zero > plot.main.x.hi) continue;
        const auto at = std::find(e12.x.begin(), e12.x.end(), zero);
        ASSERT_NE(at, e12.x.end()) << zero;
        EXPECT_GT(e12.y[static_cast<std::size_t>(at - e12.x.begin())], plot.main.y.hi) << zero;
    }
}

}  // namespace
}  // namespace laddersim
