/*
 * Texts are collected by path, then put on disk in two passes. The first writes and syncs a
 * temporary file for each entry; the second renames them over their targets in the order they were
 * added. No target is touched before the first rename, so until then undoing the run means
 * unlinking temporaries. Failures leave as exceptions built from the path and errno.
 */
#include "laddersim/output/output_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace laddersim {

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
    throw std::runtime_error(path + ": " + std::strerror(error));
}

}  // namespace

namespace {

// The text in a new private file beside path, complete and on disk; its name is returned.
std::string staged(const std::string& path, const std::string& text) {
    // mkstemp replaces the X's in place, so it needs a writable, null-terminated buffer. Appending
    // to the full path keeps the file in the target's directory, where rename can replace the
    // target in one step.
    std::vector<char> temp(path.begin(), path.end());
    for (char c : std::string(".tmp-XXXXXX")) temp.push_back(c);
    temp.push_back('\0');
    // mkstemp creates the file itself, exclusively: no existing file or link is followed.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) fail(path, errno);
    // The error comes in by value because close and unlink may overwrite errno.
    auto give_up = [&](int error) {
        ::close(fd);
        ::unlink(temp.data());
        fail(path, error);
    };
    // mkstemp makes the file private; give it the permissions a new file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The mask can be read only by setting it, hence the two umask calls; a mask of 022 gives
    // 0644.
    if (::fchmod(fd, 0666 & ~mask) != 0) give_up(errno);
    // write may take fewer bytes than asked, so the loop resumes at `done`. An empty text skips it
    // and leaves an empty file.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            give_up(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) give_up(errno);
    // give_up would close the descriptor a second time, so this failure is cleaned up here.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.data());
        fail(path, error);
    }
    return temp.data();
}

}  // namespace

void OutputFiles::add(std::string path, std::string text) { files_.push_back({std::move(path), std::move(text)}); }

void OutputFiles::write_all() {
    std::vector<std::string> temps;
    auto discard = [&](std::size_t from) {
        for (std::size_t k = from; k < temps.size(); ++k) ::unlink(temps[k].c_str());
    };
    try {
        // staged() removes its own file before throwing, so temps holds finished files alone.
        for (const File& f : files_) temps.push_back(staged(f.path, f.text));
    } catch (...) {
        discard(0);
        throw;
    }
    for (std::size_t k = 0; k < files_.size(); ++k) {
        if (::rename(temps[k].c_str(), files_[k].path.c_str()) != 0) {
            const int error = errno;
            // Start at k: its temporary is still there, while the earlier ones have already been
            // renamed.
            discard(k);
            fail(files_[k].path, error);
        }
    }
}

void write_whole_file(const std::string& path, const std::string& text) {
    OutputFiles files;
    files.add(path, text);
    files.write_all();
}

std::string numbered_name(const std::string& path, int number) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    std::string n = "-";  // appended: GCC 12 warns falsely on "-" + std::to_string(...)
    n += std::to_string(number);
    // A dot marks an extension only inside the last path component and not as its first character:
    // "runs.d/out" becomes "runs.d/out-2" and ".cir" becomes ".cir-2".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return path + n;
    return path.substr(0, dot) + n + path.substr(dot);
}

}  // namespace laddersim
