// laddersim's real-parts options as a user runs them: one command each for the yield, the
// parts that matter most, the standard values to buy and the S-parameters; and the option
// values it refuses.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

using test::read_file;
using test::run;
using test::session;
using test::laddersim;
using test::TempDir;


class RealParts : public testing::Test {
protected:
    void SetUp() override { file_ = dir_.write("design.txt", session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq")); }
    test::Run with(const std::string& options) { return run(laddersim(options + " '" + file_ + "' 2>&1")); }

    TempDir dir_;
    std::string file_;
};

TEST_F(RealParts, YieldIsOneLineAndTheSameSeedRepeatsIt) {
    const std::string options = "--tolerance 5% --q-inductor 80 --ripple-max 1.5 --stop-min 40 --trials 200";
    const test::Run a = with(options + " --seed 3");
    EXPECT_EQ(a.status, 0) << a.out;
    const std::size_t at = a.out.find("\nyield: ");
    ASSERT_NE(at, std::string::npos) << a.out;
    const std::string line = a.out.substr(at + 1, a.out.find('\n', at + 1) - at - 1);
    EXPECT_NE(line.find("% of 200 trials meet the requirement"), std::string::npos) << line;
    // A number keeps its unit on its line when the requirement wraps.
    EXPECT_NE(a.out.find("ripple at most 1.5 dB to 1 kHz, loss at least 40 dB from\n    1.2 kHz"),
              std::string::npos)
        << a.out;
    EXPECT_NE(a.out.find("(your limits)"), std::string::npos);
    EXPECT_EQ(with(options + " --seed 3").out, a.out);
    EXPECT_NE(with(options + " --seed 4").out, a.out);
    // The report's own limits unless the user's are given.
    const test::Run own = with("--tolerance 0%");
    EXPECT_NE(own.out.find("yield: 100.0% of 1000 trials meet the requirement"), std::string::npos) << own.out;
    EXPECT_NE(own.out.find("(the report's)"), std::string::npos);
}

// The yield's limit column is the limit the trials were judged by: the slack is in it, and
// --slack moves it. Its interval means something when every trial met.
TEST_F(RealParts, YieldLimitsCarryTheSlackAndTheIntervalHoldsAtAll) {
    const test::Run all = with("--tolerance 0% --trials 200");
    EXPECT_NE(all.out.find("95% interval\n    98.1-100.0%"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("at most 0.0903 with slack 0.01"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("at least 49.99 with slack 0.01"), std::string::npos) << all.out;
    const test::Run slack = with("--tolerance 1% --trials 200 --slack 1");
    EXPECT_NE(slack.out.find("at most 1.08 with slack 1"), std::string::npos) << slack.out;
    EXPECT_NE(slack.out.find("at least 49 with slack 1"), std::string::npos) << slack.out;
}

TEST_F(RealParts, SensitivityNamesEveryPartOnce) {
    const test::Run r = with("--sensitivity --ripple-max 0.5 --stop-min 45");
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string list = r.out.substr(r.out.find("sensitivity:"));
    for (const char* part : {"C1 ", "C2 ", "C3 ", "C4 ", "LS1 ", "CS1 ", "LS2 ", "CS2 ", "LS3 ", "CS3 "}) {
        const std::size_t first = list.find("\n  " + std::string(part));
        EXPECT_NE(first, std::string::npos) << part << "\n" << list;
        EXPECT_EQ(list.find("\n  " + std::string(part), first + 1), std::string::npos) << part;
    }
    // The section whose pole lies next to FS matters most.
    EXPECT_NE(list.find("may drift\n  LS3 "), std::string::npos) << list;
}

TEST_F(RealParts, SeriesListsThePartsToBuyAndWhereThePolesGo) {
    const test::Run r = with("--series E24");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("  LS3   39    79.517 mH  75 mH   -5.7%"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("pole of section 3: 1.21649 kHz -> 1.23902 kHz (+1.9%)"), std::string::npos);
    const test::Run e12 = with("--series E12");
    EXPECT_NE(e12.out.find("pole of section 3: 1.21649 kHz -> 1.18496 kHz (-2.6%), out of the stop band"),
              std::string::npos)
        << e12.out;
}

// A band form's series branch holds two resonators tuned to the centre, and its loss poles lie
// where neither resonates: the pole rows are those sections' zeros (the figure table's pole
// rows, 1.06 to 1.88 MHz here), and every resonator shows its own tuning, the band-stop's
// centre-tuned shunt arms among them.
TEST_F(RealParts, SeriesOfABandFormListsEveryResonatorAndThePolesOfItsSections) {
    const test::Run r = with("--band-stop 1M,2M --series E24");
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* line : {"\n  pole of section 2: 1.20754 MHz -> 1.22102 MHz (+1.1%)\n",
                             "\n  pole of section 2: 1.65626 MHz -> 1.67299 MHz (+1%)\n",
                             "\n  pole of section 4: 1.06171 MHz -> 1.05032 MHz (-1.1%), out of the stop band\n",
                             "\n  pole of section 4: 1.88375 MHz -> 1.8503 MHz (-1.8%)\n",
                             "\n  pole of section 6: 1.10018 MHz -> 1.07861 MHz (-2%)\n",
                             "\n  pole of section 6: 1.81789 MHz -> 1.80515 MHz (-0.7%)\n",
                             "\n  resonance of LA1 and CA1: 1.41421 MHz -> 1.39588 MHz (-1.3%)\n",
                             "\n  resonance of L4_4 and C4_3: 1.41421 MHz -> 1.38527 MHz (-2%)\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    for (const char* centre : {"pole of section 1:", "pole of section 3:", "pole of section 5:", "pole of section 7:"})
        EXPECT_EQ(r.out.find(centre), std::string::npos) << centre;

    // Both band forms of a design of two zeros: 3 centre-tuned resonators and 2 sections of two,
    // each resonator named once, each section's two poles.
    const std::string two = dir_.write("two.txt", session(CAUERDSN_PROGRAM, "1\n1.5\n2\n40\n50\nq"));
    for (const char* form : {"--band-stop 1M,2M", "--band-pass 1M,2M"}) {
        SCOPED_TRACE(form);
        const test::Run t = run(laddersim(std::string(form) + " --series E24 '" + two + "' 2>&1"));
        EXPECT_EQ(t.status, 0) << t.out;
        auto count = [&](const std::string& what) {
            std::size_t n = 0;
            for (std::size_t at = t.out.find(what); at != std::string::npos; at = t.out.find(what, at + 1)) ++n;
            return n;
        };
        EXPECT_EQ(count("\n  resonance of "), 7u) << t.out;
        for (const char* pair : {"L2_1 and C2_2", "L2_4 and C2_3", "L4_1 and C4_2", "L4_4 and C4_3"})
            EXPECT_EQ(count(pair), 1u) << pair;
        EXPECT_EQ(count("\n  pole of section 2: "), 2u) << t.out;
        EXPECT_EQ(count("\n  pole of section 4: "), 2u);
        EXPECT_EQ(count("\n  pole of section "), 4u);
    }
}

TEST_F(RealParts, TouchstoneAndNetlistFilesCarryTheLosses) {
    const std::string s2p = (dir_.path / "f.s2p").string(), cir = (dir_.path / "f.cir").string();
    const test::Run r = with("--q-inductor 80@1k --touchstone '" + s2p + "' --spice '" + cir + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string t = read_file(s2p);
    EXPECT_NE(t.find("\n# Hz S RI R 600\n"), std::string::npos) << t.substr(0, 400);
    EXPECT_NE(t.find("inductors of Q 80 at 1 kHz"), std::string::npos);
    EXPECT_NE(read_file(cir).find("RLS1 xLS1 "), std::string::npos);
}

TEST_F(RealParts, PlotsAddTheLossyLadderAndTheReturnLoss) {
    const std::string csv = (dir_.path / "f.csv").string();
    const test::Run r = with("--q-inductor 80 --return-loss --plot --csv '" + csv + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string data = read_file(csv);
    EXPECT_EQ(data.substr(0, data.find('\n')),
              "frequency_Hz,loss_dB,group_delay_s,loss_lossy_dB,group_delay_lossy_s,return_loss_dB");
    EXPECT_NE(r.out.find("r return loss"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("q loss, lossy parts"), std::string::npos);
}

TEST(RealPartsOptions, BadValuesAreRefusedByName) {
    TempDir dir;
    const std::string file = dir.write("design.txt", session(CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"));
    const char* cases[][2] = {
        {"--tolerance 5", "--tolerance takes a percentage"},
        {"--tolerance 60%", "--tolerance takes a percentage"},
        {"--tolerance L=5%,X=2%", "--tolerance takes"},
        {"--tolerance L=5%,", "--tolerance takes"},
        {"--tolerance nan%", "--tolerance takes"},
        {"--q-inductor 0", "--q-inductor takes a Q above 0"},
        {"--q-capacitor 80@", "--q-capacitor takes"},
        {"--q-inductor 80@-1k", "--q-inductor takes"},
        {"--q-inductor inf", "--q-inductor takes"},
        {"--tolerance 1% --trials 0", "--trials takes a whole number"},
        {"--tolerance 1% --trials 1.5", "--trials takes"},
        {"--tolerance 1% --trials 200000", "--trials takes"},
        {"--tolerance 1% --seed -1", "--seed takes"},
        {"--tolerance 1% --distribution gauss", "--distribution takes uniform or normal"},
        {"--trials 10", "go with --tolerance"},
        {"--ripple-max nan", "--ripple-max takes"},
        {"--stop-min 0", "--stop-min takes"},
        {"--slack -1", "--slack takes"},
        {"--sensitivity=1", "--sensitivity takes no argument"},
        {"--return-loss=yes", "--return-loss takes no argument"},
        {"--touchstone ''", "--touchstone needs a file name"},
    };
    for (const auto& c : cases) {
        const test::Run r = run(laddersim(std::string(c[0]) + " '" + file + "' 2>&1"));
        EXPECT_EQ(r.status, 2) << c[0];
        EXPECT_NE(r.out.find(c[1]), std::string::npos) << c[0] << ": " << r.out;
    }
}

// A long tolerance run shows on a terminal's error stream how far it has got, and clears the
// line when done; into a pipe it says nothing. One processor, so that the run lasts long
// enough to report; `script` gives the run a terminal.
TEST_F(RealParts, ALongRunShowsItsProgressOnATerminalOnly) {
    const std::string command = "taskset -c 0 " + laddersim("--tolerance 1% --trials 20000 '" + file_ + "'");
    const test::Run terminal = run("script -qec \"" + command + " >/dev/null\" /dev/null </dev/null");
    ASSERT_EQ(terminal.status, 0) << terminal.out;
    EXPECT_NE(terminal.out.find(" of 20000 trials"), std::string::npos) << terminal.out;
    EXPECT_EQ(terminal.out.substr(terminal.out.size() - 4), "\r\033[K") << terminal.out;
    const test::Run piped = run(command + " 2>&1 >/dev/null");
    EXPECT_EQ(piped.out, "");
}

}  // namespace
}  // namespace laddersim
