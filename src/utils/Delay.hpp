#pragma once
#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/time/Timer.hpp"

namespace lorvane::utils {

/// Two app-wide one-shot timers, each holding at most one pending request: showing display objects
/// (`displayObject`) and a timed call (`timeInterval`). A new request of a kind cancels the pending one
/// of that kind, whoever made it, so of several requests within the delay only the last one fires.
/// These are plain timers: they run on while the app is inactive (the lesson's own pauses are delayed
/// calls of the tween engine instead). Main thread only.
///
///     Delay::displayObject(speechClip, onShown);   // visible 500 ms from now, then onShown()
///     Delay::timeInterval(nextQuestion, 800);
///     Delay::clearAllDelay();                      // at a slide change: neither fires
class Delay : public rt::Object {
    RT_OBJECT(Delay, rt::Object)

public:
    /// Milliseconds a show request waits, and the starting delay of every request.
    static constexpr double SPEECH_DELAY = 500;
    /// Ticks of a request's timer.
    static constexpr int REPEAT_COUNT = 1;

    // ---- the two slots
    /// Shows `objects` (one display object or a list; other entries are skipped) 500 ms from now, then
    /// calls `notifier`. Null leaves a pending show request as it is.
    static void displayObject(const rt::Value& objects, const rt::Callback& notifier = {});
    /// Calls `func` `delayMs` from now (0: at the timers' next tick, never inside this call).
    static void timeInterval(const rt::Callback& func, double delayMs = SPEECH_DELAY);
    static void clearDisplayObjectDelay();
    static void clearTimeIntervalDelay();
    static void clearAllDelay();

    // ---- one request
    /// A request whose tick calls `notifier` (may be empty). Made with rt::make.
    explicit Delay(rt::Callback notifier = {});
    void onCreate() override;

    /// The display objects the tick shows (one object or a list).
    void setObjectArray(rt::Value objects) { _objects = std::move(objects); }
    /// Milliseconds until the tick.
    void setDelayTime(double ms) { _timer->setDelay(ms); }
    /// Resets the timer to no ticks and starts it.
    void start();
    void stop() { _timer->stop(); }
    /// Sets the visibility of every display object of the list.
    void display(bool visible = true);

private:
    void tick();

    rt::Ptr<rt::Timer> _timer;
    rt::Callback _notifier;
    rt::Value _objects;
};

}  // namespace lorvane::utils
