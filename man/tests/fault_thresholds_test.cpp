// The thresholds at which the manual pages say a calculation faults: just below each the
// design goes on past that fault, just above it the program ends with the fault line. The
// programs run in-process on typed replies, as a user's script would feed them.
#include <gtest/gtest.h>

#include <string>

#include "bwlp/dialogue.h"
#include "cauerdsn/dialogue.h"
#include "cauerloss/dialogue.h"
#include "console/program.h"
#include "eqriplp/dialogue.h"

namespace {

struct Threshold {
    const char* what;
    console::ProgramBody program;
    std::string below, above;  // the replies typed, each ending the session with q
    const char* fault;
};

TEST(FaultThresholds, EachQuotedThresholdIsWhereTheFaultBegins) {
    const Threshold cases[] = {
        {"cauerdsn: a rejection above about 770 dB", cauerdsn::run_dialogue,
         "1\n1.2\n3\n770.6\n600\nq", "1\n1.2\n3\n770.7\n600\nq", "\nOverflow in compute_ripple_and_3db\n"},
        {"cauerdsn: the 3 dB estimate vanishes at about 453 dB for the worked edges", cauerdsn::run_dialogue,
         "1\n1.2\n3\n452.6\n600\nq", "1\n1.2\n3\n452.7\n600\nq", "\nDivision by zero in compute_ripple_and_3db\n"},
        {"bwlp: a named order of 20 with FS more than about 9.2 times FC", bwlp::run_dialogue,
         "1000\ny\n20\n9190\n50\n1\nq", "1000\ny\n20\n9191\n50\n1\nq", "\nOverflow in common_log\n"},
        {"bwlp: a named order of 10 with FS more than about 84 times FC", bwlp::run_dialogue,
         "1000\ny\n10\n84468\n50\n1\nq", "1000\ny\n10\n84469\n50\n1\nq", "\nOverflow in common_log\n"},
        {"bwlp: an Amin above about 385 dB", bwlp::run_dialogue,
         "1000\nn\n385.29\n2000\n50\n1\nq", "1000\nn\n385.3\n2000\n50\n1\nq", "\nOverflow in common_log\n"},
        {"eqriplp: a named order of 20 with FS more than about 5.1 times FC", eqriplp::run_dialogue,
         "1000\n.5\nY\n20\n5063\n50\n1\nq", "1000\n.5\nY\n20\n5064\n50\n1\nq",
         "\nOverflow in order_and_attenuation\n"},
        {"eqriplp: an Amin above about 385 dB", eqriplp::run_dialogue,
         "1000\n.5\nN\n385.2\n2000\n50\n1\nq", "1000\n.5\nN\n385.21\n2000\n50\n1\nq",
         "\nOverflow in order_and_attenuation\n"},
        {"cauerloss: AMIN above about 322 dB for 0.5 dB of ripple", cauerloss::run_dialogue,
         "0.5,321.98\n1000,1500\n1\nq", "0.5,321.99\n1000,1500\n1\nq",
         "ELLIPTIC INTEGRAL DOES NOT CONVERGE: MODULUS TOO SMALL"},
        {"cauerloss: the same discrimination, about 330 dB, for 0.1 dB of ripple", cauerloss::run_dialogue,
         "0.1,314.78\n1000,1500\n1\nq", "0.1,314.79\n1000,1500\n1\nq",
         "ELLIPTIC INTEGRAL DOES NOT CONVERGE: MODULUS TOO SMALL"},
    };
    for (const Threshold& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(console::run_in_process(t.program, t.below).find(t.fault), std::string::npos) << "below";
        EXPECT_NE(console::run_in_process(t.program, t.above).find(t.fault), std::string::npos) << "above";
    }
}

}  // namespace
