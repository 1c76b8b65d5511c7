// The files of a run: never the input, never one another, never standard output; a refusal
// writes nothing and leaves the input as it was.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "laddersim/command_line.h"
#include "laddersim/rendering/output_file.h"
#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

namespace fs = std::filesystem;

std::size_t files_in(const fs::path& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

TEST(OutputFiles, AnOutputThatIsTheInputOrAnotherOutputIsRefused) {
    const std::string one = test::session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq");
    const std::string two = test::session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\n\n1.2\n1\n2\n50\n600\nq");
    const struct {
        const char* what;
        std::string session;      // written as s.txt, or as the name below
        const char* input_name;
        std::string args;         // run in the test's folder; IN is the input's name
        const char* says;
    } cases[] = {
        {"the input by its name", one, "s.txt", "--csv s.txt s.txt", "--csv s.txt: it is the input s.txt"},
        {"the input spelled otherwise", one, "s.txt", "--svg ./s.txt s.txt", "it is the input"},
        {"the input through a link", one, "s.txt", "--spice link.txt s.txt", "it is the input"},
        {"the input through a hard link", one, "s.txt", "--spice hard.txt s.txt", "it is the input"},
        {"the input on standard input", one, "s.txt", "--touchstone s.txt < s.txt", "it is the input stdin"},
        {"two outputs, one file", one, "s.txt", "--svg a.out --csv a.out s.txt", "--csv a.out: it is the file of --svg"},
        {"two outputs, one new file spelled two ways", one, "s.txt", "--svg a.out --spice ./a.out s.txt",
         "it is the file of --svg"},
        {"a numbered name that is the input", two, "f-1.svg", "--svg f.svg f-1.svg", "f-1.svg: it is the input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string input = dir.write(c.input_name, c.session);
        fs::create_symlink(c.input_name, dir.path / "link.txt");
        fs::create_hard_link(input, dir.path / "hard.txt");
        const test::Run r = test::run("cd " + test::shell_quoted(dir.path) + " && " + test::laddersim(c.args + " 2>&1 >/dev/null"));
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(test::read_file(input), c.session) << "the input is as it was";
        EXPECT_EQ(files_in(dir.path), 3u) << "nothing written";
    }
}

// The clash check takes its outputs from the option table: every file option there is either
// read (the list below) or written, and a written one is refused as standard output and as
// the input, so that a new output option cannot go unchecked.
TEST(OutputFiles, EveryFileOptionOfTheTableIsReadOrChecked) {
    const std::set<std::string_view> read = {"--measured"};
    test::TempDir dir;
    const std::string s = dir.write("s.txt", test::session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"));
    for (const OptionRow& row : option_table()) {
        if (row.kind != ArgumentKind::file) continue;
        const std::string option(row.name);
        SCOPED_TRACE(option);
        if (read.count(row.name)) {
            EXPECT_FALSE(row.output) << "a file the run reads is not an output";
            continue;
        }
        ASSERT_TRUE(row.output) << "a file option the run writes says so in its row";
        // The row reads back the name its option stored.
        const Options o = parse_command_line({option, "x.out"});
        ASSERT_TRUE(row.output(o));
        EXPECT_EQ(*row.output(o), "x.out");
        const struct {
            std::string file;
            std::string says;
        } clashes[] = {
            {"-", " -: an output goes to a file; standard output carries the table\n"},
            {"s.txt", " s.txt: it is the input s.txt; every output needs a file of its own\n"},
        };
        for (const auto& c : clashes) {
            const test::Run r =
                test::run("cd " + test::shell_quoted(dir.path) + " && " + test::laddersim(option + ' ' + c.file + " s.txt 2>&1"));
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "laddersim: " + option + c.says);
        }
        EXPECT_FALSE(fs::exists(dir.path / "-"));
        EXPECT_EQ(files_in(dir.path), 1u) << "nothing written";
    }
}

// A run that is interrupted, or whose reader goes away, leaves none of its staged files.
TEST(OutputFiles, AnInterruptedRunLeavesNoStagedFile) {
    test::TempDir dir;
    const std::string one = test::session(CAUERDSN_PROGRAM, "10\n10.02\n15\n140\n600\nq");
    std::string many;
    for (int k = 0; k < 300; ++k) many += one;
    dir.write("s.txt", many);
    const std::string run = test::laddersim("--svg out.svg s.txt");
    const struct {
        const char* what;
        std::string command;
    } cases[] = {
        {"SIGTERM once files are staged",
         run + " >/dev/null 2>&1 & p=$!; for i in $(seq 200); do ls | grep -q tmp- && break; sleep 0.05; done; "
               "kill -TERM $p; wait $p"},
        {"the reader of the table goes away", run + " 2>/dev/null | head -c 1 >/dev/null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::run("cd " + test::shell_quoted(dir.path) + " && { " + c.command + "; }");
        EXPECT_EQ(files_in(dir.path), 1u) << "only the session";
        for (const auto& e : fs::directory_iterator(dir.path)) EXPECT_EQ(e.path().filename(), "s.txt");
    }
}

TEST(OutputFiles, SameFileByIdentity) {
    test::TempDir dir;
    dir.write("a", "x");
    fs::create_directory(dir.path / "d");
    const std::string a = (dir.path / "a").string(), d = (dir.path / "d").string();
    EXPECT_TRUE(same_file(a, d + "/../a"));
    EXPECT_TRUE(same_file(d + "/new", (dir.path / "d/./new").string())) << "a file yet to be written";
    EXPECT_FALSE(same_file(d + "/new", (dir.path / "new").string()));
    EXPECT_FALSE(same_file(a, d + "/a"));
}

}  // namespace
}  // namespace laddersim
