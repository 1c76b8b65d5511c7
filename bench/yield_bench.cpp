// Tolerance trials of a ladder, against ngspice running the same ladder's trials through its
// own control loop: laddersim's run of TRIALS trials in this process, then ngspice's run of
// the netlist, each in CPU seconds, and the ratio per trial.
//
//   yield_bench SESSION TRIALS NGSPICE_NETLIST NGSPICE_TRIALS
//
// Each laddersim trial measures the ripple and the stop-band minimum, as --tolerance does.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "laddersim/figures/yield.h"
#include "laddersim/session/session.h"

extern char** environ;

namespace {

double cpu_seconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace laddersim;
    if (argc != 5) {
        std::fprintf(stderr, "usage: yield_bench SESSION TRIALS NGSPICE_NETLIST NGSPICE_TRIALS\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    const std::vector<Design> designs = read_session(in);
    if (designs.empty()) {
        std::fprintf(stderr, "yield_bench: no ladder report in %s\n", argv[1]);
        return 2;
    }
    const Design& d = designs[0];
    const int trials = std::atoi(argv[2]), spice_trials = std::atoi(argv[4]);
    // Parts of 0.01%: the narrow transition keeps its shape, and every trial searches the
    // ripples and dips of a working filter.
    const TrialRun run{{1e-4L, 1e-4L}, {}, trials, 1};
    const Requirement r = with_limits(requirement_of(d), {1.0L, 100.0L, {}});
    const double start = cpu_seconds(RUSAGE_SELF);
    const YieldResult y = run_trials(d.ladder, r, run);
    const double own = cpu_seconds(RUSAGE_SELF) - start;

    pid_t pid = 0;
    char ngspice[] = "ngspice", batch[] = "-b";
    char* args[] = {ngspice, batch, argv[3], nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid, "ngspice", &files, nullptr, args, environ) != 0) {
        std::fprintf(stderr, "yield_bench: cannot run ngspice\n");
        return 2;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double spice = cpu_seconds(RUSAGE_CHILDREN);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "yield_bench: ngspice failed on %s\n", argv[3]);
        return 2;
    }
    std::printf("laddersim  %6d trials  %8.3f s CPU  %9.1f us a trial  (yield %.1Lf%%; goal 10000 in 2 s)\n",
                trials, own, own / trials * 1e6, y.yield_percent());
    std::printf("ngspice    %6d trials  %8.3f s CPU  %9.1f us a trial\n", spice_trials, spice,
                spice / spice_trials * 1e6);
    std::printf("ratio a trial, ngspice / laddersim: %.1f\n", (spice / spice_trials) / (own / trials));
    return 0;
}
