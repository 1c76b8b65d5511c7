// The reviewed transcripts once more, run in-process: the same keystrokes through the
// console's in-process harness must give the same screen as the whole program does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cauerdsn/dialogue.h"
#include "console/program.h"

namespace {

// Binary mode keeps line endings and control bytes as recorded, since the comparison is exact. A
// file that cannot be opened reads as an empty string.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each .in file becomes one test, so a new transcript needs no code change, only its .out file
// beside it.
std::vector<std::string> session_names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(CAUERDSN_SESSIONS_DIR))
        if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
    // Directory iteration has no specified order; sorting keeps the test order stable.
    std::sort(names.begin(), names.end());
    return names;
}

class InProcessSession : public ::testing::TestWithParam<std::string> {};

TEST_P(InProcessSession, MatchesTheTranscript) {
    const std::filesystem::path folder = CAUERDSN_SESSIONS_DIR;
    const std::string input = read_file(folder / (GetParam() + ".in"));
    const std::string expected = read_file(folder / (GetParam() + ".out"));
    EXPECT_EQ(console::run_in_process(cauerdsn::run_dialogue, input), expected);
}

// The file stem serves as the test name, so GoogleTest requires it to hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Transcripts, InProcessSession, ::testing::ValuesIn(session_names()),
                         [](const auto& test_info) { return test_info.param; });

}  // namespace
