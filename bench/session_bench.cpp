// Whole-process benchmark: one process of a program fed many designs on a pipe, typed as a
// user would type them. Reports the start-up time to the first prompt, then the wall time,
// CPU time and peak resident memory of the whole run.
//
//   session_bench PROGRAM DESIGN_FILE COUNT
//
// DESIGN_FILE holds the keystrokes of one design, ending with the key that starts the next;
// it is sent COUNT times, followed by "Q".
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double ms_of(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: session_bench PROGRAM DESIGN_FILE COUNT\n");
        return 2;
    }
    std::ifstream design_file(argv[2], std::ios::binary);
    const std::string design((std::istreambuf_iterator<char>(design_file)), {});
    const int count = std::atoi(argv[3]);
    if (design.empty() || count <= 0) {
        std::fprintf(stderr, "session_bench: no design keystrokes in %s\n", argv[2]);
        return 2;
    }
    std::string input;
    for (int i = 0; i < count; ++i) input += design;
    input += 'Q';

    int to_program[2], from_program[2];
    if (pipe(to_program) != 0 || pipe(from_program) != 0) return 1;
    signal(SIGPIPE, SIG_IGN);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_program[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, from_program[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, to_program[1]);
    posix_spawn_file_actions_addclose(&actions, from_program[0]);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    char* program_argv[] = {argv[1], nullptr};
    if (posix_spawn(&pid, argv[1], &actions, nullptr, program_argv, environ) != 0) {
        std::fprintf(stderr, "session_bench: cannot start %s\n", argv[1]);
        return 1;
    }
    close(to_program[0]);
    close(from_program[1]);

    // Start-up: until the first reply marker arrives, with no input sent yet.
    std::string output;
    char buffer[1 << 16];
    Clock::time_point first_prompt{};
    while (output.find("? ") == std::string::npos) {
        const ssize_t n = read(from_program[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    first_prompt = Clock::now();

    // The designs: write and read at once, so that neither pipe fills up and stalls.
    fcntl(to_program[1], F_SETFL, O_NONBLOCK);
    std::size_t sent = 0;
    std::size_t received = output.size();
    bool open_out = true;
    for (;;) {
        pollfd fds[2] = {{from_program[0], POLLIN, 0}, {open_out ? to_program[1] : -1, POLLOUT, 0}};
        if (poll(fds, 2, -1) < 0) break;
        if (fds[1].revents & (POLLOUT | POLLERR)) {
            const ssize_t n = write(to_program[1], input.data() + sent, input.size() - sent);
            if (n > 0) sent += static_cast<std::size_t>(n);
            if (n < 0 || sent == input.size()) {
                close(to_program[1]);
                open_out = false;
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = read(from_program[0], buffer, sizeof buffer);
            if (n <= 0) break;
            received += static_cast<std::size_t>(n);
        }
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const Clock::time_point end = Clock::now();

    std::printf("%-10s %5d designs  start-up %6.2f ms  wall %7.1f ms  cpu %6.1f ms  "
                "peak %5.2f MiB  output %zu bytes  status %d\n",
                argv[1] + std::string(argv[1]).rfind('/') + 1, count,
                ms_between(start, first_prompt), ms_between(start, end),
                ms_of(usage.ru_utime) + ms_of(usage.ru_stime),
                static_cast<double>(usage.ru_maxrss) / 1024.0, received,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
