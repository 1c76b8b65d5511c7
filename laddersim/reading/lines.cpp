/*
 * Feeds the readers from the stream through a moving window: has() pulls lines in at the back of
 * held_, and forget_before_here() drops them from the front. first_ ties the two together, so a
 * line keeps its number whatever has been dropped. Byte counts taken on the raw input bound the
 * text between two reports. The remaining functions cut a figure out of the line at hand and fail
 * with its number.
 */
#include "laddersim/reading/lines.h"

#include "laddersim/reading/printed_numbers.h"
#include "laddersim/reading/screen_text.h"

namespace laddersim {

bool Lines::read_line() {
    if (ended_) return false;
    // A line at a time, in pieces of the buffer's size: a pipe gives what has been written
    // so far, and a line without end costs no more than the limit before it is refused.
    std::string raw;
    bool any = false;
    for (;;) {
        in_.getline(block_.get(), static_cast<std::streamsize>(block_size_));
        const std::size_t n = static_cast<std::size_t>(in_.gcount());
        // getline sets eof when the input ends without a newline, and fail when the piece fills
        // first. The newline it removes still counts in gcount: "abc\n" gives n = 4 and 3 bytes of
        // text.
        const bool newline = !in_.fail() && !in_.eof();
        if (in_.bad()) throw InputError(0, "cannot be read to its end");
        if (n == 0 && !newline && in_.eof()) {
            ended_ = true;
            if (!any) return false;
            break;
        }
        any = true;
        bytes_read_ += n;
        const std::size_t text = newline ? n - 1 : n;
        // Tested before the append, so raw never grows past the limit.
        if (raw.size() + text > max_line_bytes)
            throw InputError(static_cast<int>(count()) + 1, "a line longer than " + std::to_string(max_line_bytes) +
                                                                " bytes: not a saved session");
        if (bytes_read_ - bytes_at_report_ > max_text_between_reports)
            throw InputError(static_cast<int>(count()) + 1,
                             "more than " + std::to_string(max_text_between_reports >> 20) +
                                 " MiB of text without a whole ladder report: not a saved session");
        raw.append(block_.get(), text);
        if (newline) break;
        if (in_.eof()) {
            ended_ = true;
            break;
        }
        in_.clear();  // the buffer filled before the line ended: read on
    }
    held_.push_back(screen_line(std::move(raw)));
    return true;
}

// A line already let go counts as absent, since here() could no longer reach it.
bool Lines::has(std::size_t k) {
    while (k >= count())
        if (!read_line()) return false;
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
    // The unit must be the last thing on the line; a unit cut in half or followed by other text is
    // refused.
    const auto u = rest.find(unit);
    if (u == std::string_view::npos || trim(rest.substr(u)) != unit)
        fail(std::string("the ") + what + " line is cut short");
    return number_at(rest.substr(0, u), printed_number(rest.substr(0, u)), what).value;
}

Printed Lines::as_printed(Value v) const {
    // Without a "=", find gives npos and adding 1 wraps to 0, so the text starts at the beginning
    // of the line; without a "(" it runs to the end.
    const std::string_view after = std::string_view(here()).substr(here().find('=') + 1);
    return Printed{v, std::string(trim(after.substr(0, after.find('(')))), number()};
}

}  // namespace laddersim
