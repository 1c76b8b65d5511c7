#include "laddersim/rendering/wrapped_text.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "laddersim/model/units.h"

namespace laddersim {

namespace {

// A unit symbol after a number ("1.2 kHz", "40 dB") stays on the number's line: a reader
// and a script both take the two as one quantity.
bool is_unit_after(std::string_view previous, std::string_view word) {
    if (previous.empty() || !std::isdigit(static_cast<unsigned char>(previous.back()))) return false;
    while (!word.empty() && std::ispunct(static_cast<unsigned char>(word.back()))) word.remove_suffix(1);
    for (std::string_view unit : {"Hz", "dB", "ohm", "H", "F", "s"}) {
        if (!word.ends_with(unit)) continue;
        const std::string_view prefix = word.substr(0, word.size() - unit.size());
        for (const SiPrefix& p : si_prefixes())
            if (prefix == p.symbol) return true;
    }
    return false;
}

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

void print_wrapped(std::ostream& out, const std::string& lead, const std::string& text,
                   std::size_t indent) {
    // The words (runs of anything but white space), with each unit joined to the number
    // before it.
    std::vector<std::string> chunks;
    std::string_view previous;
    for (std::size_t i = 0;;) {
        while (i < text.size() && is_blank(text[i])) ++i;
        if (i == text.size()) break;
        const std::size_t start = i;
        while (i < text.size() && !is_blank(text[i])) ++i;
        const std::string_view word(text.data() + start, i - start);
        if (!chunks.empty() && is_unit_after(previous, word)) chunks.back().append(" ").append(word);
        else chunks.emplace_back(word);
        previous = word;
    }
    std::string line = lead;
    // The lead ends in a blank when words follow it on its line.
    if (!line.empty() && line.back() == ' ') line.pop_back();
    bool at_line_start = line.empty(), line_has_words = false;
    for (const std::string& chunk : chunks) {
        if (line_has_words && line.size() + 1 + chunk.size() > 78) {
            out << line << "\n";
            line = std::string(indent, ' ');
            at_line_start = true;
        }
        if (!at_line_start) line += ' ';
        line += chunk;
        at_line_start = false;
        line_has_words = true;
    }
    out << line << "\n";
}

}  // namespace laddersim
