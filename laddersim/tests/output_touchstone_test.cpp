// Touchstone files as a reader of S-parameter files takes them: scikit-rf reads what
// laddersim writes, and its S21 and S11 are laddersim's own.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "laddersim/output/touchstone.h"
#include "laddersim/tests/run.h"
#include "laddersim/session/session.h"

namespace laddersim {
namespace {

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

Read read_with_scikit_rf(const std::string& path) {
    const std::string script =
        "import skrf, sys\n"
        "n = skrf.Network(sys.argv[1])\n"
        "print('Z', n.z0[0][0].real, n.z0[0][1].real)\n"
        "for k in range(len(n.f)):\n"
        "    s = n.s[k]\n"
        "    print('S', repr(n.f[k]), *[repr(v) for p in ((0,0),(1,0),(0,1),(1,1)) for v in (s[p].real, s[p].imag)])\n";
    test::TempDir dir;
    const std::string py = dir.write("read.py", script);
    const test::Run r = test::run(std::string(python) + " '" + py + "' '" + path + "' 2>/dev/null");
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

TEST(Touchstone, ScikitRfReadsLaddersimsOwnS21AndS11) {
    LADDERSIM_NEEDS_TOOL(have_scikit_rf(), "scikit-rf is not installed (Debian package python3-scikit-rf)",
                         "the Touchstone files are not read back");
    struct Case {
        const char* name;
        Ladder ladder;
        Losses losses;
        long double r1, r2;
    };
    // Equal terminations, lossy parts; unequal terminations (an even-order equal-ripple
    // ladder); an open far end, whose port 2 is referred to the source resistance.
    const std::vector<Case> cases = {
        {"cauerdsn, Q 80", ladder_of_session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"), {{80}, {500, 1000}}, 600, 600},
        {"eqriplp even", ladder_of_session(EQRIPLP_PROGRAM, "1000\n0.5\nY\n4\n1500\n50\n1\nq"), {}, 50, 0},
        {"eqriplp open", ladder_of_session(EQRIPLP_PROGRAM, "1000\n0.5\nY\n5\n1500\n50\n2\nq"), {}, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<long double> fs;
        for (int k = 0; k <= 40; ++k) fs.push_back(100 * std::pow(100.0L, k / 40.0L));
        test::TempDir dir;
        std::string text = touchstone_text(c.ladder, c.losses, fs, "a test ladder");
        const long double r2 = c.r2 > 0 ? c.r2 : c.ladder.load_r->v;
        const bool version2 = c.r1 != r2;
        if (version2) {
            // The scikit-rf of this system predates the per-port references of version 2: it
            // stops at the data order keyword and takes every port at the R of the option
            // line. The references are checked here, the data through scikit-rf without it.
            char refs[64];
            std::snprintf(refs, sizeof refs, "[Reference]\n%.12Lg %.12Lg\n", c.r1, r2);
            EXPECT_NE(text.find(refs), std::string::npos) << text.substr(0, 600);
            const std::string order = "[Two-Port Data Order] 21_12\n";
            const std::size_t at = text.find(order);
            ASSERT_NE(at, std::string::npos);
            text.erase(at, order.size());
        }
        const Read read = read_with_scikit_rf(dir.write("ladder.s2p", text));
        ASSERT_EQ(read.f.size(), fs.size());
        ASSERT_EQ(read.z0.size(), 2u);
        EXPECT_NEAR(static_cast<double>(read.z0[0]), static_cast<double>(c.r1), 1e-9);
        if (!version2) {
            EXPECT_NEAR(static_cast<double>(read.z0[1]), static_cast<double>(r2), 1e-9);
        }
        Ladder ported = c.ladder;
        if (!ported.load_r) ported.load_r = ported.source_r;
        const Response response(ported, c.losses);
        for (std::size_t k = 0; k < fs.size(); ++k) {
            EXPECT_NEAR(static_cast<double>(read.f[k] / fs[k]), 1, 1e-11);
            EXPECT_LT(std::abs(read.s21[k] - response.s21(fs[k])), 1e-10L) << fs[k];
            EXPECT_LT(std::abs(read.s11[k] - response.s11(fs[k])), 1e-10L) << fs[k];
            EXPECT_LT(std::abs(read.s12[k] - read.s21[k]), 1e-10L);
            // Lossless: no power is lost between the ports.
            if (c.losses.lossless()) {
                EXPECT_NEAR(static_cast<double>(std::norm(read.s11[k]) + std::norm(read.s21[k])), 1, 1e-9);
            }
        }
    }
}

}  // namespace
}  // namespace laddersim
