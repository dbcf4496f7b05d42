#pragma once
#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/time/Timer.hpp"

namespace rt {
class Clip;
}

namespace lorvane::utils {

/// Two app-wide one-shot timers, each holding at most one pending request: showing display objects
/// (`displayObject`) and a timed call (`timeInterval`). A new request of a kind cancels the pending one
/// of that kind, whoever made it, so of several requests within the delay only the last one fires.
/// These are plain timers: they run on while the app is inactive (the lesson's own pauses are delayed
/// calls of the tween engine instead). And notices on a chosen frame and on the last frame of a clip
/// as it plays (`handleClip`). Main thread only.
///
///     Delay::displayObject(speechClip, onShown);   // visible 500 ms from now, then onShown()
///     Delay::timeInterval(nextQuestion, 800);
///     Delay::clearAllDelay();                      // at a slide change: neither fires
///     Delay::handleClip(animation, onMiddle, "half", false, onEnd);   // plays it from frame 1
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

    // ---- frame actions
    /// Shows `clip` and plays it, with every clip inside it, from frame 1 (whose action runs too). The
    /// chosen frame F is `pointer` when it is a whole number from 1 to the last frame - 1, or the frame
    /// of that label when the label lies before the last frame; else the last frame. At F `midNotifier`
    /// is called (and the clip stops there with `stopIt`); at the last frame the clip stops and
    /// `endNotifier` is called (after `midNotifier` when F is the last frame). Each notifier is called
    /// once; the stops stay. A one-frame clip calls both on the next turn of the loop. Null: nothing.
    static void handleClip(const rt::Ptr<rt::Clip>& clip, const rt::Callback& midNotifier = {},
                           const rt::Value& pointer = {}, bool stopIt = false, const rt::Callback& endNotifier = {});
    /// The same frame actions; shows the clip and plays it on from the frame after the current one,
    /// leaving the clips inside it alone.
    static void handleClip_playOnly(const rt::Ptr<rt::Clip>& clip, const rt::Callback& midNotifier = {},
                                    const rt::Value& pointer = {}, bool stopIt = false,
                                    const rt::Callback& endNotifier = {});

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
