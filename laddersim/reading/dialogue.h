#pragma once
// Following the dialogue above a report: the replies it took (the last one to each prompt,
// none that "Redo from start" refused), and the figures the program printed before its report.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "laddersim/reading/lines.h"

namespace laddersim {

// The program whose dialogue a session shows.
enum class Program { cauerdsn, eqriplp, bwlp };

// What a report of the program stands for, for the layers after the reading.
const ProgramFacts& facts_of(Program program);

enum class Key { fc, fs, nz, amin, amax, order, r, type };

struct Prompt {
    std::string_view text;
    Program program;
    Key key;
    bool single;  // the program reads the reply into a single
    const char* name;
};

class Dialogue {
public:
    // Takes a line that is no report's: a prompt with its reply, a refusal, a printed figure.
    void take(const Lines& lines);

    std::optional<Program> program() const { return program_; }

    bool replied(Key key) const { return replies_.count(key) != 0; }

    // A reply is read when a report uses it: one refused by "Redo from start" never is.
    Printed reply(const Lines& lines, Key key, const char* what) const;

    // A figure printed above the report; InputError when the dialogue did not print it.
    Printed need(const Lines& lines, const std::optional<Printed>& figure, const char* what) const;

    // The figures the programs print before a report, until a report has used them.
    std::optional<Printed> cauer_ripple, cauer_f3, bandwidth, attenuation, order;

private:
    struct Reply {
        const Prompt* prompt;
        std::string text;
        int line;
    };
    void start_design();

    std::optional<Program> program_;
    std::map<Key, Reply> replies_;
    std::optional<Key> last_key_;
};

}  // namespace laddersim
