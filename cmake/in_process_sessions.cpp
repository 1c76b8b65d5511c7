// Every reviewed transcript of a program once more, in-process and one after another in the
// same process: the program must keep nothing between runs, and a difference shows as a diff.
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

std::vector<std::string> transcript_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(SESSIONS_DIR))
        if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Transcript : public testing::TestWithParam<std::string> {};

TEST_P(Transcript, InProcessRunPrintsIt) {
    fs::path input = fs::path(SESSIONS_DIR) / GetParam();
    fs::path transcript = input;
    input += ".in";
    transcript += ".out";
    EXPECT_EQ(console::run_in_process(PROGRAM_ENTRY, contents(input)), contents(transcript));
}

INSTANTIATE_TEST_SUITE_P(Reviewed, Transcript, testing::ValuesIn(transcript_names()),
                         [](const testing::TestParamInfo<std::string>& name) { return name.param; });

}  // namespace
