// laddersim as a command: its options, its outputs, its exit status, and bad input.

#include <cctype>
#include <set>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "laddersim/command_line.h"
#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

using test::read_file;
using test::run;
using test::session;
using test::laddersim;
using test::TempDir;
using test::shell_quoted;


// Counts the direct entries of a directory without going into subdirectories. The tests compare
// the count with the number of files they expect, so a leftover under whatever name shows up. A
// directory that does not exist makes the iterator throw, which fails the test.
std::size_t files_in(const std::filesystem::path& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

// Runs one session holding two designs, so that the table, the numbered output files and the
// choice by --design are all checked on the same input. The first answers put the edges at 1 and
// 1.2, the second at 1.2 and 1; that reversal is what makes design 2 the high-pass.
TEST(CommandLine, TableStatusAndOutputs) {
    TempDir dir;
    const std::string two = dir.write("two.txt", session(CAUERDSN_PROGRAM,
                                                         "1\n1.2\n3\n50\n600\n\n1.2\n1\n2\n50\n600\nq"));
    const auto table = run(laddersim("'" + two + "'"));
    EXPECT_EQ(table.status, 0) << table.out;
    EXPECT_NE(table.out.find("design 2: cauerdsn elliptic high-pass"), std::string::npos);
    // The counterpart of the check on the flat session at the end of this test, where the same
    // word must appear and the status must be 1.
    EXPECT_EQ(table.out.find("DIFFERS"), std::string::npos);

    // Several designs number the files; each file is whole.
    const auto files = run(laddersim("--spice '" + (dir.path / "f.cir").string() + "' --svg=" +
                                     (dir.path / "f.svg").string() + " '" + two + "'"));
    EXPECT_EQ(files.status, 0);
    for (const char* name : {"f-1.cir", "f-2.cir", "f-1.svg", "f-2.svg"})
        EXPECT_TRUE(std::filesystem::exists(dir.path / name)) << name;
    // The text ".end\n" is five characters long, so a last occurrence at size minus 5 means that
    // the netlist ends with it. A file cut off in the middle, or with something written after the
    // end, fails here.
    EXPECT_EQ(read_file(dir.path / "f-2.cir").rfind(".end\n"), read_file(dir.path / "f-2.cir").size() - 5);
    const std::string svg = read_file(dir.path / "f-1.svg");
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the XML declaration. The same idiom serves as a "starts with" test throughout these
    // tests.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // Five is the input two.txt plus two netlists and two pictures. A new output in this run, or
    // another input written before this line, has to change the number.
    EXPECT_EQ(files_in(dir.path), 5u) << "no temporary file stays behind";

    // One design by number: the name is kept.
    EXPECT_EQ(run(laddersim("--design 2 --spice '" + (dir.path / "one.cir").string() + "' < '" + two +
                            "'")).status, 0);
    // Design 2 is the high-pass, so finding the word here shows that the right one of the two was
    // written, and under the plain name one.cir rather than a numbered one.
    EXPECT_NE(read_file(dir.path / "one.cir").find("high-pass"), std::string::npos);

    // A figure that differs from its report makes the status 1.
    const std::string flat = dir.write("flat.txt", session(BWLP_PROGRAM, "1000\ny\n4\n2000\n50\n1\nq"));
    const auto differs = run(laddersim("'" + flat + "'"));
    // Status 1 stands for a run that did its work but found a disagreement; unusable input gives
    // 2. The two must stay distinct for scripts.
    EXPECT_EQ(differs.status, 1);
    EXPECT_NE(differs.out.find("DIFFERS"), std::string::npos);
}

// Goes through the output twice: first for the line widths and the row that marks the band edges,
// then from the top again for the loss labels of the first plot.
TEST(CommandLine, PlotFitsEightyColumnsAndMarksTheEdges) {
    TempDir dir;
    const std::string s = dir.write("s.txt", session(EQRIPLP_PROGRAM, "1000\n0.5\ny\n5\n2000\n50\n1\nq"));
    const auto r = run(laddersim("--plot --series E24 '" + s + "'"));
    ASSERT_EQ(r.status, 0);
    std::istringstream in(r.out);
    bool marks = false;
    for (std::string line; std::getline(in, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        // The marker row is recognised by holding both letters and nothing else but blanks.
        // Headings and legends that happen to contain a P and an S are ruled out by the last
        // condition.
        if (line.find('P') != std::string::npos && line.find('S') != std::string::npos &&
            line.find_first_not_of(" PS") == std::string::npos)
            marks = true;
    }
    EXPECT_TRUE(marks) << r.out;
    EXPECT_NE(r.out.find("E24 parts"), std::string::npos);
    EXPECT_NE(r.out.find("o loss, E24 parts"), std::string::npos);
    EXPECT_NE(r.out.find("against frequency in kHz"), std::string::npos);
    // The loss labels of the whole view are round, 0 dB among them; below it, the pass band
    // on its own scale.
    std::istringstream again(r.out);
    // Collects the numbers left of the axis, from the top down to the row starting with "  off",
    // which ends the whole view; reading on would mix in the pass band's labels with their
    // different scale. A label row has its bar in column 6 and something before it: "    10|"
    // gives 10, while for six blanks and a bar the first non-blank is the bar itself, at 6, and
    // the row is skipped.
    std::vector<int> labels;
    for (std::string line; std::getline(again, line) && line.rfind("  off", 0) != 0;)
        if (line.size() > 6 && line[6] == '|' && line.find_first_not_of(' ') < 6)
            labels.push_back(std::stoi(line.substr(0, 6)));
    EXPECT_NE(r.out.find("design 1, pass band: loss in dB"), std::string::npos);
    // Fatal, because the lines below read labels.front() and labels[1]. Three labels are also the
    // fewest for which equal spacing says anything, since the loop's first step compares the
    // spacing with itself.
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels.front(), 0);
    for (std::size_t k = 1; k < labels.size(); ++k) EXPECT_EQ(labels[k] - labels[k - 1], labels[1] - labels[0]);
    // With a first label of 0 and equal steps, a second label divisible by 10 makes the others
    // multiples of 10 too, as in 0, 20, 40.
    EXPECT_EQ(labels[1] % 10, 0);
}

// Asks for a view from 100 Hz to 10 kHz and checks it in the CSV rows and in the picture's axis.
// One option is given with a blank and one with an equals sign, so both spellings are exercised.
TEST(CommandLine, ViewAndTheDataBehindThePlot) {
    TempDir dir;
    const std::string s = dir.write("s.txt", session(EQRIPLP_PROGRAM, "1000\n0.5\ny\n5\n2000\n50\n1\nq"));
    const std::string csv = (dir.path / "d.csv").string();
    const auto r = run(laddersim("--from 100 --to=10kHz --points 1001 --csv " + shell_quoted(csv) + " --svg " +
                                 shell_quoted((dir.path / "d.svg").string()) + " '" + s + "'"));
    ASSERT_EQ(r.status, 0);
    std::istringstream in(read_file(csv));
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    // One header and 1001 samples. It is fatal because rows[501] and rows[1001] are read below
    // without a further check.
    ASSERT_EQ(rows.size(), 1002u);
    // The plain columns only: lossy parts and the return loss, when asked for, add theirs to the
    // right of these.
    EXPECT_EQ(rows[0], "frequency_Hz,loss_dB,group_delay_s");
    EXPECT_EQ(rows[1].substr(0, 4), "100,");
    EXPECT_EQ(rows[1001].substr(0, 6), "10000,");
    // Two decades in 1000 steps put the pass-band edge on row 501, at the ripple.
    ASSERT_EQ(rows[501].substr(0, 5), "1000,");
    // Five characters, "1000,", are skipped, and stod stops at the comma after the loss. The
    // samples are evenly spaced in the logarithm, so row 501 is 500 steps of 1/500 decade above
    // 100 Hz, which is 1000 Hz; there the loss must equal the 0.5 dB ripple the design was given.
    EXPECT_NEAR(std::stod(rows[501].substr(5)), 0.5, 0.001);
    const std::string svg = read_file(dir.path / "d.svg");
    // The angle brackets tie the match to a whole label, so that 0.15 or 100.1 would not pass for
    // the end of the axis. 100 Hz is 0.1 in the plot's unit of kHz.
    EXPECT_NE(svg.find(">0.1<"), std::string::npos) << "the view's ends, in kHz";
    EXPECT_NE(svg.find(">10<"), std::string::npos);
}

TEST(CommandLine, FrequenciesWithSiSuffixes) {
    // Zero can stand for "refused" because a frequency of 0 is itself refused, so no accepted text
    // has that value. Case matters in the suffixes: 3m is 0.003 and 1.5M is 1500000, while 10K is
    // refused. The exponents of 5000 are there for overflow and underflow of the number itself,
    // before a suffix comes into play.
    const struct {
        const char* text;
        long double hz;  // 0: refused
    } cases[] = {{"200", 200}, {"10k", 1e4L}, {"1.5M", 1.5e6L}, {"2.5G", 2.5e9L}, {"455kHz", 455e3L},
                 {"10Hz", 10}, {"1e3", 1e3L}, {".5k", 500}, {"3m", 3e-3L}, {"4u", 4e-6L},
                 {"4\u00b5", 4e-6L}, {"7n", 7e-9L}, {"8p", 8e-12L},
                 {"", 0}, {"k", 0}, {"Hz", 0}, {"0", 0}, {"-5k", 0}, {"+5", 0}, {"1e", 0},
                 {"inf", 0}, {"nan", 0}, {"1e5000", 0}, {"1.2.3", 0}, {" 10k", 0}, {"10 k", 0},
                 {"10K", 0}, {"0x10", 0}, {"1e-5000", 0}};
    for (const auto& c : cases) {
        const auto f = parse_frequency(c.text);
        if (c.hz == 0) {
            EXPECT_FALSE(f) << c.text;
        } else {
            // Fatal, since the next line dereferences the result, which is empty for a refused
            // text.
            ASSERT_TRUE(f) << c.text;
            // Comparing the ratio with 1 lets one relative tolerance serve values from 8e-12 to
            // 2.5e9. The division is done in long double and narrowed afterwards, so 1e-15 allows
            // only a few units in the last place of a double.
            EXPECT_NEAR(static_cast<double>(*f / c.hz), 1.0, 1e-15) << c.text;
        }
    }
}

// Runs each bad command and checks four things: status 2, the message, a single line on the error
// stream, and no output file. The last count then catches temporary files left by any of the runs.
TEST(CommandLine, BadInputIsOneLineAndStatusTwoAndLeavesNoFile) {
    TempDir dir;
    const std::string good = session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq");
    // Keeps the session up to the word PRECISION, so that the report breaks off partway. If the
    // program stopped printing that word, find would return npos, substr would keep the whole
    // session, and the case would fail because the run succeeds.
    const std::string cut = dir.write("cut.txt", good.substr(0, good.find("PRECISION")));
    const std::string none = dir.write("none.txt", "hello\n");
    const std::string cir = (dir.path / "out.cir").string();
    // The rows are initialised in order, and the --design 3 row writes one.txt while it is being
    // built. The row after it relies on that file, so it must stay below.
    const struct {
        std::string args, message;
    } cases[] = {
        {"--frobnicate '" + none + "'", "unknown option '--frobnicate'"},
        {"--series E6 '" + none + "'", "--series takes E12, E24 or E96, not 'E6'"},
        {"--spice", "--spice needs an argument"},
        {"--design 0 '" + none + "'", "--design takes a whole number"},
        {"--from 0 '" + none + "'", "--from takes a frequency such as 200, 10k or 1.5M, not '0'"},
        {"--to 1x '" + none + "'", "--to takes a frequency"},
        {"--points 1 '" + none + "'", "--points takes a whole number from 601 to 100000, not '1'"},
        {"--points 5e3 '" + none + "'", "--points takes a whole number"},
        {"--from 5k --to 1k '" + none + "'", "--from must lie below --to"},
        {"--csv", "--csv needs an argument"},
        {"'" + none + "'", "none.txt: no ladder report"},
        {"--spice '" + cir + "' '" + cut + "'", "cut.txt:"},
        {shell_quoted((dir.path / "missing.txt").string()), "No such file"},
        {"--design 3 --spice '" + cir + "' '" + dir.write("one.txt", good) + "'", "holds 1 ladder report"},
        {"--spice " + shell_quoted((dir.path / "no/such/dir.cir").string()) + " " +
             shell_quoted((dir.path / "one.txt").string()),
         "cannot write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // The order of the redirections matters: standard error first goes to the pipe that run
        // reads, and only then is standard output thrown away. The other way round both would be
        // lost.
        const auto r = run(laddersim(c.args + " 2>&1 >/dev/null"));
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        // The first newline must also be the last character. An empty output would satisfy this as
        // well, since npos equals 0 minus 1, but the message check above has already failed on it.
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";
        EXPECT_FALSE(std::filesystem::exists(cir));
    }
    // The three are cut.txt, none.txt and the one.txt written while the table of cases was built.
    EXPECT_EQ(files_in(dir.path), 3u) << "only the inputs";
}

}  // namespace
}  // namespace laddersim

namespace laddersim {
namespace {

// What a script relies on: the status of each kind of run, and the files of a run together.
TEST(CommandLine, StatusTellsPassFromNotBuildableFromBadInput) {
    TempDir dir;
    // Far more zeros than the rejection needs: a negative last capacitor.
    const std::string negative = session(CAUERDSN_PROGRAM, "1\n1.5\n4\n40\n600\nq");
    // The ladder that passes is also the base of two edited sessions below, each with a single
    // printed capacitance replaced, so that a change of status can come from that value alone.
    const std::string good = session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq");
    std::string huge = good;
    // The offset of the first capacitance printed after the "****C****" heading; its value starts
    // three characters on, behind "C= ". The end is searched from c + 4, so a blank in the value's
    // first column is not taken for its end. The value put in, 1D+308, still fits a double, so the
    // refusal concerns a part's range and not a number that cannot be read.
    const auto c = huge.find("C= ", huge.find("****C****"));
    huge.replace(c + 3, huge.find(' ', c + 4) - (c + 3), "1D+308");
    // A printed 0 is a value like any other: named by its line, not taken for a missing part.
    std::string zero = good;
    // The offset c was found in the other copy before that was changed, when both were equal to
    // the good session, so it is valid here as well.
    zero.replace(c + 3, zero.find(' ', c + 4) - (c + 3), "0.00000D+00");
    std::string zero_all_pole = session(EQRIPLP_PROGRAM, "1000\n.5\nN\n40\n2000\n50\n1\nq");
    // This program's report has another layout: the value follows "L=" directly and ends before
    // the next opening parenthesis, and its exponent is written with E.
    const auto l = zero_all_pole.find("L=");
    zero_all_pole.replace(l + 2, zero_all_pole.find('(', l) - (l + 2), "0.00000E+00");
    const struct {
        const char* what;
        std::string text;
        int status;
        const char* says;  // in stdout and stderr together
    } cases[] = {
        {"a ladder that passes", good, 0, "agrees"},
        {"a negative part", negative, 1, "is negative:"},
        {"a part out of range", huge, 2, "1e+308 at line"},
        {"a zero part of a section ladder", zero, 2, "the capacitance 0 at line 27 is zero; no verdict"},
        {"a zero part of an all-pole ladder", zero_all_pole, 2, "the inductance 0 at line 26 is zero; no verdict"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const auto r = run(laddersim(shell_quoted(dir.write("s.txt", k.text)) + " 2>&1"));
        EXPECT_EQ(r.status, k.status) << r.out;
        EXPECT_NE(r.out.find(k.says), std::string::npos) << r.out;
        // Searches stdout and stderr together for numbers that went wrong. The match is on bare
        // letters, so a word containing "inf", such as "information", would fail these cases too
        // if it were added to the output.
        EXPECT_EQ(r.out.find("nan"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("inf"), std::string::npos) << r.out;
    }
}

// A ladder with a negative part has a response, but it cannot be built: no verdict, rounded
// ladder, yield or picture may say that it meets the requirement.
TEST(CommandLine, ALadderThatCannotBeBuiltMeetsNoRequirement) {
    TempDir dir;
    // The same answers give the negative part in the status test above. Here they pass through the
    // table, the rounded ladder, the yield and the picture in one run.
    const std::string s = dir.write("s.txt", session(CAUERDSN_PROGRAM, "1\n1.5\n4\n40\n600\nq"));
    const std::string svg = (dir.path / "p.svg").string();
    const auto r = run(laddersim("--series E24 --tolerance 0% --trials 10 --svg " + shell_quoted(svg) + " " + shell_quoted(s)));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("the printed ladder cannot be built and meets NO requirement"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the E24 ladder cannot be built and meets NO requirement"), std::string::npos) << r.out;
    // The wording is what keeps this search apart from the allowed texts: the verdicts say "meets
    // NO requirement" and the yield line says "trials meet the requirement", without the s.
    // Rewording either of them can break this check or empty it of meaning.
    EXPECT_EQ(r.out.find("meets the requirement"), std::string::npos) << r.out;
    // With a tolerance of 0% the parts do not vary between trials, so 0.0% has to come from the
    // ladder being unbuildable and not from scatter.
    EXPECT_NE(r.out.find("yield: 0.0% of 10 trials"), std::string::npos) << r.out;
    // The line number is that of the capacitance in the session file, so it moves if the typed
    // answers or the design program's report layout change.
    EXPECT_NE(read_file(svg).find("CANNOT BE BUILT: the capacitance at line 59 is negative"), std::string::npos);
}

// The first run has one target that can be written and one in a directory that does not exist,
// with the good one named first; it must not be left behind when the second fails. The rest checks
// a directory given as input, --version, and "-" for standard input.
TEST(CommandLine, FilesOfARunAreWrittenTogetherAndTheMannersHold) {
    TempDir dir;
    const std::string s = dir.write("s.txt", session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"));
    const auto r = run(laddersim("--svg " + shell_quoted((dir.path / "ok.svg").string()) + " --spice " +
                                 shell_quoted((dir.path / "no/dir.cir").string()) + " " + shell_quoted(s) + " 2>&1"));
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "ok.svg")) << "one failed, none written";
    // What remains is the input s.txt.
    EXPECT_EQ(files_in(dir.path), 1u) << "no temporary file stays behind";

    const auto directory = run(laddersim(shell_quoted(dir.path.string()) + " 2>&1"));
    EXPECT_EQ(directory.status, 2);
    EXPECT_NE(directory.out.find("is a directory"), std::string::npos) << directory.out;
    const auto version = run(laddersim("--version"));
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("laddersim (lcladder) ", 0), 0u) << version.out;
    const auto piped = run(laddersim("- < " + shell_quoted(s)));
    EXPECT_EQ(piped.status, 0);
}

TEST(CommandLine, TableColumnsStandApartWithinEightyColumns) {
    TempDir dir;
    // The widest claims: cauerdsn's 3 dB line, and an even-order equal-ripple ladder whose
    // load differs from its source.
    for (const auto& [program, typed] : {std::pair{CAUERDSN_PROGRAM, "1\n1.5\n4\n40\n600\nq"},
                                         std::pair{EQRIPLP_PROGRAM, "1000\n0.5\ny\n20\n2000\n50\n1\nq"}}) {
        const auto r = run(laddersim("--series E24 " + shell_quoted(dir.write("s.txt", session(program, typed)))));
        std::istringstream in(r.out);
        bool table = false;
        for (std::string line; std::getline(in, line);) {
            std::size_t columns = 0;
            // Counts characters rather than bytes by leaving out UTF-8 continuation bytes, whose
            // top two bits are 10. The micro sign, C2 B5, counts as one: C2 masked gives C0, B5
            // masked gives 80.
            for (unsigned char ch : line) columns += (ch & 0xC0) != 0x80;
            EXPECT_LE(columns, 80u) << line;
            // Once set, the flag stays set to the end of the output, so the check below covers the
            // table and whatever is printed after it.
            if (line.rfind("  figure", 0) == 0) table = true;
            // Two values never run together, as in "0.00043056734-5.3e-05".
            if (table) {
                // Looks for a sign with a digit on both sides. The exponent in "5.3e-05" is not
                // caught, because an e stands before its sign. Writing the bound as k + 1 < size
                // keeps an empty line from wrapping the unsigned size around.
                for (std::size_t k = 1; k + 1 < line.size(); ++k)
                    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(line[k - 1])) &&
                                 (line[k] == '+' || line[k] == '-') &&
                                 std::isdigit(static_cast<unsigned char>(line[k + 1])))
                        << line;
            }
        }
        // Without a line starting with "  figure" the check for values run together would never
        // have been made, and the test would pass on nothing.
        EXPECT_TRUE(table) << r.out;
        // Made into a string so that the texts are compared; the pair holds pointers to
        // characters, and comparing those would compare addresses.
        if (std::string(program) == EQRIPLP_PROGRAM) {
            EXPECT_NE(r.out.find("unequally terminated"), std::string::npos) << r.out;
        }
    }
}

}  // namespace
}  // namespace laddersim

namespace laddersim {
namespace {

using test::TempDir;

// Every number on the command line by one rule (digits, a point, an exponent; no sign, no
// blank), within a range the run can take, and refused by the option's name before a session
// is read: a frequency beyond the range no longer reaches the engine as a part it blames on the
// session.
TEST(CommandLine, EveryNumberByOneRuleWithinItsRange) {
    TempDir dir;
    const std::string s = shell_quoted(dir.write("s.txt", test::session(EQRIPLP_PROGRAM, "1000\n0.5\ny\n5\n2000\n50\n1\nq")));
    // Several rows sit just outside a limit: 600 points where 601 is the least, and the seed
    // 18446744073709551616, which is 2 to the power 64 and one more than 64 bits hold. The quotes
    // in ' 1' carry the blank through the shell to the program. Options that need another one to
    // take effect, such as --trials, are given together with it.
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        {"--high-pass 1e400", "--high-pass takes a frequency from 1 mHz to 1 THz, not '1e400'"},
        {"--high-pass 2T", "--high-pass takes a frequency from 1 mHz to 1 THz, not '2T'"},
        {"--band-pass 1M,1e400", "--band-pass takes frequencies from 1 mHz to 1 THz, not '1M,1e400'"},
        {"--band-stop 1f,1M", "--band-stop takes frequencies from 1 mHz to 1 THz"},
        // One edge or two, the range is said one way.
        {"--stop-edge 1e13", "--stop-edge takes frequencies from 1 mHz to 1 THz, not '1e13'"},
        {"--stop-edge 1,1e13", "--stop-edge takes frequencies from 1 mHz to 1 THz, not '1,1e13'"},
        {"--from 1e-9", "--from takes a frequency from 1 mHz to 1 THz, not '1e-9'"},
        {"--band-pass 1M,2M --coupled 1e400", "--coupled takes an inductance from 1 pH to 1 kH, not '1e400'"},
        {"--q-inductor 1e400", "--q-inductor takes a Q above 0, up to 1e+09, or Q@F"},
        {"--q-capacitor 80@1e400", "--q-capacitor takes a Q above 0"},
        {"--points 600", "--points takes a whole number from 601 to 100000, not '600'"},
        {"--points 2", "--points takes a whole number from 601"},
        {"--design +1", "--design takes a whole number from 1, not '+1'"},
        {"--design ' 1'", "--design takes a whole number from 1, not ' 1'"},
        {"--design 1e0", "--design takes a whole number from 1, not '1e0'"},
        {"--design 99999999999", "--design takes a whole number from 1, not '99999999999'"},
        {"--tolerance 1% --trials +5", "--trials takes a whole number from 1 to 100000, not '+5'"},
        {"--tolerance 1% --seed +1", "--seed takes a whole number from 0 to 18446744073709551615, not '+1'"},
        {"--tolerance 1% --seed 18446744073709551616", "--seed takes a whole number"},
        {"--slack +1", "--slack takes a slack in dB from 0 dB to 1000 dB, not '+1'"},
        {"--ripple-max ' 1'", "--ripple-max takes a ripple in dB above 0, up to 1000 dB, not ' 1'"},
        {"--stop-min 1e5", "--stop-min takes a loss in dB above 0, up to 1000 dB, not '1e5'"},
        {"--tolerance +5%", "--tolerance takes a percentage from 0% to 50%"},
        {"--help=yes", "--help takes no argument"},
        {"--version=1", "--version takes no argument"},
        {"--plot=no", "--plot takes no argument"},
        {"--mark 2T", "--mark takes a frequency from 1 mHz to 1 THz, not '2T'"},
        {"--loss-range 80,20", "--loss-range takes LO below HI, not '80,20'"},
        {"--loss-range 20", "--loss-range takes two losses LO,HI in dB from 0 to 1000, not '20'"},
        {"--loss-range -5,20", "--loss-range takes two losses LO,HI in dB from 0 to 1000, not '-5,20'"},
        {"--loss-range 0,1e4", "--loss-range takes two losses LO,HI in dB from 0 to 1000, not '0,1e4'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = test::run(test::laddersim(c.args + " " + s + " 2>&1 >/dev/null"));
        EXPECT_EQ(r.status, 2);
        // The message has to follow the program's name directly, so the option named is the first
        // thing the user reads. A valid session is passed in each case, which leaves the option as
        // the cause of the refusal.
        EXPECT_NE(r.out.find("laddersim: " + std::string(c.says)), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";
    }
    // The same rule takes what it should: an exponent with its sign, a point, the range's ends.
    for (const char* ok : {"--ripple-max 1e-1", "--slack 0", "--stop-min .5E+2", "--points 601", "--design 1",
                           "--high-pass 1T", "--from 1m --to 1T", "--tolerance 50% --seed 18446744073709551615"}) {
        SCOPED_TRACE(ok);
        // Asks for any status but 2, not for 0: a run whose options were accepted may still end
        // with 1 because of what it finds in the design, and that is not the subject here.
        EXPECT_NE(test::run(test::laddersim(std::string(ok) + " " + s + " >/dev/null 2>&1")).status, 2);
    }
}

// The usage text is the option table's, within 80 columns.
TEST(CommandLine, UsageComesFromTheOptionTable) {
    const std::string usage = usage_text();
    std::istringstream in(usage);
    for (std::string line; std::getline(in, line);) {
        std::size_t columns = 0;
        for (unsigned char ch : line) columns += (ch & 0xC0) != 0x80;
        EXPECT_LE(columns, 80u) << line;
        // The placeholder is where an option's description takes its limits. One that is still
        // there means the limits were not filled in.
        EXPECT_EQ(line.find("{range}"), std::string::npos) << line;
    }
    // Builds the start of each entry as it must stand in the usage, for example " --points N"; an
    // option without an argument gets no blank after its name. The leading blank keeps the name
    // from matching in the middle of a longer word.
    for (const OptionRow& row : option_table()) {
        // Appended, not added: GCC 12 warns falsely on " " + std::string.
        std::string lead(" ");
        lead.append(row.name).append(row.argument.empty() ? "" : " ").append(row.argument);
        EXPECT_NE(usage.find(lead), std::string::npos) << row.name;
    }
    // A spot check that the limits shown are those the refusal of --points names, 601 to 100000.
    EXPECT_NE(usage.find("--points N        how many frequencies the plots sample, from 601 to 100000"),
              std::string::npos)
        << usage;
}

// Every option of the table has its own entry on the manual page, and every option the page
// names is in the table.
TEST(CommandLine, OptionTableAndManualPageNameTheSameOptions) {
    const std::string page = test::read_file(LADDERSIM_MANUAL_PAGE);
    // The page's source writes a dash as a backslash and a minus. Erasing just the backslash turns
    // "\-\-plot" into "--plot", and each pass removes one such pair, so the loop ends.
    auto plain = [](std::string s) {
        for (std::size_t at; (at = s.find("\\-")) != std::string::npos;) s.erase(at, 1);
        return s;
    };
    // The first set takes options from anywhere on the page, running text included; the second
    // takes those on entry lines alone. Each serves one direction of the comparison at the end.
    std::set<std::string> named, entries;
    std::istringstream in(page);
    // Tells whether the previous line was a tag macro. It is updated as the last step of the loop
    // body, so that while a line is scanned it still describes the one before; updating it earlier
    // would look for the entries on the macro lines themselves.
    bool entry_line = false;
    for (std::string line; std::getline(in, line);) {
        const std::string text = plain(line);
        // An option is a word of two dashes and letters; an entry is the line after .TP or .TQ.
        for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
            std::size_t end = at + 2;
            while (end < text.size() && (std::islower(static_cast<unsigned char>(text[end])) || text[end] == '-')) ++end;
            // Two dashes with no letter or dash after them are punctuation, not an option.
            if (end == at + 2) continue;
            named.insert(text.substr(at, end - at));
            if (entry_line) entries.insert(text.substr(at, end - at));
        }
        // The scan above wants two dashes and so never sees -h. It is added by hand for the check
        // of the table's second names below.
        if (entry_line && text.find(" -h") != std::string::npos) entries.insert("-h");
        // .TQ adds a name to the entry above it.
        entry_line = line.rfind(".TP", 0) == 0 || line.rfind(".TQ", 0) == 0;
    }
    // Holds the main names only. A second name with two dashes would be collected from the page
    // and then reported as missing from the table, unless it were inserted here as well.
    std::set<std::string> table;
    for (const OptionRow& row : option_table()) {
        table.insert(std::string(row.name));
        EXPECT_TRUE(entries.count(std::string(row.name))) << row.name << " has no entry on the page";
        if (!row.also.empty()) {
            EXPECT_TRUE(entries.count(std::string(row.also))) << row.also;
        }
    }
    for (const std::string& name : named) EXPECT_TRUE(table.count(name)) << name << " is on the page only";
}

}  // namespace
}  // namespace laddersim

namespace laddersim {
namespace {

// One unit rule for every line: the heading, the requirement and the table show a design's
// frequencies (and its terminations) in the same prefixed unit, whatever unit the program's
// dialogue asked in, and a claim is converted to it.
TEST(CommandLine, EveryLineShowsAQuantityInOneUnit) {
    TempDir dir;
    // Both programs are given the same pass-band edge in the unit each asks for, 30000000 in Hz
    // and 30000 in kHz, and both must come out as 30 MHz. The last case repeats the first design's
    // frequencies with 1200 ohm in place of 50, which moves the terminations to kohm.
    const struct {
        const char* program;
        const char* typed;
        std::vector<std::string> lines;
    } cases[] = {
        {EQRIPLP_PROGRAM, "30000000\n0.1\ny\n7\n60000000\n50\n1\nq",  // asked in Hz
         {"  pass band to 30 MHz, stop band from 60 MHz\n", "ripple at most 0.1 dB to 30 MHz",
          "  3 dB frequency, MHz  32.040 "}},
        {CAUERDSN_PROGRAM, "30000\n36000\n3\n50\n50\nq",  // asked in kHz
         {"  pass band to 30 MHz, stop band from 36 MHz\n", "loss at least 50 dB from\n    36 MHz",
          "  loss pole 3, MHz     36.495 "}},
        {EQRIPLP_PROGRAM, "30000000\n0.1\ny\n7\n60000000\n1200\n1\nq",
         {"; source 1.2 kohm, load 1.2 kohm\n", "  load, kohm "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const auto r = test::run(test::laddersim(shell_quoted(dir.write("s.txt", test::session(c.program, c.typed)))));
        EXPECT_EQ(r.status, 0) << r.out;
        // Searches the whole output rather than line by line, because some expected texts run
        // across a line break, as "from\n    36 MHz" does.
        for (const std::string& line : c.lines) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
        // A frequency left in Hz would print as 3e+07 or 6e+07. This check and the next catch a
        // line that escaped the conversion even if it is none of those listed.
        EXPECT_EQ(r.out.find("e+07"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("kHz"), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace laddersim
