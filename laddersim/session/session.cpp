/*
 * Splits a saved session into its ladder reports and returns each as a Design.
 * SessionReader::next() walks the lines: a title or delay label hands over to a report reader, and
 * other lines go to the dialogue, which those readers also receive. Both objects live across
 * calls, so a call resumes where the last one ended.
 */
#include "laddersim/session/session.h"

#include <string>

#include "cauerdsn/report_texts.h"
#include "laddersim/ladder/units.h"
#include "laddersim/session/dialogue.h"
#include "laddersim/session/lines.h"
#include "laddersim/session/reports.h"
#include "laddersim/session/screen_text.h"
#include "lowpass/report_texts.h"

namespace laddersim {

const char* program_name(Program p) {
    switch (p) {
    case Program::cauerdsn: return "cauerdsn";
    case Program::eqriplp: return "eqriplp";
    case Program::bwlp: return "bwlp";
    case Program::requirements: return "laddersim";
    }
    return "";
}

std::string origin_text(const Design& d) {
    return d.program == Program::requirements ? "designed from requirements"
                                              : "report at line " + std::to_string(d.report_line);
}

FrequencyUnit frequency_unit(const Design& d) {
    // A transformed design keeps the low-pass edge in pass_edge_hz, so its centre has to choose
    // the prefix.
    const long double f = d.transform ? centre_hz(*d.transform) : d.pass_edge_hz;
    const SiPrefix& p = prefix_for(f, 6, 0, 9);
    // The factor is inverted to go from hertz to the unit: 1000 for kilo gives 0.001.
    return {std::string(p.symbol) + "Hz", 1 / p.factor};
}

FrequencyUnit claimed_frequency_unit(const Design& d) {
    // A transform carries its claims to the bands, and a designed ladder claims in its own unit.
    if (d.transform || d.program == Program::requirements) return frequency_unit(d);
    return d.frequencies_in_khz ? FrequencyUnit{"kHz", 1e-3L} : FrequencyUnit{"Hz", 1};
}

SessionReader::SessionReader(std::istream& in)
    : lines_(std::make_unique<Lines>(in)), dialogue_(std::make_unique<Dialogue>()) {}

// Defined here because unique_ptr needs Lines and Dialogue complete to delete them.
SessionReader::~SessionReader() = default;

std::optional<Design> SessionReader::next() {
    static const std::string_view low_pass = trim(cauerdsn::texts::low_pass_title);
    static const std::string_view high_pass = trim(cauerdsn::texts::high_pass_title);
    Lines& lines = *lines_;
    for (; lines.has(lines.at); ++lines.at) {
        lines.forget_before_here();
        const std::string& l = lines.here();
        const std::string_view t = trim(l);
        std::optional<Design> d;
        if (t == low_pass || t == high_pass) {
            d = read_elliptic_report(lines, *dialogue_, t == high_pass);
        } else if (starts_with(l, lowpass::texts::delay_label)) {
            d = read_all_pole_report(lines, *dialogue_);
        } else {
            dialogue_->take(lines);
            continue;
        }
        lines.report_ends_here();
        // The return skips the loop's own step, so the line is passed here, or the next call would
        // meet it again.
        ++lines.at;
        return d;
    }
    return std::nullopt;
}

std::vector<Design> read_session(std::istream& in) {
    SessionReader reader(in);
    // An InputError from a later report also discards the designs gathered so far; callers wanting
    // those use SessionReader.
    std::vector<Design> out;
    while (std::optional<Design> d = reader.next()) out.push_back(std::move(*d));
    return out;
}

}  // namespace laddersim
