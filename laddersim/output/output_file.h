#pragma once
// Writing output files whole or not at all, and the files of one run together or not at all.

#include <string>
#include <vector>

namespace laddersim {

// The files of one run. Each is written to a new temporary file beside its target; only when
// every one is complete are they renamed into place, so that a failure leaves no partial file
// and no file of the run under its target's name. (A rename that fails after others have
// succeeded, which needs the file system to fail between two renames in one folder, leaves
// those.) Throws std::runtime_error naming the file and the reason.
class OutputFiles {
public:
    void add(std::string path, std::string text);
    void write_all();

private:
    struct File {
        std::string path, text;
    };
    std::vector<File> files_;
};

// One file alone, as above.
void write_whole_file(const std::string& path, const std::string& text);

// The name of the file for design `number` when a session yields several designs:
// "out.cir" becomes "out-2.cir".
std::string numbered_name(const std::string& path, int number);

}  // namespace laddersim
