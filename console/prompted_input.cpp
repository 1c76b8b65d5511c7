#include "console/prompted_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "console/screen.h"
#include "console/terminal.h"

namespace console {
namespace {

constexpr std::size_t reply_limit = 255;
constexpr int enter = 13;
constexpr int backspace = 8;
constexpr int del = 127;
constexpr int ctrl_u = 21;
constexpr int tab = 9;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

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
        if (key.code == enter) break;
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

bool is_digit_in(char c, int base) {
    if (base == 16) return std::isxdigit(static_cast<unsigned char>(c)) != 0;
    return c >= '0' && c <= '7';
}

// Octal digits as hexadecimal ones, so that the C library rounds the whole number straight
// to the target's precision.
std::string octal_as_hex(std::string_view octal) {
    std::string bits;
    for (char c : octal) {
        const int v = c - '0';
        bits += static_cast<char>('0' + ((v >> 2) & 1));
        bits += static_cast<char>('0' + ((v >> 1) & 1));
        bits += static_cast<char>('0' + (v & 1));
    }
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    std::string hex;
    for (std::size_t i = 0; i < bits.size(); i += 4) {
        const int v = (bits[i] - '0') * 8 + (bits[i + 1] - '0') * 4 + (bits[i + 2] - '0') * 2 +
                      (bits[i + 3] - '0');
        hex += "0123456789abcdef"[v];
    }
    return hex;
}

using Value = std::variant<float, double>;

// One field of a numeric reply into a value of the target's kind.
ReplyVerdict parse_field(std::string_view raw, const NumericTarget& target, Value& value) {
    const bool single = std::holds_alternative<float*>(target);
    std::string f;
    for (char c : raw)
        if (!is_blank(c)) f += c;
    if (f.empty()) {
        value = single ? Value(0.0f) : Value(0.0);
        return ReplyVerdict::accepted;
    }

    std::size_t i = 0;
    std::string text;  // the number as the C library reads it
    if (f[i] == '+' || f[i] == '-') text += f[i++];
    bool whole = true;  // written without point or exponent
    if (i < f.size() && f[i] == '&') {
        ++i;
        int base = 8;
        if (i < f.size() && (f[i] == 'H' || f[i] == 'h')) {
            base = 16;
            ++i;
        } else if (i < f.size() && (f[i] == 'O' || f[i] == 'o')) {
            ++i;
        }
        const std::size_t first = i;
        while (i < f.size() && is_digit_in(f[i], base)) ++i;
        if (i == first) return ReplyVerdict::redo_from_start;
        const std::string_view digits(f.data() + first, i - first);
        text += "0x";
        text += base == 16 ? std::string(digits) : octal_as_hex(digits);
    } else {
        bool point = false;
        std::size_t digits = 0;
        for (; i < f.size(); ++i) {
            if (std::isdigit(static_cast<unsigned char>(f[i]))) {
                ++digits;
            } else if (f[i] == '.' && !point) {
                point = true;
            } else {
                break;
            }
            text += f[i];
        }
        if (digits == 0) return ReplyVerdict::redo_from_start;
        whole = !point;
        if (i < f.size() && std::string_view("EeDd").find(f[i]) != std::string_view::npos) {
            whole = false;
            ++i;
            text += 'e';
            if (i < f.size() && (f[i] == '+' || f[i] == '-')) text += f[i++];
            const std::size_t first = i;
            while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) text += f[i++];
            if (i == first) return ReplyVerdict::redo_from_start;
        }
    }

    char mark = 0;
    if (i < f.size() && std::string_view("#!%&").find(f[i]) != std::string_view::npos) mark = f[i++];
    if (i != f.size()) return ReplyVerdict::redo_from_start;

    if (mark == '%' || mark == '&') {
        const long double whole_value = std::strtold(text.c_str(), nullptr);
        const long double limit = mark == '%' ? 32768.0L : 2147483648.0L;
        if (!whole || whole_value < -limit || whole_value > limit - 1)
            return ReplyVerdict::type_mismatch;
    }

    if (single) {
        const float v = std::strtof(text.c_str(), nullptr);
        if (std::isinf(v)) return ReplyVerdict::overflow;
        value = v;
    } else {
        const double v = std::strtod(text.c_str(), nullptr);
        if (std::isinf(v)) return ReplyVerdict::overflow;
        value = v;
    }
    return ReplyVerdict::accepted;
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

ReplyVerdict parse_numeric_reply(std::string_view reply, std::span<const NumericTarget> targets) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = reply.find(',', start);
        fields.push_back(reply.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    std::vector<Value> values(targets.size());
    for (std::size_t k = 0; k < targets.size(); ++k) {
        if (k >= fields.size()) return ReplyVerdict::redo_from_start;
        const ReplyVerdict verdict = parse_field(fields[k], targets[k], values[k]);
        if (verdict != ReplyVerdict::accepted) return verdict;
    }
    if (fields.size() > targets.size()) return ReplyVerdict::redo_from_start;
    for (std::size_t k = 0; k < targets.size(); ++k) {
        if (auto* single = std::get_if<float*>(&targets[k]))
            **single = std::get<float>(values[k]);
        else
            *std::get<double*>(targets[k]) = std::get<double>(values[k]);
    }
    return ReplyVerdict::accepted;
}

bool parse_text_reply(std::string_view reply, std::string& text) {
    std::size_t i = 0;
    while (i < reply.size() && is_blank(reply[i])) ++i;
    if (i < reply.size() && reply[i] == '"') {
        const std::size_t close = reply.find('"', i + 1);
        if (close == std::string_view::npos) {
            text.assign(reply.substr(i + 1));
            return true;
        }
        for (std::size_t k = close + 1; k < reply.size(); ++k)
            if (!is_blank(reply[k])) return false;
        text.assign(reply.substr(i + 1, close - i - 1));
        return true;
    }
    std::string_view rest = reply.substr(i);
    if (rest.find(',') != std::string_view::npos) return false;
    while (!rest.empty() && is_blank(rest.back())) rest.remove_suffix(1);
    text.assign(rest);
    return true;
}

void clear_screen() {
    if (terminal::output_is_terminal()) terminal::write("\x1b[H\x1b[2J");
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
    if (wait_for_key({enter, 'Q', 'q'}) != enter) end_program();
}

void end_program() { throw ProgramEnd{}; }

}  // namespace console
