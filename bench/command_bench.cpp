// A command as a user runs it: the whole process, from its start to its end, with its standard
// output read as a terminal or a pipe would read it. Prints one line of figures:
//
//   wall_ms cpu_ms peak_mib status first_output_ms output_bytes tables peak_at_1s_mib
//
// the best wall and CPU time (user and system) of RUNS runs, the greatest peak resident
// memory, the last exit status (minus the signal when it was stopped), when its first output
// came, how much it printed, how many tables ("design N:" headings) it printed, and its peak
// memory one second in (0 when it ended before). With --limit, a run still going after that
// many seconds is stopped by SIGTERM: a long run's first output and memory are then measured
// without waiting for its end.
//
//   command_bench [--runs N] [--limit SECONDS] [--stdin FILE] -- PROGRAM ARGS...
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point a) {
    return std::chrono::duration<double, std::milli>(Clock::now() - a).count();
}

double ms_of(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

// The high-water mark of a running process's resident memory, in MiB.
double peak_mib_of(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

struct Figures {
    double wall_ms = 0, cpu_ms = 0, peak_mib = 0, first_ms = -1, peak_1s_mib = 0, peak_at_stop_mib = 0;
    int status = 0;
    std::size_t bytes = 0, tables = 0;
};

Figures run_once(char** argv, const char* stdin_file, double limit_s) {
    int out[2];
    if (pipe(out) != 0) std::exit(2);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, stdin_file ? stdin_file : "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Figures f;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "command_bench: cannot start %s\n", argv[0]);
        std::exit(2);
    }
    close(out[1]);
    std::vector<char> buffer(1 << 16);
    // "design N:" at the start of a line, found across reads by the last byte before.
    const std::string heading = "\ndesign ";
    std::string tail = "\n";
    bool stopped = false;
    for (;;) {
        const double now = ms_since(start);
        if (f.peak_1s_mib == 0 && now >= 1000) f.peak_1s_mib = peak_mib_of(pid);
        if (limit_s > 0 && now >= limit_s * 1000 && !stopped) {
            f.peak_at_stop_mib = peak_mib_of(pid);
            kill(pid, SIGTERM);
            stopped = true;
        }
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 50) < 0) break;
        if (!(p.revents & (POLLIN | POLLHUP))) continue;
        const ssize_t n = read(out[0], buffer.data(), buffer.size());
        if (n <= 0) break;
        if (f.first_ms < 0) f.first_ms = ms_since(start);
        f.bytes += static_cast<std::size_t>(n);
        std::string text = tail + std::string(buffer.data(), static_cast<std::size_t>(n));
        for (std::size_t at = text.find(heading); at != std::string::npos; at = text.find(heading, at + 1)) ++f.tables;
        tail = text.substr(text.size() - std::min(text.size(), heading.size() - 1));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    f.wall_ms = ms_since(start);
    f.cpu_ms = ms_of(usage.ru_utime) + ms_of(usage.ru_stime);
    // A stopped run: its high-water mark as it stood, before the signal's own work.
    f.peak_mib = stopped ? f.peak_at_stop_mib : static_cast<double>(usage.ru_maxrss) / 1024.0;
    f.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 1;
    double limit_s = 0;
    const char* stdin_file = nullptr;
    int k = 1;
    for (; k < argc && std::strcmp(argv[k], "--") != 0; ++k) {
        if (!std::strcmp(argv[k], "--runs") && k + 1 < argc) runs = std::atoi(argv[++k]);
        else if (!std::strcmp(argv[k], "--limit") && k + 1 < argc) limit_s = std::atof(argv[++k]);
        else if (!std::strcmp(argv[k], "--stdin") && k + 1 < argc) stdin_file = argv[++k];
        else break;
    }
    if (k + 1 >= argc || std::strcmp(argv[k], "--") != 0 || runs < 1) {
        std::fprintf(stderr, "usage: command_bench [--runs N] [--limit SECONDS] [--stdin FILE] -- PROGRAM ARGS...\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    Figures best;
    for (int r = 0; r < runs; ++r) {
        const Figures f = run_once(argv + k + 1, stdin_file, limit_s);
        if (r == 0) best = f;
        best.wall_ms = std::min(best.wall_ms, f.wall_ms);
        best.cpu_ms = std::min(best.cpu_ms, f.cpu_ms);
        best.peak_mib = std::max(best.peak_mib, f.peak_mib);
        best.status = f.status;
    }
    std::printf("%.3f %.3f %.2f %d %.3f %zu %zu %.2f\n", best.wall_ms, best.cpu_ms, best.peak_mib, best.status,
                best.first_ms, best.bytes, best.tables, best.peak_1s_mib);
    return 0;
}
