/*
 * Reduces a raw terminal capture to the text left on the screen, and supplies the blank trimming
 * and prefix test for matching it.
 */
#include "laddersim/session/screen_text.h"

namespace laddersim {

std::string screen_line(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c == 0x1b) {
            if (i + 1 < raw.size() && (raw[i + 1] == '[' || raw[i + 1] == 'O')) {
                // Stops on the sequence's final byte, which the loop's own step then passes; a
                // sequence cut off by the line's end is dropped.
                i += 2;
                while (i < raw.size() && !(raw[i] >= 0x40 && raw[i] <= 0x7e)) ++i;
            }
        } else if (c == 0x08 || c == 0x7f) {
            // Rubs out one byte, so "ab", backspace, "c" gives "ac".
            if (!out.empty()) out.pop_back();
        } else if (c >= 0x20 || c == '\t') {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace laddersim
