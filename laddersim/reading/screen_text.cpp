/*
 * Rebuilds what a line showed on the screen by replaying its bytes: escape sequences are skipped,
 * erase keys take back the last character kept, and other control bytes except tabs are dropped.
 */
#include "laddersim/reading/screen_text.h"

#include <algorithm>

#include "console/keys.h"

namespace laddersim {

std::string screen_line(std::string raw) {
    namespace key = console::key;
    // Most lines of a saved session hold no control byte at all, and stand as they are.
    const auto control = [](char ch) {
        // Where char is signed, a byte above 127 would be negative and pass for a control byte
        // without this cast.
        const unsigned char c = static_cast<unsigned char>(ch);
        return (c < key::first_printable && c != key::tab) || c == key::del;
    };
    if (std::none_of(raw.begin(), raw.end(), control)) return raw;
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c == key::escape) {
            if (i + 1 < raw.size() && key::opens_sequence(raw[i + 1])) {
                // Steps over the escape and the opening byte; the scan then stops on the
                // sequence's final byte, which the for loop's own ++i passes.
                i += 2;
                while (i < raw.size() && !key::ends_sequence(raw[i])) ++i;
            }
        } else if (key::is_erase(c)) {
            if (!out.empty()) out.pop_back();
        } else if (c >= key::first_printable || c == key::tab) {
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
    // substr stops at the end of s, so a line shorter than the prefix compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace laddersim
