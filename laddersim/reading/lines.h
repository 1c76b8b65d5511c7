#pragma once
// The lines of a session as the readers walk them: the line at hand, its number for the
// messages, and the valued lines of a drawing. The lines are read from the stream as the
// readers reach them, and those behind the report at hand are let go, so that a session of
// any length is read in the memory of one report.

#include <deque>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "laddersim/reading/session.h"

namespace laddersim {

class Lines {
public:
    explicit Lines(std::istream& in) : in_(in) {}

    std::size_t at = 0;  // the line at hand, counted from the first line of the input

    // Whether line `k` exists, reading up to it. Throws InputError when the input breaks the
    // session limits (a line too long, too much text without a report) or cannot be read.
    bool has(std::size_t k);
    // How many lines have been read so far; after has() is false, the number of the input's.
    std::size_t count() const { return first_ + held_.size(); }

    // The line at hand; has(at) must have been true.
    const std::string& here() const { return held_[at - first_]; }
    int number() const { return static_cast<int>(at) + 1; }
    [[noreturn]] void fail(const std::string& message) const { throw InputError(number(), message); }

    // The readers never look back before the line at hand: the lines before it are let go.
    void forget_before_here();
    // A report ends here: the next must end within max_text_between_reports of it.
    void report_ends_here();

    // A figure read from text on the line at hand; InputError naming it when value is empty.
    Printed number_at(std::string_view text, std::optional<Value> value, const char* what) const;

    // A valued line of a drawing: its label, the value, and the unit text after it. Empty when
    // the line at hand has another label.
    std::optional<Value> valued(std::string_view label, std::string_view unit, const char* what) const;

    // The value of the line at hand as it stands after its "=", up to its unit.
    Printed as_printed(Value v) const;

private:
    bool read_line();

    std::istream& in_;
    std::deque<std::string> held_;
    std::size_t first_ = 0;  // the number, from 0, of held_.front()
    // The piece buffer is left uninitialised: getline writes what it returns, and zeroing 64 KiB
    // up front faulted in sixteen pages that a session of short lines never uses.
    static constexpr std::size_t block_size_ = std::size_t{1} << 16;
    std::unique_ptr<char[]> block_ = std::make_unique_for_overwrite<char[]>(block_size_);
    bool ended_ = false;
    std::size_t bytes_read_ = 0;       // of the input, raw, newlines included
    std::size_t bytes_at_report_ = 0;  // where the last report ended
};

}  // namespace laddersim
