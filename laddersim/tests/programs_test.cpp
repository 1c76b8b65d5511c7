// The project's proof that the printed ladders make the filters their reports say: each ladder
// program is run on scripted input over its range, and every figure its report claims is
// measured on the ladder it printed.

#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "laddersim/engine/response.h"
#include "laddersim/analysis/figures.h"
#include "laddersim/tests/run.h"
#include "laddersim/reading/session.h"

namespace laddersim {
namespace {

using test::session;

std::vector<Design> designs_of(const std::string& text) {
    std::istringstream in(text);
    return read_session(in);
}

const Figure& figure(const std::vector<Figure>& figures, const std::string& name) {
    for (const Figure& f : figures)
        if (f.name == name) return f;
    throw std::runtime_error("no figure " + name);
}

void expect_all_agree(const std::vector<Figure>& figures, const std::vector<std::string>& except = {}) {
    for (const Figure& f : figures) {
        if (std::find(except.begin(), except.end(), f.name) != except.end()) continue;
        EXPECT_NE(f.verdict, Verdict::differs)
            << f.name << ": claimed " << f.claim->text << ", measured " << f.measured
            << ", within " << f.tolerance;
    }
}

TEST(ProgramLadders, CauerdsnLowAndHighPassAgreeWithTheirReports) {
    struct Requirements {
        const char* pass;
        const char* stop;
        const char* amin;
    };
    for (const Requirements s : {Requirements{"1", "1.2", "50"}, Requirements{"10", "20", "80"}})
        for (bool high_pass : {false, true})
            for (int nz = 1; nz <= 15; ++nz) {
                const std::string fc = high_pass ? s.stop : s.pass, fs = high_pass ? s.pass : s.stop;
                SCOPED_TRACE("cauerdsn " + fc + " " + fs + " NZ=" + std::to_string(nz));
                const auto designs = designs_of(session(
                    CAUERDSN_PROGRAM, fc + "\n" + fs + "\n" + std::to_string(nz) + "\n" + s.amin + "\n600\nq"));
                ASSERT_EQ(designs.size(), 1u);
                const Design& d = designs[0];
                EXPECT_EQ(d.map.form() == FilterForm::high_pass, high_pass);
                EXPECT_EQ(d.poles_hz.size(), static_cast<std::size_t>(nz));
                EXPECT_EQ(d.ladder.branches.size(), static_cast<std::size_t>(2 * nz + 1));
                const auto figures = measure_figures(d);
                expect_all_agree(figures);
                // The 3 dB line is an estimate between the band edges; the half-power point
                // lies there too unless the ripple itself reaches 3 dB.
                const long double f3 = figure(figures, "3 dB frequency").measured;
                if (figure(figures, "ripple").measured < 10 * std::log10(2.0L)) {
                    EXPECT_GT(f3, std::min(d.pass_edge_hz, d.stop_edge_hz));
                    EXPECT_LT(f3, std::max(d.pass_edge_hz, d.stop_edge_hz));
                }
            }
}

// The zero-frequency delay of the equal-ripple function, from its poles: what the ladder must
// show whatever its terminations, since they share the poles.
long double chebyshev_delay(long double fc, long double amax, int n) {
    const long double eps = std::sqrt(std::pow(10.0L, amax / 10) - 1);
    const long double a = std::asinh(1 / eps) / n;
    long double t = 0;
    for (int k = 1; k <= n; ++k) {
        const long double th = (2 * k - 1) * pi / (2 * n);
        const long double s = std::sinh(a) * std::sin(th), w = std::cosh(a) * std::cos(th);
        t += s / (s * s + w * w);
    }
    return t / (2 * pi * fc);
}

TEST(ProgramLadders, EqriplpBothTerminationsAgreeWithTheirReports) {
    struct Requirements {
        const char* fc;
        const char* amax;
        const char* fs;
    };
    for (const Requirements s : {Requirements{"1000", "0.5", "2000"}, Requirements{"50000", "2", "60000"}})
        for (int type : {1, 2})
            for (int n = 1; n <= 20; ++n) {
                SCOPED_TRACE(std::string("eqriplp ") + s.fc + " " + s.amax + " N=" + std::to_string(n) +
                             " T=" + std::to_string(type));
                const auto designs = designs_of(session(
                    EQRIPLP_PROGRAM, std::string(s.fc) + "\n" + s.amax + "\ny\n" + std::to_string(n) + "\n" +
                                         s.fs + "\n50\n" + std::to_string(type) + "\nq"));
                ASSERT_EQ(designs.size(), 1u);
                const Design& d = designs[0];
                EXPECT_EQ(d.ladder.branches.size(), static_cast<std::size_t>(n));
                EXPECT_EQ(d.ladder.load_r.has_value(), type == 1);
                const auto figures = measure_figures(d);
                const Figure& delay = figure(figures, "delay at DC");
                if (n % 2 == 1) {
                    expect_all_agree(figures);
                } else {
                    // The printed delay is the sum of the element values over 4 pi FC, which is
                    // the delay of a ladder between equal resistors only; an even order has
                    // RL > R, or no load at all. Every other figure agrees.
                    expect_all_agree(figures, {"delay at DC"});
                    EXPECT_EQ(delay.verdict, Verdict::differs);
                }
                const long double ideal = chebyshev_delay(std::stold(s.fc), std::stold(s.amax), n);
                EXPECT_LE(std::fabs(delay.measured - ideal), delay.tolerance);
            }
}

TEST(ProgramLadders, BwlpBothTerminationsAgreeWithTheirReports) {
    for (int type : {1, 2})
        for (int n = 1; n <= 20; ++n) {
            SCOPED_TRACE("bwlp N=" + std::to_string(n) + " T=" + std::to_string(type));
            const auto designs = designs_of(session(
                BWLP_PROGRAM, "1000\ny\n" + std::to_string(n) + "\n2000\n50\n" + std::to_string(type) + "\nq"));
            ASSERT_EQ(designs.size(), 1u);
            const Design& d = designs[0];
            const auto figures = measure_figures(d);
            // The printed attenuation puts 3.0000 dB at FC (pass-band term 10^0.3 - 1); the
            // printed ladder puts the half-power point, 3.0103 dB, there. The attenuation at FS
            // differs by exactly that, and everything else agrees.
            expect_all_agree(figures, {"loss at FS"});
            const Figure& at_fs = figure(figures, "loss at FS");
            EXPECT_EQ(at_fs.verdict, Verdict::differs);
            const long double w = std::pow(2.0L, 2.0L * n);
            const long double e = std::pow(10.0L, 0.3L) - 1;
            const long double explained = 10 * std::log10((1 + w) / (1 + e * w));
            EXPECT_LE(std::fabs(at_fs.measured - at_fs.claim->value.v - explained), at_fs.tolerance);
        }
}

TEST(ProgramLadders, OrderFoundFromAttenuationAgreesToo) {
    // The path that finds the order prints the same report; one design of each program.
    const auto cheb = designs_of(session(EQRIPLP_PROGRAM, "1000\n0.5\nn\n40\n2000\n50\n1\nq"));
    ASSERT_EQ(cheb.size(), 1u);
    EXPECT_EQ(cheb[0].ladder.branches.size(), 5u);
    expect_all_agree(measure_figures(cheb[0]));
    const auto flat = designs_of(session(BWLP_PROGRAM, "1000\nn\n40\n2000\n50\n2\nq"));
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(flat[0].ladder.branches.size(), 7u);
    expect_all_agree(measure_figures(flat[0]), {"loss at FS"});
}

}  // namespace
}  // namespace laddersim
