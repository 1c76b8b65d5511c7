// Touchstone files as a reader of S-parameter files takes them: scikit-rf reads what
// laddersim writes, exactly as written, and its S21 and S11 are laddersim's own.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "laddersim/rendering/response_plot.h"
#include "laddersim/rendering/touchstone.h"
#include "laddersim/tests/run.h"
#include "laddersim/reading/session.h"

namespace laddersim {
namespace {

// The file as a run writes it: the ladder sampled as the analysis samples it, then written.
std::string file_text(const Ladder& ladder, const Losses& losses, const std::vector<long double>& f_hz,
                      const std::string& heading, TouchstoneVersion version = TouchstoneVersion::one) {
    return touchstone_text(ladder, s_parameters(ladder, losses, {f_hz, port2_to_load(version)}), heading, version);
}

// The Debian scikit-rf lives beside the system's own Python.
constexpr const char* python = "/usr/bin/python3";

bool have_scikit_rf() {
    return test::run(std::string(python) + " -c 'import skrf' >/dev/null 2>&1").status == 0;
}

struct Read {
    std::vector<long double> f;
    std::vector<Complex> s11, s21, s12, s22;
    std::vector<long double> z0;  // port 1, port 2
};

// The network as scikit-rf reads it, renormalised to the references given (none: as read).
Read read_with_scikit_rf(const std::string& path, const std::string& renormalise = "") {
    const std::string script =
        "import skrf, sys\n"
        "n = skrf.Network(sys.argv[1])\n"
        "import numpy as np\n"
        "if len(sys.argv) > 2:\n"
        // Renormalised by hand, through the impedance matrix: this scikit-rf's own renormalize
        // fails under the numpy of the same system.
        "    r = np.diag([float(v) for v in sys.argv[2].split()])\n"
        "    e = np.eye(2)\n"
        "    for k in range(len(n.f)):\n"
        "        q = np.diag(np.sqrt(n.z0[k].real))\n"
        "        z = q @ (e + n.s[k]) @ np.linalg.inv(e - n.s[k]) @ q\n"
        "        h = np.sqrt(r)\n"
        "        n.s[k] = np.linalg.inv(h) @ (z - r) @ np.linalg.inv(z + r) @ h\n"
        "    n.z0 = np.tile(np.diag(r), (len(n.f), 1))\n"
        "print('Z', n.z0[0][0].real, n.z0[0][1].real)\n"
        "for k in range(len(n.f)):\n"
        "    s = n.s[k]\n"
        "    print('S', repr(n.f[k]), *[repr(v) for p in ((0,0),(1,0),(0,1),(1,1)) for v in (s[p].real, s[p].imag)])\n";
    test::TempDir dir;
    const std::string py = dir.write("read.py", script);
    std::string command = std::string(python) + " '" + py + "' '" + path + "'";
    if (!renormalise.empty()) command += " '" + renormalise + "'";
    const test::Run r = test::run(command + " 2>/dev/null");
    EXPECT_EQ(r.status, 0) << r.out;
    Read out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "Z") {
            long double a = 0, b = 0;
            in >> a >> b;
            out.z0 = {a, b};
        } else if (tag == "S") {
            long double f = 0, v[8] = {};
            in >> f;
            for (long double& x : v) in >> x;
            out.f.push_back(f);
            out.s11.push_back({v[0], v[1]});
            out.s21.push_back({v[2], v[3]});
            out.s12.push_back({v[4], v[5]});
            out.s22.push_back({v[6], v[7]});
        }
    }
    return out;
}

Ladder ladder_of_session(const char* program, const std::string& typed) {
    std::istringstream in(test::session(program, typed));
    return read_session(in).at(0).ladder;
}

TEST(Touchstone, ScikitRfReadsTheFileAsWrittenAndItsSParametersAreTheLaddersOwn) {
    LADDERSIM_NEEDS_TOOL(have_scikit_rf(), "scikit-rf is not installed (Debian package python3-scikit-rf)",
                         "the Touchstone files are not read back");
    struct Case {
        const char* name;
        Ladder ladder;
        Losses losses;
    };
    // Equal terminations, lossy parts; unequal terminations (an even-order equal-ripple
    // ladder, 50 ohm to about 71 ohm); an open far end.
    const std::vector<Case> cases = {
        {"cauerdsn, Q 80", ladder_of_session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"), {{80}, {500, 1000}}},
        {"eqriplp even", ladder_of_session(EQRIPLP_PROGRAM, "1000\n0.5\nY\n4\n1500\n50\n1\nq"), {}},
        {"eqriplp open", ladder_of_session(EQRIPLP_PROGRAM, "1000\n0.5\nY\n5\n1500\n50\n2\nq"), {}},
    };
    std::vector<long double> fs;
    for (int k = 0; k <= 40; ++k) fs.push_back(100 * std::pow(100.0L, k / 40.0L));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir.write("ladder.s2p", file_text(c.ladder, c.losses, fs, "a test ladder"));
        // Version 1: both ports at the source resistance, as read.
        const long double r1 = c.ladder.source_r.v;
        const Read read = read_with_scikit_rf(path);
        ASSERT_EQ(read.f.size(), fs.size());
        ASSERT_EQ(read.z0.size(), 2u);
        EXPECT_NEAR(static_cast<double>(read.z0[0]), static_cast<double>(r1), 1e-9);
        EXPECT_NEAR(static_cast<double>(read.z0[1]), static_cast<double>(r1), 1e-9);
        Ladder at_r1 = c.ladder;
        at_r1.load_r = c.ladder.source_r;
        const Response one_reference(at_r1, c.losses);
        for (std::size_t k = 0; k < fs.size(); ++k) {
            EXPECT_NEAR(static_cast<double>(read.f[k] / fs[k]), 1, 1e-11);
            EXPECT_LT(std::abs(read.s21[k] - one_reference.s21(fs[k])), 1e-10L) << fs[k];
            EXPECT_LT(std::abs(read.s11[k] - one_reference.s11(fs[k])), 1e-10L) << fs[k];
            EXPECT_LT(std::abs(read.s12[k] - read.s21[k]), 1e-10L);
            // Lossless: no power is lost between the ports.
            if (c.losses.lossless()) {
                EXPECT_NEAR(static_cast<double>(std::norm(read.s11[k]) + std::norm(read.s21[k])), 1, 1e-9);
            }
        }
        // Renormalised by the reader to the ladder's own load, the file is the filter's response
        // between its terminations.
        if (c.ladder.load_r && c.ladder.load_r->v != r1) {
            char refs[64];
            std::snprintf(refs, sizeof refs, "%.17Lg %.17Lg", r1, c.ladder.load_r->v);
            const Read filter = read_with_scikit_rf(path, refs);
            ASSERT_EQ(filter.f.size(), fs.size());
            const Response own(c.ladder, c.losses);
            for (std::size_t k = 0; k < fs.size(); ++k) {
                EXPECT_LT(std::abs(filter.s21[k] - own.s21(fs[k])), 1e-9L) << fs[k];
                EXPECT_LT(std::abs(filter.s11[k] - own.s11(fs[k])), 1e-9L) << fs[k];
            }
        }
    }
}

// A ladder driven from an ideal source has no source resistance: both ports are referred to its
// load's. With port 2 matched, V2 / V1 = S21 / (1 + S11): the file gives back the ladder's own
// transfer from the ideal source, V_load / E.
TEST(Touchstone, AnIdealSourcesPortsAreReferredToTheLoad) {
    LADDERSIM_NEEDS_TOOL(have_scikit_rf(), "scikit-rf is not installed (Debian package python3-scikit-rf)",
                         "the Touchstone files are not read back");
    Ladder l = ladder_of_session(EQRIPLP_PROGRAM, "1000\n0.5\nY\n5\n1500\n50\n1\nq");
    l.source_r = {0, 0};
    std::vector<long double> fs;
    for (int k = 0; k <= 40; ++k) fs.push_back(100 * std::pow(100.0L, k / 40.0L));
    test::TempDir dir;
    const std::string text = file_text(l, {}, fs, "an ideal source");
    EXPECT_NE(text.find("port 1 referred to the load resistance 50 ohm"), std::string::npos) << text;
    EXPECT_NE(text.find("# Hz S RI R 50\n"), std::string::npos) << text;
    const Read read = read_with_scikit_rf(dir.write("ladder.s2p", text));
    ASSERT_EQ(read.f.size(), fs.size());
    EXPECT_NEAR(static_cast<double>(read.z0[0]), 50, 1e-9);
    EXPECT_NEAR(static_cast<double>(read.z0[1]), 50, 1e-9);
    const Response own(l);
    for (std::size_t k = 0; k < fs.size(); ++k)
        EXPECT_LT(std::abs(read.s21[k] / (Complex(1) + read.s11[k]) - own.voltage_ratio(fs[k])), 1e-9L) << fs[k];
}

// Version 2, when asked: each port at its own termination, in the keywords of that version.
// (Debian's scikit-rf 0.15 predates them, so the text is checked here.)
TEST(Touchstone, VersionTwoRefersEachPortToItsTermination) {
    const Ladder even = ladder_of_session(EQRIPLP_PROGRAM, "1000\n0.5\nY\n4\n1500\n50\n1\nq");
    const std::vector<long double> fs{100, 1000, 10000};
    const std::string text = file_text(even, {}, fs, "a test ladder", TouchstoneVersion::two);
    char refs[64];
    std::snprintf(refs, sizeof refs, "[Reference]\n%.12Lg %.12Lg\n", even.source_r.v, even.load_r->v);
    for (const std::string& keyword : {std::string("[Version] 2.0\n"), std::string("[Two-Port Data Order] 21_12\n"),
                                       std::string("[Number of Frequencies] 3\n"), std::string(refs),
                                       std::string("[Network Data]\n"), std::string("[End]\n")})
        EXPECT_NE(text.find(keyword), std::string::npos) << keyword << text;
    const Response own(even, {});
    std::istringstream lines(text.substr(text.find("[Network Data]")));
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);  // the column comment
    for (long double f : fs) {
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream row(line);
        long double x = 0, re = 0, im = 0;
        row >> x >> re >> im >> re >> im;  // S11, then S21
        EXPECT_EQ(x, f);
        EXPECT_LT(std::abs(Complex(re, im) - own.s21(f)), 1e-11L) << f;
    }
    EXPECT_EQ(file_text(even, {}, fs, "t").find('['), std::string::npos) << "version 1 by default";
}

// The command a user runs: an even-order equal-ripple ladder (unequal terminations) gives a
// file that the system's scikit-rf reads as it stands; version 2 only when asked.
TEST(Touchstone, TheCommandWritesAFileEveryReaderTakes) {
    LADDERSIM_NEEDS_TOOL(have_scikit_rf(), "scikit-rf is not installed (Debian package python3-scikit-rf)",
                         "the Touchstone files are not read back");
    test::TempDir dir;
    const std::string s = dir.write("even.txt", test::session(EQRIPLP_PROGRAM, "1000\n0.5\nY\n4\n1500\n50\n1\nq"));
    const std::string v1 = (dir.path / "even.s2p").string(), v2 = (dir.path / "even2.s2p").string();
    // Status 1: eqriplp's delay at DC for an even order differs from its ladder's.
    ASSERT_EQ(test::run(test::laddersim("--touchstone '" + v1 + "' '" + s + "' >/dev/null")).status, 1);
    EXPECT_EQ(read_with_scikit_rf(v1).f.size(), static_cast<std::size_t>(default_points));
    ASSERT_EQ(test::run(test::laddersim("--touchstone-version 2 --touchstone '" + v2 + "' '" + s + "' >/dev/null")).status, 1);
    EXPECT_NE(test::read_file(v2).find("[Version] 2.0\n"), std::string::npos);
    EXPECT_EQ(test::run(test::laddersim("--touchstone-version 3 --touchstone '" + v2 + "' '" + s + "' 2>/dev/null")).status, 2);
}

}  // namespace
}  // namespace laddersim
