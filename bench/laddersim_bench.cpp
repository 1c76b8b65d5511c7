// laddersim's analysis beside ngspice's: the CPU time of the whole figure table of a saved
// session's first design, in process, and that of `ngspice -b` running the AC sweep of the
// netlist laddersim writes for the same ladder, measured in one run, best of several. Then
// the set-up of one ladder for the engine, and 10,000 Monte Carlo trials of its parts.
//
//   laddersim_bench SESSION
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "laddersim/engine/response.h"
#include "laddersim/figures/figures.h"
#include "laddersim/figures/measure.h"
#include "laddersim/output/netlist.h"
#include "laddersim/session/session.h"

extern char** environ;

namespace {

double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double ms_of(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// The CPU time (user and system) of one `ngspice -b FILE`, its output discarded; negative
// when it cannot be run or fails.
double ngspice_ms(const std::string& netlist) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string b = "-b";
    std::string program = "ngspice";
    char* argv[] = {program.data(), b.data(), const_cast<char*>(netlist.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ngspice", &actions, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return ms_of(usage.ru_utime) + ms_of(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: laddersim_bench SESSION\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const auto designs = laddersim::read_session(in);
    if (designs.empty()) {
        std::fprintf(stderr, "laddersim_bench: no ladder report in %s\n", argv[1]);
        return 2;
    }
    const laddersim::Design& d = designs.front();

    double table = 1e30;
    for (int run = 0; run < 20; ++run) {
        const double start = cpu_ms();
        const auto figures = laddersim::measure_figures(d);
        table = std::min(table, cpu_ms() - start);
        if (figures.empty()) return 1;
    }

    char netlist[] = "/tmp/laddersim-bench-XXXXXX.cir";
    const int fd = mkstemps(netlist, 4);
    if (fd < 0) return 1;
    const std::string text = laddersim::spice_netlist(d, 1, d.ladder);
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return 1;
    close(fd);
    double spice = 1e30;
    for (int run = 0; run < 5; ++run) {
        const double ms = ngspice_ms(netlist);
        if (ms < 0) {
            spice = -1;
            break;
        }
        spice = std::min(spice, ms);
    }
    unlink(netlist);

    // Set-up of one ladder, and one point of its loss: what a Monte Carlo trial starts with.
    const int trials = 10000;
    volatile long double sink = 0;
    double start = cpu_ms();
    for (int k = 0; k < trials; ++k) sink = sink + laddersim::Response(d.ladder).loss_db(d.pass_edge_hz);
    const double setup_us = (cpu_ms() - start) * 1e3 / trials;

    // Monte Carlo trials as a yield analysis will run them: every part moved by up to 1%, the
    // ladder set up, and the greatest pass-band loss and least stop-band loss, which a
    // requirement holds, measured near the exact ones.
    const laddersim::Bands bands = laddersim::bands_of(d);
    const laddersim::Response exact(d.ladder);
    const laddersim::PassBand pass = laddersim::pass_band(exact, bands);
    std::vector<long double> zeros;
    for (const laddersim::Printed& p : d.poles_hz)
        zeros.push_back(laddersim::transmission_zero(exact, p.value.v / 1.02L, p.value.v * 1.02L, p.value.v));
    const auto stop = laddersim::stop_band_minimum(exact, bands, zeros);
    std::mt19937 random(13);
    std::uniform_real_distribution<long double> spread(-0.01L, 0.01L);
    start = cpu_ms();
    for (int k = 0; k < trials; ++k) {
        laddersim::Ladder moved = d.ladder;
        laddersim::for_each_part(moved, [&](laddersim::Part& p) { p.value.v *= 1 + spread(random); });
        const laddersim::Response r(moved);
        sink = sink + laddersim::pass_band_near(r, bands, pass).max_db + laddersim::stop_band_near(r, bands, stop).min_db;
    }
    const double trials_ms = cpu_ms() - start;

    const std::size_t parts = [&] {
        std::size_t n = 0;
        laddersim::for_each_part(d.ladder, [&](const laddersim::Part&) { ++n; });
        return n;
    }();
    std::printf("%2zu parts  figure table %7.3f ms cpu", parts, table);
    if (spice > 0)
        std::printf("   ngspice -b %7.3f ms cpu   ngspice/table %6.1f", spice, spice / table);
    else
        std::printf("   ngspice not run");
    std::printf("   set-up and one point %6.2f us   %d trials %7.1f ms\n", setup_us, trials, trials_ms);
    return 0;
}
