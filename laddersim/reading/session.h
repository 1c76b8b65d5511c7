#pragma once
// Reading a saved session of cauerdsn, eqriplp or bwlp: the requirements the dialogue shows,
// the figures the programs print, and every ladder report, rebuilt as a Ladder.

#include <istream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "laddersim/model/ladder.h"
#include "laddersim/model/frequency_map.h"

namespace laddersim {

// What the program that made a report stands for, as the layers after the reading need it:
// its name, the response it designs, and how its claims are read (its frequency unit is
// below). Which program it was is the reading's business alone.
struct ProgramFacts {
    const char* name = "";      // "cauerdsn"; "laddersim" for a ladder designed from requirements
    const char* response = "";  // "elliptic", ...; empty for a designed ladder, which names its own
    // Elliptic ladders: the shunt capacitors beside the series resonators carry no position of
    // their own, and the coupled-resonator form (all-pole only) does not apply.
    bool elliptic = false;
    // The ripple claim is the dialogue's reply, whose digits bound the exact ladder's ripple.
    bool ripple_as_replied = false;
    // FC is the half-power point, whatever ripple the dialogue names beside it ("Amax = 3DB").
    bool half_power_edge = false;
    // Designed here, not read from a report: no report line, and its claims in the shown unit.
    bool designed = false;
};

// A ladder laddersim designed from requirements itself.
inline constexpr ProgramFacts designed_ladder{.name = "laddersim", .designed = true};

// A figure as the session shows it: its value, the step of its last digit (0 when the value is
// exact, such as a reply), the text as printed, and its line.
struct Printed {
    Value value;
    std::string text;
    int line = 0;
};

struct Design {
    ProgramFacts program;  // the program that made the report
    int report_line = 0;
    // How the design's frequencies are seen: the report's own view (a low-pass, or a high-pass
    // through u = 1/f), or the transform that made `ladder` from the report's low-pass.
    FrequencyMap map = FrequencyMap::low_pass();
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

    // Set when the ladder is not the report's own but made from its low-pass through `map`.
    // Everything above stays as the report printed it, for the low-pass.
    std::optional<Ladder> lowpass;

    // A ladder designed from requirements: its response as the heading names it, such as
    // "Chebyshev 0.1 dB, order 7". Its claims are the requirements and what the response gives.
    std::string designed;
};

// Where a design comes from, for headings: "report at line 17", or "designed from requirements".
std::string origin_text(const Design& design);

// The ripple the report claims its pass band keeps: the replied ripple, or the 3.01 dB of a
// maximally flat ladder's edge.
long double claimed_ripple_db(const Design& design);

// The unit every line shows the design's frequencies in, by the engineering-units rule (see
// ladder/units.h): the prefix that suits its pass-band edge, or for a transformed design its
// centre (Hz, kHz, MHz or GHz), whichever unit the program's dialogue asked in.
struct FrequencyUnit {
    std::string name;    // "kHz"
    long double per_hz;  // the factor from hertz to it

    // A frequency in it with the digits every line of text gives one: "1.5 kHz".
    std::string text(long double hz) const;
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
