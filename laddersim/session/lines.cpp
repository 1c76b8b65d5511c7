/*
 * Serves a session to the readers line by line from a block buffer. has() pulls input until the
 * wanted line is in reach, read_line() assembles and cleans one line, and forget_before_here()
 * drops those behind the current one. report_ends_here() must follow a finished report, since
 * read_line() limits the text read since that call. The other methods turn the current line's text
 * into figures or an InputError.
 */
#include "laddersim/session/lines.h"

#include <algorithm>

#include "laddersim/session/printed_numbers.h"
#include "laddersim/session/screen_text.h"

namespace laddersim {

bool Lines::read_line() {
    if (ended_) return false;
    std::string raw;
    bool any = false;
    for (;;) {
        if (block_at_ == block_end_) {
            in_.read(block_.data(), static_cast<std::streamsize>(block_.size()));
            block_at_ = 0;
            block_end_ = static_cast<std::size_t>(in_.gcount());
            if (block_end_ == 0) {
                // An empty read is either the end of the input or a failure of the stream, and
                // bad() tells them apart.
                if (in_.bad()) throw InputError(0, "cannot be read to its end");
                ended_ = true;
                // A last line without a newline still counts: "a\nb" gives two lines, "a\n" only
                // one.
                if (!any) return false;
                break;
            }
        }
        any = true;
        const char* from = block_.data() + block_at_;
        const char* end = block_.data() + block_end_;
        const char* newline = std::find(from, end, '\n');
        const std::size_t n = static_cast<std::size_t>(newline - from);
        bytes_read_ += n + (newline != end);
        // Tested before the append, so raw never outgrows the limit even if no newline comes.
        if (raw.size() + n > max_line_bytes)
            throw InputError(static_cast<int>(count()) + 1, "a line longer than " + std::to_string(max_line_bytes) +
                                                                " bytes: not a saved session");
        if (bytes_read_ - bytes_at_report_ > max_text_between_reports)
            throw InputError(static_cast<int>(count()) + 1,
                             "more than " + std::to_string(max_text_between_reports >> 20) +
                                 " MiB of text without a whole ladder report: not a saved session");
        raw.append(from, n);
        block_at_ += n;
        if (newline != end) {
            ++block_at_;
            break;
        }
    }
    held_.push_back(screen_line(raw));
    return true;
}

bool Lines::has(std::size_t k) {
    while (k >= count())
        if (!read_line()) return false;
    // A line already forgotten answers false, although it was once read.
    return k >= first_;
}

void Lines::forget_before_here() {
    while (first_ < at && !held_.empty()) {
        held_.pop_front();
        ++first_;
    }
}

void Lines::report_ends_here() { bytes_at_report_ = bytes_read_; }

Printed Lines::number_at(std::string_view t, std::optional<Value> value, const char* what) const {
    if (!value) fail(std::string("cannot read the ") + what + " '" + std::string(trim(t)) + "'");
    return Printed{*value, std::string(trim(t)), number()};
}

std::optional<Value> Lines::valued(std::string_view label, std::string_view unit, const char* what) const {
    const std::string& l = here();
    if (!starts_with(l, label)) return std::nullopt;
    std::string_view rest = std::string_view(l).substr(label.size());
    unit = trim(unit);
    // The figure lies between the label and the first match of the unit, after which only blanks
    // may stand.
    const auto u = rest.find(unit);
    if (u == std::string_view::npos || trim(rest.substr(u)) != unit)
        fail(std::string("the ") + what + " line is cut short");
    return number_at(rest.substr(0, u), printed_number(rest.substr(0, u)), what).value;
}

Printed Lines::as_printed(Value v) const {
    // Without a "=", npos + 1 wraps to 0 and the whole line is taken; "C = 2.2 nF (x)" gives "2.2
    // nF".
    const std::string_view after = std::string_view(here()).substr(here().find('=') + 1);
    return Printed{v, std::string(trim(after.substr(0, after.find('(')))), number()};
}

}  // namespace laddersim
