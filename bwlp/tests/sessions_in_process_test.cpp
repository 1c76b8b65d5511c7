// Every reviewed transcript also runs in-process, on the program's core library: a run must
// not depend on anything a previous run left behind, and a difference shows here as a diff.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/program.h"
#include "dialogue.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> session_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(BWLP_SESSIONS_DIR))
        if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Session : public testing::TestWithParam<std::string> {};

TEST_P(Session, PrintsTheReviewedTranscript) {
    const fs::path base = fs::path(BWLP_SESSIONS_DIR) / GetParam();
    const std::string input = read_file(base.string() + ".in");
    EXPECT_EQ(console::run_in_process(bwlp::bwlp_dialogue, input), read_file(base.string() + ".out"));
}

INSTANTIATE_TEST_SUITE_P(Bwlp, Session, testing::ValuesIn(session_names()),
                         [](const testing::TestParamInfo<std::string>& session) { return session.param; });

}  // namespace
