#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "runtime/time/Clock.hpp"

namespace rt {

/// The one event loop of the process: tasks due at a time (timers, loads completing on a later turn) and
/// the frames at the stage frame rate. Each task and each frame runs inside the error boundary (a throw
/// is traced and the loop goes on). Tasks due at the same time run in the order they were scheduled,
/// before a frame due then. Main thread only.
///
///     auto& loop = rt::Loop::main();
///     loop.callLater([] { ... });          // on the next turn
///     auto id = loop.schedule(500, [] { ... });  // 500 ms from now
///     loop.cancel(id);
///     loop.advance(1000);                  // virtual clock: run one second of the app
class Loop {
public:
    using TaskId = std::uint64_t;

    Loop();
    ~Loop();

    /// The process's loop (virtual clock until a backend installs the real one).
    [[nodiscard]] static Loop& main();

    [[nodiscard]] const Clock& clock() const { return *_clock; }
    /// Milliseconds since the start of the run.
    [[nodiscard]] double now() const { return _clock->now(); }
    /// Switches to the wall clock (a window) or back to a virtual one at 0 (tests).
    void useRealClock();
    void useVirtualClock();

    /// Runs `fn` on the next turn of the loop, never inside the caller.
    TaskId callLater(std::function<void()> fn) { return schedule(0, std::move(fn)); }
    /// Runs `fn` once, `delayMs` from now (0: on the next turn).
    TaskId schedule(double delayMs, std::function<void()> fn);
    /// Forgets a task that has not run yet; unknown ids are ignored.
    void cancel(TaskId id);

    /// The frame handler (the stage's frame) and the frame rate in frames per second.
    void setFrameHandler(std::function<void()> onFrame) { _onFrame = std::move(onFrame); }
    void setFrameRate(double fps);
    [[nodiscard]] double frameRate() const { return _frameRate; }
    [[nodiscard]] double frameInterval() const { return 1000.0 / _frameRate; }
    /// Frames run so far.
    [[nodiscard]] std::uint64_t frameCount() const { return _frameCount; }

    /// Runs what is due by the clock now: tasks in time order, then at most one frame.
    void runDue();
    /// Virtual clock: moves it forward by `ms`, running every task and frame at its own time.
    void advance(double ms);
    /// Virtual clock: runs until `n` more frames have run.
    void advanceFrames(std::uint64_t n);
    /// The time the next task or frame is due.
    [[nodiscard]] double nextDue() const;
    /// The time the next task is due; infinity when none waits.
    [[nodiscard]] double nextTaskDue() const;
    /// Whole milliseconds from now until `due`, for a wait: rounded up (a wait that ends before `due`
    /// finds nothing to run, and the loop spins until it is), 0 once due, at most a second.
    [[nodiscard]] int waitMsUntil(double due) const;
    /// True when a task is waiting.
    [[nodiscard]] bool hasTasks() const { return !_tasks.empty(); }

    /// Drops every task and the frame handler and restarts a virtual clock at 0 (between tests).
    void reset();
    /// How many times `reset` ran: state kept across turns (the sound mixer's stream) sees that its
    /// run of the loop is over.
    [[nodiscard]] std::uint64_t resets() const { return _resets; }

private:
    struct Key {
        double at;
        TaskId id;
        bool operator<(const Key& o) const { return at < o.at || (at == o.at && id < o.id); }
    };
    bool runNextUpTo(double limit);
    void runFrame();

    std::unique_ptr<Clock> _clock;
    std::map<Key, std::function<void()>> _tasks;
    std::map<TaskId, double> _dueOf;
    TaskId _nextId = 1;
    std::function<void()> _onFrame;
    double _frameRate = 30;
    double _nextFrameAt = 0;
    double _frameBase = 0;
    std::uint64_t _framesSinceBase = 0;
    std::uint64_t _frameCount = 0;
    std::uint64_t _resets = 0;
};

}  // namespace rt
