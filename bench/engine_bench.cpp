// laddersim's engine, an in-process part: the loss of a saved session's first ladder at 1,024
// frequencies from DC to three times the pass-band edge, by the batch call and by the
// single-point call, as time per point and branch ("section") of the ladder; then the same
// for its band-pass form (networks of parts in each branch) from 9.5 to 10.5 times the edge.
//
//   engine_bench SESSION... [--benchmark_...]
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "laddersim/engine/response.h"
#include "laddersim/model/transform.h"
#include "laddersim/reading/session.h"

namespace {

using laddersim::Response;

struct Sweep {
    laddersim::Ladder ladder;
    std::vector<double> f_hz;
};

constexpr int points = 1024;

Sweep sweep_of(const laddersim::Design& d) {
    Sweep s{d.ladder, {}};
    for (int k = 0; k < points; ++k) s.f_hz.push_back(3.0 * static_cast<double>(d.pass_edge_hz) * (k + 0.5) / points);
    return s;
}

Sweep band_pass_of(const laddersim::Design& d) {
    const long double fc = d.pass_edge_hz;
    Sweep s{laddersim::transformed(d.ladder, {laddersim::TransformKind::band_pass, fc, 9.5L * fc, 10.5L * fc}), {}};
    for (int k = 0; k < points; ++k) s.f_hz.push_back(static_cast<double>(fc) * (8 + 4.0 * (k + 0.5) / points));
    return s;
}

// Per point and section: the counter's rate inverted is the time one of them takes.
void count(benchmark::State& state, const Response& r, std::size_t n) {
    state.counters["per_point_section"] = benchmark::Counter(
        static_cast<double>(n * r.branch_count()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void batch(benchmark::State& state, const Sweep& s) {
    const Response r(s.ladder);
    std::vector<double> out(s.f_hz.size());
    for (auto _ : state) {
        r.loss_db(s.f_hz, out);
        benchmark::DoNotOptimize(out.data());
    }
    count(state, r, s.f_hz.size());
}

void point(benchmark::State& state, const Sweep& s) {
    const Response r(s.ladder);
    for (auto _ : state)
        for (double f : s.f_hz) benchmark::DoNotOptimize(r.loss_db(static_cast<long double>(f)));
    count(state, r, s.f_hz.size());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    static std::vector<Sweep> sweeps;
    sweeps.reserve(2 * static_cast<std::size_t>(argc));  // the benchmarks hold references
    for (int k = 1; k < argc; ++k) {
        std::ifstream in(argv[k], std::ios::binary);
        const auto designs = laddersim::read_session(in);
        if (designs.empty()) {
            std::fprintf(stderr, "engine_bench: no ladder report in %s\n", argv[k]);
            return 2;
        }
        const std::string name = argv[k];
        const std::string base = name.substr(name.find_last_of('/') + 1);
        sweeps.push_back(sweep_of(designs.front()));
        benchmark::RegisterBenchmark(("batch/" + base).c_str(), batch, sweeps.back());
        benchmark::RegisterBenchmark(("point/" + base).c_str(), point, sweeps.back());
        sweeps.push_back(band_pass_of(designs.front()));
        benchmark::RegisterBenchmark(("batch/band-pass/" + base).c_str(), batch, sweeps.back());
        benchmark::RegisterBenchmark(("point/band-pass/" + base).c_str(), point, sweeps.back());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
