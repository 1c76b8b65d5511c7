#include "laddersim/rendering/wrapped_text.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "laddersim/model/units.h"

namespace laddersim {

namespace {

// A unit symbol after a number ("1.2 kHz", "40 dB") stays on the number's line: a reader
// and a script both take the two as one quantity.
bool is_unit_after(const std::string& previous, const std::string& word) {
    if (previous.empty() || !std::isdigit(static_cast<unsigned char>(previous.back()))) return false;
    std::string symbol = word;
    while (!symbol.empty() && std::ispunct(static_cast<unsigned char>(symbol.back()))) symbol.pop_back();
    for (const SiPrefix& p : si_prefixes())
        for (const char* unit : {"Hz", "dB", "ohm", "H", "F", "s"})
            if (symbol == std::string(p.symbol) + unit) return true;
    return false;
}

}  // namespace

void print_wrapped(std::ostream& out, const std::string& lead, const std::string& text,
                   std::size_t indent) {
    // The words, with each unit joined to the number before it.
    std::istringstream in(text);
    std::vector<std::string> chunks;
    std::string previous, word;
    while (in >> word) {
        if (!chunks.empty() && is_unit_after(previous, word)) chunks.back() += ' ' + word;
        else chunks.push_back(word);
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
