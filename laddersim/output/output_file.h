#pragma once
// Writing an output file whole or not at all.

#include <string>

namespace laddersim {

// Writes the text to a new temporary file beside the target and renames it into place when it
// is complete, so that no partial file is ever left under the target's name. Throws
// std::runtime_error naming the file and the reason.
void write_whole_file(const std::string& path, const std::string& text);

// The name of the file for design `number` when a session yields several designs:
// "out.cir" becomes "out-2.cir".
std::string numbered_name(const std::string& path, int number);

}  // namespace laddersim
