// laddersim as a command: its options, its outputs, its exit status, and bad input.

#include <filesystem>

#include <gtest/gtest.h>

#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

using test::read_file;
using test::run;
using test::session;
using test::TempDir;

std::string laddersim(const std::string& args) {
    return std::string("'") + LADDERSIM_PROGRAM + "' " + args;
}

// Appended, not added: GCC 12 warns falsely on "'" + std::string temporaries.
std::string quoted(const std::string& s) {
    std::string q = "'";
    q += s;
    q += '\'';
    return q;
}

std::size_t files_in(const std::filesystem::path& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

TEST(CommandLine, TableStatusAndOutputs) {
    TempDir dir;
    const std::string two = dir.write("two.txt", session(CAUERDSN_PROGRAM,
                                                         "1\n1.2\n3\n50\n600\n\n1.2\n1\n2\n50\n600\nq"));
    const auto table = run(laddersim("'" + two + "'"));
    EXPECT_EQ(table.status, 0) << table.out;
    EXPECT_NE(table.out.find("design 2: cauerdsn elliptic high-pass"), std::string::npos);
    EXPECT_EQ(table.out.find("DIFFERS"), std::string::npos);

    // Several designs number the files; each file is whole.
    const auto files = run(laddersim("--spice '" + (dir.path / "f.cir").string() + "' --svg=" +
                                     (dir.path / "f.svg").string() + " '" + two + "'"));
    EXPECT_EQ(files.status, 0);
    for (const char* name : {"f-1.cir", "f-2.cir", "f-1.svg", "f-2.svg"})
        EXPECT_TRUE(std::filesystem::exists(dir.path / name)) << name;
    EXPECT_EQ(read_file(dir.path / "f-2.cir").rfind(".end\n"), read_file(dir.path / "f-2.cir").size() - 5);
    const std::string svg = read_file(dir.path / "f-1.svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_EQ(files_in(dir.path), 5u) << "no temporary file stays behind";

    // One design by number: the name is kept.
    EXPECT_EQ(run(laddersim("--design 2 --spice '" + (dir.path / "one.cir").string() + "' < '" + two +
                            "'")).status, 0);
    EXPECT_NE(read_file(dir.path / "one.cir").find("high-pass"), std::string::npos);

    // A figure that differs from its report makes the status 1.
    const std::string flat = dir.write("flat.txt", session(BWLP_PROGRAM, "1000\ny\n4\n2000\n50\n1\nq"));
    const auto differs = run(laddersim("'" + flat + "'"));
    EXPECT_EQ(differs.status, 1);
    EXPECT_NE(differs.out.find("DIFFERS"), std::string::npos);
}

TEST(CommandLine, PlotFitsEightyColumnsAndMarksTheEdges) {
    TempDir dir;
    const std::string s = dir.write("s.txt", session(EQRIPLP_PROGRAM, "1000\n0.5\ny\n5\n2000\n50\n1\nq"));
    const auto r = run(laddersim("--plot --series E24 '" + s + "'"));
    ASSERT_EQ(r.status, 0);
    std::istringstream in(r.out);
    bool marks = false;
    for (std::string line; std::getline(in, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        if (line.find('P') != std::string::npos && line.find('S') != std::string::npos &&
            line.find_first_not_of(" PS") == std::string::npos)
            marks = true;
    }
    EXPECT_TRUE(marks) << r.out;
    EXPECT_NE(r.out.find("E24 parts"), std::string::npos);
    EXPECT_NE(r.out.find("o parts rounded to E24"), std::string::npos);
}

TEST(CommandLine, BadInputIsOneLineAndStatusTwoAndLeavesNoFile) {
    TempDir dir;
    const std::string good = session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq");
    const std::string cut = dir.write("cut.txt", good.substr(0, good.find("PRECISION")));
    const std::string none = dir.write("none.txt", "hello\n");
    const std::string cir = (dir.path / "out.cir").string();
    const struct {
        std::string args, message;
    } cases[] = {
        {"--frobnicate '" + none + "'", "unknown option '--frobnicate'"},
        {"--series E6 '" + none + "'", "--series takes E12, E24 or E96, not 'E6'"},
        {"--spice", "--spice needs an argument"},
        {"--design 0 '" + none + "'", "--design takes a whole number"},
        {"'" + none + "'", "none.txt: no ladder report"},
        {"--spice '" + cir + "' '" + cut + "'", "cut.txt:"},
        {quoted((dir.path / "missing.txt").string()), "No such file"},
        {"--design 3 --spice '" + cir + "' '" + dir.write("one.txt", good) + "'", "holds 1 ladder report"},
        {"--spice " + quoted((dir.path / "no/such/dir.cir").string()) + " " +
             quoted((dir.path / "one.txt").string()),
         "cannot write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = run(laddersim(c.args + " 2>&1 >/dev/null"));
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";
        EXPECT_FALSE(std::filesystem::exists(cir));
    }
    EXPECT_EQ(files_in(dir.path), 3u) << "only the inputs";
}

}  // namespace
}  // namespace laddersim
