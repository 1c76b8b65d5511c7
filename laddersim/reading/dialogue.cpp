/*
 * Follows a printed session line by line and remembers what later reports need: the replies to
 * prompts, the program that asked, and the figures it computed. take() must see the lines in
 * order, since a repeated reply is filed under the prompt before it, and a pass-band edge prompt
 * starts a new design and forgets the old one. Report readers then fetch values with reply() and
 * need(), which raise an error when one is absent.
 */
#include "laddersim/reading/dialogue.h"

#include "cauerdsn/report_texts.h"
#include "laddersim/reading/printed_numbers.h"
#include "laddersim/reading/screen_text.h"
#include "lowpass/dialogue.h"
#include "lowpass/report_texts.h"

namespace laddersim {

// The facts are static, so the reference stays valid for the whole run. The return after the
// switch covers a value outside the enumeration.
const ProgramFacts& facts_of(Program p) {
    static constexpr ProgramFacts cauerdsn{
        .name = "cauerdsn", .response = "elliptic", .elliptic = true, .ripple_as_replied = true};
    static constexpr ProgramFacts eqriplp{.name = "eqriplp", .response = "equal-ripple"};
    static constexpr ProgramFacts bwlp{.name = "bwlp", .response = "maximally flat", .half_power_edge = true};
    switch (p) {
    case Program::cauerdsn: return cauerdsn;
    case Program::eqriplp: return eqriplp;
    case Program::bwlp: return bwlp;
    }
    return cauerdsn;
}

namespace {

namespace ct = cauerdsn::texts;
namespace lt = lowpass::texts;

// The text that opens a line, the program that prints it, the key its reply is kept under, a flag
// passed on to the number reader, and the name used in errors. take() uses the first row that
// matches, and replies keep pointers to these rows.
constexpr Prompt prompts[] = {
    {ct::pass_band_edge_prompt, Program::cauerdsn, Key::fc, false, "pass-band edge"},
    {ct::stop_band_edge_prompt, Program::cauerdsn, Key::fs, false, "stop-band edge"},
    {ct::zeros_prompt, Program::cauerdsn, Key::nz, true, "number of zeros"},
    {ct::rejection_prompt, Program::cauerdsn, Key::amin, true, "stop-band rejection"},
    {ct::resistance_prompt, Program::cauerdsn, Key::r, true, "resistance"},
    {lt::eqriplp_pass_band_prompt, Program::eqriplp, Key::fc, true, "pass-band edge"},
    {lt::eqriplp_ripple_prompt, Program::eqriplp, Key::amax, true, "ripple"},
    {lt::eqriplp_order_prompt, Program::eqriplp, Key::order, true, "order"},
    {lowpass::min_attenuation_question, Program::eqriplp, Key::amin, true, "stop-band attenuation"},
    {lt::eqriplp_stop_band_prompt, Program::eqriplp, Key::fs, true, "stop-band edge"},
    {lt::eqriplp_resistance_prompt, Program::eqriplp, Key::r, true, "resistance"},
    {lt::bwlp_pass_band_prompt, Program::bwlp, Key::fc, true, "pass-band edge"},
    {lt::bwlp_order_prompt, Program::bwlp, Key::order, true, "order"},
    {lt::bwlp_stop_band_prompt, Program::bwlp, Key::fs, true, "stop-band edge"},
    {lt::bwlp_resistance_prompt, Program::bwlp, Key::r, true, "resistance"},
    // Both low-pass programs ask the type alike; the program is the one asked last.
    {lowpass::termination_question, Program::eqriplp, Key::type, true, "termination type"},
};

constexpr std::string_view redo = "Redo from start";

}  // namespace

// Replies, program, last key and computed figures all go back to their initial state.
void Dialogue::start_design() {
    *this = Dialogue{};
}

void Dialogue::take(const Lines& lines) {
    const std::string& l = lines.here();
    auto take_reply = [&](const Prompt& p, std::string_view text) {
        // A later reply to the same key replaces the earlier one. The text is kept unread, with
        // its line number for errors.
        replies_[p.key] = Reply{&p, std::string(trim(text)), lines.number()};
    };
    // last_key_ is kept while the reply is erased, so that the new reply on a following "? " line
    // still finds its prompt.
    if (trim(l) == redo) {
        // The reply above was refused; the one that follows replaces it.
        if (last_key_) replies_.erase(*last_key_);
        return;
    }
    // A line with a bare question mark carries a reply without its prompt. The row is found by key
    // and current program; for the termination type the key suffices, because the table lists it
    // under one program while both ask it.
    if (starts_with(l, "? ") && last_key_) {
        for (const Prompt& p : prompts)
            if (p.key == *last_key_ && (program_ == p.program || p.key == Key::type))
                take_reply(p, std::string_view(l).substr(2));
        return;
    }
    for (const Prompt& p : prompts) {
        if (!starts_with(l, p.text)) continue;
        const std::string_view rest = std::string_view(l).substr(p.text.size());
        // The question mark must follow the prompt directly; otherwise the line may belong to a
        // longer prompt further down the table.
        if (!starts_with(rest, "? ")) continue;
        // This has to come before program_ and last_key_ are set, because the reset would clear
        // them again.
        if (p.key == Key::fc) start_design();
        // The termination question is shared, so it says nothing about which program is running.
        if (p.key != Key::type) program_ = p.program;
        last_key_ = p.key;
        take_reply(p, rest.substr(2));
        return;
    }
    const std::string_view s(l);
    // What is no prompt may be a line of results. Labels are tested in turn, and a line that
    // matches none is ignored.
    if (starts_with(s, ct::ripple_label)) {
        const std::string_view v = s.substr(ct::ripple_label.size());
        cauer_ripple = lines.number_at(v, free_format_number(v, 7), "pass-band ripple");
    } else if (starts_with(s, ct::f3_label)) {
        const std::string_view v = s.substr(ct::f3_label.size());
        cauer_f3 = lines.number_at(v, free_format_number(v, 16), "3 dB frequency");
    } else if (starts_with(s, lt::bandwidth_label)) {
        std::string_view v = s.substr(lt::bandwidth_label.size());
        const auto unit = v.find(lt::bandwidth_unit);
        // The number is cut off before its unit, so that the parser sees nothing but the figure;
        // without the unit the line counts as incomplete.
        if (unit == std::string_view::npos) lines.fail("bandwidth line cut short");
        v = v.substr(0, unit);
        bandwidth = lines.number_at(v, printed_number(v), "3 dB bandwidth");
    } else if (starts_with(s, lt::attenuation_label)) {
        const std::string_view v = s.substr(lt::attenuation_label.size());
        const std::string_view n_label = trim(lt::order_label);
        const auto db = v.find("DB");
        const auto n = v.find(n_label);
        // One line holds two figures: the attenuation before "DB" and the order after its label.
        // Both markers must be present and in that sequence, or the cuts below would take the
        // wrong text.
        if (db == std::string_view::npos || n == std::string_view::npos || n < db)
            lines.fail("attenuation line cut short");
        attenuation = lines.number_at(v.substr(0, db), free_format_number(v.substr(0, db), 7), "attenuation");
        const std::string_view nv = v.substr(n + n_label.size());
        order = lines.number_at(nv, free_format_number(nv, 7), "order");
    }
}

// `what` completes the message, so it should be a noun such as "order". The error is raised at the
// reader's current line, which is the report and not the dialogue.
Printed Dialogue::need(const Lines& lines, const std::optional<Printed>& figure, const char* what) const {
    if (!figure) lines.fail(std::string("report without the ") + what + " of its dialogue above it");
    return *figure;
}

Printed Dialogue::reply(const Lines& lines, Key key, const char* what) const {
    const auto it = replies_.find(key);
    // A missing reply goes through need() with an empty figure, so both cases give the same
    // message.
    if (it == replies_.end()) return need(lines, std::nullopt, what);
    const Reply& r = it->second;
    // Replies are parsed here and not in take(), so one that was refused and replaced never causes
    // an error.
    const auto v = reply_number(r.text, r.prompt->single);
    // The error carries the line of the reply itself, which may be far above the report being
    // read.
    if (!v) throw InputError(r.line, std::string("cannot read the ") + r.prompt->name + " '" + r.text + "'");
    return Printed{*v, r.text, r.line};
}

}  // namespace laddersim
