// The time response: the transfer function the polynomials give is the engine's, and the
// step it sums is what ngspice's transient analysis of the netlist shows.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

#include "laddersim/engine/response.h"
#include "laddersim/engine/transient.h"
#include "laddersim/analysis/step_figures.h"
#include "laddersim/analysis/transformed_design.h"
#include "laddersim/rendering/netlist.h"
#include "laddersim/rendering/plot.h"
#include "laddersim/reading/session.h"
#include "laddersim/tests/forms.h"
#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

using test::run;
using test::TempDir;

using test::design_of;

const test::Form cases[] = {test::elliptic,  test::elliptic_high_pass, test::fifteen_zeros, test::equal_ripple_open,
                            test::flat,      test::band_pass,          test::coupled,       test::band_stop};

// The poles and residues sum to the engine's transfer function at every frequency of the plot:
// no pole lost, none spurious, every residue right.
TEST(TimeResponse, ItsPolesAndResiduesAreTheEnginesTransferFunction) {
    for (const test::Form& c : cases) {
        SCOPED_TRACE(c.name);
        const Design d = design_of(c);
        const TimeResponse t(d.ladder);
        const Response r(d.ladder);
        long double worst = 0, largest = 0;
        const std::vector<long double> sweep = view_sweep(d, PlotView{});
        for (long double f : sweep) largest = std::max(largest, std::abs(r.voltage_ratio(f)));
        for (long double f : sweep) {
            const long double e = std::abs(t.transfer(f) - r.voltage_ratio(f)) / largest;
            worst = std::max(worst, e);
        }
        EXPECT_LT(worst, 1e-9L);
        EXPECT_LT(std::fabs(t.final_value() - r.voltage_ratio(0).real()), 1e-12L);
        for (const auto& p : t.poles_per_s()) EXPECT_LT(p.real(), 0) << "an unstable pole";
        // The samples advanced step by step are the values summed afresh.
        const std::vector<long double> times = time_sweep(t);
        const TimeResponse::Samples s = t.samples(times[1], times.size());
        for (std::size_t k = 0; k < times.size(); k += 97) {
            EXPECT_LT(std::fabs(s.step[k] - t.step(times[k])), 1e-12L) << times[k];
            EXPECT_LT(std::fabs(s.impulse[k] - t.impulse(times[k])), 1e-12L * std::fabs(s.impulse[0]) + 1e-12L / t.fastest_s()) << times[k];
        }
    }
}

}  // namespace
}  // namespace laddersim

namespace laddersim {
namespace {

// The batch listing's rows "index time v(out)".
std::vector<std::pair<long double, long double>> transient_listing(const std::string& text) {
    std::vector<std::pair<long double, long double>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream row(line);
        long index;
        long double t, v;
        if (row >> index >> t >> v) rows.emplace_back(t, v);
    }
    return rows;
}

class StepInNgspice : public testing::Test {
protected:
    void SetUp() override {
        LADDERSIM_NEEDS_TOOL(test::have_command("ngspice"), "ngspice is not installed (Debian package ngspice)",
                             "the step response is not checked");
    }
};

// The netlist laddersim writes, its source made a step and its analysis a transient one:
// ngspice's load voltage and the summed modes agree to 0.1% of the final value (of the peak
// for a band-pass, whose step settles back to 0).
void expect_step_agrees(const Design& d, const Losses& losses = {}) {
    const TimeResponse t(d.ladder, losses);
    const StepFigures f = step_figures(t);
    // Up to when it has settled, or for a band-pass's long ringing some 400 carrier
    // periods, past its peak.
    const long double end = std::min({t.settled_by_s(), f.settling_s * 1.5L + t.fastest_s(), 400 * t.fastest_s()});
    // A ramp a millionth of the run long stands for the step; the tiny delay it adds is
    // taken off the times.
    const long double ramp = end * 1e-6L;
    std::string netlist = spice_netlist(d, 1, d.ladder, nullptr, losses);
    const auto source = netlist.find("V1 src 0 DC 0 AC 1\n");
    ASSERT_NE(source, std::string::npos);
    char pwl[128];
    std::snprintf(pwl, sizeof pwl, "V1 src 0 PWL(0 0 %.6Le 1)\n", ramp);
    netlist.replace(source, std::strlen("V1 src 0 DC 0 AC 1\n"), pwl);
    const auto ac = netlist.find(".ac ");
    ASSERT_NE(ac, std::string::npos);
    // Steps of a two-hundredth of the fastest ringing keep the trapezoidal rule's phase
    // error over the run below the check.
    const long double step = std::min(end / 4000, t.fastest_s() / 200);
    char tran[256];
    std::snprintf(tran, sizeof tran,
                  ".options reltol=1e-7 abstol=1e-15 vntol=1e-12 method=trap\n"
                  ".tran %.6Le %.6Le 0 %.6Le\n.print tran v(out)\n.end\n",
                  step, end, step);
    netlist = netlist.substr(0, ac) + tran;
    TempDir dir;
    dir.write("step.cir", netlist);
    const auto r = run("cd '" + dir.path.string() + "' && ngspice -b step.cir 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto rows = transient_listing(r.out);
    ASSERT_GT(rows.size(), 1000u) << r.out;
    const long double scale = f.returns_to_zero ? std::fabs(f.peak_v) : std::fabs(f.final_v);
    long double worst = 0;
    for (const auto& [time, v] : rows) {
        if (time < 2 * ramp) continue;  // the ramp itself, where a step that passes straight through is still rising
        worst = std::max(worst, std::fabs(v - t.step(time - ramp / 2)));
    }
    EXPECT_LT(worst, 1e-3L * scale) << rows.size() << " rows";
}

TEST_F(StepInNgspice, AgreesToAThousandthOfTheFinalValue) {
    for (const test::Form& c : cases) {
        SCOPED_TRACE(c.name);
        expect_step_agrees(design_of(c));
    }
    // With the fixed loss resistors of a Q given at a frequency.
    expect_step_agrees(design_of(test::elliptic), {{30, 1000}, {200, 1000}});
}

}  // namespace
}  // namespace laddersim

namespace laddersim {
namespace {

// A Q given at a frequency is a fixed resistance: the lossy chain is rational and its modes
// sum to the engine's lossy transfer function (ngspice's lossy netlist steps the same way,
// above).
TEST(TimeResponse, KeepsTheLossOfAQGivenAtAFrequency) {
    const Losses losses{{30, 1000}, {200, 1000}};
    for (const test::Form& c : {test::elliptic, test::band_pass}) {
        SCOPED_TRACE(c.name);
        const Design d = design_of(c);
        const TimeResponse t(d.ladder, losses);
        EXPECT_FALSE(t.losses_left_out());
        const Response r(d.ladder, losses);
        long double worst = 0, largest = 0;
        for (long double f : view_sweep(d, PlotView{})) {
            largest = std::max(largest, std::abs(r.voltage_ratio(f)));
            worst = std::max(worst, std::abs(t.transfer(f) - r.voltage_ratio(f)));
        }
        EXPECT_LT(worst, 1e-9L * largest);
        EXPECT_LT(t.final_value(), TimeResponse(d.ladder).final_value() + 1e-15L);
    }
    EXPECT_TRUE(TimeResponse(design_of(test::elliptic).ladder, Losses{{30, 0}, {}}).losses_left_out());
}

}  // namespace
}  // namespace laddersim
