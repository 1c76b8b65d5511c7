#include "laddersim/session/session.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>

#include "cauerdsn/design_state.h"
#include "console/reply_rules.h"
#include "lowpass/element_scaling.h"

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
    return d.frequencies_in_khz ? FrequencyUnit{"kHz", 1e-3L} : FrequencyUnit{"Hz", 1};
}

namespace {

// ---------------------------------------------------------------- lines as the screen showed them

// A session saved from a terminal carries what the screen was sent: the clear-screen sequence,
// carriage returns, and the echo of line editing. Keep only what the screen finally showed.
std::string screen_line(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c == 0x1b) {
            if (i + 1 < raw.size() && (raw[i + 1] == '[' || raw[i + 1] == 'O')) {
                i += 2;
                while (i < raw.size() && !(raw[i] >= 0x40 && raw[i] <= 0x7e)) ++i;
            }
        } else if (c == 0x08 || c == 0x7f) {
            if (!out.empty()) out.pop_back();
        } else if (c >= 0x20 || c == '\t') {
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
    return s.substr(0, prefix.size()) == prefix;
}

// ---------------------------------------------------------------- numbers

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A number as the programs print it: sign, digits with at most one point, and an exponent
// with E (single) or D (double). The step is one unit of the last digit shown.
std::optional<Value> printed_number(std::string_view text) {
    text = trim(text);
    std::size_t i = 0;
    std::string c_text;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) c_text += text[i++];
    int digits = 0, after_point = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (is_digit(text[i])) {
            ++digits;
            if (point) ++after_point;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        c_text += text[i];
    }
    if (digits == 0) return std::nullopt;
    long exponent = 0;
    if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
        ++i;
        const std::size_t first = i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t digits_from = i;
        while (i < text.size() && is_digit(text[i])) ++i;
        if (i == digits_from) return std::nullopt;
        exponent = std::strtol(std::string(text.substr(first, i - first)).c_str(), nullptr, 10);
        c_text += 'e';
        c_text += text.substr(first, i - first);
    }
    if (i != text.size()) return std::nullopt;
    const long double v = std::strtold(c_text.c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return Value{v, std::pow(10.0L, static_cast<long double>(exponent - after_point))};
}

// A free-format number hides its trailing zeros: its true step is that of its last
// significant digit (7 for a single, 16 for a double), which may be finer than the digits shown.
std::optional<Value> free_format_number(std::string_view text, int significant) {
    auto n = printed_number(text);
    if (n && n->v != 0) {
        const long double e = std::floor(std::log10(std::fabs(n->v)));
        n->step = std::fmin(n->step, std::pow(10.0L, e - (significant - 1)));
    }
    return n;
}

// A reply as the dialogue read it: by the console's own reply rules, straight into a single
// or a double, as the program's target was.
std::optional<Value> reply_number(std::string_view raw, bool single) {
    float as_single = 0;
    double as_double = 0;
    const console::NumericTarget target[] = {single ? console::NumericTarget(&as_single)
                                                    : console::NumericTarget(&as_double)};
    if (console::parse_numeric_reply(raw, target) != console::ReplyVerdict::accepted)
        return std::nullopt;
    return Value{single ? as_single : as_double, 0};
}

// ---------------------------------------------------------------- the dialogue

enum class Key { fc, fs, nz, amin, amax, order, r, type };

struct Prompt {
    std::string_view text;
    Program program;
    Key key;
    bool single;  // the program reads the reply into a single
    const char* name;
};

constexpr Prompt prompts[] = {
    {"PASS BAND EDGE  (KHZ)= ", Program::cauerdsn, Key::fc, false, "pass-band edge"},
    {"STOP BAND EDGE  (KHZ)= ", Program::cauerdsn, Key::fs, false, "stop-band edge"},
    {"NUMBER OF FINITE ZEROS (1-15)= ", Program::cauerdsn, Key::nz, true, "number of zeros"},
    {"STOP BAND REJECTION (DB)= ", Program::cauerdsn, Key::amin, true, "stop-band rejection"},
    {"NOMINAL OHMS RESISTANCE = ", Program::cauerdsn, Key::r, true, "resistance"},
    {"ENTER PASSBAND FREQUENCY (FC) IN Hz ", Program::eqriplp, Key::fc, true, "pass-band edge"},
    {"ENTER PASSBAND RIPPLE (Amax) IN DB ", Program::eqriplp, Key::amax, true, "ripple"},
    {"WHAT IS THE ORDER (MUST BE LESS THAN 20) ", Program::eqriplp, Key::order, true, "order"},
    {"ENTER THE MINIMUM STOPBAND ATTENUATION (Amin) IN DB ", Program::eqriplp, Key::amin, true,
     "stop-band attenuation"},
    {"ENTER THE STOPBAND FREQUENCY (FS) IN Hz ", Program::eqriplp, Key::fs, true,
     "stop-band edge"},
    {"ENTER TERMINATION RESISTANCE IN OHMS ", Program::eqriplp, Key::r, true, "resistance"},
    {"Amax = 3DB,   ENTER PASSBAND FREQUENCY (FC) IN HZ ", Program::bwlp, Key::fc, true,
     "pass-band edge"},
    {"WHAT IS THE ORDER (MUST BE LESS THAN 20)", Program::bwlp, Key::order, true, "order"},
    {"ENTER THE STOPBAND FREQUENCY (FS) IN HZ ", Program::bwlp, Key::fs, true, "stop-band edge"},
    {"ENTER THE TERMINATION RESISTANCES IN OHMS ", Program::bwlp, Key::r, true, "resistance"},
    // Both Chebyshev and Butterworth ask the type alike; the program is the one asked last.
    {"SELECT TERMINATION TYPE ( 1 ) EQUAL OR ( 2 ) EXTREME ", Program::eqriplp, Key::type, true,
     "termination type"},
};

constexpr std::string_view redo = "Redo from start";
constexpr std::string_view cauer_ripple = "PASSBAND RIPPLE  (DB)= ";
constexpr std::string_view cauer_f3 = "3 DB (KHZ) ABOUT = ";
constexpr std::string_view cheb_f3 = "THE 3 DB BANDWIDTH OF THIS LOWPASS WILL BE: ";
constexpr std::string_view attenuation = "ATTENUATION OF THIS LOWPASS AT (FS) WILL BE: ";
constexpr std::string_view delay_line = "ZERO FREQUENCY GROUP TIME DELAY IN SECONDS = ";
constexpr std::string_view low_pass_title = "** LOW-PASS FILTER **";
constexpr std::string_view high_pass_title = "** HIGH-PASS FILTER **";
constexpr std::string_view precision_test = "PRECISION TEST:";

struct Reply {
    const Prompt* prompt;
    std::string text;
    int line;
};

// What the dialogue has shown since the last design start: replies and printed figures.
struct DialogueState {
    std::optional<Program> program;
    std::map<Key, Reply> replies;
    std::optional<Key> last_key;
    std::optional<Printed> cauer_ripple, cauer_f3, cheb_f3, as, n;
};

class Reader {
public:
    explicit Reader(std::istream& in) {
        // Read in blocks with a bound on the whole and on each line: a file of junk costs no
        // more memory than a session could, and is refused as soon as it is seen to be one.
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
                        throw InputError(static_cast<int>(lines_.size()) + 1,
                                         "a line longer than " + std::to_string(max_line_bytes) +
                                             " bytes: not a saved session");
                    raw += block[k];
                    continue;
                }
                lines_.push_back(screen_line(raw));
                raw.clear();
            }
        }
        if (in.bad()) throw InputError(0, "cannot be read to its end");
        if (!raw.empty()) lines_.push_back(screen_line(raw));
    }

    std::vector<Design> designs() {
        std::vector<Design> out;
        for (i_ = 0; i_ < lines_.size(); ++i_) {
            const std::string& l = lines_[i_];
            const std::string_view t = trim(l);
            if (t == low_pass_title || t == high_pass_title) {
                out.push_back(elliptic_report(t == high_pass_title));
            } else if (starts_with(l, delay_line)) {
                out.push_back(ladder_report());
            } else {
                dialogue_line(l);
            }
        }
        return out;
    }

private:
    int line_no() const { return static_cast<int>(i_) + 1; }

    [[noreturn]] void fail(const std::string& message) const { throw InputError(line_no(), message); }

    Printed need(std::optional<Printed> p, const char* what) const {
        if (!p) fail(std::string("report without the ") + what + " of its dialogue above it");
        return *p;
    }

    // A reply is read when a report uses it: one refused by "Redo from start" never is.
    Printed reply(Key key, const char* what) const {
        auto it = state_.replies.find(key);
        if (it == state_.replies.end()) return need(std::nullopt, what);
        const Reply& r = it->second;
        const auto v = reply_number(r.text, r.prompt->single);
        if (!v) throw InputError(r.line, std::string("cannot read the ") + r.prompt->name + " '" + r.text + "'");
        return Printed{*v, r.text, r.line};
    }

    Printed number_at(std::string_view text, std::optional<Value> value, const char* what) const {
        if (!value)
            fail(std::string("cannot read the ") + what + " '" + std::string(trim(text)) + "'");
        return Printed{*value, std::string(trim(text)), line_no()};
    }

    void take_reply(const Prompt& p, std::string_view text) {
        state_.replies[p.key] = Reply{&p, std::string(trim(text)), line_no()};
    }

    void dialogue_line(const std::string& l) {
        if (trim(l) == redo) {
            // The reply above was refused; the one that follows replaces it.
            if (state_.last_key) state_.replies.erase(*state_.last_key);
            return;
        }
        if (starts_with(l, "? ") && state_.last_key) {
            for (const Prompt& p : prompts)
                if (p.key == *state_.last_key && (state_.program == p.program || p.key == Key::type))
                    take_reply(p, std::string_view(l).substr(2));
            return;
        }
        for (const Prompt& p : prompts) {
            if (!starts_with(l, p.text)) continue;
            const std::string_view rest = std::string_view(l).substr(p.text.size());
            if (!starts_with(rest, "? ")) continue;
            if (p.key == Key::fc) state_ = DialogueState{};  // a design start
            if (p.key != Key::type) state_.program = p.program;
            state_.last_key = p.key;
            take_reply(p, rest.substr(2));
            return;
        }
        const std::string_view s(l);
        if (starts_with(s, cauer_ripple)) {
            state_.cauer_ripple = number_at(s.substr(cauer_ripple.size()),
                                            free_format_number(s.substr(cauer_ripple.size()), 7),
                                            "pass-band ripple");
        } else if (starts_with(s, cauer_f3)) {
            state_.cauer_f3 = number_at(s.substr(cauer_f3.size()),
                                        free_format_number(s.substr(cauer_f3.size()), 16),
                                        "3 dB frequency");
        } else if (starts_with(s, cheb_f3)) {
            std::string_view v = s.substr(cheb_f3.size());
            const auto unit = v.find(" HERTZ");
            if (unit == std::string_view::npos) fail("bandwidth line cut short");
            v = v.substr(0, unit);
            state_.cheb_f3 = number_at(v, printed_number(v), "3 dB bandwidth");
        } else if (starts_with(s, attenuation)) {
            std::string_view v = s.substr(attenuation.size());
            const auto db = v.find("DB");
            const auto n = v.find("N= ");
            if (db == std::string_view::npos || n == std::string_view::npos || n < db)
                fail("attenuation line cut short");
            state_.as = number_at(v.substr(0, db), free_format_number(v.substr(0, db), 7),
                                  "attenuation");
            state_.n = number_at(v.substr(n + 3), free_format_number(v.substr(n + 3), 7), "order");
        }
    }

    // A valued line of a drawing: its label, the value, and the unit text after it. Empty when
    // the line has another label.
    std::optional<Value> valued(std::string_view label, std::string_view unit, const char* what) {
        const std::string& l = lines_[i_];
        if (!starts_with(l, label)) return std::nullopt;
        std::string_view rest = std::string_view(l).substr(label.size());
        const auto u = rest.find(unit);
        if (u == std::string_view::npos || trim(rest.substr(u)) != unit)
            fail(std::string("the ") + what + " line is cut short");
        return number_at(rest.substr(0, u), printed_number(rest.substr(0, u)), what).value;
    }

    Printed as_printed(Value v) const {
        return Printed{v, std::string(trim(lines_[i_].substr(lines_[i_].find('=') + 1))), line_no()};
    }

    static std::string cut(std::string_view text) {
        const auto paren = text.find('(');
        return std::string(trim(text.substr(0, paren)));
    }

    Design elliptic_report(bool high_pass) {
        if (state_.program != Program::cauerdsn) fail("elliptic report without its dialogue above it");
        Design d;
        d.program = Program::cauerdsn;
        d.report_line = line_no();
        d.high_pass = high_pass;
        d.frequencies_in_khz = true;
        const Printed fc = reply(Key::fc, "pass-band edge");
        const Printed fs = reply(Key::fs, "stop-band edge");
        const Printed nz = reply(Key::nz, "number of zeros");
        const Printed amin = reply(Key::amin, "stop-band rejection");
        d.pass_edge_hz = fc.value.v * 1000.0L;
        d.stop_edge_hz = fs.value.v * 1000.0L;
        d.ripple_db = need(state_.cauer_ripple, "pass-band ripple");
        Printed f3 = need(state_.cauer_f3, "3 dB frequency");
        f3.value = {f3.value.v * 1000.0L, f3.value.step * 1000.0L};
        d.f3_hz = f3;
        d.f3_is_estimate = true;
        d.stop_edge_loss_db = amin;
        d.stop_band_equiripple = true;
        if (nz.value.v != std::floor(nz.value.v) || nz.value.v < 1 || nz.value.v > cauerdsn::max_zeros)
            fail("the number of zeros is not a whole number from 1 to " + std::to_string(cauerdsn::max_zeros));
        const int sections = static_cast<int>(nz.value.v);
        d.poles_hz.resize(static_cast<std::size_t>(sections));

        int terminations = 0, capacitors = 0;
        Branch* section = nullptr;
        std::vector<bool> seen(static_cast<std::size_t>(sections) + 1, false);
        const char* lp = "        ****C****     C= ";
        const char* hp = "        *       C     C= ";
        for (++i_; i_ < lines_.size(); ++i_) {
            const std::string& l = lines_[i_];
            const std::string_view t = trim(l);
            if (starts_with(l, precision_test)) break;
            if (t.empty() || l == "        *       *" || l == "        *      ***") continue;
            if (auto r = valued("        ****R****     R= ", "(OHMS)", "resistance")) {
                (terminations++ == 0 ? d.ladder.source_r : d.ladder.load_r.emplace()) = *r;
                (terminations == 1 ? d.source_r : d.load_r.emplace()) = as_printed(*r);
                d.source_r.text = cut(d.source_r.text);
                if (d.load_r) d.load_r->text = cut(d.load_r->text);
                section = nullptr;
                continue;
            }
            if (terminations != 1) fail("unexpected line in the ladder report");
            if (auto c = valued(high_pass ? hp : lp, "(FARADS)", "capacitance")) {
                Branch b;
                b.placement = high_pass ? Placement::series : Placement::shunt;
                b.network = capacitor(*c, line_no());
                b.position = ++capacitors;
                b.line = line_no();
                d.ladder.branches.push_back(b);
                section = nullptr;
                continue;
            }
            const char* head = high_pass ? "        *       *    (N)= " : "        *      ***   (N)= ";
            if (starts_with(l, head)) {
                const std::string_view n = std::string_view(l).substr(std::string_view(head).size());
                const Printed k = number_at(n, printed_number(n), "section number");
                const long double kv = k.value.v;
                if (kv != std::floor(kv) || kv < 1 || kv > sections || seen[static_cast<std::size_t>(kv)])
                    fail("section number out of place");
                seen[static_cast<std::size_t>(kv)] = true;
                // A section is L and C, in parallel in the signal conductor (low-pass) or in
                // series across the rails (high-pass); its values follow on the next lines.
                Branch b;
                b.placement = high_pass ? Placement::shunt : Placement::series;
                std::vector<Network> lc{inductor({}), capacitor({})};
                b.network = high_pass ? series_of(std::move(lc)) : parallel_of(std::move(lc));
                b.position = static_cast<int>(kv);
                b.line = line_no();
                d.ladder.branches.push_back(b);
                section = &d.ladder.branches.back();
                continue;
            }
            if (!section) fail("unexpected line in the ladder report");
            const char* sc = high_pass ? "        **L***C**     C= " : "        *      * *    C= ";
            const char* sl = high_pass ? "        *       *     L= " : "        *      C L    L= ";
            const char* sf = high_pass ? "        *       *     F= " : "        *      * *    F= ";
            if (auto c = valued(sc, "(FARADS)", "capacitance")) {
                section->network.members[1].part = Part{PartKind::capacitor, *c, line_no()};
            } else if (auto li = valued(sl, "(HENRYS)", "inductance")) {
                section->network.members[0].part = Part{PartKind::inductor, *li, line_no()};
            } else if (auto f = valued(sf, "(KHZ)", "pole frequency")) {
                Printed p = as_printed(*f);
                p.text = cut(p.text);
                p.value = {f->v * 1000.0L, f->step * 1000.0L};
                d.poles_hz[static_cast<std::size_t>(section->position - 1)] = p;
            } else {
                fail("unexpected line in the ladder report");
            }
        }
        if (i_ >= lines_.size()) {
            i_ = lines_.size() - 1;
            fail("the ladder report is truncated: it ends before its PRECISION TEST line");
        }
        if (terminations != 2 || capacitors != sections + 1)
            fail("the ladder report is incomplete: its parts do not match the number of zeros");
        for (const Branch& b : d.ladder.branches)
            for_each_part_of(b.network, [&](const Part& p) {
                if (p.value.v == 0)
                    throw InputError(b.line, "a section or capacitor without its inductance or capacitance");
            });
        for (int k = 1; k <= sections; ++k)
            if (!seen[static_cast<std::size_t>(k)] || d.poles_hz[static_cast<std::size_t>(k - 1)].line == 0)
                fail("the ladder report is incomplete: a section is missing or has no pole");
        state_.cauer_ripple.reset();
        state_.cauer_f3.reset();
        return d;
    }

    Design ladder_report() {
        if (state_.program != Program::eqriplp && state_.program != Program::bwlp)
            fail("ladder report without its dialogue above it");
        Design d;
        d.program = *state_.program;
        d.report_line = line_no();
        const bool cheb = d.program == Program::eqriplp;
        const Printed fc = reply(Key::fc, "pass-band edge");
        const Printed fs = reply(Key::fs, "stop-band edge");
        const Printed type = reply(Key::type, "termination type");
        const Printed n = need(state_.n, "order");
        d.pass_edge_hz = fc.value.v;
        d.stop_edge_hz = fs.value.v;
        d.ripple_db = cheb ? reply(Key::amax, "pass-band ripple")
                           : Printed{{3.0L, 1.0L}, "3", 0};  // "Amax = 3DB" in its FC prompt
        d.f3_hz = cheb ? need(state_.cheb_f3, "3 dB bandwidth") : fc;
        d.stop_edge_loss_db = need(state_.as, "attenuation at the stop-band edge");
        if (state_.replies.count(Key::amin)) d.stop_min_db = reply(Key::amin, "stop-band attenuation");
        const std::string_view dl = std::string_view(lines_[i_]).substr(delay_line.size());
        d.delay_s = number_at(dl, printed_number(dl), "group delay");
        const long double order = n.value.v;
        const int most = lowpass::largest_order;
        if (order != std::floor(order) || order < 1 || order > most)
            fail("the order is not a whole number from 1 to " + std::to_string(most));
        if (type.value.v != 1 && type.value.v != 2)
            fail("the termination type is neither 1 nor 2");
        const bool extreme = type.value.v == 2;

        const char* r_label = "        ****R****      R=";
        const char* c_label = "        ****C****      C=";
        const char* l_label = "        *       L      L=";
        int parts = 0;
        bool source = false, load = false;
        for (++i_; i_ < lines_.size() && !load; ++i_) {
            const std::string& l = lines_[i_];
            const std::string_view t = trim(l);
            if (!source && (t.empty() || t == "TSCHEBYSCHEFF LOWPASS FILTER" ||
                            t == "BUTTERWORTH MAXIMALLY FLAT LOWPASS FILTER"))
                continue;
            if (source && l == "        *       *") continue;
            if (auto r = valued(r_label, "(OHMS)", "resistance")) {
                Printed p = as_printed(*r);
                p.text = cut(p.text);
                if (!source) {
                    d.ladder.source_r = *r;
                    d.source_r = p;
                    source = true;
                } else {
                    d.ladder.load_r = *r;
                    d.load_r = p;
                    load = true;
                }
                continue;
            }
            if (!source) fail("unexpected line in the ladder report");
            auto c = valued(c_label, "(FARADS)", "capacitance");
            auto li = c ? std::nullopt : valued(l_label, "(HENRYS)", "inductance");
            if (!c && !li) break;  // the drawing has ended
            Branch b;
            b.placement = c ? Placement::shunt : Placement::series;
            b.network = c ? capacitor(*c, line_no()) : inductor(*li, line_no());
            if (b.network.part.value.v == 0) fail("a part value of 0");
            b.position = ++parts;
            b.line = line_no();
            d.ladder.branches.push_back(b);
        }
        if (i_ > 0) --i_;  // the main loop goes on after the last line of the drawing
        if (!source || parts < static_cast<int>(order) || (!extreme && !load)) {
            i_ = std::min(i_ + 1, lines_.size() - 1);
            fail("the ladder report is truncated: it has fewer parts than its order");
        }
        if (parts > static_cast<int>(order) || (extreme && load))
            fail("the ladder report has more parts than its order and termination");
        state_.cheb_f3.reset();
        state_.as.reset();
        state_.n.reset();
        return d;
    }

    std::vector<std::string> lines_;
    std::size_t i_ = 0;
    DialogueState state_;
};

}  // namespace

std::vector<Design> read_session(std::istream& in) {
    Reader reader(in);
    return reader.designs();
}

}  // namespace laddersim
