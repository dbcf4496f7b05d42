#include "runtime/time/Timer.hpp"

namespace rt {

void Timer::describe(ClassBuilder<Timer>& b) {
    b.property("delay", &Timer::delay, &Timer::setDelay)
        .property("repeatCount", &Timer::repeatCount, &Timer::setRepeatCount)
        .property("currentCount", &Timer::currentCount)
        .property("running", &Timer::running)
        .method("start", [](Timer& t, const Args&) { t.start(); return Value(); })
        .method("stop", [](Timer& t, const Args&) { t.stop(); return Value(); })
        .method("reset", [](Timer& t, const Args&) { t.reset(); return Value(); });
}

Timer::~Timer() {
    if (_task) Loop::main().cancel(_task);
}

void Timer::setDelay(double ms) { _delay = ms < 0 ? 0 : ms; }

void Timer::start() {
    if (running()) return;
    arm();
}

void Timer::stop() {
    if (!_task) return;
    Loop::main().cancel(_task);
    _task = 0;
}

void Timer::reset() {
    stop();
    _currentCount = 0;
}

void Timer::arm() {
    // The task owns the timer while it runs, so a timer nobody else holds still fires.
    auto self = std::static_pointer_cast<Timer>(shared_from_this());
    _task = Loop::main().schedule(_delay, [self] { self->tick(); });
}

void Timer::tick() {
    _task = 0;
    ++_currentCount;
    const bool last = _repeatCount > 0 && _currentCount >= _repeatCount;
    if (!last) arm();
    // Hold the timer across its listeners: one of them may drop the last other owner.
    auto self = shared_from_this();
    dispatchEvent(make<TimerEvent>(TimerEvent::TIMER));
    if (last) dispatchEvent(make<TimerEvent>(TimerEvent::TIMER_COMPLETE));
}

}  // namespace rt
