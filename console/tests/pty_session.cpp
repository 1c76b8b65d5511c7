/*
 * Runs a program as a child process on a pseudo-terminal or a pair of pipes, sends it keys and
 * gathers what it prints. A session's constructor makes the descriptors and forks through start,
 * and the parent then closes its copies of the child's ends. Output enters output_ only through
 * read_some, which wait_for and wait_exit call, so text the program has printed is missing from
 * output_ until one of them runs. wait_exit also reaps the child, which tells the destructor that
 * nothing is left to kill.
 */
#include "console/tests/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace lcladder_test {

void ChildSession::start(const std::vector<std::string>& argv, const std::function<void()>& in_child) {
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // An ignored signal stays ignored across execv, and PipeSession ignores SIGPIPE before it
        // forks.
        signal(SIGPIPE, SIG_DFL);  // not the test's own disposition
        in_child();
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process; wait_exit then reports 127.
        _exit(127);
    }
}

ChildSession::~ChildSession() {
    // Once wait_exit has reaped the child, its pid may belong to another process, so it must not
    // be signalled.
    if (!exited_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (keys_ >= 0) close(keys_);
    // On a pseudo-terminal both members hold the same descriptor, which must be closed once.
    if (screen_ >= 0 && screen_ != keys_) close(screen_);
}

// A write may take only part of the keys, so the rest is sent again; on an error the remainder is
// dropped silently.
void ChildSession::send(std::string_view keys) {
    while (!keys.empty()) {
        const ssize_t n = write(keys_, keys.data(), keys.size());
        if (n <= 0) return;
        keys.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool ChildSession::read_some(int timeout_ms) {
    pollfd fd{screen_, POLLIN, 0};
    if (poll(&fd, 1, timeout_ms) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(screen_, buffer, sizeof buffer);
    if (n <= 0) return false;  // EIO from a terminal, or the end of a pipe, once the program has gone
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool ChildSession::wait_for(std::string_view marker, int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (output_.find(marker) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Each read gets only the time left, so a program that keeps printing cannot stretch the
        // wait past the deadline.
        if (left.count() <= 0 || !read_some(static_cast<int>(left.count()))) {
            return output_.find(marker) != std::string::npos;
        }
    }
    return true;
}

int ChildSession::wait_exit(int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // Output is drained before each exit check, because a program blocked on a full pipe or
        // terminal would never end.
        bool read_any = false;
        while (read_some(10)) read_any = true;
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exited_ = true;
            // Collects what was printed between the last drain and the exit.
            while (read_some(10)) {
            }
            if (WIFSIGNALED(status)) {
                end_signal_ = WTERMSIG(status);
                // For example, SIGINT is signal 2 and gives 130.
                return 128 + end_signal_;
            }
            return WEXITSTATUS(status);
        }
        if (std::chrono::steady_clock::now() > deadline) return -1;
        // A pipe at its end is ready at once: wait for the program's exit without spinning.
        if (!read_any) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

double ChildSession::cpu_ms() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the parenthesised command name: state is field 3, utime 14, stime 15.
    std::istringstream fields(content.substr(content.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14 || index == 15) ticks += std::stod(field);
        if (index == 15) break;
    }
    // At 100 ticks a second, 25 ticks make 250 ms.
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

PtySession::PtySession(const std::vector<std::string>& argv, const char* term) {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    int terminal = -1;
    if (openpty(&keys_, &terminal, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("openpty failed");
    screen_ = keys_;
    // Taken before the fork, so the program cannot have changed the settings yet.
    tcgetattr(terminal, &initial_);
    start(argv, [&] {
        close(keys_);
        login_tty(terminal);  // the program's controlling terminal, on stdin, stdout and stderr
        if (term != nullptr) {
            setenv("TERM", term, 1);
        } else {
            unsetenv("TERM");
        }
    });
    // With the parent's copy closed, the master side reports the end once the program's side has
    // no holder left.
    close(terminal);
}

// The master side reads the settings of the terminal the program had, also after it ended.
bool PtySession::settings_restored() const {
    termios now{};
    if (tcgetattr(keys_, &now) != 0) return false;
    return now.c_iflag == initial_.c_iflag && now.c_oflag == initial_.c_oflag &&
           now.c_cflag == initial_.c_cflag && now.c_lflag == initial_.c_lflag &&
           std::memcmp(now.c_cc, initial_.c_cc, sizeof now.c_cc) == 0;
}

PipeSession::PipeSession(const std::vector<std::string>& argv) {
    int to_program[2], from_program[2];
    if (pipe(to_program) != 0 || pipe(from_program) != 0) throw std::runtime_error("pipe failed");
    // Keys sent after the program has gone must fail, not end the test.
    signal(SIGPIPE, SIG_IGN);
    start(argv, [&] {
        dup2(to_program[0], STDIN_FILENO);
        dup2(from_program[1], STDOUT_FILENO);
        // If the child kept the write end of its own input, close_input would never give it an end
        // of input.
        for (int fd : {to_program[0], to_program[1], from_program[0], from_program[1]}) close(fd);
    });
    close(to_program[0]);
    close(from_program[1]);
    keys_ = to_program[1];
    screen_ = from_program[0];
}

void PipeSession::close_input() {
    close(keys_);
    // Later sends fail quietly, and the destructor does not close the descriptor again.
    keys_ = -1;
}

std::string without_cr(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

std::string replies(const std::vector<std::string_view>& each, int end_key) {
    std::string keys;
    for (std::string_view reply : each) {
        keys += reply;
        keys += static_cast<char>(end_key);
    }
    return keys;
}

std::string typed(int code) { return std::string(1, static_cast<char>(code)); }

}  // namespace lcladder_test
