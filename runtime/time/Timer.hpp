#pragma once
#include "runtime/event/EventDispatcher.hpp"
#include "runtime/event/TimerEvent.hpp"
#include "runtime/time/Loop.hpp"

namespace rt {

/// A timer on the loop's clock: "timer" every `delay` ms, "timerComplete" after the last of
/// `repeatCount` ticks (0: for ever). A delay of 0 ticks on the next turn. A running timer is kept
/// alive by the loop; a stopped one only by its owners.
///
///     auto t = rt::make<rt::Timer>(500, 1);
///     t->addEventListener(rt::TimerEvent::TIMER_COMPLETE, onDone);
///     t->start();
class Timer : public EventDispatcher {
    RT_OBJECT(Timer, EventDispatcher)

public:
    explicit Timer(double delayMs = 0, int repeatCount = 0) : _delay(delayMs), _repeatCount(repeatCount) {}
    ~Timer() override;
    static void describe(ClassBuilder<Timer>& b);

    /// Milliseconds between ticks; a change takes effect from the next tick.
    [[nodiscard]] double delay() const { return _delay; }
    void setDelay(double ms);
    [[nodiscard]] int repeatCount() const { return _repeatCount; }
    void setRepeatCount(int n) { _repeatCount = n; }
    /// Ticks since the last reset.
    [[nodiscard]] int currentCount() const { return _currentCount; }
    [[nodiscard]] bool running() const { return _task != 0; }

    void start();
    void stop();
    /// Stops and sets the count back to 0.
    void reset();

private:
    void arm();
    void tick();
    double _delay;
    int _repeatCount;
    int _currentCount = 0;
    Loop::TaskId _task = 0;
};

}  // namespace rt
