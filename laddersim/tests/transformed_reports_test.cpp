// Every kind of low-pass report made into a high-pass, band-pass and band-stop: the image is
// exact, its figures are judged as the low-pass's are, and the coupled-resonator form's pass
// band lies where its table says. Then the same as a user runs it.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "laddersim/engine/response.h"
#include "laddersim/analysis/figures.h"
#include "laddersim/analysis/requirement.h"
#include "laddersim/analysis/transformed_design.h"
#include "laddersim/reading/session.h"
#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

using test::read_file;
using test::run;
using test::session;
using test::laddersim;
using test::TempDir;

// Reads the one design out of a session's text. The size check does not stop the test, so an empty
// result goes on to at(0), which throws instead of reading past the end, and with several designs
// the first is used.
Design only_design(const std::string& text) {
    std::istringstream in(text);
    auto designs = read_session(in);
    EXPECT_EQ(designs.size(), 1u);
    return designs.at(0);
}

// One run of a design program: the program to start and the answers typed to it, one per line, the
// closing q included. The name labels failures.
struct Report {
    const char* name;
    const char* program;
    const char* typed;
};

// The list is built on the first call and shared by reference afterwards. The cases mix odd and
// even orders and both termination choices, since an open or unequal load takes other paths
// through the checks below.
const std::vector<Report>& reports() {
    static const std::vector<Report> all{
        {"cauerdsn, 3 zeros", CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"},
        {"cauerdsn, 7 zeros", CAUERDSN_PROGRAM, "10\n11\n7\n80\n50\nq"},
        {"eqriplp N=5 equal", EQRIPLP_PROGRAM, "10000\n0.1\ny\n5\n20000\n50\n1\nq"},
        {"eqriplp N=4 equal, RL above R", EQRIPLP_PROGRAM, "1000\n0.5\ny\n4\n2000\n50\n1\nq"},
        {"eqriplp N=5 extreme", EQRIPLP_PROGRAM, "1000\n0.5\ny\n5\n2000\n50\n2\nq"},
        {"eqriplp N=4 extreme", EQRIPLP_PROGRAM, "1000\n0.5\ny\n4\n2000\n50\n2\nq"},
        {"bwlp N=4 equal", BWLP_PROGRAM, "1000\ny\n4\n2000\n50\n1\nq"},
        {"bwlp N=3 extreme", BWLP_PROGRAM, "1000\ny\n3\n2000\n50\n2\nq"},
    };
    return all;
}

// One transform to ask for. The band forms use f1 and f2 as their lower and upper edges; the
// high-pass has a single edge, so its f2 is 0.
struct Asked {
    const char* name;
    TransformKind kind;
    long double f1, f2;
};

// The order matters: RequirementHoldsOverTheImagesOfTheBands picks entries 0, 1 and 3 by index,
// with edges worked out for exactly these frequencies.
const std::vector<Asked> transforms{
    {"high-pass from 10.7 MHz", TransformKind::high_pass, 10.7e6L, 0},
    {"band-pass 10.5 to 10.9 MHz", TransformKind::band_pass, 10.5e6L, 10.9e6L},
    {"band-pass 300 to 3400 Hz", TransformKind::band_pass, 300, 3400},
    {"band-stop 455 to 470 kHz", TransformKind::band_stop, 455e3L, 470e3L},
};

TEST(TransformedReports, LossIsTheLowPassLossAtTheMappedFrequency) {
    for (const Report& r : reports()) {
        const Design lp = only_design(session(r.program, r.typed));
        const Response lowpass(lp.ladder);
        for (const Asked& a : transforms) {
            SCOPED_TRACE(std::string(r.name) + ", " + a.name);
            const Design d = transformed_design(lp, a.kind, a.f1, a.f2);
            const Response image(d.ladder);
            // Multiples of the low-pass's pass edge: deep in the pass band, close to the edge on
            // both sides, on it, and far into the stop band.
            for (long double x : {0.05L, 0.5L, 0.9L, 1.0L, 1.1L, 1.5L, 3.0L, 10.0L}) {
                const long double u = x * lp.pass_edge_hz;
                const long double want = lowpass.loss_db(u);
                // One low-pass frequency can have several images, and the loss has to match at
                // each. At x = 1 the band-pass from 10.5 to 10.9 MHz has its images at those two
                // edges.
                for (long double f : d.map.images(u)) {
                    // The allowance is for rounding alone: at 50 dB it is 1e-9 + 5e-9 = 6e-9 dB.
                    // The relative term keeps large losses from failing on their last digits.
                    const long double got = image.loss_db(f);
                    EXPECT_LE(std::fabs(got - want), 1e-9L + 1e-10L * std::fabs(want))
                        << "at " << f << " Hz: " << got << " dB, the low-pass " << want << " dB at " << u;
                }
            }
        }
    }
}

// The low-pass figure a transformed figure stands for: the same, less the side of the centre.
std::string lowpass_name(std::string name) {
    // The side goes first because the comparisons below want the whole name: "FS loss lower"
    // becomes "FS loss", then "loss at FS". Both suffixes are six characters long, and the size
    // test keeps a name from being cut down to nothing.
    for (const char* side : {" lower", " upper"})
        if (name.size() > 6 && name.substr(name.size() - 6) == side) name.resize(name.size() - 6);
    if (name == "3 dB") return "3 dB frequency";
    if (name == "FS loss") return "loss at FS";
    if (name == "stop min") return "stop-band min";
    if (name == "delay at centre") return "delay at DC";
    // A prefix test: rfind from position 0 can match nowhere but at the start. The rest of the
    // name is kept, so a pole is matched to its own low-pass figure and not to just any pole.
    if (name.rfind("pole ", 0) == 0) return "loss " + name;
    return name;
}

TEST(TransformedReports, FiguresAreJudgedAsTheLowPassIs) {
    for (const Report& r : reports()) {
        const Design lp = only_design(session(r.program, r.typed));
        const std::vector<Figure> own = measure_figures(lp);
        for (const Asked& a : transforms) {
            SCOPED_TRACE(std::string(r.name) + ", " + a.name);
            const std::vector<Figure> figures = measure_figures(transformed_design(lp, a.kind, a.f1, a.f2));
            const bool band = a.kind != TransformKind::high_pass;
            const auto poles = [](const std::vector<Figure>& fs) {
                return std::count_if(fs.begin(), fs.end(), [](const Figure& f) {
                    return f.name.find("pole") != std::string::npos;
                });
            };
            // Each low-pass pole becomes two on a band form, one on either side of the centre.
            EXPECT_EQ(poles(figures), poles(own) * (band ? 2 : 1));
            for (const Figure& f : figures) {
                const auto it = std::find_if(own.begin(), own.end(),
                                             [&](const Figure& o) { return o.name == lowpass_name(f.name); });
                // This has to be fatal, because the iterator is dereferenced next. It ends the
                // whole test, not just this figure.
                ASSERT_NE(it, own.end()) << f.name;
                EXPECT_EQ(f.verdict, it->verdict)
                    << f.name << ": measured " << f.measured << " against "
                    << (f.claim ? f.claim->value.v : 0) << " within " << f.tolerance;
                // Losses carry over unchanged, so the measured values can be compared directly.
                // Frequencies and delays are changed by the transform, and for those the verdict
                // alone is compared.
                if (f.unit == "dB" && it->verdict == Verdict::agrees) {
                    EXPECT_LE(std::fabs(f.measured - it->measured), 1e-6L) << f.name;
                }
            }
        }
    }
}

TEST(TransformedReports, RequirementHoldsOverTheImagesOfTheBands) {
    // The low-pass's pass band [0, FC] and stop band [FS, inf): one image each for a high-pass;
    // for a band form, one on either side of the centre, the halves that meet there made one.
    const Design lp = only_design(session(EQRIPLP_PROGRAM, "1000\n0.5\ny\n5\n2000\n50\n1\nq"));
    const long double inf = INFINITY;
    struct Case {
        Asked asked;
        std::vector<Band> pass, stop;
    };
    // The high-pass stop edge is 10.7 MHz / 2 = 5.35 MHz. The band-pass doubles its 0.4 MHz width
    // at FS about the same geometric centre: sqrt(10.5 * 10.9 + 0.4^2) = 10.70561, less and plus
    // 0.4, gives 10.30561 and 11.10561 MHz. The band-stop halves its 15 kHz instead, to 7.5 kHz
    // between 458.7044 and 466.2044 kHz.
    const std::vector<Case> cases{
        {transforms[0], {{10.7e6L, inf}}, {{0, 5.35e6L}}},
        {transforms[1], {{10.5e6L, 10.9e6L}}, {{0, 10.30561e6L}, {11.10561e6L, inf}}},
        {transforms[3], {{0, 455e3L}, {470e3L, inf}}, {{458.7044e3L, 466.2044e3L}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.name);
        const Requirement r = requirement_of(transformed_design(lp, c.asked.kind, c.asked.f1, c.asked.f2));
        // The transform moves frequencies and leaves the limits in dB alone, so exact equality is
        // asked for, with no tolerance.
        EXPECT_EQ(r.ripple_max_db, requirement_of(lp).ripple_max_db);
        EXPECT_EQ(r.stop_min_db, requirement_of(lp).stop_min_db);
        for (const auto& [got, want] : {std::pair{&r.pass, &c.pass}, std::pair{&r.stop, &c.stop}}) {
            // Fatal, so that the loop below cannot index past the end of a shorter list.
            ASSERT_EQ(got->size(), want->size());
            for (std::size_t k = 0; k < want->size(); ++k)
                for (const auto& [g, w] : {std::pair{(*got)[k].lo_hz, (*want)[k].lo_hz},
                                           std::pair{(*got)[k].hi_hz, (*want)[k].hi_hz}}) {
                    // Infinite edges are compared apart: infinity less infinity is NaN, and no NaN
                    // passes a less-or-equal test.
                    if (std::isinf(w)) {
                        EXPECT_TRUE(std::isinf(g));
                    } else {
                        // The relative part covers the rounding of the edges in the table, about
                        // 10 Hz at 10.3 MHz. The absolute part is for an edge at 0, where the
                        // relative part vanishes.
                        EXPECT_LE(std::fabs(g - w), 1e-6L * w + 1e-9L) << g << " for " << w;
                    }
                }
        }
    }
}

// Looks a figure up by its exact name, side included, and throws if there is none, which fails the
// test. The reference points into the caller's vector, so that vector must outlive it.
const Figure& figure(const std::vector<Figure>& figures, const std::string& name) {
    for (const Figure& f : figures)
        if (f.name == name) return f;
    throw std::runtime_error("no figure " + name);
}

TEST(CoupledForm, DesignValuesOfThePublishedCaseFromAPrintedLadder) {
    // 5 poles of 0.1 dB as eqriplp prints them, at FBW 0.10: Qe = 11.468, k12 = 0.07975,
    // k23 = 0.06077. The printed values carry five digits.
    const Design d = only_design(session(EQRIPLP_PROGRAM, "10000\n0.1\ny\n5\n20000\n50\n1\nq"));
    const std::vector<long double> g = prototype_g(d.ladder, d.pass_edge_hz);
    // Five poles and the two terminations. With a source term of 1, Qe = g1 / FBW, so the 11.468
    // expected below stands for g1 = 1.1468 at FBW 0.10.
    ASSERT_EQ(g.size(), 7u);
    const Couplings c = couplings(g, 0.10L);
    // Both ends are held to the same value because an odd equal-ripple ladder between equal
    // resistors is symmetrical. Each tolerance is one unit in the last digit of the expected
    // value.
    EXPECT_LE(std::fabs(c.qe_source - 11.468L), 0.001L) << c.qe_source;
    EXPECT_LE(std::fabs(c.qe_load - 11.468L), 0.001L) << c.qe_load;
    EXPECT_LE(std::fabs(c.k[0] - 0.07975L), 0.00001L) << c.k[0];
    EXPECT_LE(std::fabs(c.k[1] - 0.06077L), 0.00001L) << c.k[1];
}

TEST(CoupledForm, PassBandLiesWhereTheTableSays) {
    // 10.5 to 10.9 MHz (FBW 3.7%) with 1 uH resonators: the edges the table shows are where
    // the loss rises through the ripple. Between resistors they lie within 1% of the bandwidth
    // of those asked, and the ripple between them within a tenth of the claimed one; with an
    // open load, whose last resonator no resistor damps, within 3% and twice.
    const long double f1 = 10.5e6L, f2 = 10.9e6L;
    for (const Report& r : reports()) {
        // The coupled form needs an all-pole ladder, and the cauerdsn designs have transmission
        // zeros. The std::string makes this a comparison of text, where two char pointers would
        // compare addresses.
        if (std::string(r.program) == CAUERDSN_PROGRAM) continue;
        SCOPED_TRACE(r.name);
        const Design lp = only_design(session(r.program, r.typed));
        // The last argument is the resonator inductance, 1 uH, and giving it selects the coupled
        // form in place of the exact image.
        const Design d = transformed_design(lp, TransformKind::band_pass, f1, f2, 1e-6L);
        const std::vector<Figure> figures = measure_figures(d);
        for (const Figure& f : figures) {
            if (f.claim) {
                // The coupled form approximates the low-pass's response, so a figure with a claim
                // is expected to be an estimate, neither agreeing nor differing.
                EXPECT_EQ(f.verdict, Verdict::estimate) << f.name;
            }
        }
        // The low-pass's own ripple is the level that defines an edge here. It is dereferenced
        // unchecked, so a report added to the list must yield one.
        const long double level = lp.ripple_db->value.v;
        const long double lo = figure(figures, "edge lower").measured;
        const long double hi = figure(figures, "edge upper").measured;
        const bool open = !lp.ladder.load_r;
        // The band is 400 kHz wide, so the edge may be 4 kHz off between resistors and 12 kHz off
        // with an open load.
        EXPECT_LE(std::fabs(lo - f1), (open ? 0.03L : 0.01L) * (f2 - f1)) << lo;
        EXPECT_LE(std::fabs(hi - f2), (open ? 0.03L : 0.01L) * (f2 - f1)) << hi;
        const Response response(d.ladder);
        EXPECT_LE(std::fabs(response.loss_db(lo) - level), 1e-6L);
        EXPECT_LE(std::fabs(response.loss_db(hi) - level), 1e-6L);
        long double most = -INFINITY, least = INFINITY;
        for (int k = 1; k < 1000; ++k) {
            // Steps evenly in ratio: k = 500 falls on the geometric centre of the measured edges.
            // The edges themselves are left out, having been checked above.
            const long double loss = response.loss_db(lo * std::pow(hi / lo, k / 1000.0L));
            most = std::max(most, loss);
            least = std::min(least, loss);
        }
        // The span is counted from 0 dB, or from the lowest loss where that dips below 0. For a
        // 0.1 dB ripple the limit is 0.11 dB between resistors and 0.2 dB with an open load.
        EXPECT_LE(most - std::min(least, 0.0L), level * (open ? 2.0L : 1.1L)) << "between " << lo << " and " << hi;
    }
}

// ---------------------------------------------------------------- as a user runs it

// The tables of a band-pass say which edge a row is of, and its parts lists carry the
// digits the figures were judged on: a coupled resonator's capacitor may drift a tenth of a
// percent, where three digits would already move it a fifth.
TEST(TransformRun, BandPassRowsAreNamedApartAndPartsKeepTheirDigits) {
    TempDir dir;
    const std::string eq = dir.write("eq.txt", session(EQRIPLP_PROGRAM, "10000\n0.1\ny\n5\n20000\n50\n1\nq"));
    const auto lossy = run(laddersim("--band-pass 10.5M,10.9M --q-inductor 100 '" + eq + "'"));
    // The leading newline pins each row to the start of a line. In both rows the second number
    // lies further inside the band than the first.
    for (const char* row : {"\n  lower 3 dB edge, MHz     10.4736      10.52084",
                            "\n  upper 3 dB edge, MHz     10.92748     10.8782"})
        EXPECT_NE(lossy.out.find(row), std::string::npos) << row << "\n" << lossy.out;
    const std::string svg = (dir.path / "s.svg").string();
    const auto coupled = run(laddersim("--band-pass 10.6M,10.8M --coupled 1u --schematic '" + svg + "' '" + eq + "'"));
    // 1 µH with 185.41 pF resonates at 11.688 MHz, above the band, because the series capacitors
    // on either side load the resonator. Tuning 1 µH to the centre near 10.7 MHz takes about 220.9
    // pF in all.
    EXPECT_NE(coupled.out.find("2  shunt  L 1 µH in parallel with C 185.41 pF, resonant at 11.688 MHz"),
              std::string::npos) << coupled.out;
    EXPECT_NE(coupled.out.find("3  series C 3.2982 pF"), std::string::npos) << coupled.out;
    // The schematic has to show the same digits as the parts list, not a shorter rounding.
    EXPECT_NE(read_file(svg).find("185.41 pF"), std::string::npos);
}

TEST(TransformRun, BandPassOfAPipedDesignWithItsPlotAndNetlist) {
    TempDir dir;
    const std::string cir = (dir.path / "bp.cir").string(), svg = (dir.path / "bp.svg").string();
    // The doubled backslashes reach the shell as \n, which printf turns into line ends. The status
    // checked below is that of the last command in the pipe, laddersim.
    const auto r = run("printf '10000\\n0.1\\ny\\n5\\n20000\\n50\\n1\\nq' | '" + std::string(EQRIPLP_PROGRAM) +
                       "' | " + laddersim("--band-pass 10.5M,10.9M --plot --svg '" + svg + "' --spice '" + cir + "'"));
    EXPECT_EQ(r.status, 0) << r.out;
    // Five low-pass parts become five resonant pairs, hence 10 parts, each pair tuned to sqrt(10.5
    // * 10.9) = 10.698 MHz. The stop edges are the images of FS, which is again twice FC.
    for (const char* text :
         {"eqriplp equal-ripple band-pass, 10 parts", "pass band 10.5 to 10.9 MHz, stop bands below 10.3056 and from 11.1056 MHz",
          "FS loss lower, dB", "FS loss upper, dB", "delay at centre, µs", "parts from source to load:",
          "1  shunt  L 24.252 nH in parallel with C 9.126 nF, resonant at 10.698 MHz",
          "2  series L 27.28 µH in series with C 8.113 pF, resonant at 10.698 MHz",
          "element spread: inductance 1937 to 1", "--coupled L",
          "S FS1 10.3056 MHz, P FC1 10.5 MHz, P FC2 10.9 MHz, S FS2 11.1056 MHz"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    EXPECT_EQ(r.out.find("DIFFERS"), std::string::npos) << r.out;
    // The netlist keeps the conventions scripts read: V1 at src, RS to in, the load at out.
    const std::string netlist = read_file(cir);
    // Where a line ends in a newline its whole value is fixed. The capacitor's line stops after
    // its nodes, leaving its value open.
    for (const char* line : {"V1 src 0 DC 0 AC 1\n", "RS src in 50\n", "RL out 0 50\n", "C1_1 in 0 "})
        EXPECT_NE(netlist.find(line), std::string::npos) << line << "\n" << netlist;
    EXPECT_NE(read_file(svg).find("FC2 10.9 MHz"), std::string::npos);
}

TEST(TransformRun, CoupledFormIsRefusedForWhatItCannotBuild) {
    TempDir dir;
    const std::string eq = dir.write("eq.txt", session(EQRIPLP_PROGRAM, "10000\n0.1\ny\n5\n20000\n50\n1\nq"));
    const std::string cauer = dir.write("cauer.txt", session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"));
    // FC and FS are swapped against the file above, 1.2 over 1, which makes this design a
    // high-pass and so no starting point for a transform.
    const std::string high = dir.write("high.txt", session(CAUERDSN_PROGRAM, "1.2\n1\n3\n50\n600\nq"));
    struct Case {
        std::string args;
        const char* says;
    };
    // The lower limits follow the band: 24.252 nH is the first shunt inductor of the plain 10.5 to
    // 10.9 MHz band-pass, and half the width at nearly the same centre gives 12.123 nH. The upper
    // limit of 44.291 µH is why 100u is refused for that band. 1e5000 is beyond the range of even
    // an 80-bit long double.
    const std::vector<Case> cases{
        {"--band-pass 10.9M,10.5M '" + eq + "'", "--band-pass takes F1 below F2, not '10.9M,10.5M'"},
        {"--band-stop 455k '" + eq + "'", "--band-stop takes two frequencies F1,F2 in Hz"},
        {"--band-pass 10.5M,ten '" + eq + "'", "not '10.5M,ten'"},
        {"--high-pass -1k '" + eq + "'", "--high-pass takes a frequency in Hz"},
        {"--high-pass 1e5000 '" + eq + "'", "--high-pass takes a frequency in Hz"},
        {"--band-pass 1M,2M --high-pass 3M '" + eq + "'", "one of --high-pass, --band-pass and --band-stop"},
        {"--coupled 1u '" + eq + "'", "--coupled goes with --band-pass"},
        {"--band-stop 1M,2M --coupled 1u '" + eq + "'", "--coupled goes with --band-pass"},
        {"--band-pass 1M,2M --coupled 1uF '" + eq + "'", "--coupled takes an inductance in henrys"},
        {"--band-pass 10.5M,10.9M '" + high + "'", "high-pass; the transforms start from a low-pass: design the low-pass instead"},
        {"--band-pass 10.5M,10.9M --coupled 1u '" + cauer + "'", "needs an all-pole ladder"},
        // The inductance is the limit, and the message gives the range that works.
        {"--band-pass 10.5M,10.9M --coupled 1n '" + eq + "'",
         "the resonator inductance 1 nH is too small for the coupled form of this band: it takes from 24.252 nH to"},
        {"--band-pass 10.6M,10.8M --coupled 1 '" + eq + "'",
         "the resonator inductance 1 H is too large for the coupled form of this band: it takes from 12.123 nH to "
         "44.291 \u00b5H"},
        {"--band-pass 10.6M,10.8M --coupled 100u '" + eq + "'", "100 \u00b5H is too large"},
        {"--band-pass 1M,10M --coupled 100u '" + eq + "'", "the band is too wide for the coupled form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The redirection brings the error stream into the captured output, where the message is
        // looked for.
        const auto r = run(laddersim(c.args + " 2>&1"));
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        // A refusal is a single line, so no part of a report may come out with it.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

TEST(TransformRun, NegativePartIsCarriedThroughAndFlagged) {
    // FC 1, FS 1.5, 4 zeros, 40 dB: cauerdsn prints a negative last capacitor. Its images are
    // negative too; the transformed ladder is judged, and exits, as the low-pass does.
    TempDir dir;
    const std::string text = session(CAUERDSN_PROGRAM, "1\n1.5\n4\n40\n600\nq");
    const std::string file = dir.write("negative.txt", text);
    // Finds the 1-based number of the first line with a negative capacitor, or 0 if there is none.
    // Searching the text keeps the test independent of how long the program's printout is.
    const int line = [&] {
        std::istringstream in(text);
        std::string l;
        for (int n = 1; std::getline(in, l); ++n)
            if (l.find("C= -") != std::string::npos) return n;
        return 0;
    }();
    // Without a negative part in the session the checks below would have nothing to look for, so
    // the test stops here.
    ASSERT_GT(line, 0);
    const auto own = run(laddersim("'" + file + "'"));
    for (const char* t : {"--high-pass 10k", "--band-pass 10.5M,10.9M", "--band-stop 455k,470k"}) {
        SCOPED_TRACE(t);
        const auto r = run(laddersim(std::string(t) + " '" + file + "'"));
        // The low-pass's own exit status is the reference, so the test holds the transforms to the
        // same outcome without fixing a number.
        EXPECT_EQ(r.status, own.status) << r.out;
        EXPECT_NE(r.out.find("made from the value at line " + std::to_string(line) +
                             " is negative:\n        the ladder cannot be built, and it does not pass."),
                  std::string::npos)
            << r.out;
    }
}

}  // namespace
}  // namespace laddersim
