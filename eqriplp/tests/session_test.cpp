// Every reviewed transcript run in-process, one after another in the same process: the
// program keeps no state outside the run, so each session reads as it does on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/program.h"
#include "dialogue.h"

namespace eqriplp {
namespace {

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Sessions, InProcessRunsMatchTheTranscripts) {
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(EQRIPLP_SESSIONS)) {
        if (entry.path().extension() == ".in") inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        std::filesystem::path expected = input;
        expected.replace_extension(".out");
        EXPECT_EQ(console::run_in_process(dialogue, contents(input)), contents(expected))
            << input.filename();
    }
}

}  // namespace
}  // namespace eqriplp
