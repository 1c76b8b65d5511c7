// Mutated sessions of the real programs: whatever a file holds, laddersim ends in bounded
// time with status 0, 1 or 2, and prints no nan or inf. The mutations are those that saved
// files suffer (a value replaced by an extreme one, lines dropped, duplicated or cut, two
// sessions spliced, binary noise, CRLF, tabs), drawn from a fixed seed so that a failure
// repeats.

#include <cctype>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

using test::run;
using test::session;
using test::TempDir;

// Where the printed numbers of a line lie: digits with a point, an exponent after E or D.
std::vector<std::pair<std::size_t, std::size_t>> number_spans(const std::string& l) {
    auto digit = [&](std::size_t k) { return k < l.size() && l[k] >= '0' && l[k] <= '9'; };
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t k = 0; k < l.size();) {
        if (!digit(k) && !(l[k] == '.' && digit(k + 1))) {
            ++k;
            continue;
        }
        const std::size_t from = k;
        while (digit(k) || l[k] == '.') ++k;
        if (k < l.size() && (l[k] == 'E' || l[k] == 'D')) {
            std::size_t e = k + 1;
            if (e < l.size() && (l[e] == '+' || l[e] == '-')) ++e;
            if (digit(e)) {
                k = e;
                while (digit(k)) ++k;
            }
        }
        spans.emplace_back(from, k - from);
    }
    return spans;
}

// "nan" or "inf" as a word of its own, in any case: what a C library prints for them.
bool shows_nan_or_inf(const std::string& text) {
    auto letter = [&](std::size_t k) { return k < text.size() && std::isalpha(static_cast<unsigned char>(text[k])); };
    for (std::size_t k = 0; k + 3 <= text.size(); ++k) {
        std::string w = text.substr(k, 3);
        for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if ((w == "nan" || w == "inf") && (k == 0 || !letter(k - 1)) && !letter(k + 3)) return true;
    }
    return false;
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string joined(const std::vector<std::string>& lines, const char* end = "\n") {
    std::string s;
    for (const std::string& l : lines) s += l + end;
    return s;
}

// One mutation of a session, chosen by the generator; `other` is a second session to splice.
std::string mutated(const std::string& text, const std::string& other, std::mt19937& g) {
    auto lines = split_lines(text);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(g); };
    static const char* const extremes[] = {"0", "1E+38", "-1E-38", "1D+308", "-0", ".", "1E-4951", "9D+4931"};
    switch (pick(9)) {
    case 0: {  // a printed number replaced by an extreme one
        std::string& l = lines[pick(lines.size())];
        const auto found = number_spans(l);
        if (found.empty()) break;
        const auto [at, length] = found[pick(found.size())];
        l = l.substr(0, at) + extremes[pick(std::size(extremes))] + l.substr(at + length);
        break;
    }
    case 1: lines.erase(lines.begin() + static_cast<long>(pick(lines.size()))); break;
    case 2: {
        const std::size_t k = pick(lines.size());
        lines.insert(lines.begin() + static_cast<long>(k), lines[k]);
        break;
    }
    case 3: {
        std::string& l = lines[pick(lines.size())];
        l = l.substr(0, pick(l.size() + 1));
        break;
    }
    case 4: {  // the head of one session and the tail of another
        const auto tail = split_lines(other);
        lines.resize(pick(lines.size()));
        lines.insert(lines.end(), tail.begin() + static_cast<long>(pick(tail.size())), tail.end());
        break;
    }
    case 5: {
        std::string s = joined(lines);
        for (int k = 0; k < 16; ++k) s[pick(s.size())] = static_cast<char>(pick(256));
        return s;
    }
    case 6: return joined(lines, "\r\n");
    case 7: {
        std::string s = joined(lines);
        for (char& c : s)
            if (c == ' ' && pick(4) == 0) c = '\t';
        return s;
    }
    case 8: lines.resize(pick(lines.size()) + 1); break;  // the file cut short
    }
    return joined(lines);
}

class Fuzz : public testing::TestWithParam<int> {};

TEST_P(Fuzz, AnyFileEndsSoonWithAStatusAndNoNanOrInf) {
    const std::vector<std::string> sessions = {
        session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"),
        session(CAUERDSN_PROGRAM, "1.2\n1\n2\n50\n600\n\n1\n1.05\n15\n80\n600\nq"),
        session(EQRIPLP_PROGRAM, "1000\n0.5\ny\n4\n2000\n50\n1\nq"),
        session(EQRIPLP_PROGRAM, "1000\n0.5\ny\n5\n2000\n50\n2\nq"),
        session(BWLP_PROGRAM, "1000\ny\n7\n2000\n50\n1\nq"),
    };
    TempDir dir;
    std::mt19937 g(static_cast<unsigned>(13 + GetParam()));
    const std::string out = (dir.path / "out").string();
    int seen[3] = {0, 0, 0};
    for (int trial = 0; trial < 500; ++trial) {
        const std::string& text = sessions[g() % sessions.size()];
        const std::string& other = sessions[g() % sessions.size()];
        std::string input = mutated(text, other, g);
        if (g() % 3 == 0) input = mutated(input, other, g);
        const std::string file = dir.write("in.txt", input);
        // Every output at once; ten seconds is far beyond any run and stops a search without end.
        const auto r = run("timeout 10 '" LADDERSIM_PROGRAM "' --plot --series E12 --svg '" + out +
                           ".svg' --spice '" + out + ".cir' '" + file + "' 2>&1");
        SCOPED_TRACE("trial " + std::to_string(trial) + ", input:\n" + input.substr(0, 4000));
        ASSERT_TRUE(r.status == 0 || r.status == 1 || r.status == 2) << "status " << r.status << "\n" << r.out;
        ++seen[r.status];
        ASSERT_FALSE(shows_nan_or_inf(r.out)) << r.out;
        for (const char* suffix : {".svg", ".cir"})
            for (const auto& entry : std::filesystem::directory_iterator(dir.path))
                if (entry.path().extension() == suffix) {
                    const std::string written = test::read_file(entry.path());
                    ASSERT_FALSE(shows_nan_or_inf(written)) << entry.path();
                    std::filesystem::remove(entry.path());
                }
    }
    // Mutations that reach every verdict: passes, ladders that do not pass, and bad input.
    for (int status : {0, 1, 2}) EXPECT_GT(seen[status], 0) << "no run ended with status " << status;
}

INSTANTIATE_TEST_SUITE_P(Seeds, Fuzz, testing::Range(0, 4));

}  // namespace
}  // namespace laddersim
