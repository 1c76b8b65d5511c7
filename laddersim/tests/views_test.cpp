// The files an engineer builds from: the schematic (rendered, its labels clear of each other
// and of every line), the bill of materials, and the netlist as a subcircuit in ngspice.

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "laddersim/analysis/analysis.h"
#include "laddersim/analysis/transformed_design.h"
#include "laddersim/design/rounding.h"
#include "laddersim/rendering/bom.h"
#include "laddersim/rendering/design_text.h"
#include "laddersim/rendering/netlist.h"
#include "laddersim/rendering/schematic.h"
#include "laddersim/rendering/smith.h"
#include "laddersim/rendering/step_plot.h"
#include "laddersim/rendering/svg.h"
#include "laddersim/rendering/text_layout.h"
#include "laddersim/rendering/time_response.h"
#include "laddersim/rendering/plot.h"
#include "laddersim/analysis/requirement.h"
#include "laddersim/engine/response.h"
#include "laddersim/reading/session.h"
#include "laddersim/tests/forms.h"
#include "laddersim/tests/rendered.h"
#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

using test::run;
using test::TempDir;

using test::design_of;

const test::Form forms[] = {test::elliptic,  test::elliptic_high_pass, test::flat_open, test::one_capacitor,
                            test::band_pass, test::coupled,            test::band_stop};
// The forms and ladders of 28 to 46 parts, which a picture folds into rows of a page's width.
std::vector<test::Form> drawn_forms() {
    std::vector<test::Form> all(std::begin(forms), std::end(forms));
    for (const test::Form& f : {test::fifteen_zeros, test::coupled_nine, test::band_stop_thirty}) all.push_back(f);
    return all;
}

// Every part appears under its netlist name, each name once.
TEST(Schematic, NamesEveryPartAsTheNetlistDoes) {
    for (const test::Form& c : drawn_forms()) {
        SCOPED_TRACE(c.name);
        const Design d = design_of(c);
        const std::string svg = schematic_svg("design 1", d.ladder);
        const std::string netlist = spice_netlist(d, 1, d.ladder);
        for (const std::string& name : part_names(d.ladder)) {
            const std::string text = ">" + name + "</text>";
            EXPECT_NE(svg.find(text), std::string::npos) << name;
            EXPECT_EQ(svg.find(text), svg.rfind(text)) << name << " twice";
            EXPECT_NE(netlist.find("\n" + name + " "), std::string::npos) << name;
        }
        EXPECT_NE(svg.find(">RS</text>"), std::string::npos);
        EXPECT_EQ(svg.find(">RL</text>") != std::string::npos, d.ladder.load_r.has_value());
    }
}

class RenderedSchematic : public test::Rendered {};

TEST_F(RenderedSchematic, NoLabelMeetsAnotherOrALine) {
    for (const test::Form& c : drawn_forms()) {
        SCOPED_TRACE(c.name);
        const Design d = design_of(c);
        const test::Picture p = test::render(schematic_svg("design 1: " + describe(d), d.ladder), c.name);
        test::expect_clear(p, c.name);
        test::expect_clear_of_lines(p, c.name);
        EXPECT_GT(p.strokes.size(), 3 * part_count(d.ladder));
        EXPECT_LE(p.width, 800);
    }
    // The check sees a label laid across a wire.
    const test::Picture bad = test::render(
        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"40\">\n"
        "<g fill=\"none\" stroke=\"black\" stroke-width=\"1.5\">\n<path d=\"M0 20 L100 20\"/>\n</g>\n"
        "<text x=\"10\" y=\"24\" font-size=\"12\">L1</text>\n</svg>\n",
        "across");
    ASSERT_EQ(bad.strokes.size(), 1u);
    EXPECT_TRUE(overlaps(bad.texts.at(0), bad.strokes[0]));
}

std::vector<std::vector<std::string>> rows_of(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream l(line);
        for (std::string cell; std::getline(l, cell, ',');) cells.push_back(cell);
        if (!line.empty() && line.back() == ',') cells.emplace_back();
        rows.push_back(cells);
    }
    return rows;
}

TEST(BillOfMaterials, OneRowAPartWithItsSeriesValueToleranceAndQ) {
    const Design d = design_of(forms[0]);
    const Rounding r = round_to_series(d.ladder, Series::e24);
    const auto rows = rows_of(bom_csv(d.ladder, &r, {{80, 1000}, {}}, Tolerance{0.05L, 0.02L}, "E24"));
    ASSERT_EQ(rows.size(), part_count(d.ladder) + 1);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"reference", "kind", "value", "unit", "E24_value",
                                                  "tolerance_percent", "Q", "quantity"}));
    const std::vector<std::string> names = part_names(d.ladder);
    std::size_t k = 0;
    for_each_part(d.ladder, [&](const Part& p) {
        const auto& row = rows.at(++k);
        ASSERT_EQ(row.size(), 8u);
        EXPECT_EQ(row[0], names[k - 1]);
        EXPECT_EQ(std::stold(row[2]), std::stold(format_number(p.value.v, 10)));
        const long double series = std::stold(row[4]);
        // The series value is the rounded ladder's, one of the two neighbours of the exact one.
        const Bracket b = bracket_in_series(p.value.v, Series::e24);
        EXPECT_TRUE(std::fabs(series / b.below - 1) < 1e-9L || std::fabs(series / b.above - 1) < 1e-9L) << row[4];
        EXPECT_EQ(row[5], p.kind == PartKind::inductor ? "5" : "2");
        EXPECT_EQ(row[6], p.kind == PartKind::inductor ? "80@1000" : "");
        EXPECT_EQ(row[7], "1");
    });
    // Without a rounding, a tolerance or losses, their cells stay empty.
    const auto plain = rows_of(bom_csv(d.ladder, nullptr, {}, std::nullopt, ""));
    EXPECT_EQ(plain[0].size(), 7u);
    EXPECT_EQ(plain[1][4], "");
    EXPECT_EQ(plain[1][5], "");
}

class SubcircuitInNgspice : public testing::Test {
protected:
    void SetUp() override {
        LADDERSIM_NEEDS_TOOL(test::have_command("ngspice"), "ngspice is not installed (Debian package ngspice)",
                             "the subcircuit is not checked");
    }
};

// "index frequency vdb" rows of the batch listing.
std::vector<std::pair<double, double>> ac_rows(const std::string& text) {
    std::vector<std::pair<double, double>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream row(line);
        long index;
        double f, v;
        if (row >> index >> f >> v) rows.emplace_back(f, v);
    }
    return rows;
}

// Instantiated between the same source and load, the subcircuit gives the plain netlist's AC
// result to the digit ngspice prints; with losses and with an open load too.
TEST_F(SubcircuitInNgspice, GivesThePlainNetlistsResponse) {
    const Losses lossy{{80, 0}, {500, 1000}};
    for (const test::Form& c : forms) {
        SCOPED_TRACE(c.name);
        const Design d = design_of(c);
        for (const Losses& losses : {Losses{}, lossy}) {
            TempDir dir;
            const std::string plain = spice_netlist(d, 1, d.ladder, nullptr, losses);
            dir.write("plain.cir", plain);
            dir.write("filter.lib", spice_subckt(d, 1, d.ladder, nullptr, losses));
            // The testbench: the plain netlist's source, load and analysis around X1.
            std::ostringstream bench;
            bench << "* testbench\n.include filter.lib\nV1 src 0 DC 0 AC 1\nRS src a " << format_number(d.ladder.source_r.v, 10)
                  << "\nX1 a out " << subckt_name(1) << "\n";
            if (d.ladder.load_r) bench << "RL out 0 " << format_number(d.ladder.load_r->v, 10) << "\n";
            bench << plain.substr(plain.find(".options"));
            dir.write("bench.cir", bench.str());
            const auto a = run("cd '" + dir.path.string() + "' && ngspice -b plain.cir 2>&1");
            const auto b = run("cd '" + dir.path.string() + "' && ngspice -b bench.cir 2>&1");
            ASSERT_EQ(a.status, 0) << a.out;
            ASSERT_EQ(b.status, 0) << b.out;
            const auto ra = ac_rows(a.out), rb = ac_rows(b.out);
            ASSERT_GT(ra.size(), 50u);
            ASSERT_EQ(ra.size(), rb.size());
            for (std::size_t k = 0; k < ra.size(); ++k) {
                EXPECT_EQ(ra[k].first, rb[k].first);
                if (ra[k].second > -200) {
                    EXPECT_NEAR(ra[k].second, rb[k].second, 1e-5 * std::fabs(ra[k].second) + 1e-4) << ra[k].first;
                }
            }
        }
    }
}

}  // namespace
}  // namespace laddersim

namespace laddersim {
namespace {

class RenderedSmith : public test::Rendered {};

// The chart of every form renders, its labels clear of each other and inside the picture, with
// the pass band drawn over the trace and its edges ringed where the view holds them.
TEST_F(RenderedSmith, EveryFormReadsWithoutCollisions) {
    for (const test::Form& c : forms) {
        SCOPED_TRACE(c.name);
        const Design d = design_of(c);
        const Requirement r = requirement_of(d);
        const std::string svg = smith_svg("design 1: " + describe(d) + ", S11",
                                          reflection_trace(d.ladder, {}, view_sweep(d, PlotView{}), r.pass), r.pass);
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        EXPECT_EQ(svg.find("inf"), std::string::npos);
        EXPECT_NE(svg.find("stroke=\"#d04000\" stroke-width=\"3\""), std::string::npos) << "no pass band drawn";
        test::expect_clear(test::render(svg, c.name), c.name);
    }
}

// Every point of the trace lies on or inside the rim: a passive ladder reflects no more than
// it is sent.
TEST(Smith, TheTraceStaysInsideTheChart) {
    const Design d = design_of(forms[0]);
    const std::vector<Band> pass = requirement_of(d).pass;
    const std::string svg = smith_svg("t", reflection_trace(d.ladder, {}, view_sweep(d, PlotView{}), pass), pass);
    const std::vector<std::string> cx = test::attributes(svg, "circle", "cx"), cy = test::attributes(svg, "circle", "cy"),
                                   rr = test::attributes(svg, "circle", "r");
    const double x0 = std::stod(cx.at(0)), y0 = std::stod(cy.at(0)), rim = std::stod(rr.at(0));
    std::size_t points = 0;
    for (const std::string& list : test::attributes(svg, "polyline", "points")) {
        if (list.size() < 2) continue;
        const std::vector<double> v = test::numbers_in(list);
        for (std::size_t k = 0; k + 1 < v.size(); k += 2, ++points)
            EXPECT_LE(std::hypot(v[k] - x0, v[k + 1] - y0), rim + 0.15);
    }
    EXPECT_GT(points, 600u);
}

}  // namespace
}  // namespace laddersim

namespace laddersim {
namespace {

// The options as a user types them: every file written, numbered for a session of two
// designs, the step's lines after each table, and the step's CSV ending on its final value.
TEST(ViewOptions, WriteEveryFileAndPrintTheStep) {
    TempDir dir;
    const std::string two = test::session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\n\n1\n1.5\n2\n40\n50\nq");
    const std::string in = dir.write("two.txt", two);
    const std::string at = dir.path.string() + "/";
    const auto r = run(test::laddersim("--series E12 --step --schematic '" + at + "s.svg' --bom '" + at + "b.csv' --subckt '" +
                                       at + "x.lib' --step-csv '" + at + "t.csv' --step-svg '" + at + "p.svg' --smith '" + at + "m.svg' '" + in + "'"));
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* name : {"s-1.svg", "s-2.svg", "b-1.csv", "b-2.csv", "x-1.lib", "x-2.lib", "t-1.csv", "t-2.csv",
                             "p-1.svg", "p-2.svg", "m-1.svg", "m-2.svg"})
        EXPECT_FALSE(test::read_file(dir.path / name).empty()) << name;
    EXPECT_NE(test::read_file(dir.path / "x-2.lib").find(".subckt lcladder_design2 in out"), std::string::npos);
    EXPECT_NE(test::read_file(dir.path / "b-1.csv").find("E12_value"), std::string::npos);
    EXPECT_NE(test::read_file(dir.path / "s-1.svg").find("parts rounded to E12"), std::string::npos);
    std::size_t lines = 0;
    for (std::size_t p = r.out.find("step response into the load"); p != std::string::npos;
         p = r.out.find("step response into the load", p + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << r.out;
    std::istringstream table(r.out);
    for (std::string line; std::getline(table, line);) EXPECT_LE(line.size(), 80u) << line;

    const auto rows = rows_of(test::read_file(dir.path / "t-1.csv"));
    ASSERT_GT(rows.size(), 1000u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"time_s", "step_V", "impulse_V_per_s"}));
    EXPECT_EQ(rows[1][1], "0");
    for (std::size_t k = 2; k < rows.size(); ++k) ASSERT_LT(std::stold(rows[k - 1][0]), std::stold(rows[k][0]));
    EXPECT_NEAR(std::stod(rows.back()[1]), 0.5, 1e-4);
}

// The new files are outputs like the others: none over another, the input or standard output.
TEST(ViewOptions, EachNeedsAFileOfItsOwn) {
    TempDir dir;
    const std::string in = dir.write("lp.txt", test::session(BWLP_PROGRAM, "1000\nN\n40\n2000\n50\n2\nq"));
    const std::string at = dir.path.string() + "/";
    const struct {
        std::string args, says;
    } cases[] = {
        {"--schematic '" + at + "a.svg' --smith '" + at + "a.svg'", "--smith"},
        {"--bom '" + in + "'", "it is the input"},
        {"--step-csv -", "standard output carries the table"},
        {"--svg '" + at + "p.svg' --step-svg '" + at + "p.svg'", "--step-svg " + at + "p.svg: it is the file of --svg"},
        {"--subckt '" + at + "x' --spice '" + at + "x'", "every output needs a file of its own"},
    };
    for (const auto& c : cases) {
        const auto r = run(test::laddersim(c.args + " '" + in + "' 2>&1"));
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path / "a.svg"));
}

TEST(ViewOptions, ABandPassStepSettlesBackToZero) {
    TempDir dir;
    const std::string in = dir.write("lp.txt", test::session(EQRIPLP_PROGRAM, "10000\n0.1\ny\n5\n20000\n50\n1\nq"));
    const auto r = run(test::laddersim("--band-pass 10.5M,10.9M --step '" + in + "'"));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("final value 0 V, the pass band lying away from DC; peak"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace laddersim

namespace laddersim {
namespace {

// A time as the step's lines and its plot print it ("656.1 µs", "0.656126 ms"), in seconds.
long double seconds_of(const std::string& text) {
    std::size_t used = 0;
    const long double v = std::stold(text, &used);
    const std::string prefix = text.substr(used + 1, text.rfind('s') - used - 1);
    const std::pair<std::string, long double> prefixes[] = {{"", 1}, {"m", 1e-3L}, {"µ", 1e-6L}, {"n", 1e-9L}};
    for (const auto& [p, factor] : prefixes)
        if (prefix == p) return v * factor;
    ADD_FAILURE() << "no time: " << text;
    return 0;
}

// What follows `key` in `text`, up to a comma, a line's end or the end of an element's text.
std::string after(const std::string& text, const std::string& key) {
    const std::size_t at = text.find(key);
    if (at == std::string::npos) {
        ADD_FAILURE() << key << " is not in " << text;
        return "0 s";
    }
    const std::size_t from = at + key.size();
    return text.substr(from, text.find_first_of(",\n<", from) - from);
}

// The points of the first polyline stroked in `colour`.
std::vector<std::pair<double, double>> polyline_of(const std::string& svg, const std::string& colour) {
    const std::size_t at = svg.find("<polyline fill=\"none\" stroke=\"" + colour + "\"");
    std::vector<std::pair<double, double>> out;
    if (at == std::string::npos) return out;
    const std::vector<double> v = test::numbers_in(test::attributes(svg.substr(at), "polyline", "points").at(0));
    for (std::size_t k = 0; k + 1 < v.size(); k += 2) out.emplace_back(v[k], v[k + 1]);
    return out;
}

// The curve's height at x, between the points either side of it.
double height_at(const std::vector<std::pair<double, double>>& c, double x) {
    for (std::size_t k = 1; k < c.size(); ++k)
        if (c[k - 1].first <= x && x <= c[k].first)
            return c[k].first == c[k - 1].first
                       ? c[k].second
                       : c[k - 1].second + (c[k].second - c[k - 1].second) * (x - c[k - 1].first) / (c[k].first - c[k - 1].first);
    ADD_FAILURE() << x << " is off the curve";
    return 0;
}

const struct StepCase {
    test::Form form;
    Losses losses;
} step_cases[] = {{test::elliptic, {}},           {test::elliptic_high_pass, {}}, {test::band_pass, {}},
                  {test::coupled, {}},            {test::band_stop, {}},          {test::one_capacitor, {}},
                  {test::elliptic, {{30, 1000}, {200, 1000}}}};

// Each mark of the step's plot stands at the time the lines after the table print for it, and
// the curve drawn crosses 10%, 50% and 90% of the final value (the dotted levels) there; a
// step that returns to 0 has its peak marked where the curve reaches furthest.
TEST(StepPlot, MarksTheFiguresTheTablePrints) {
    for (const StepCase& c : step_cases) {
        SCOPED_TRACE(std::string(c.form.name) + (c.losses.lossless() ? "" : ", lossy"));
        const Design d = design_of(c.form);
        const StepResponse r = step_response(d.ladder, c.losses);
        std::ostringstream lines;
        print_step_figures(lines, r);
        const Plot plot = step_plot("t", r);
        const std::string svg = svg_of(plot);
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        EXPECT_EQ(svg.find("inf"), std::string::npos);

        // The main panel's frame, and each dashed mark with its label after it.
        const std::size_t frame = svg.find("\" fill=\"none\" stroke=\"black\"/>");
        const std::size_t rect = svg.rfind("<rect ", frame);
        const double x0 = std::stod(test::attributes(svg.substr(rect), "rect", "x").at(0));
        const double width = std::stod(test::attributes(svg.substr(rect), "rect", "width").at(0));
        auto mark_x = [&](const std::string& name) {
            const std::size_t label = svg.find(">" + name + " ");
            const std::size_t line = svg.rfind("<line ", label);
            EXPECT_NE(svg.find("stroke-dasharray=\"4 3\"", line), std::string::npos);
            return std::stod(test::attributes(svg.substr(line), "line", "x1").at(0));
        };
        auto expect_marked = [&](const std::string& name, long double t_s) {
            const double expected = x0 + static_cast<double>(t_s / plot.main.x.hi) * width;
            EXPECT_NEAR(mark_x(name), expected, 0.6) << name;
            EXPECT_NEAR(static_cast<double>(seconds_of(after(svg, ">" + name + " "))), static_cast<double>(t_s),
                        static_cast<double>(5e-4L * t_s)) << name;
        };
        const std::string text = lines.str();
        const auto step = polyline_of(svg, "#1f4e9c");
        ASSERT_GT(step.size(), 100u);
        if (!r.figures.returns_to_zero) {
            const long double delay = seconds_of(after(text, "delay (50%) ")), rise = seconds_of(after(text, "rise time (10-90%) "));
            expect_marked("50%", delay);
            expect_marked("settled", seconds_of(after(text, "settling time (1%) ")));
            EXPECT_NEAR(static_cast<double>(seconds_of(after(svg, ">90% ")) - seconds_of(after(svg, ">10% "))),
                        static_cast<double>(rise), static_cast<double>(5e-4L * rise));
            // The dotted levels, drawn from the last curve up: 90% first.
            std::vector<double> levels;
            const std::string dotted = "<polyline fill=\"none\" stroke=\"#777777\"";
            for (std::size_t at = svg.find(dotted); at != std::string::npos; at = svg.find(dotted, at + 1))
                levels.push_back(test::numbers_in(test::attributes(svg.substr(at), "polyline", "points").at(0)).at(1));
            ASSERT_EQ(levels.size(), 3u);
            const char* names[] = {"90%", "50%", "10%"};
            for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(height_at(step, mark_x(names[k])), levels[k], 2.0) << names[k];
            // The overshoot as the lines print it, its dashed level at the curve's highest point.
            const std::string overshoot = after(text, "overshoot ");
            if (overshoot != "0.0%") {
                EXPECT_NE(svg.find(">the peak: overshoot " + overshoot + "<"), std::string::npos) << overshoot;
                const auto peak = polyline_of(svg, "#5b8fd9");
                ASSERT_EQ(peak.size(), 2u);
                double highest = step.front().second;
                for (const auto& point : step) highest = std::min(highest, point.second);
                EXPECT_NEAR(peak[0].second, highest, 0.5);
            }
        } else {
            expect_marked("peak", seconds_of(after(text, " V at ")));
            expect_marked("settled", seconds_of(after(text, "within 1% of the peak from ")));
            // The height of 0 V: the middle of the band about it.
            const std::size_t band = svg.find("<polygon fill=\"#40a040\"");
            ASSERT_NE(band, std::string::npos);
            const std::vector<double> corners = test::numbers_in(test::attributes(svg.substr(band), "polygon", "points").at(0));
            const double zero = (corners.at(1) + corners.at(5)) / 2, peak_x = mark_x("peak");
            double furthest = 0, near_mark = 0;
            for (const auto& [x, y] : step) {
                furthest = std::max(furthest, std::fabs(y - zero));
                if (std::fabs(x - peak_x) < 1) near_mark = std::max(near_mark, std::fabs(y - zero));
            }
            EXPECT_NEAR(near_mark, furthest, 0.5);
        }
    }
}

// The rise's marks stand a few pixels apart, their labels wider than the gaps: placed from the
// right, each label climbs to a row where it starts beside its own mark, a gap clear of the
// others, and no mark's line runs through another's label.
TEST(StepPlot, MarksCloseTogetherClimbBesideTheirOwnLines) {
    const std::vector<RowLabel> labels = {{477, "settled 8.23981 ms"}, {95, "90% 0.881988 ms"},
                                          {83, "50% 0.656126 ms"},     {66, "10% 0.333897 ms"}};
    const auto placed = place_in_rows(labels, 11, 14, 53, 776);
    std::vector<Box> texts;
    for (std::size_t k = 0; k < labels.size(); ++k)
        texts.push_back(text_box(labels[k].text, 11, placed[k].text_x, -14.0 * placed[k].row, placed[k].anchor));
    for (std::size_t k = 0; k < labels.size(); ++k) {
        SCOPED_TRACE(labels[k].text);
        EXPECT_EQ(placed[k].anchor, Anchor::start);
        EXPECT_EQ(placed[k].text_x, labels[k].x + 3);
        const Box stem{labels[k].x - 0.5, -14.0 * placed[k].row, labels[k].x + 0.5, 0};
        for (std::size_t j = 0; j < k; ++j) {
            EXPECT_FALSE(overlaps(texts[k], texts[j], 4)) << labels[j].text;
            EXPECT_FALSE(overlaps(stem, texts[j])) << labels[j].text;
        }
    }
}

class RenderedStepPlot : public test::Rendered {};

TEST_F(RenderedStepPlot, EveryFormReadsWithoutCollisions) {
    for (const StepCase& c : step_cases) {
        SCOPED_TRACE(c.form.name);
        const Design d = design_of(c.form);
        const std::string svg = svg_of(step_plot("design 1: " + describe(d) + ", step and impulse response",
                                                 step_response(d.ladder, c.losses)));
        const test::Picture p = test::render(svg, c.form.name);
        test::expect_clear(p, c.form.name);
        // No mark's dashed line runs through a label.
        const std::string dashed = "stroke-dasharray=\"4 3\"";
        for (std::size_t at = svg.find(dashed); at != std::string::npos; at = svg.find(dashed, at + 1)) {
            const std::string line = svg.substr(svg.rfind("<line ", at));
            const double x = std::stod(test::attributes(line, "line", "x1").at(0));
            const Box stem{x - 0.5, std::stod(test::attributes(line, "line", "y1").at(0)), x + 0.5,
                           std::stod(test::attributes(line, "line", "y2").at(0))};
            for (const Box& t : p.texts) EXPECT_FALSE(overlaps(stem, t)) << "the mark at x " << x;
        }
    }
}

}  // namespace
}  // namespace laddersim

namespace laddersim {
namespace {

// The step and the chart's S11 come from the analysis of the ladder one builds with: the
// rounded one with a series, lossy with the losses, and the figures are those of its own time
// response.
TEST(ViewsFromTheAnalysis, AreOfTheBuiltLadderWithItsLosses) {
    const Design d = design_of(test::elliptic);
    Asked asked;
    asked.series = Series::e12;
    asked.losses = {{30, 1000}, {200, 1000}};
    asked.step = true;
    asked.reflection_hz = view_sweep(d, PlotView{});
    const Analysis a = analyse(d, asked);
    ASSERT_TRUE(a.rounding && a.step && a.reflection);
    const Ladder& built = a.rounding->ladder;

    const StepFigures own = step_figures(TimeResponse(built, asked.losses));
    EXPECT_EQ(a.step->figures.final_v, own.final_v);
    EXPECT_EQ(a.step->figures.rise_s, own.rise_s);
    EXPECT_EQ(a.step->figures.settling_s, own.settling_s);
    EXPECT_EQ(a.step->figures.overshoot_percent, own.overshoot_percent);
    EXPECT_NE(a.step->figures.rise_s, step_figures(TimeResponse(d.ladder)).rise_s);
    EXPECT_EQ(a.step->t_s.size(), a.step->samples.step.size());

    const Response response(built, asked.losses);
    ASSERT_GE(a.reflection->f_hz.size(), asked.reflection_hz->size());
    for (std::size_t k = 0; k < a.reflection->f_hz.size(); k += 7)
        EXPECT_EQ(a.reflection->s11[k], response.s11(a.reflection->f_hz[k])) << a.reflection->f_hz[k];
    // Without the asking, neither is computed.
    const Analysis plain = analyse(d, {});
    EXPECT_FALSE(plain.step || plain.reflection);
}

}  // namespace
}  // namespace laddersim
