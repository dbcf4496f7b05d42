#include "runtime/time/Loop.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/core/Failures.hpp"
#include "runtime/core/Trace.hpp"

namespace rt {

Loop::Loop() : _clock(std::make_unique<VirtualClock>()) {}
Loop::~Loop() = default;

Loop& Loop::main() {
    static Loop loop;
    return loop;
}

void Loop::useRealClock() {
    _clock = std::make_unique<RealClock>();
    _nextFrameAt = _frameBase = 0;
    _framesSinceBase = 0;
}

void Loop::useVirtualClock() {
    _clock = std::make_unique<VirtualClock>();
    _nextFrameAt = _frameBase = 0;
    _framesSinceBase = 0;
}

Loop::TaskId Loop::schedule(double delayMs, std::function<void()> fn) {
    TaskId id = _nextId++;
    double at = now() + std::max(0.0, delayMs);
    _tasks.emplace(Key{at, id}, std::move(fn));
    _dueOf.emplace(id, at);
    return id;
}

void Loop::cancel(TaskId id) {
    auto it = _dueOf.find(id);
    if (it == _dueOf.end()) return;
    // The task's function is destroyed only once the tables are consistent: it may own the last
    // reference to a timer whose destructor cancels again.
    auto node = _tasks.extract(Key{it->second, id});
    _dueOf.erase(it);
}

void Loop::setFrameRate(double fps) {
    if (fps <= 0) return;
    // The next frame keeps its time; the ones after follow the new rate.
    _frameBase = _nextFrameAt - 1000.0 / fps;
    _framesSinceBase = 1;
    _frameRate = fps;
}

double Loop::nextDue() const {
    double next = _nextFrameAt;
    if (!_tasks.empty()) next = std::min(next, _tasks.begin()->first.at);
    return next;
}

double Loop::nextTaskDue() const {
    return _tasks.empty() ? std::numeric_limits<double>::infinity() : _tasks.begin()->first.at;
}

int Loop::waitMsUntil(double due) const {
    return static_cast<int>(std::ceil(std::clamp(due - now(), 0.0, 1000.0)));
}

bool Loop::runNextUpTo(double limit) {
    const bool taskFirst = !_tasks.empty() && _tasks.begin()->first.at <= _nextFrameAt;
    const double at = taskFirst ? _tasks.begin()->first.at : _nextFrameAt;
    if (at > limit) return false;
    if (auto* v = dynamic_cast<VirtualClock*>(_clock.get())) v->setNow(at);
    if (taskFirst) {
        auto node = _tasks.extract(_tasks.begin());
        _dueOf.erase(node.key().id);
        guard(node.mapped());
    } else {
        runFrame();
    }
    return true;
}

void Loop::runFrame() {
    ++_frameCount;
    ++_framesSinceBase;
    // Frame times are counted from a base so they do not drift; a frame that came late (a slow frame in
    // a window) starts a new base instead of making the next ones hurry.
    _nextFrameAt = _frameBase + _framesSinceBase * frameInterval();
    if (_nextFrameAt <= now()) {
        _frameBase = now();
        _framesSinceBase = 1;
        _nextFrameAt = _frameBase + frameInterval();
    }
    if (_onFrame) guard(_onFrame);
}

void Loop::runDue() {
    const double limit = now();
    // Tasks scheduled while this call runs wait for the next call, so a zero-delay task can not starve
    // the frame.
    const TaskId firstNew = _nextId;
    while (!_tasks.empty()) {
        const Key& k = _tasks.begin()->first;
        if (k.at > limit || k.id >= firstNew) break;
        runNextUpTo(k.at);
    }
    if (_nextFrameAt <= limit) runFrame();
}

void Loop::advance(double ms) {
    const double limit = now() + std::max(0.0, ms);
    while (runNextUpTo(limit)) {
    }
    if (auto* v = dynamic_cast<VirtualClock*>(_clock.get())) v->setNow(limit);
}

void Loop::advanceFrames(std::uint64_t n) {
    const std::uint64_t target = _frameCount + n;
    while (_frameCount < target) runNextUpTo(_nextFrameAt);
}

void Loop::reset() {
    ++_resets;
    // Destroyed at the end, after the tables are empty: a task may own a timer that cancels itself.
    auto tasks = std::move(_tasks);
    _tasks.clear();
    _dueOf.clear();
    _onFrame = nullptr;
    _frameRate = 30;
    _frameCount = 0;
    _nextFrameAt = 0;
    _frameBase = 0;
    _framesSinceBase = 0;
    // The failures of the run end with it.
    clearFailures();
    _clock = std::make_unique<VirtualClock>();
}

}  // namespace rt
