// Reading a session as a stream: designs handed out one at a time as their reports end, a
// session of any length read in the memory of one report, and junk refused after its first
// MiB whatever its size.

#include <algorithm>
#include <streambuf>
#include <string>

#include <gtest/gtest.h>

#include "laddersim/reading/session.h"
#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

// `text` repeated `times` times, served a few KiB at a time as a pipe would, counting what the
// reader has taken, without the whole ever being held.
class Repeated : public std::streambuf {
public:
    Repeated(std::string text, std::size_t times) : text_(std::move(text)), left_(times) {}
    std::size_t served = 0;

protected:
    int_type underflow() override {
        if (at_ == text_.size()) {
            if (left_ == 0) return traits_type::eof();
            --left_;
            at_ = 0;
        }
        const std::size_t n = std::min<std::size_t>(4096, text_.size() - at_);
        char* p = text_.data() + at_;
        setg(p, p, p + n);
        at_ += n;
        served += n;
        return traits_type::to_int_type(*p);
    }

private:
    std::string text_;
    std::size_t left_, at_ = text_.size();
};

const char* const elliptic = "1\n1.2\n3\n50\n600\nq";

TEST(SessionStream, EachDesignComesAsItsReportEndsAndALongSessionIsRead) {
    const std::string one = test::session(CAUERDSN_PROGRAM, elliptic);
    // More than any limit on the whole input could allow (the reader once stopped at 64 MiB).
    const std::size_t times = (std::size_t{65} << 20) / one.size() + 1;
    Repeated source(one, times);
    std::istream in(&source);
    SessionReader reader(in);
    const std::optional<Design> first = reader.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ladder.branches.size(), 7u);
    EXPECT_LT(source.served, one.size() + 8192) << "the first design before the rest is read";
    std::size_t count = 1;
    while (reader.next()) ++count;
    EXPECT_EQ(count, times);
}

TEST(SessionStream, JunkIsRefusedAfterItsFirstMiBAndWhatCameBeforeStands) {
    const std::string one = test::session(CAUERDSN_PROGRAM, elliptic);
    const std::string chatter(79, 'x');
    std::string mib;  // a little over 1 MiB of lines without a report
    while (mib.size() <= max_text_between_reports) mib += chatter + "\n";
    const struct {
        const char* what;
        std::string text;
        std::size_t times;
        std::size_t designs;  // handed out before the refusal
        const char* says;     // empty: no refusal
    } cases[] = {
        {"text lines, endless", chatter + "\n", std::size_t{300} << 20, 0, "1 MiB of text without a whole ladder report"},
        {"one line, endless", chatter, std::size_t{300} << 20, 0, "a line longer than 65536 bytes"},
        {"a design, then text", one + mib, 1, 1, "1 MiB of text without a whole ladder report"},
        {"a report begun, then blank lines", one.substr(0, one.find("PRECISION")) + std::string(2 << 20, '\n'), 1, 0,
         "1 MiB of text without a whole ladder report"},
        {"chatter under the limit between designs", one + mib.substr(0, mib.size() - one.size() - 4096) + one, 1, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Repeated source(c.text, c.times);
        std::istream in(&source);
        SessionReader reader(in);
        std::size_t designs = 0;
        try {
            while (reader.next()) ++designs;
            EXPECT_STREQ(c.says, "") << "accepted";
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(c.says), "") << e.what();
            EXPECT_GT(e.line, 0);
        }
        EXPECT_EQ(designs, c.designs);
        EXPECT_LT(source.served, (std::size_t{2} << 20) + c.text.size()) << "read no further than the limit";
    }
}

// The command prints each design as it is checked: a session piped in slowly shows its first
// table before the rest of the session has been sent.
TEST(SessionStream, TheCommandPrintsEachDesignBeforeTheSessionEnds) {
    test::TempDir dir;
    const std::string one = dir.write("one.txt", test::session(CAUERDSN_PROGRAM, elliptic));
    const std::string out = (dir.path / "out").string(), seen = (dir.path / "seen").string();
    // The writer sends one design, waits up to 20 s for its table, notes whether it came, and
    // only then sends the second.
    const std::string script = "{ cat '" + one + "'; for i in $(seq 200); do grep -q '^design 1' '" + out +
                               "' && { echo yes > '" + seen + "'; break; }; sleep 0.1; done; cat '" + one +
                               "'; } | " + test::laddersim("> '" + out + "'");
    const test::Run r = test::run(script);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(test::read_file(seen), "yes\n") << "the first table came only at the end";
    EXPECT_NE(test::read_file(out).find("\ndesign 2:"), std::string::npos) << test::read_file(out);
}

}  // namespace
}  // namespace laddersim
