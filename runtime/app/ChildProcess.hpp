#pragma once
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace rt {

/// A helper program run by the runtime (the save dialog, the printer queue): started from an argument
/// vector, never through a shell, with its standard output collected and its standard input empty.
/// Owns the child: the destructor ends a child that is still running and reaps it. Main thread only.
///
///     auto dialog = rt::ChildProcess::start({"zenity", "--file-selection", "--save"});
///     if (dialog && dialog->wait() == 0) chosen = dialog->output();
class ChildProcess {
public:
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Starts `argv[0]`, looked up on PATH when it holds no "/"; none when it can not be started.
    [[nodiscard]] static std::optional<ChildProcess> start(const std::vector<std::string>& argv);
    ChildProcess(ChildProcess&& o) noexcept;
    ChildProcess& operator=(ChildProcess&& o) = delete;

    /// True once the child has ended (reads what it wrote so far; never blocks).
    [[nodiscard]] bool poll();
    /// Blocks until the child ends; its exit status (128 + the signal when a signal ended it).
    int wait();
    /// The exit status once ended.
    [[nodiscard]] int exitStatus() const { return _status; }
    /// What the child wrote on its standard output.
    [[nodiscard]] const std::string& output() const { return _output; }

    /// The full path of `program` on PATH, or none.
    [[nodiscard]] static std::optional<std::string> findProgram(const std::string& program);

private:
    ChildProcess(pid_t pid, int out) : _pid(pid), _out(out) {}
    void drain(bool block);
    void finish(int rawStatus);

    pid_t _pid = -1;
    int _out = -1;
    int _status = -1;
    std::string _output;
};

}  // namespace rt
