#include "console/prompted_input.h"

#include <algorithm>

#include "console/screen.h"
#include "console/terminal.h"

namespace console {
namespace {

constexpr std::size_t reply_limit = 255;
constexpr int backspace = 8;
constexpr int del = 127;
constexpr int ctrl_u = 21;
constexpr int tab = 9;

void ring_bell() { terminal::write("\a"); }

// Reads one reply with the line editor. A terminal sees each edit as it is typed; piped
// input is edited the same way and the reply as taken is echoed once, so that stdout reads
// as the screen would. False when the input ended before anything was typed.
bool read_reply(std::string& reply) {
    reply.clear();
    const bool live = terminal::input_is_terminal();
    bool typed = false;
    const auto erase_one = [&] {
        reply.pop_back();
        if (live) screen::erase_back();
    };
    const auto take = [&](std::string_view text) {
        reply += text;
        if (live) screen::put(text);
    };
    for (;;) {
        const terminal::Key key = terminal::read_key(true);
        if (key.code < 0) {
            if (!typed) return false;
            break;  // a last line without its newline is still a reply
        }
        typed = true;
        if (key.code == enter_key) break;
        if (key.code == terminal::extended_key) continue;
        if (key.code == backspace || key.code == del) {
            if (!reply.empty()) erase_one();
        } else if (key.code == ctrl_u) {
            while (!reply.empty()) erase_one();
        } else if (key.code == tab) {
            const std::size_t to_stop = 8 - reply.size() % 8;
            const std::size_t fits = std::min(to_stop, reply_limit - reply.size());
            if (fits == 0 && live) ring_bell();
            take(std::string(fits, ' '));
        } else if (key.code < 32) {
            continue;  // other control keys do nothing in a reply
        } else if (reply.size() < reply_limit) {
            const char c = static_cast<char>(key.code);
            take(std::string_view(&c, 1));
        } else if (live) {
            ring_bell();
        }
    }
    if (!live) screen::put(reply);
    screen::end_line();
    return true;
}

void refuse(ReplyVerdict verdict) {
    screen::end_line();
    if (verdict == ReplyVerdict::overflow) {
        screen::put("Overflow");
        screen::end_line();
    } else if (verdict == ReplyVerdict::type_mismatch) {
        screen::put("Type mismatch");
        screen::end_line();
    }
    screen::put("Redo from start");
    screen::end_line();
}

// The asking cycle shared by numeric and text replies.
template <class Parse>
void ask(std::string_view prompt, Parse parse) {
    for (;;) {
        screen::put(prompt);
        screen::put("? ");
        std::string reply;
        if (!read_reply(reply)) end_program();
        const ReplyVerdict verdict = parse(reply);
        if (verdict == ReplyVerdict::accepted) return;
        refuse(verdict);
    }
}

}  // namespace

void clear_screen() {
    if (terminal::output_is_terminal() && !terminal::output_is_plain_terminal())
        terminal::write("\x1b[H\x1b[2J");
    screen::home();
}

void ask_number(std::string_view prompt, std::span<const NumericTarget> targets) {
    ask(prompt, [&](std::string_view reply) { return parse_numeric_reply(reply, targets); });
}

void ask_text(std::string_view prompt, std::string& target) {
    ask(prompt, [&](std::string_view reply) {
        return parse_text_reply(reply, target) ? ReplyVerdict::accepted
                                               : ReplyVerdict::redo_from_start;
    });
}

std::string poll_key() {
    const terminal::Key key = terminal::read_key(false);
    if (key.code < 0) return {};
    if (key.code == terminal::extended_key) return std::string{'\0', key.second};
    return std::string(1, static_cast<char>(key.code));
}

int wait_for_key(std::initializer_list<int> codes) {
    for (;;) {
        const terminal::Key key = terminal::read_key(true);
        if (key.code < 0) end_program();  // the input has ended: nobody can press a key now
        if (key.code == terminal::extended_key) continue;
        if (std::find(codes.begin(), codes.end(), key.code) != codes.end()) return key.code;
    }
}

void wait_enter_or_quit() {
    if (wait_for_key({enter_key, 'Q', 'q'}) != enter_key) end_program();
}

void end_program() { throw ProgramEnd{}; }

}  // namespace console
