#include "console/prompted_input.h"

#include <algorithm>

#include "console/screen.h"
#include "console/terminal.h"

namespace console {
namespace {

constexpr std::size_t reply_limit = 255;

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
        const terminal::Key pressed = terminal::read_key(true);
        if (pressed.code < 0) {
            if (!typed) return false;
            break;  // a last line without its newline is still a reply
        }
        typed = true;
        if (pressed.code == key::enter) break;
        if (pressed.code == key::extended) continue;
        if (key::is_erase(pressed.code)) {
            if (!reply.empty()) erase_one();
        } else if (pressed.code == key::ctrl_u) {
            while (!reply.empty()) erase_one();
        } else if (pressed.code == key::tab) {
            const std::size_t to_stop = 8 - reply.size() % 8;
            const std::size_t fits = std::min(to_stop, reply_limit - reply.size());
            if (fits == 0 && live) ring_bell();
            take(std::string(fits, ' '));
        } else if (pressed.code < key::first_printable) {
            continue;  // other control keys do nothing in a reply
        } else if (reply.size() < reply_limit) {
            const char c = static_cast<char>(pressed.code);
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
    const terminal::Key pressed = terminal::read_key(false);
    if (pressed.code < 0) return {};
    if (pressed.code == key::extended) return std::string{char{key::extended}, pressed.second};
    return std::string(1, static_cast<char>(pressed.code));
}

int wait_for_key(std::initializer_list<int> codes) {
    for (;;) {
        const terminal::Key pressed = terminal::read_key(true);
        if (pressed.code < 0) end_program();  // the input has ended: nobody can press a key now
        if (pressed.code == key::extended) continue;
        if (std::find(codes.begin(), codes.end(), pressed.code) != codes.end()) return pressed.code;
    }
}

void wait_enter_or_quit() {
    if (wait_for_key({key::enter, key::quit, key::quit_lower}) != key::enter) end_program();
}

void end_program() { throw ProgramEnd{}; }

}  // namespace console
