#pragma once
// Reading a saved session of cauerdsn, eqriplp or bwlp: the requirements the dialogue shows,
// the figures the programs print, and every ladder report, rebuilt as a Ladder.

#include <istream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "laddersim/ladder/ladder.h"
#include "laddersim/ladder/transform.h"

namespace laddersim {

// The program that printed a report; `requirements` for a ladder laddersim designed itself.
enum class Program { cauerdsn, eqriplp, bwlp, requirements };

const char* program_name(Program p);

// A figure as the session shows it: its value, the step of its last digit (0 when the value is
// exact, such as a reply), the text as printed, and its line.
struct Printed {
    Value value;
    std::string text;
    int line = 0;
};

struct Design {
    Program program = Program::cauerdsn;
    int report_line = 0;
    bool high_pass = false;
    long double pass_edge_hz = 0;  // FC
    long double stop_edge_hz = 0;  // FS
    bool frequencies_in_khz = false;
    Ladder ladder;

    // What the session claims; a figure the program does not print stays empty.
    std::optional<Printed> ripple_db;
    std::optional<Printed> f3_hz;
    bool f3_is_estimate = false;
    std::optional<Printed> stop_edge_loss_db;
    std::optional<Printed> stop_min_db;  // Amin as replied, when the dialogue asked for it
    bool stop_band_equiripple = false;  // elliptic: the rejection holds over the whole stop band
    std::optional<Printed> delay_s;
    std::vector<Printed> poles_hz;      // by section number, from section 1
    Printed source_r;
    std::optional<Printed> load_r;      // empty: open load

    // Set when the ladder is not the report's own but made from its low-pass by a frequency
    // transform. Everything above stays as the report printed it, for the low-pass.
    std::optional<Transform> transform;
    bool coupled = false;  // the narrow-band coupled-resonator form, not the exact image
    std::optional<Ladder> lowpass;  // the report's own ladder, when `ladder` was made from it

    // A ladder designed from requirements: its response as the heading names it, such as
    // "Chebyshev 0.1 dB, order 7". Its claims are the requirements and what the response gives.
    std::string designed;
};

// Where a design comes from, for headings: "report at line 17", or "designed from requirements".
std::string origin_text(const Design& design);

// The unit every line shows the design's frequencies in, by the engineering-units rule (see
// ladder/units.h): the prefix that suits its pass-band edge, or for a transformed design its
// centre (Hz, kHz, MHz or GHz), whichever unit the program's dialogue asked in.
struct FrequencyUnit {
    std::string name;    // "kHz"
    long double per_hz;  // the factor from hertz to it
};
FrequencyUnit frequency_unit(const Design& design);
// The unit the design's claimed frequencies are in: the dialogue's for the report's own claims
// (kHz or Hz), the shown unit for the claims a transform carries to its bands.
FrequencyUnit claimed_frequency_unit(const Design& design);

// Bad input, with the session line it concerns (0 when it concerns the whole input).
struct InputError : std::runtime_error {
    InputError(int line_number, const std::string& message)
        : std::runtime_error(message), line(line_number) {}
    int line;
};

// The limits of a session, which a file of junk meets at once and a session of any length
// never does: no program prints a line of more than 80 columns (a terminal's capture adds its
// escape sequences and line editing), and every ladder report, with the dialogue above it,
// ends within a few kilobytes of the one before it. A limit on the whole input would refuse
// a long valid session; this one refuses junk after its first MiB, whatever its size.
inline constexpr std::size_t max_line_bytes = 64 * 1024;
inline constexpr std::size_t max_text_between_reports = std::size_t{1} << 20;

class Lines;
class Dialogue;

// The ladder reports of a session one at a time, in order, each as soon as its last line is
// read: memory stays that of one report however long the session is.
class SessionReader {
public:
    explicit SessionReader(std::istream& in);
    ~SessionReader();
    SessionReader(const SessionReader&) = delete;
    SessionReader& operator=(const SessionReader&) = delete;

    // The next design; empty at the end of the input. Throws InputError.
    std::optional<Design> next();

private:
    std::unique_ptr<Lines> lines_;
    std::unique_ptr<Dialogue> dialogue_;
};

// Every ladder report of the session, in order. Throws InputError.
std::vector<Design> read_session(std::istream& in);

}  // namespace laddersim
