#pragma once
// Running programs on scripted input, in a temporary folder of the test's own.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace laddersim::test {

struct TempDir {
    TempDir() {
        std::string t = (std::filesystem::temp_directory_path() / "laddersim-test-XXXXXX").string();
        if (!::mkdtemp(t.data())) throw std::runtime_error("mkdtemp failed");
        path = t;
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::filesystem::path path;

    std::string write(const std::string& name, const std::string& text) const {
        const auto p = path / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
};

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Run {
    int status = -1;
    std::string out;
};

// A row "index frequency vdb vp" of ngspice's batch-mode listing of an AC run.
struct AcPoint {
    long double f, vdb, vp;
};

// Every such row of the listing, in order; other lines are passed over.
inline std::vector<AcPoint> ac_listing(const std::string& text) {
    std::vector<AcPoint> points;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream row(line);
        long index;
        AcPoint p;
        if (row >> index >> p.f >> p.vdb >> p.vp) points.push_back(p);
    }
    return points;
}

// The command's stdout and exit status; the command line is built by the tests only.
inline Run run(const std::string& command) {
    Run r;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int w = ::pclose(p);
    r.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    return r;
}

// A test that needs an outside tool: CI installs it, so there it must run; on a machine
// without it the test is skipped, saying what to install and what goes unchecked.
#define LADDERSIM_NEEDS_TOOL(present, missing, unchecked)            \
    do {                                                              \
        if (present) break;                                           \
        if (std::getenv("CI")) FAIL() << (missing);                   \
        GTEST_SKIP() << (missing) << ": " << (unchecked);             \
    } while (0)

// A path as one word of a shell command, in single quotes.
// Appended, not added: GCC 12 warns falsely on "'" + std::string temporaries.
inline std::string shell_quoted(const std::filesystem::path& p) {
    std::string q = "'";
    q += p.string();
    q += '\'';
    return q;
}

// Whether the shell finds a command.
inline bool have_command(const std::string& name) {
    return run("command -v " + name + " >/dev/null 2>&1").status == 0;
}

#ifdef LADDERSIM_PROGRAM
// The built laddersim with these arguments, as a shell command.
inline std::string laddersim(const std::string& args) {
    return std::string("'") + LADDERSIM_PROGRAM + "' " + args;
}
#endif

// A ladder program's whole session for the typed replies.
inline std::string session(const char* program, const std::string& typed) {
    TempDir dir;
    const std::string in = dir.write("typed", typed);
    const Run r = run(std::string("'") + program + "' < '" + in + "'");
    EXPECT_EQ(r.status, 0) << program;
    return r.out;
}

}  // namespace laddersim::test
