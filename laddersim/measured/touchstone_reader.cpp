/*
 * Parses a two-port's S-parameter text, version 1 or 2, into parallel arrays of frequencies and
 * complex values with the two port resistances. One pass over the stream sends each trimmed line
 * to the keyword, option or data handler, and these share state flags that decide what may come
 * next. A data line becomes numbers, then a checked record, and the records turn into the result
 * only after the whole input has been accepted. Any breach of the format throws with a line
 * number, so no partial measurement is returned.
 */
#include "laddersim/measured/touchstone_reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace laddersim {

namespace {

constexpr long double degree = 3.141592653589793238462643383279502884L / 180;

std::string lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Splits on runs of white space. Blank text gives an empty list, so callers test for that before
// they take front().
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A number as the format writes it: C's floating forms, finite. NaN and infinity are refused,
// so that neither reaches the fit.
std::optional<long double> number(const std::string& word) {
    const char* begin = word.c_str();
    char* end = nullptr;
    // strtold sets errno on a range error but does not clear it on success, so a stale ERANGE
    // would refuse a good number.
    errno = 0;
    const long double v = std::strtold(begin, &end);
    // The whole word must be used up: "1.5x" stops at the x and is refused, and an empty word
    // fails because nothing was converted.
    if (end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    // strtold takes "nan", "inf" and hexadecimal forms the format does not have.
    for (const char* c = begin; c != end; ++c)
        if (!(std::isdigit(static_cast<unsigned char>(*c)) || *c == '.' || *c == '+' || *c == '-' || *c == 'e' ||
              *c == 'E'))
            return std::nullopt;
    return v;
}

// A word of the file as a message quotes it, in quotes: a byte that is not printable ASCII
// shows as '?', so that noise in a file cannot reach the terminal. Built by appending: GCC 12
// warns falsely on "'" + std::string.
std::string quoted(const std::string& word) {
    std::string s = "'";
    // At most 40 bytes of the word are shown, which keeps a message short when a file holds one
    // enormous word.
    for (const char c : word.substr(0, 40))
        s += static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e ? '?' : c;
    return s += "'";
}
// The same cleaning and cutting as quoted(), with the two outer quotes taken off, for messages
// that put their own brackets or quotes around the word.
std::string shown(const std::string& word) {
    const std::string q = quoted(word);
    return q.substr(1, q.size() - 2);
}

enum class Format { ri, ma, db };

// The starting values hold for whatever the option line leaves out, and for all of it when a
// version 1 file has none.
struct Options {
    long double per_unit_hz = 1e9;  // GHz, the format's default
    Format format = Format::ma;
    long double r = 50;
};

// Holds the state of one parse and is good for one read(): the flags and records are never reset.
// The stream is kept by reference and must outlive the reader.
class Reader {
public:
    Reader(std::istream& in, const std::string& name) : in_(in), name_(name) {}

    Measurement read() {
        port_count_from_name();
        std::string text;
        while (next_line(text)) {
            if (text.empty()) continue;
            // The empty test above makes text[0] valid here. keyword() may itself take further
            // lines from the stream, so one turn of this loop is not always one line of the file.
            if (text[0] == '[') {
                keyword(text);
                // Nothing after [End] is read.
                if (ended_) break;
                continue;
            }
            if (text[0] == '#') {
                option_line(text);
                continue;
            }
            data_line(text);
        }
        return finish();
    }

private:
    [[noreturn]] void refuse(const std::string& message, int at = -1) const {
        throw MeasuredFileError(at < 0 ? line_ : at, message);
    }

    // The next line with its comment removed and blanks trimmed; false at the end.
    bool next_line(std::string& text) {
        // An empty text with a true result means a blank or comment-only line; only false means
        // the end of the input.
        if (!std::getline(in_, text)) return false;
        ++line_;
        // Counted before the comment is cut, with one more for the newline, so comments and blank
        // lines use up the limit too.
        bytes_ += text.size() + 1;
        if (bytes_ > max_measured_bytes) refuse("the file is larger than a measurement (64 MiB)");
        if (const auto bang = text.find('!'); bang != std::string::npos) text.erase(bang);
        // Trimming '\r' lets files with CRLF line ends read like the others.
        const auto first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos) {
            text.clear();
            return true;
        }
        // For "  1 2 " the first kept index is 2 and the last is 4, so 4 + 1 - 2 = 3 characters
        // remain.
        text = text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
        return true;
    }

    // Refuses a file by its extension before any line is read: ".s2p" passes, while ".s4p" is
    // refused for its 4 ports. A name without an extension of the form s, digits, p says nothing
    // about the ports and is let through.
    void port_count_from_name() {
        const auto dot = name_.find_last_of('.');
        if (dot == std::string::npos) return;
        const std::string ext = lower(name_.substr(dot + 1));
        if (ext.size() < 3 || ext.front() != 's' || ext.back() != 'p') return;
        const std::string digits = ext.substr(1, ext.size() - 2);
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return;
        if (digits != "2") refuse("a ." + ext + " file holds " + digits + " ports' parameters, not a two-port's", 0);
    }

    void option_line(const std::string& text) {
        // The first option line counts; the format has later ones ignored.
        if (have_options_) return;
        if (version2_ && seen_keyword_after_version_) refuse("the option line comes right after [Version]");
        have_options_ = true;
        const std::vector<std::string> w = words(lower(text.substr(1)));
        // The words may come in any order, and a repeated kind of word overrides the one before
        // it. An unknown word is refused, because a misread unit or format would give wrong values
        // without a sign.
        for (std::size_t k = 0; k < w.size(); ++k) {
            const std::string& t = w[k];
            if (t == "hz") options_.per_unit_hz = 1;
            else if (t == "khz") options_.per_unit_hz = 1e3;
            else if (t == "mhz") options_.per_unit_hz = 1e6;
            else if (t == "ghz") options_.per_unit_hz = 1e9;
            else if (t == "s") {}
            else if (t == "y" || t == "z" || t == "h" || t == "g")
                refuse("the file holds " + std::string(1, static_cast<char>(std::toupper(t[0]))) +
                       "-parameters; only S-parameters are read");
            else if (t == "ri") options_.format = Format::ri;
            else if (t == "ma") options_.format = Format::ma;
            else if (t == "db") options_.format = Format::db;
            else if (t == "r") {
                const auto r = k + 1 < w.size() ? number(w[k + 1]) : std::nullopt;
                if (!r || *r <= 0) refuse("R takes a positive reference resistance");
                options_.r = *r;
                // Steps over the resistance, which would otherwise be taken for an unknown word on
                // the next turn.
                ++k;
            } else
                refuse(quoted(t) + " is not a word of the option line (a frequency unit, S, RI, MA, DB or R)");
        }
        // One R serves both ports; a later [Reference] replaces the pair.
        references_ = {options_.r, options_.r};
    }

    void keyword(const std::string& text) {
        const auto close = text.find(']');
        if (close == std::string::npos) refuse("a keyword without its closing ]");
        // In "[Version] 2.0" the bracket closes at index 8, so the key is the 7 characters from
        // index 1 and the rest is " 2.0".
        const std::string key = lower(text.substr(1, close - 1));
        const std::string rest = text.substr(close + 1);
        if (!version2_ && key != "version") refuse("[" + shown(text.substr(1, close - 1)) + "] before [Version]");
        if (key == "version") {
            // A missing value becomes an empty word, which number() refuses, so absent and
            // malformed values share one message.
            const auto v = number(words(rest).empty() ? "" : words(rest).front());
            if (!v || *v < 2 || *v >= 3) refuse("the version read is 2.0 or 2.1");
            if (have_options_ || !records_.empty()) refuse("[Version] is the file's first line");
            version2_ = true;
            // Returns before the flag below is set, so that the option line is still accepted
            // directly after [Version].
            return;
        }
        seen_keyword_after_version_ = true;
        if (!have_options_ && key != "version") refuse("the option line comes right after [Version]");
        if (in_network_data_ && key != "end" && key != "noise data") refuse("[" + shown(key) + "] within the network data");
        if (key == "number of ports") {
            const auto n = number(rest.empty() ? "" : words(rest).front());
            if (!n || *n != 2) refuse("the file holds " + (n ? shown(words(rest).front()) : std::string("?")) +
                                      " ports' parameters, not a two-port's");
            ports_stated_ = true;
        } else if (key == "two-port data order") {
            const std::string order = lower(words(rest).empty() ? "" : words(rest).front());
            if (order == "12_21") order_12_21_ = true;
            else if (order != "21_12") refuse("[Two-Port Data Order] is 12_21 or 21_12");
            order_stated_ = true;
        } else if (key == "number of frequencies") {
            const auto n = number(words(rest).empty() ? "" : words(rest).front());
            if (!n || *n < 1 || *n != std::floor(*n)) refuse("[Number of Frequencies] takes a whole number");
            // The value is at least 1 here, which leaves zero free to mean that no count was
            // stated.
            stated_frequencies_ = static_cast<std::size_t>(*n);
        } else if (key == "number of noise frequencies") {
        } else if (key == "reference") {
            // Its values may run on over the following lines.
            std::vector<long double> r;
            std::string more = rest;
            // Gathers values until there are two, across lines if need be: "[Reference] 50"
            // followed by "75" gives 50 and 75 ohm. Blank lines add nothing and the loop goes on;
            // three values on one line end it and are refused below.
            for (;;) {
                for (const std::string& w : words(more)) {
                    const auto v = number(w);
                    if (!v || *v <= 0) refuse("[Reference] takes positive resistances, not '" + shown(w) + "'");
                    r.push_back(*v);
                }
                if (r.size() >= 2) break;
                if (!next_line(more)) refuse("the file ends within [Reference]");
                if (!more.empty() && (more[0] == '[' || more[0] == '#'))
                    refuse("[Reference] gives one resistance for each of the two ports");
            }
            if (r.size() != 2) refuse("[Reference] gives one resistance for each of the two ports");
            references_ = {r[0], r[1]};
        } else if (key == "matrix format") {
            const std::string f = lower(words(rest).empty() ? "" : words(rest).front());
            if (f == "full") matrix_ = Matrix::full;
            else if (f == "lower") matrix_ = Matrix::lower;
            else if (f == "upper") matrix_ = Matrix::upper;
            else refuse("[Matrix Format] is Full, Lower or Upper");
        } else if (key == "mixed-mode order") {
            refuse("mixed-mode parameters are not a two-port's");
        } else if (key == "begin information") {
            std::string skip;
            for (;;) {
                if (!next_line(skip)) refuse("the file ends within [Begin Information]");
                // Only the start of the line is compared, so text after the closing bracket does
                // no harm. Everything up to that line is dropped unread, even if it looks like a
                // keyword or data.
                if (lower(skip).rfind("[end information]", 0) == 0) break;
            }
        } else if (key == "network data") {
            // These three must be known before the first data line, since the order and the count
            // decide how each record is stored and checked.
            if (!ports_stated_) refuse("[Network Data] before [Number of Ports]");
            if (!order_stated_) refuse("a two-port's [Two-Port Data Order] is missing");
            if (!stated_frequencies_) refuse("[Number of Frequencies] is missing");
            in_network_data_ = true;
        } else if (key == "noise data") {
            in_network_data_ = false;
            in_noise_ = true;
        } else if (key == "end") {
            ended_ = true;
        } else {
            refuse("[" + shown(text.substr(1, close - 1)) + "] is not a keyword of the format");
        }
    }

    // Numbers on one data line: the frequency and a pair for each parameter, so 1 + 4 * 2 = 9 for
    // a full matrix and 1 + 3 * 2 = 7 for a triangle.
    std::size_t per_record() const { return matrix_ == Matrix::full ? 9 : 7; }

    void data_line(const std::string& text) {
        if (in_noise_) return;
        if (version2_ && !in_network_data_) refuse("data before [Network Data]");
        if (!have_options_) {
            // Version 1 allows the option line to be left out: every default then holds.
            have_options_ = true;
            references_ = {options_.r, options_.r};
        }
        const std::vector<std::string> w = words(text);
        {
            const auto f = number(w.front());
            if (!f) refuse(quoted(w.front()).append(" is not a frequency"));
            // A two-port's noise parameters follow its data in version 1, each line of five
            // numbers starting again at a frequency no higher than the last.
            if (!version2_ && !records_.empty() && *f * options_.per_unit_hz <= records_.back().f_hz &&
                w.size() == 5) {
                // Every later data line is skipped as well. After a record at 2 GHz, a five-number
                // line at 1 GHz starts the noise block, while a nine-number line at 1 GHz goes on
                // to record() and is refused for its order.
                in_noise_ = true;
                return;
            }
            record_line_ = line_;
        }
        // A two-port's frequency is one line of the file in both versions: a line of another
        // count is another network's, or cut short.
        if (w.size() != per_record())
            refuse("the line holds " + std::to_string(w.size()) + (w.size() == 1 ? " number" : " numbers") + " where a two-port's frequency has " +
                   std::to_string(per_record()) + (w.size() < per_record() ? " (cut short, or a one-port's?)"
                                                                            : " (a larger network's?)"));
        for (const std::string& word : w) {
            const auto v = number(word);
            if (!v) refuse(quoted(word).append(" is not a finite number"));
            partial_.push_back(*v);
        }
        record();
    }

    // Turns two numbers of the file into a complex value by the option line's format. Angles are
    // in degrees, and dB is of amplitude, hence the 20: -20 dB gives a magnitude of 0.1.
    std::complex<long double> pair(long double a, long double b) const {
        switch (options_.format) {
        case Format::ri: return {a, b};
        case Format::ma: return std::polar(a, b * degree);
        case Format::db: return std::polar(std::pow(10.0L, a / 20), b * degree);
        }
        return {};
    }

    // Turns the numbers in partial_ into one record and empties it for the next line. The checks
    // come before the conversion, and the frequencies kept are strictly increasing.
    void record() {
        Record r;
        r.f_hz = partial_[0] * options_.per_unit_hz;
        // Written as a negation so that a NaN would fail too; zero frequency is accepted.
        if (!(r.f_hz >= 0)) refuse("a frequency below zero", record_line_);
        // A finite number in the file can still overflow once multiplied by its unit.
        if (!std::isfinite(r.f_hz)) refuse("a frequency beyond any analyser's", record_line_);
        if (!records_.empty() && r.f_hz <= records_.back().f_hz)
            refuse("the frequency is not above the one before it, at line " + std::to_string(records_.back().line),
                   record_line_);
        // std::polar is undefined for a negative magnitude, so this has to come before pair() is
        // called. The dB form needs no such test, as a power of ten is not negative.
        if (options_.format == Format::ma && (partial_[1] < 0 || partial_[3] < 0 || partial_[5] < 0 ||
                                              (per_record() == 9 && partial_[7] < 0)))
            refuse("a magnitude below zero", record_line_);
        std::complex<long double> p[4];
        // k runs over 0, 2, 4 and, for a full matrix, 6; with a triangle p[3] stays zero and is
        // not used.
        for (std::size_t k = 0; k + 1 < per_record(); k += 2) p[k / 2] = pair(partial_[k + 1], partial_[k + 2]);
        // Version 1 and 21_12 write 11, 21, 12, 22; 12_21 writes 11, 12, 21, 22. A triangle
        // of a reciprocal two-port gives its 12 and 21 once.
        switch (matrix_) {
        case Matrix::full:
            r.s11 = p[0];
            r.s21 = order_12_21_ ? p[2] : p[1];
            r.s12 = order_12_21_ ? p[1] : p[2];
            r.s22 = p[3];
            break;
        case Matrix::lower:
        case Matrix::upper: r.s11 = p[0], r.s21 = r.s12 = p[1], r.s22 = p[2]; break;
        }
        r.line = record_line_;
        records_.push_back(r);
        partial_.clear();
        // Stops at the first record too many, so only a shortfall is left for finish() to find.
        if (stated_frequencies_ && records_.size() > stated_frequencies_)
            refuse("more frequencies than [Number of Frequencies] states (" + std::to_string(stated_frequencies_) + ")",
                   record_line_);
    }

    // Makes the checks that need the whole file, then spreads the records over the measurement's
    // arrays. These all have the same length, with index k meaning the same frequency in each.
    Measurement finish() {
        if (version2_ && !ended_ && in_network_data_) refuse("the file ends without [End]", line_);
        if (stated_frequencies_ && records_.size() != stated_frequencies_)
            refuse("[Number of Frequencies] states " + std::to_string(stated_frequencies_) + " but the file holds " +
                       std::to_string(records_.size()),
                   line_);
        if (records_.size() < 2) refuse("a measurement needs two frequencies at least", line_);
        Measurement m;
        m.r1_ohm = references_.first;
        m.r2_ohm = references_.second;
        for (const Record& r : records_) {
            m.f_hz.push_back(r.f_hz);
            m.s11.push_back(r.s11);
            m.s21.push_back(r.s21);
            m.s12.push_back(r.s12);
            m.s22.push_back(r.s22);
        }
        return m;
    }

    enum class Matrix { full, lower, upper };
    struct Record {
        long double f_hz = 0;
        std::complex<long double> s11, s21, s12, s22;
        // Kept so that an out-of-order frequency can be reported with the line it conflicts with.
        int line = 0;
    };

    std::istream& in_;
    std::string name_;
    int line_ = 0;
    std::size_t bytes_ = 0;
    Options options_;
    bool have_options_ = false;
    std::pair<long double, long double> references_{50, 50};
    bool version2_ = false, seen_keyword_after_version_ = false;
    bool ports_stated_ = false, order_stated_ = false, order_12_21_ = false;
    std::size_t stated_frequencies_ = 0;
    Matrix matrix_ = Matrix::full;
    bool in_network_data_ = false, in_noise_ = false, ended_ = false;
    std::vector<long double> partial_;
    // The line the current record came from, used in its error messages and stored with it.
    int record_line_ = 0;
    std::vector<Record> records_;
};

}  // namespace

Measurement read_touchstone(std::istream& in, const std::string& name) { return Reader(in, name).read(); }

}  // namespace laddersim
