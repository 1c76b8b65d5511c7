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

// cauerdsn at 1 and 1.2 kHz, 50 dB, 600 ohms, with the number of zeros of the run.
void cauerdsn_design(benchmark::State& state) {
    cauerdsn::DesignState s = cauerdsn::started_state();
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

// An all-pole low-pass at 1 kHz, 50 ohms, equal termination, FS at 2 kHz: the order of the
// run is found from 40 dB when it is the one those requirements give, named otherwise. The
// two designers share their names, so one body serves both design states.
template <class DesignState>
void all_pole_design(benchmark::State& state, float Amax, int found_order) {
    DesignState s;
    const int order = static_cast<int>(state.range(0));
    for (auto _ : state) {
        s.FC = 1000;
        s.Amax = Amax;
        s.answer.assign(1, order == found_order ? 'N' : 'Y');
        s.N = static_cast<float>(order);
        s.Amin = 40;
        s.FS = 2000;
        s.R = 50;
        s.T = 1;
        order_and_attenuation(s);
        benchmark::DoNotOptimize(compute_element_values(s));
    }
}

// eqriplp with 0.5 dB ripple: N = 5 found, or the order named.
void eqriplp_design(benchmark::State& state) {
    all_pole_design<eqriplp::DesignState>(state, 0.5f, 5);
}
BENCHMARK(eqriplp_design)->Arg(5)->Arg(20);

// bwlp, whose ripple is always 3 dB: N = 7 found, or the order named.
void bwlp_design(benchmark::State& state) { all_pole_design<bwlp::DesignState>(state, 3, 7); }
BENCHMARK(bwlp_design)->Arg(7)->Arg(20);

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

// One checked power as the designs take it: a section pole of cauerdsn to the fourth power.
// It sets the cost of the calculations that take one per section or per series term.
void checked_power(benchmark::State& state) {
    console::ext base = 0.7861936L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(base);
        benchmark::DoNotOptimize(console::checked_power(base, 4));
    }
}
BENCHMARK(checked_power);

}  // namespace

BENCHMARK_MAIN();
