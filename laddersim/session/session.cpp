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
    }
    return "";
}

FrequencyUnit frequency_unit(const Design& d) {
    const long double f = d.transform ? centre_hz(*d.transform) : d.pass_edge_hz;
    const SiPrefix& p = prefix_for(f, 6, 0, 9);
    return {std::string(p.symbol) + "Hz", 1 / p.factor};
}

FrequencyUnit claimed_frequency_unit(const Design& d) {
    if (d.transform) return frequency_unit(d);
    return d.frequencies_in_khz ? FrequencyUnit{"kHz", 1e-3L} : FrequencyUnit{"Hz", 1};
}

namespace {

// The session's lines as the screen showed them. Read in blocks with a bound on the whole and
// on each line: a file of junk costs no more memory than a session could, and is refused as
// soon as it is seen to be one.
Lines screen_lines(std::istream& in) {
    Lines lines;
    std::string raw;
    std::size_t total = 0;
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        const std::size_t n = static_cast<std::size_t>(in.gcount());
        total += n;
        if (total > max_session_bytes)
            throw InputError(0, "larger than " + std::to_string(max_session_bytes >> 20) +
                                    " MiB: not a saved session");
        for (std::size_t k = 0; k < n; ++k) {
            if (block[k] != '\n') {
                if (raw.size() >= max_line_bytes)
                    throw InputError(static_cast<int>(lines.text.size()) + 1,
                                     "a line longer than " + std::to_string(max_line_bytes) +
                                         " bytes: not a saved session");
                raw += block[k];
                continue;
            }
            lines.text.push_back(screen_line(raw));
            raw.clear();
        }
    }
    if (in.bad()) throw InputError(0, "cannot be read to its end");
    if (!raw.empty()) lines.text.push_back(screen_line(raw));
    return lines;
}

}  // namespace

std::vector<Design> read_session(std::istream& in) {
    Lines lines = screen_lines(in);
    Dialogue dialogue;
    const std::string_view low_pass = trim(cauerdsn::texts::low_pass_title);
    const std::string_view high_pass = trim(cauerdsn::texts::high_pass_title);
    std::vector<Design> out;
    for (lines.at = 0; lines.at < lines.text.size(); ++lines.at) {
        const std::string& l = lines.here();
        const std::string_view t = trim(l);
        if (t == low_pass || t == high_pass) {
            out.push_back(read_elliptic_report(lines, dialogue, t == high_pass));
        } else if (starts_with(l, lowpass::texts::delay_label)) {
            out.push_back(read_all_pole_report(lines, dialogue));
        } else {
            dialogue.take(lines);
        }
    }
    return out;
}

}  // namespace laddersim
