// Every reviewed transcript of a program once more, in-process: each on its own, which shows a
// difference as a diff, and all of them in turn in one process, forwards and then backwards,
// so that each run follows others. The program must keep nothing between runs: a value left
// behind by one session would change what a later one prints. Each run ends with the exit
// status of its NAME.status, 0 where there is none, as the run as a process does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/program.h"
#include PROGRAM_HEADER

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int expected_status(const fs::path& base) {
    fs::path file = base;
    file += ".status";
    int status = 0;
    std::ifstream(file) >> status;
    return status;
}

std::vector<std::string> transcript_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(SESSIONS_DIR))
        if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Transcript : public testing::TestWithParam<std::string> {};

TEST_P(Transcript, InProcessRunPrintsIt) {
    const fs::path base = fs::path(SESSIONS_DIR) / GetParam();
    fs::path input = base, transcript = base;
    input += ".in";
    transcript += ".out";
    int status = -1;
    EXPECT_EQ(console::run_in_process(PROGRAM_ENTRY, contents(input), &status), contents(transcript));
    EXPECT_EQ(status, expected_status(base));
}

TEST(Transcripts, AllRunInTurnInOneProcess) {
    std::vector<std::string> names = transcript_names();
    ASSERT_GE(names.size(), 2u);
    std::vector<std::string> order = names;
    order.insert(order.end(), names.rbegin(), names.rend());
    for (std::size_t run = 0; run < order.size(); ++run) {
        const fs::path base = fs::path(SESSIONS_DIR) / order[run];
        fs::path input = base, transcript = base;
        input += ".in";
        transcript += ".out";
        int status = -1;
        const std::string output = console::run_in_process(PROGRAM_ENTRY, contents(input), &status);
        EXPECT_TRUE(output == contents(transcript) && status == expected_status(base))
            << order[run] << " differs as run " << run + 1 << " of " << order.size()
            << (run == 0 ? "" : ", after " + order[run - 1]);
    }
}

INSTANTIATE_TEST_SUITE_P(Reviewed, Transcript, testing::ValuesIn(transcript_names()),
                         [](const testing::TestParamInfo<std::string>& name) { return name.param; });

}  // namespace
