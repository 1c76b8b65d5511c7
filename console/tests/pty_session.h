// A program run as a child process and driven as a person or a script would drive it: on a
// pseudo-terminal of 80 columns, as at the keyboard, or on a pipe, as a script feeds it.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lcladder_test {

// What both kinds of session share: the keys sent, the output read, and the program's end.
class ChildSession {
public:
    virtual ~ChildSession();  // a program still running is killed
    ChildSession(const ChildSession&) = delete;
    ChildSession& operator=(const ChildSession&) = delete;

    void send(std::string_view keys);
    // Reads until the whole output so far contains the marker anywhere in it;
    // false on a timeout or when the program ended first.
    bool wait_for(std::string_view marker, int timeout_ms = 5000);
    // Waits for the program's end: its exit status, or 128 + the signal's number when a
    // signal ended it, as a shell reports it; -1 when it is still running.
    int wait_exit(int timeout_ms = 5000);
    // After wait_exit: the signal that ended the program, or 0 when it exited.
    int end_signal() const { return end_signal_; }
    // User plus system CPU time the process has used so far, in milliseconds.
    double cpu_ms() const;

    const std::string& output() const { return output_; }
    pid_t pid() const { return pid_; }

protected:
    ChildSession() = default;
    // Runs argv in a child process, once in_child has set up its descriptors there.
    void start(const std::vector<std::string>& argv, const std::function<void()>& in_child);

    int keys_ = -1;    // where the keys go
    int screen_ = -1;  // where the program's output comes from

private:
    bool read_some(int timeout_ms);

    pid_t pid_ = -1;
    bool exited_ = false;
    int end_signal_ = 0;
    std::string output_;
};

class PtySession : public ChildSession {
public:
    // The program sees TERM as given; nullptr runs it with no TERM at all.
    explicit PtySession(const std::vector<std::string>& argv, const char* term = "xterm");
    // The terminal's settings now are those it had before the program started.
    bool settings_restored() const;

private:
    termios initial_{};
};

// stdin and stdout are pipes; stderr is the test's own.
class PipeSession : public ChildSession {
public:
    explicit PipeSession(const std::vector<std::string>& argv);
    void close_input();  // the end of the input
};

// Output with every CR removed: the terminal turns each newline into CR LF.
std::string without_cr(std::string_view text);

// The replies, each ended by the key given (Enter at a keyboard, LF on a pipe).
std::string replies(const std::vector<std::string_view>& each, int end_key);

// A key of the console's key table as the keyboard sends it.
std::string typed(int code);

}  // namespace lcladder_test
