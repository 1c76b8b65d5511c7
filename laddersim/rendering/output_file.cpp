#include "laddersim/rendering/output_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace laddersim {

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
    throw WriteError(path + ": " + std::strerror(error));
}

// The temporary files of the run, for the signal handler: a list that only grows at its head,
// each entry published whole before it is linked in, so that a handler on any thread walks a
// list that is never half made. An entry whose file was renamed or removed is marked dead.
struct Staged {
    std::string name;
    std::atomic<bool> live{true};
    Staged* next = nullptr;
};
std::atomic<Staged*> staged_files{nullptr};

constexpr int interruptions[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_staged_and_end(int signal) {
    for (Staged* s = staged_files.load(); s; s = s->next)
        if (s->live.load()) ::unlink(s->name.c_str());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The interruptions held back while a file changes between staged and not: between mkstemp and
// its entry in the list, a handler would not know the new file and leave it behind; between the
// first and the last rename, it would leave a part of the run's files. Held, the signal comes
// once the step is whole, and the handler finds the list true.
class InterruptionsHeld {
public:
    InterruptionsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int s : interruptions) sigaddset(&held, s);
        pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~InterruptionsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    InterruptionsHeld(const InterruptionsHeld&) = delete;
    InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;

private:
    sigset_t before_;
};

Staged* remember(const std::string& name) {
    auto* s = new Staged{name};
    s->next = staged_files.load();
    staged_files.store(s);
    return s;
}

// The text in a new private file beside path, complete and on disk; its name is returned.
std::string staged(const std::string& path, const std::string& text) {
    std::vector<char> temp(path.begin(), path.end());
    for (char c : std::string(".tmp-XXXXXX")) temp.push_back(c);
    temp.push_back('\0');
    // mkstemp creates the file itself, exclusively: no existing file or link is followed.
    int fd;
    Staged* entry;
    {
        const InterruptionsHeld held;
        fd = ::mkstemp(temp.data());
        if (fd < 0) fail(path, errno);
        entry = remember(temp.data());
    }
    auto give_up = [&](int error) {
        ::close(fd);
        ::unlink(temp.data());
        entry->live = false;
        fail(path, error);
    };
    // mkstemp makes the file private; give it the permissions a new file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) give_up(errno);
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            give_up(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) give_up(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.data());
        entry->live = false;
        fail(path, error);
    }
    return temp.data();
}

void forget(const std::string& temp) {
    for (Staged* s = staged_files.load(); s; s = s->next)
        if (s->live && s->name == temp) s->live = false;
}

// What identifies the file a name reaches, or would reach once written.
struct Identity {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    bool folder_known = false;
    dev_t folder_dev = 0;
    ino_t folder_ino = 0;
    std::string last;  // the last name in its folder
    std::string text;
};

Identity identity_of(const std::string& path) {
    Identity id;
    id.text = path;
    struct stat st {};
    // Standard input is a file to lose only when it is one (not a pipe or a terminal).
    const bool standard_input = path == "-";
    if (standard_input ? ::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode) : ::stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.dev = st.st_dev;
        id.ino = st.st_ino;
    }
    if (standard_input) return id;
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    id.last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (::stat(folder.c_str(), &st) == 0) {
        id.folder_known = true;
        id.folder_dev = st.st_dev;
        id.folder_ino = st.st_ino;
    }
    return id;
}

bool same(const Identity& a, const Identity& b) {
    if (a.exists && b.exists) return a.dev == b.dev && a.ino == b.ino;
    if (a.folder_known && b.folder_known)
        return a.folder_dev == b.folder_dev && a.folder_ino == b.folder_ino && a.last == b.last;
    return a.text == b.text;
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) { return same(identity_of(a), identity_of(b)); }

OutputFiles::OutputFiles() {
    for (int s : interruptions) {
        struct sigaction now {};
        if (::sigaction(s, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) std::signal(s, remove_staged_and_end);
    }
}

OutputFiles::~OutputFiles() {
    for (const File& f : files_) {
        ::unlink(f.temp.c_str());
        forget(f.temp);
    }
}

void OutputFiles::add(const std::string& path, int design, const std::string& text) {
    files_.push_back({path, staged(path, text), design});
}

void OutputFiles::commit(bool numbered, const std::vector<std::string>& inputs) {
    std::vector<Identity> targets;
    for (const File& f : files_) {
        const std::string name = numbered ? numbered_name(f.path, f.design) : f.path;
        Identity id = identity_of(name);
        for (const std::string& in : inputs)
            if (same(id, identity_of(in))) throw WriteError(name + ": it is the input of this run");
        for (const Identity& t : targets)
            if (same(id, t)) throw WriteError(name + ": it is another output of this run");
        targets.push_back(std::move(id));
    }
    const InterruptionsHeld held;
    for (std::size_t k = 0; k < files_.size(); ++k) {
        if (::rename(files_[k].temp.c_str(), targets[k].text.c_str()) != 0) {
            const int error = errno;
            fail(targets[k].text, error);
        }
        forget(files_[k].temp);
        files_[k].temp.clear();
    }
    files_.clear();
}

void write_whole_file(const std::string& path, const std::string& text) {
    OutputFiles files;
    files.add(path, 1, text);
    files.commit(false);
}

std::string numbered_name(const std::string& path, int number) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    std::string n = "-";  // appended: GCC 12 warns falsely on "-" + std::to_string(...)
    n += std::to_string(number);
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return path + n;
    return path.substr(0, dot) + n + path.substr(dot);
}

}  // namespace laddersim
