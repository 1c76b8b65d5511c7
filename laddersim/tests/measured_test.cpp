// A measured filter: its Touchstone file read as analysers write it, and the design's part
// values fitted to measurements that ngspice makes of the ladder with parts moved.

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "laddersim/analysis/analysis.h"
#include "laddersim/measured/fit.h"
#include "laddersim/measured/referred.h"
#include "laddersim/engine/response.h"
#include "laddersim/measured/touchstone_reader.h"
#include "laddersim/rendering/design_text.h"
#include "laddersim/rendering/netlist.h"
#include "laddersim/reading/session.h"
#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

using test::run;
using test::TempDir;

Measurement read(const std::string& text, const std::string& name = "m.s2p") {
    std::istringstream in(text);
    return read_touchstone(in, name);
}

// ---------------------------------------------------------------- the reader

struct GoodFile {
    const char* what;
    const char* text;
    long double f1_hz;                    // the second frequency
    std::complex<long double> s21, s11;   // there
    long double r1, r2;
};

const GoodFile good_files[] = {
    {"version 1, Hz, RI", "# Hz S RI R 50\n1 0.1 0.2 0.3 0.4 0.3 0.4 0.5 0.6\n2 0.1 0 0 1 0 1 0 0\n", 2, {0, 1}, {0.1, 0},
     50, 50},
    {"kHz, MA, R 75, comments anywhere, blank lines, a later option line ignored",
     "! measured on the bench\n\n# khz ma s r 75 ! options\n1 1 0 1 90 1 90 1 0\n# MHz RI\n"
     "  2.5 0.5 180 0.25 -90 0.25 -90 0.5 0  ! a comment\n",
     2500, {0, -0.25}, {-0.5, 0}, 75, 75},
    {"MHz, DB", "# MHz S DB R 50\n1 -20 0 -6.020599913 0 -6.02 0 -20 0\n1.5 -40 90 0 180 0 180 -40 90\n", 1.5e6,
     {-1, 0}, {0, 0.01}, 50, 50},
    {"no option line: GHz, MA, 50 ohm", "1 0.1 0 0.9 0 0.9 0 0.1 0\n2 0.2 0 0.8 0 0.8 0 0.2 0\n", 2e9, {0.8, 0}, {0.2, 0},
     50, 50},
    {"version 1 noise parameters after the data",
     "# Hz S RI R 50\n10 0 0 1 0 1 0 0 0\n20 0 0 0.5 0 0.5 0 0 0\n10 1.5 0.5 20 0.3\n20 1.6 0.5 21 0.3\n", 20,
     {0.5, 0}, {0, 0}, 50, 50},
    {"version 2, order 12_21, a reference per port over two lines",
     "[Version] 2.0\n# Hz S RI R 50\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
     "[Number of Frequencies] 2\n[Reference] 50\n 75\n[Network Data]\n1 0 0 0.1 0 0.2 0 0 0\n"
     "2 0 0 0.3 0 0.4 0 0 0\n[End]\n",
     2, {0.4, 0}, {0, 0}, 50, 75},
    {"version 2, the lower triangle, information skipped, 21_12",
     "[Version] 2.1\n# kHz S MA R 600\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n"
     "[Number of Frequencies] 2\n[Matrix Format] Lower\n[Begin Information]\nanything\n[End Information]\n"
     "[Network Data]\n1 0.1 0 0.9 0 0.1 0\n2 0.2 0 0.7 0 0.2 0\n[End]\n",
     2000, {0.7, 0}, {0.2, 0}, 600, 600},
};

TEST(MeasuredFile, ReadsTheFormsAnalysersWrite) {
    for (const GoodFile& g : good_files) {
        SCOPED_TRACE(g.what);
        const Measurement m = read(g.text);
        ASSERT_EQ(m.f_hz.size(), 2u);
        EXPECT_NEAR(static_cast<double>(m.f_hz[1]), static_cast<double>(g.f1_hz), 1e-9 * static_cast<double>(g.f1_hz));
        EXPECT_LT(std::abs(m.s21[1] - g.s21), 1e-9L);
        EXPECT_LT(std::abs(m.s11[1] - g.s11), 1e-9L);
        EXPECT_EQ(m.r1_ohm, g.r1);
        EXPECT_EQ(m.r2_ohm, g.r2);
    }
}

struct BadFile {
    const char* what;
    const char* name;
    const char* text;
    int line;
    const char* says;
};

const BadFile bad_files[] = {
    {"cut short", "m.s2p", "# Hz S RI R 50\n1 0 0 1 0 1 0 0 0\n2 0 0 1 0\n", 3, "cut short"},
    {"a one-port's lines", "m.s2p", "# Hz S RI R 50\n1 0 0\n2 0 0\n3 0 0\n", 2, "3 numbers"},
    {"a larger network's line", "m.s2p", "# Hz S RI R 50\n1 0 0 1 0 1 0 0 0 0 0 0 0\n", 2, "13 numbers"},
    {"a three-port by its name", "m.s3p", "# Hz S RI R 50\n1 0 0 1 0 1 0 0 0\n", 0, "3 ports"},
    {"a three-port by its keyword", "m.s2p",
     "[Version] 2.0\n# Hz S RI R 50\n[Number of Ports] 3\n", 3, "3 ports"},
    {"a frequency that falls", "m.s2p",
     "# Hz S RI R 50\n1 0 0 1 0 1 0 0 0\n3 0 0 1 0 1 0 0 0\n2 0 0 1 0 1 0 0 0\n", 4, "not above"},
    {"a frequency repeated", "m.s2p", "# Hz S RI R 50\n1 0 0 1 0 1 0 0 0\n1 0 0 1 0 1 0 0 0\n", 3, "not above"},
    {"NaN", "m.s2p", "# Hz S RI R 50\n1 0 0 1 0 1 0 0 0\n2 0 0 nan 0 1 0 0 0\n", 3, "'nan'"},
    {"infinity", "m.s2p", "# Hz S RI R 50\n1 0 0 1 0 1 0 0 0\n2 0 0 inf 0 1 0 0 0\n", 3, "'inf'"},
    {"a reference of no resistance", "m.s2p", "# Hz S RI R 0\n1 0 0 1 0 1 0 0 0\n", 1, "positive reference"},
    {"one reference for two ports", "m.s2p",
     "[Version] 2.0\n# Hz S RI R 50\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n"
     "[Number of Frequencies] 1\n[Reference] 50\n[Network Data]\n",
     7, "one resistance for each"},
    {"fewer frequencies than stated", "m.s2p",
     "[Version] 2.0\n# Hz S RI R 50\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n"
     "[Number of Frequencies] 3\n[Network Data]\n1 0 0 1 0 1 0 0 0\n2 0 0 1 0 1 0 0 0\n[End]\n",
     9, "states 3"},
    {"a version 2 keyword in a version 1 file", "m.s2p", "# Hz S RI R 50\n[Reference] 50 75\n", 2, "before [Version]"},
    {"Y-parameters", "m.s2p", "# Hz Y RI R 50\n1 0 0 1 0 1 0 0 0\n", 1, "Y-parameters"},
    {"a word the option line does not have", "m.s2p", "# Hz S XY R 50\n", 1, "'xy'"},
    {"a magnitude below zero", "m.s2p", "# Hz S MA R 50\n1 0 0 -1 0 1 0 0 0\n2 0 0 1 0 1 0 0 0\n", 2, "below zero"},
    {"one frequency", "m.s2p", "# Hz S RI R 50\n1 0 0 1 0 1 0 0 0\n", 2, "two frequencies"},
};

TEST(MeasuredFile, RefusesABadFileNamingItsLine) {
    for (const BadFile& b : bad_files) {
        SCOPED_TRACE(b.what);
        try {
            read(b.text, b.name);
            ADD_FAILURE() << "read";
        } catch (const MeasuredFileError& e) {
            EXPECT_EQ(e.line, b.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
        }
    }
}

TEST(MeasuredFile, ABadFileStopsTheRunWithStatus2) {
    TempDir dir;
    const std::string session =
        dir.write("design.txt", test::session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"));
    const std::string bad = dir.write("bad.s2p", "# Hz S RI R 50\n1 0 0 1 0 1 0 0 0\n2 0 0 1 0\n");
    const auto r = run(test::laddersim("--measured '" + bad + "' '" + session + "' 2>&1"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("bad.s2p:3: the line holds 5 numbers"), std::string::npos) << r.out;
    // An output named as the measurement would write over it: refused before anything is read.
    const std::string kept = test::read_file(bad);
    const auto over = run(test::laddersim("--touchstone '" + bad + "' --measured '" + bad + "' '" + session + "' 2>&1"));
    EXPECT_EQ(over.status, 2);
    EXPECT_NE(over.out.find("it is the measured file"), std::string::npos) << over.out;
    EXPECT_EQ(test::read_file(bad), kept);
    // A file that is not there, or a directory, is named as such with its option, not read as
    // a measurement without frequencies.
    for (const auto& [file, says] : {std::pair{dir.path / "missing.s2p", ": cannot read: No such file or directory"},
                                     std::pair{dir.path, ": cannot read: is a directory"}}) {
        const auto refused = run(test::laddersim("--measured " + test::shell_quoted(file) + " '" + session + "' 2>&1"));
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.out, "laddersim: --measured " + file.string() + says + "\n");
    }
}

// The columns of a CSV file by their headings.
std::vector<std::vector<long double>> csv_columns(const std::string& text, const std::vector<std::string>& names) {
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> heads;
    for (std::istringstream h(line); std::getline(h, line, ',');) heads.push_back(line);
    std::vector<std::size_t> at;
    for (const std::string& n : names) at.push_back(static_cast<std::size_t>(std::find(heads.begin(), heads.end(), n) - heads.begin()));
    std::vector<std::vector<long double>> out(names.size());
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        for (std::istringstream r(line); std::getline(r, line, ',');) cells.push_back(line);
        for (std::size_t k = 0; k < names.size(); ++k)
            out[k].push_back(at[k] < cells.size() && !cells[at[k]].empty() ? std::stold(cells[at[k]]) : NAN);
    }
    return out;
}

// An exact measurement of the 600 ohm design, as an analyser of 50 ohm gives it: the fit finds
// nothing to change, and the measured curves in the CSV, referred back to the design's
// terminations, are the design's own.
TEST(MeasuredFile, AMeasurementAt50OhmIsReferredToTheDesignsTerminations) {
    TempDir dir;
    const std::string session = dir.write("design.txt", test::session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"));
    const std::string view = "--from 100 --to 5k --points 601 ";
    ASSERT_EQ(run(test::laddersim(view + "--touchstone '" + (dir.path / "d.s2p").string() + "' '" + session + "'")).status, 0);
    const Measurement at600 = read(test::read_file(dir.path / "d.s2p"));
    const Measurement at50 = referred_to(at600, 50, 50);
    std::ostringstream s2p;
    s2p.precision(15);
    s2p << "# MHz S RI R 50\n";
    for (std::size_t k = 0; k < at50.f_hz.size(); ++k) {
        s2p << static_cast<double>(at50.f_hz[k] / 1e6);
        for (const auto& v : {at50.s11[k], at50.s21[k], at50.s12[k], at50.s22[k]})
            s2p << ' ' << static_cast<double>(v.real()) << ' ' << static_cast<double>(v.imag());
        s2p << "\n";
    }
    const std::string file = dir.write("at50.s2p", s2p.str());
    const auto r = run(test::laddersim(view + "--return-loss --csv '" + (dir.path / "m.csv").string() + "' --measured '" +
                                       file + "' '" + session + "'"));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("ports referred to 50 and 50 ohm"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("nothing to change"), std::string::npos) << r.out;
    const auto c = csv_columns(test::read_file(dir.path / "m.csv"),
                               {"frequency_Hz", "measured_loss_dB", "measured_return_loss_dB"});
    std::istringstream in(test::read_file(session));
    const Response design(read_session(in).at(0).ladder);
    int compared = 0;
    for (std::size_t k = 0; k < c[0].size(); ++k) {
        if (std::isnan(c[1][k])) continue;  // a row of the plot's own sweep
        ++compared;
        const long double f = c[0][k];
        // The file's twelve digits, through the chain matrix and back, compared at the CSV's
        // ten-digit frequency: beside a loss pole the loss moves within its last digit.
        const long double loss = design.loss_db(f), rl = -20 * std::log10(std::abs(design.s11(f)));
        EXPECT_NEAR(static_cast<double>(c[1][k]), static_cast<double>(loss), 1e-6 + 1e-6 * static_cast<double>(loss)) << f;
        EXPECT_NEAR(static_cast<double>(c[2][k]), static_cast<double>(rl), 1e-5 + 1e-6 * static_cast<double>(rl)) << f;
    }
    EXPECT_EQ(compared, 601);

    // Shown as S11 with the phase and no loss: the measured S11 beside the design's, and no
    // measured loss on a panel of another quantity.
    const std::string shown = (dir.path / "s.csv").string();
    ASSERT_EQ(run(test::laddersim(view + "--show phase,s11 --csv '" + shown + "' --measured '" + file + "' '" + session + "'"))
                  .status,
              0);
    const std::string data = test::read_file(shown);
    EXPECT_EQ(data.substr(0, data.find('\n')), "frequency_Hz,phase_deg,S11_dB,measured_S11_dB");
    const auto s11 = csv_columns(data, {"frequency_Hz", "measured_S11_dB"});
    for (std::size_t k = 0, j = 0; k < s11[0].size() && j < c[0].size(); ++k) {
        if (std::isnan(s11[1][k])) continue;
        while (j < c[0].size() && (c[0][j] != s11[0][k] || std::isnan(c[2][j]))) ++j;
        ASSERT_LT(j, c[0].size());
        EXPECT_EQ(s11[1][k], -c[2][j]) << s11[0][k];
    }
}

// Mutated measurements, from a fixed seed: a line dropped, doubled or cut, a number replaced by
// an extreme one, a byte of noise. Each run ends with a status of 0 or 2 and prints no nan or
// inf, and no byte of the noise, whatever the fit makes of the file.
TEST(MeasuredFile, AMutatedFileEndsWithAStatusAndNoNanOrInf) {
    TempDir dir;
    const std::string session = dir.write("design.txt", test::session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"));
    ASSERT_EQ(run(test::laddersim("--points 601 --from 100 --to 5k --touchstone '" + (dir.path / "d.s2p").string() +
                                  "' '" + session + "'"))
                  .status,
              0);
    std::vector<std::string> lines;
    std::istringstream in(test::read_file(dir.path / "d.s2p"));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    const char* const extremes[] = {"0", "-0", "1e4000", "1e-4000", "-1", "1e300", "5e-324", "1e-300", "-1e300", "7"};
    std::mt19937_64 random(2711);
    int read = 0;
    for (int trial = 0; trial < 30; ++trial) {
        std::vector<std::string> m = lines;
        const int edits = 1 + static_cast<int>(random() % 2);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = 4 + random() % (m.size() - 4);  // a data line
            std::string& l = m[at];
            switch (random() % 6) {
            case 0: m.erase(m.begin() + static_cast<std::ptrdiff_t>(at)); break;
            case 1: l = l.substr(0, random() % (l.size() + 1)); break;
            case 2: m.insert(m.begin() + static_cast<std::ptrdiff_t>(at), l); break;
            case 3:
            case 4: {
                // The k-th number of the line, the frequency included.
                std::istringstream words(l);
                std::vector<std::string> w;
                for (std::string x; words >> x;) w.push_back(x);
                w[random() % w.size()] = extremes[random() % std::size(extremes)];
                l.clear();
                for (const std::string& x : w) l += x + ' ';
                break;
            }
            default: l[random() % l.size()] = static_cast<char>(random() % 256);
            }
        }
        std::string text;
        for (const std::string& l : m) text += l + "\n";
        const std::string file = dir.write("m.s2p", text);
        const auto r = run(test::laddersim("--plot --measured '" + file + "' '" + session + "' 2>&1"));
        EXPECT_TRUE(r.status == 0 || r.status == 2) << r.status << r.out;
        read += r.status == 0;
        for (const char* word : {" nan", " inf", "-nan", "-inf", "nan%", "inf%"})
            EXPECT_EQ(r.out.find(word), std::string::npos) << word << "\n" << r.out;
        for (const char c : r.out)
            EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f) || static_cast<unsigned char>(c) >= 0x80) << r.out;
    }
    EXPECT_GT(read, 5);  // files the fit took, with their extremes
}

// ---------------------------------------------------------------- the fit

Design cauerdsn_design() {
    std::istringstream in(test::session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"));
    return read_session(in).at(0);
}

// What ngspice makes of the ladder from f1 to f2, 801 points, with relative noise of the given
// size added to S21 and S11 (as an analyser's trace noise, over a floor of -100 dB), written
// as a Touchstone file in kHz, MA, and read back.
std::string ngspice_s2p(const Design& d, const Ladder& ladder, const Losses& losses, long double f1, long double f2,
                        double noise) {
    TempDir dir;
    std::string netlist = spice_netlist(d, 1, ladder, nullptr, losses);
    const auto ac = netlist.find(".ac ");
    netlist.erase(ac, netlist.find(".end\n") - ac);
    std::ostringstream control;
    control << ".control\nset wr_singlescale\nset numdgt=12\nac lin 801 " << static_cast<double>(f1) << ' '
            << static_cast<double>(f2) << "\nwrdata meas.txt vr(out) vi(out) vr(in) vi(in)\n.endc\n";
    netlist.insert(ac, control.str());
    dir.write("m.cir", netlist);
    // ngspice's batch mode ends with status 1 when the analysis is the control block's.
    const auto r = run("cd '" + dir.path.string() + "' && ngspice -b m.cir 2>&1");
    EXPECT_NE(r.out.find("801"), std::string::npos) << r.out;
    std::istringstream rows(test::read_file(dir.path / "meas.txt"));
    std::mt19937_64 random(27);
    std::normal_distribution<double> gauss(0, 1);
    auto noisy = [&](std::complex<double> s) {
        const double sigma = noise * (std::abs(s) + 1e-5);
        return s + std::complex<double>(sigma * gauss(random), sigma * gauss(random));
    };
    const double k = std::sqrt(static_cast<double>(ladder.source_r.v / ladder.load_r->v));
    std::ostringstream s2p;
    s2p.precision(12);
    s2p << "! made by ngspice\n# kHz S MA R " << static_cast<double>(ladder.source_r.v) << "\n";
    for (double f, vo_r, vo_i, vi_r, vi_i; rows >> f >> vo_r >> vo_i >> vi_r >> vi_i;) {
        // For a 1 V source behind the source resistor: S21 = 2 V(out) sqrt(Rs/RL) and
        // S11 = 2 V(in) - 1.
        const std::complex<double> s21 = noisy(2 * k * std::complex<double>(vo_r, vo_i));
        const std::complex<double> s11 = noisy(2.0 * std::complex<double>(vi_r, vi_i) - 1.0);
        s2p << f / 1e3;
        for (const auto& v : {s11, s21, s21, s11})
            s2p << ' ' << std::abs(v) << ' ' << std::arg(v) * 180 / static_cast<double>(pi);
        s2p << "\n";
    }
    return s2p.str();
}

Measurement ngspice_measurement(const Design& d, const Ladder& ladder, const Losses& losses, long double f1,
                                long double f2, double noise) {
    return read(ngspice_s2p(d, ladder, losses, f1, f2, noise));
}

class FitToNgspice : public testing::Test {
protected:
    void SetUp() override {
        LADDERSIM_NEEDS_TOOL(test::have_command("ngspice"), "ngspice is not installed (Debian package ngspice)",
                             "the fit to measurements it makes goes unchecked");
    }
};

struct Move {
    std::size_t part;  // in for_each_part order
    long double factor;
};

struct FitCase {
    const char* what;
    std::vector<Move> moves;
    double noise;
};

TEST_F(FitToNgspice, NamesTheMovedPartsAndRecoversTheirValues) {
    const Design d = cauerdsn_design();
    const std::vector<std::string> names = part_names(d.ladder);
    const FitCase cases[] = {
        {"one capacitor 5% up, no noise", {{3, 1.05}}, 0},
        {"an inductor 3% down and a capacitor 8% up, noise of 0.01 dB", {{1, 0.97}, {6, 1.08}}, 1e-3},
        {"three parts by 1%, 10% and -4%, noise", {{0, 1.01}, {4, 1.10}, {8, 0.96}}, 1e-3},
    };
    const FitRequest request = fit_request(requirement_of(d), false, {});
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        Ladder moved = d.ladder;
        std::vector<long double> truth(part_count(moved), 1);
        for (const Move& m : c.moves) truth[m.part] = m.factor;
        std::size_t k = 0;
        for_each_part(moved, [&](Part& p) { p.value.v *= truth[k++]; });
        const Measurement m = ngspice_measurement(d, moved, {}, 100, 5000, c.noise);
        const Fit fit = fit_measurement(d.ladder, m, request);
        ASSERT_TRUE(fit.distrust.empty()) << fit.distrust.front();
        for (const FittedPart& f : fit.parts) {
            SCOPED_TRACE(names[f.index]);
            const long double true_change = truth[f.index] - 1;
            EXPECT_EQ(f.moved, true_change != 0) << f.change << " +- " << f.sigma;
            // Within three of its standard deviations; ngspice's own rounding (twelve digits,
            // a shunt of 1e13 ohm at every node) is the floor of a fit without noise.
            EXPECT_LE(std::fabs(f.change - true_change), 3 * f.sigma + 1e-7L) << f.change << " +- " << f.sigma;
        }
    }
}

TEST_F(FitToNgspice, RecoversTheQOfTheInductorsAndCapacitors) {
    const Design d = cauerdsn_design();
    Losses losses;
    losses.inductor.q = 60;
    losses.capacitor = {200, 1000};  // a fixed conductance, Q 200 at 1 kHz
    Ladder moved = d.ladder;
    std::size_t k = 0;
    for_each_part(moved, [&](Part& p) { p.value.v *= k++ == 4 ? 1.06L : 1; });
    const Measurement m = ngspice_measurement(d, moved, losses, 100, 5000, 1e-3);
    Losses start;
    start.capacitor.at_hz = 1000;  // the form of the capacitors' loss, not its value
    FitRequest request = fit_request(requirement_of(d), true, start);
    const Fit fit = fit_measurement(d.ladder, m, request);
    ASSERT_TRUE(fit.distrust.empty()) << fit.distrust.front();
    EXPECT_NEAR(static_cast<double>(fit.inductor_q.q), 60, 6);
    EXPECT_NEAR(static_cast<double>(fit.capacitor_q.q), 200, 20);
    for (const FittedPart& f : fit.parts) EXPECT_EQ(f.moved, f.index == 4) << part_names(d.ladder)[f.index];
}

// Two capacitors side by side in one branch act as their sum: no measurement tells them apart,
// and the fit says so instead of giving values. The measurement is the engine's own.
TEST(Fit, NamesThePartsTheDataCannotTellApart) {
    Ladder l;
    l.source_r = {50, 0};
    l.load_r = Value{50, 0};
    l.branches = {{Placement::shunt, parallel_of({capacitor({1e-9L}), capacitor({2e-9L})}), 1, 0},
                  {Placement::series, inductor({1e-6L}), 2, 0},
                  {Placement::shunt, capacitor({3e-9L}), 3, 0}};
    const Response response(l);
    Measurement m;
    for (int k = 0; k < 201; ++k) {
        const long double f = 1e5L * std::pow(1e3L, k / 200.0L);
        m.f_hz.push_back(f);
        m.s21.push_back(response.s21(f));
        m.s11.push_back(response.s11(f));
        m.s12.push_back(response.s21(f));
        m.s22.push_back(0);
    }
    FitRequest request;
    request.band_lo_hz = 1e5L;
    request.band_hi_hz = 1e8L;
    const Fit fit = fit_measurement(l, m, request);
    EXPECT_LT(fit.residual_rms, 1e-9L);  // the fit's own chain matrices agree with the engine
    ASSERT_EQ(fit.confounded.size(), 1u);
    EXPECT_EQ(fit.parts[fit.confounded[0].first].index, 0u);
    EXPECT_EQ(fit.parts[fit.confounded[0].second].index, 1u);
    EXPECT_NE(std::find(fit.distrust.begin(), fit.distrust.end(), "the data cannot tell some parts apart"),
              fit.distrust.end());
}

// The printed fit: the moved part named with the value to bring it back to; a measurement that
// misses the stop band's edge, and one of another filter, give reasons and no values.
TEST_F(FitToNgspice, PrintsTheFitOrWhyItIsNotToBeTrusted) {
    const Design d = cauerdsn_design();
    TempDir dir;
    const std::string session = dir.write("design.txt", test::session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"));
    Ladder moved = d.ladder;
    std::size_t k = 0;
    for_each_part(moved, [&](Part& p) { p.value.v *= k++ == 1 ? 0.95L : 1; });
    // A Chebyshev low-pass of the same edge and resistances: a ladder of another form.
    std::istringstream chebyshev(test::session(EQRIPLP_PROGRAM, "1000\n0.5\nN\n40\n2000\n600\n1\nq"));
    const Design other = read_session(chebyshev).at(0);
    struct Case {
        const char* what;
        std::string s2p;
        std::vector<std::string> says;
    } cases[] = {
        {"LS1 5% low", ngspice_s2p(d, moved, {}, 100, 5000, 1e-3),
         {"    LS1   119.72 mH  113.7", "  -5.0", "  moved\n", "to bring the filter back:\n    LS1: from 113.7",
          " to 119.72 mH (+5."}},
        {"short of the stop band", ngspice_s2p(d, moved, {}, 100, 1100, 0),
         {"the fit is not to be trusted: no values are given", "does not cover the band"}},
        {"another filter", ngspice_s2p(other, other.ladder, {}, 100, 5000, 0),
         {"the fit is not to be trusted", "a factor of 4 from the design's"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string s2p = dir.write("m.s2p", c.s2p);
        const auto r = run(test::laddersim("--measured '" + s2p + "' '" + session + "'"));
        EXPECT_EQ(r.status, 0);
        for (const std::string& text : c.says) EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    }
}

}  // namespace
}  // namespace laddersim
