#pragma once
// Writing output files whole or not at all, the files of one run together or not at all, and
// never over the run's input or one another.

#include <stdexcept>
#include <string>
#include <vector>

namespace laddersim {

// A file that cannot be written, with its name and the reason.
struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The files of one run. Each is written, as it is made, to a new temporary file beside its
// target, so that a long run holds none of them in memory; only when the run is over and every
// one is complete are they renamed into place, so that a failure leaves no partial file and no
// file of the run under its target's name. The temporary files are removed when the run
// fails, is interrupted (SIGINT, SIGTERM, SIGHUP) or its reader goes away (SIGPIPE is then an
// error of the write, not the end of the process). (A rename that fails after others have
// succeeded, which needs the file system to fail between two renames in one folder, leaves
// those.) Throws WriteError.
class OutputFiles {
public:
    OutputFiles();
    ~OutputFiles();  // removes what was staged and not committed
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;

    // The text of design `design`'s file named by `path`, staged now; its name is chosen when
    // the run commits.
    void add(const std::string& path, int design, const std::string& text);

    // Renames every staged file into place: under its path as given or, when `numbered`,
    // under numbered_name(path, design). Refused, with nothing written, when one of those names
    // is one of `inputs` or another of the run's files (same_file below).
    void commit(bool numbered, const std::vector<std::string>& inputs = {});

private:
    struct File {
        std::string path, temp;
        int design;
    };
    std::vector<File> files_;
};

// One file alone, as above.
void write_whole_file(const std::string& path, const std::string& text);

// The name of the file for design `number` when a session yields several designs:
// "out.cir" becomes "out-2.cir".
std::string numbered_name(const std::string& path, int number);

// Whether two names reach one file: the same device and inode for files that exist (through
// links and other spellings of the path), the same folder (by its device and inode) and the
// same last name for one that does not exist yet, or the same text when neither can be
// resolved. "-" stands for standard input, whose file is compared when it is one.
bool same_file(const std::string& a, const std::string& b);

}  // namespace laddersim
