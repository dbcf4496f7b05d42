/*
 * Runs a helper program and gathers its standard output through a pipe. start() finds the program,
 * spawns it and returns an object owning the process id and the read end; poll() or wait() then
 * reads the pipe, reaps the child and keeps its status. A _pid of -1 means there is no child left
 * to reap, and an _out of -1 that there is no pipe left to read.
 */
#include "runtime/app/ChildProcess.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace rt {

std::optional<std::string> ChildProcess::findProgram(const std::string& program) {
    if (program.empty()) return std::nullopt;
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0 ? std::optional(program) : std::nullopt;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    // The <= lets an empty last entry count: "/bin:" is tried as "/bin" and then as the current
    // directory.
    while (from <= dirs.size()) {
        std::size_t to = dirs.find(':', from);
        if (to == std::string::npos) to = dirs.size();
        std::string dir = dirs.substr(from, to - from);
        if (dir.empty()) dir = ".";
        std::string candidate = std::move(dir);
        candidate += '/';
        candidate += program;
        struct stat st{};
        // Directories can pass the X_OK test too, so the file type is checked as well.
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        from = to + 1;
    }
    return std::nullopt;
}

std::optional<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv) {
    if (argv.empty()) return std::nullopt;
    const auto program = findProgram(argv[0]);
    if (!program) return std::nullopt;

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copy on descriptor 1 loses the close-on-exec flag, so the child keeps it while both
    // original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);

    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program->c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, reading would never reach the end of the output and
    // wait() would block for good.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return std::nullopt;
    }
    fcntl(pipeFds[0], F_SETFL, fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
    return ChildProcess(pid, pipeFds[0]);
}

ChildProcess::ChildProcess(ChildProcess&& o) noexcept
    : _pid(o._pid), _out(o._out), _status(o._status), _output(std::move(o._output)) {
    // Leaves the source with nothing to end or close, so its destructor does not touch the child
    // that now belongs to the new object.
    o._pid = -1;
    o._out = -1;
}

ChildProcess::~ChildProcess() {
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        int raw = 0;
        while (waitpid(_pid, &raw, 0) < 0 && errno == EINTR) {
        }
    }
    if (_out >= 0) close(_out);
}

// Reads until the output ends, or, when not blocking, until nothing is waiting. Only a real end (a
// read of 0) closes the pipe; otherwise a later call goes on from there.
void ChildProcess::drain(bool block) {
    if (_out < 0) return;
    if (block) fcntl(_out, F_SETFL, fcntl(_out, F_GETFL) & ~O_NONBLOCK);
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(_out, buffer, sizeof buffer);
        if (n > 0) {
            _output.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n == 0) {
                close(_out);
                _out = -1;
            }
            return;
        }
    }
}

void ChildProcess::finish(int rawStatus) {
    _pid = -1;
    // Exit code 3 stays 3; a child ended by SIGTERM (15) gives 128 + 15 = 143.
    _status = WIFEXITED(rawStatus) ? WEXITSTATUS(rawStatus) : 128 + WTERMSIG(rawStatus);
}

bool ChildProcess::poll() {
    if (_pid < 0) return true;
    drain(false);
    int raw = 0;
    if (waitpid(_pid, &raw, WNOHANG) != _pid) return false;
    // A grandchild may keep the pipe open: read what is there, without waiting for its end.
    drain(false);
    finish(raw);
    return true;
}

int ChildProcess::wait() {
    if (_pid < 0) return _status;
    // The output is read before waiting, because a child with more to write than the pipe holds
    // would block and never exit.
    drain(true);
    int raw = 0;
    while (waitpid(_pid, &raw, 0) < 0 && errno == EINTR) {
    }
    finish(raw);
    return _status;
}

}  // namespace rt
