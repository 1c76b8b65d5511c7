// The files an engineer builds from: the schematic (rendered, its labels clear of each other
// and of every line), the bill of materials, and the netlist as a subcircuit in ngspice.

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "laddersim/analysis/transformed_design.h"
#include "laddersim/design/rounding.h"
#include "laddersim/rendering/bom.h"
#include "laddersim/rendering/design_text.h"
#include "laddersim/rendering/netlist.h"
#include "laddersim/rendering/schematic.h"
#include "laddersim/rendering/smith.h"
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
                                       at + "x.lib' --step-csv '" + at + "t.csv' --smith '" + at + "m.svg' '" + in + "'"));
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* name : {"s-1.svg", "s-2.svg", "b-1.csv", "b-2.csv", "x-1.lib", "x-2.lib", "t-1.csv", "t-2.csv",
                             "m-1.svg", "m-2.svg"})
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
