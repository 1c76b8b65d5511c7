// The calculation of one design of each program, with the console out of the way: what a
// user waits for between the last reply and the report.
#include <benchmark/benchmark.h>

#include "bwlp/calculations.h"
#include "cauerdsn/calculations.h"
#include "cauerdsn/ladder_report.h"
#include "cauerloss/elliptic_functions.h"
#include "cauerloss/loss_calculations.h"
#include "console/checked_math.h"
#include "eqriplp/calculations.h"

namespace {

using console::ext;

// cauerdsn at 1 and 1.2 kHz, 50 dB, 600 ohms, with the number of zeros of the run.
void cauerdsn_design(benchmark::State& state) {
    cauerdsn::DesignState s;
    s.DBF = console::store_double(console::checked_ln(10) / 10);
    s.PI = console::store_single(4 * std::atan(ext{1}));
    for (auto _ : state) {
        s.FC = 1;
        s.FS = 1.2;
        s.NZ = static_cast<float>(state.range(0));
        s.Amin = 50;
        s.R = 600;
        cauerdsn::compute_critical_q(s);
        cauerdsn::compute_ripple_and_3db(s);
        cauerdsn::synthesize_ladder(s);
        cauerdsn::scale_ladder(s);
        benchmark::DoNotOptimize(s.E);
    }
}
BENCHMARK(cauerdsn_design)->Arg(3)->Arg(15);

// eqriplp at 1 kHz with 0.5 dB ripple and 50 ohms: N = 5 found from 40 dB at 2 kHz, or the
// order named.
void eqriplp_design(benchmark::State& state) {
    eqriplp::DesignState s;
    const int order = static_cast<int>(state.range(0));
    for (auto _ : state) {
        s.FC = 1000;
        s.Amax = 0.5f;
        s.answer.assign(1, order == 5 ? 'N' : 'Y');
        s.N = static_cast<float>(order);
        s.Amin = 40;
        s.FS = 2000;
        s.R = 50;
        s.T = 1;
        eqriplp::order_and_attenuation(s);
        benchmark::DoNotOptimize(eqriplp::element_step(s));
    }
}
BENCHMARK(eqriplp_design)->Arg(5)->Arg(20);

// bwlp likewise, at 1 kHz and 50 ohms.
void bwlp_design(benchmark::State& state) {
    bwlp::DesignState s;
    const int order = static_cast<int>(state.range(0));
    for (auto _ : state) {
        s.FC = 1000;
        s.answer.assign(1, order == 7 ? 'N' : 'Y');
        s.N = static_cast<float>(order);
        s.Amin = 40;
        s.FS = 2000;
        s.R = 50;
        s.T = 1;
        bwlp::order_and_attenuation(s);
        benchmark::DoNotOptimize(bwlp::compute_element_values(s));
    }
}
BENCHMARK(bwlp_design)->Arg(5)->Arg(20);

// cauerloss: the degree and poles of 0.5 dB up to 1 kHz and 40 dB from 1.5 kHz, then the
// loss at ten frequencies.
void cauerloss_design(benchmark::State& state) {
    cauerloss::EllipticDesign d;
    d.PI = cauerloss::compute_pi();
    for (auto _ : state) {
        d.AMAX = 0.5f;
        d.AMIN = 40;
        d.FB = 1000;
        d.FH = 1500;
        cauerloss::compute_degree(d);
        cauerloss::compute_loss_poles(d, [](float pole) { benchmark::DoNotOptimize(pole); });
        cauerloss::normalise_loss(d);
        for (int f = 500; f <= 2300; f += 200) benchmark::DoNotOptimize(cauerloss::loss_at(d, static_cast<float>(f)));
    }
}
BENCHMARK(cauerloss_design);

}  // namespace

BENCHMARK_MAIN();
