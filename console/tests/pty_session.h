// A program run on a pseudo-terminal of 80 columns, driven as a person at the keyboard.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace lcladder_test {

class PtySession {
public:
    // The program sees TERM as given; nullptr runs it with no TERM at all.
    explicit PtySession(const std::vector<std::string>& argv, const char* term = "xterm");
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    void send(std::string_view keys);
    // Reads until the whole output so far contains the marker anywhere in it;
    // false on a timeout or when the program ended first.
    bool wait_for(std::string_view marker, int timeout_ms = 5000);
    // Waits for the program's end; its exit status, or -1 when killed or still running.
    int wait_exit(int timeout_ms = 5000);
    // User plus system CPU time the process has used so far, in milliseconds.
    double cpu_ms() const;

    const std::string& output() const { return output_; }
    pid_t pid() const { return pid_; }

private:
    bool read_some(int timeout_ms);

    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    std::string output_;
};

// Output with every CR removed: the terminal turns each newline into CR LF.
std::string without_cr(std::string_view text);

}  // namespace lcladder_test
