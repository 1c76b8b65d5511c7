#include "console/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "console/keys.h"
#include "console/screen.h"

namespace console::terminal {
namespace {

// How long an ESC may wait for the rest of its sequence before it counts as the key ESC.
constexpr int escape_wait_ms = 50;
// Output waits in the buffer for the next blocking read, or until a long run of designs
// has filled it: the buffer, not the output, sets the program's memory.
constexpr std::size_t flush_size = 1 << 16;

struct State {
    bool memory = false;
    bool input_terminal = false;
    bool output_terminal = false;
    bool output_plain = false;
    bool raw_mode = false;
    termios saved{};

    std::string input;          // bytes read and not yet taken
    std::size_t taken = 0;
    bool input_ended = false;

    std::string output;         // bytes written and not yet flushed (all of them in memory)
    bool output_broken = false;
};

State state;

int signal_pipe[2] = {-1, -1};
volatile std::sig_atomic_t interrupted = 0;

// What TERM says of the terminal on stdout: a dumb terminal, or none named, shows escape
// sequences as litter instead of acting on them.
bool term_takes_escapes() {
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

void restore_terminal_mode() {
    if (state.raw_mode) {
        tcsetattr(STDIN_FILENO, TCSADRAIN, &state.saved);
        state.raw_mode = false;
    }
}

void on_interrupt(int) {
    interrupted = 1;
    const char byte = 1;
    [[maybe_unused]] auto ignored = ::write(signal_pipe[1], &byte, 1);
}

// SIGTERM and SIGHUP end the program as the signal would, but never leave the terminal raw.
void on_termination(int signal_number) {
    if (state.raw_mode) tcsetattr(STDIN_FILENO, TCSANOW, &state.saved);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void install_signal_handlers() {
    if (pipe(signal_pipe) == 0) {
        fcntl(signal_pipe[0], F_SETFL, O_NONBLOCK);
        fcntl(signal_pipe[1], F_SETFL, O_NONBLOCK);
        fcntl(signal_pipe[0], F_SETFD, FD_CLOEXEC);
        fcntl(signal_pipe[1], F_SETFD, FD_CLOEXEC);
    }
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_interrupt;
    sigaction(SIGINT, &action, nullptr);
    action.sa_handler = on_termination;
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

void enter_raw_mode() {
    if (tcgetattr(STDIN_FILENO, &state.saved) != 0) return;
    termios raw = state.saved;
    // Keys arrive one by one, unechoed, with CR and Ctrl-C as plain bytes; output
    // processing stays on so that a newline still returns the carriage.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) state.raw_mode = true;  // keeps type-ahead
}

void write_all(const char* data, std::size_t size) {
    while (size > 0 && !state.output_broken) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            state.output_broken = true;  // nobody reads any more: the program ends at its next wait
            break;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

enum class Wait { none, blocking, sequence };

// Makes at least one unread byte available; false when none comes within the wait or the
// input has ended. Reads whole blocks: a system call per byte would cost more than a design.
bool fill(Wait wait) {
    if (state.taken < state.input.size()) return true;
    if (state.input_ended || state.memory) return false;
    flush();
    if (state.output_broken) throw ProgramEnd{};
    for (;;) {
        if (interrupted) break_program();
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
        const int timeout = wait == Wait::blocking ? -1 : wait == Wait::sequence ? escape_wait_ms : 0;
        const int ready = poll(fds, signal_pipe[0] >= 0 ? 2 : 1, timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            state.input_ended = true;
            return false;
        }
        if (interrupted) break_program();
        if (ready == 0) return false;
        if (fds[0].revents == 0) continue;
        char block[4096];
        const ssize_t got = ::read(STDIN_FILENO, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) return false;
        if (got <= 0) {
            state.input_ended = true;
            return false;
        }
        state.input.assign(block, static_cast<std::size_t>(got));
        state.taken = 0;
        return true;
    }
}

// The next byte, or -1.
int next_byte(Wait wait) {
    if (!fill(wait)) return -1;
    return static_cast<unsigned char>(state.input[state.taken++]);
}

// The rest of ESC [ ... or ESC O ...: parameter and intermediate bytes up to a final byte.
void skip_sequence_body(Key& extended) {
    for (;;) {
        const int byte = next_byte(Wait::sequence);
        if (byte < 0) return;
        if (key::ends_sequence(byte)) {
            extended.second = static_cast<char>(byte);
            return;
        }
        if (!key::continues_sequence(byte)) {  // not part of a sequence: leave it for the next key
            --state.taken;
            return;
        }
    }
}

}  // namespace

void open_process() {
    state = State{};
    interrupted = 0;
    state.input_terminal = isatty(STDIN_FILENO) == 1;
    state.output_terminal = isatty(STDOUT_FILENO) == 1;
    state.output_plain = state.output_terminal && !term_takes_escapes();
    install_signal_handlers();
    if (state.input_terminal) enter_raw_mode();
    state.output.reserve(flush_size + 4096);
    screen::home();
}

void open_memory(std::string_view input) {
    state = State{};
    state.memory = true;
    state.input.assign(input);
    screen::home();
}

std::string close() {
    flush();
    restore_terminal_mode();
    return state.memory ? std::move(state.output) : std::string{};
}

bool input_is_terminal() { return state.input_terminal; }
bool output_is_terminal() { return state.output_terminal; }
bool output_is_plain_terminal() { return state.output_plain; }

void write(std::string_view bytes) {
    state.output.append(bytes);
    if (state.output.size() >= flush_size) flush();
}

void flush() {
    if (state.memory || state.output.empty()) return;
    write_all(state.output.data(), state.output.size());
    state.output.clear();
}

Key read_key(bool wait) {
    for (;;) {
        const int byte = next_byte(wait ? Wait::blocking : Wait::none);
        if (byte < 0) {
            Key none;
            none.code = -1;
            none.end_of_input = state.input_ended || state.memory;
            return none;
        }
        if (state.input_terminal) {
            if (byte == key::ctrl_c) break_program();
            if (byte == key::enter || byte == key::line_feed) return Key{key::enter};
        } else {
            if (byte == key::enter) continue;  // a pipe's lines end at LF; its CRs are dropped
            if (byte == key::line_feed) return Key{key::enter};
        }
        if (byte == key::escape) {
            const int next = next_byte(Wait::sequence);
            if (key::opens_sequence(next)) {
                Key extended{key::extended};
                skip_sequence_body(extended);
                return extended;
            }
            if (next >= 0) --state.taken;
            return Key{key::escape};
        }
        return Key{byte};
    }
}

void break_program() {
    interrupted = 0;
    if (state.input_terminal) tcflush(STDIN_FILENO, TCIFLUSH);
    state.input.clear();
    state.taken = 0;
    screen::put("*Break*");
    screen::end_line();
    throw ProgramBreak{};
}

}  // namespace console::terminal
