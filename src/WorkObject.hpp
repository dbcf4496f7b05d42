#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/time/Loop.hpp"

namespace rt {
class DisplayObject;
class Event;
}  // namespace rt

namespace lorvane {

class WorkFlow;

/// One entry of a slide's work flow: the object it runs, its type ("speech", "animation", "func",
/// "game", "staticSpeech") and its parameter set (the item element's attributes as texts). The flow
/// starts it; it runs its object the way of its type and reports completion once it is done, with
/// "WorkFlow_Part_Finish" on its flow (or, for an item run by `WorkFlow::objExec`, by its callback).
///
/// When an item finishes:
/// - speech: when the karaoke has spoken (no Continue button), when Continue is pressed (a Continue
///   button with no click operation of its own), or when something calls the flow's `next` (a Continue
///   button that `setContinueFunc` took over); the clip shows 500 ms after the start (`delayDisplay`)
///   and the completion waits `hideAfterDelay` ms after the speech;
/// - animation: at its last frame, at `goLabel`, or at once (`isReturn`, a one-frame character with
///   eyes, nothing to play);
/// - func: when the operation, or what it sets going, calls the flow's `next`;
/// - game: on the game's "Game_Finish", and on each "Game_Pause" (the game stays on screen and stays
///   heard, so a later event of it completes whatever item runs then);
/// - staticSpeech: when the subtitle has been read, or at once (`isReturn`).
///
/// The item's waits are timers of its own: no other caller's timed call can cancel them, and `gc`
/// cancels them. They stand still while the app is inactive (`pauseWaits` to `resumeWaits`), so
/// nothing that an item shows or says falls due meanwhile. Every step that arrives after `gc` does
/// nothing. Main thread only.
///
///     auto item = rt::make<WorkObject>(clip, "speech", params);   // the flow queues and starts it
///     item->start();
///     item->gc();    // the slide is left
class WorkObject : public rt::Object {
    RT_OBJECT(WorkObject, rt::Object)

public:
    /// Milliseconds between the start of a speech item and the showing of its clip.
    static constexpr double SPEECH_DISPLAY_DELAY = 500;

    WorkObject(rt::Value obj, std::string type, rt::Value param);
    ~WorkObject() override;
    static void describe(rt::ClassBuilder<WorkObject>& b);

    /// The object it runs (a display object, the game, the subtitle, or for func items the operation).
    [[nodiscard]] const rt::Value& obj() const { return _obj; }
    [[nodiscard]] rt::Ptr<rt::DisplayObject> display() const;
    [[nodiscard]] const std::string& type() const { return _type; }
    /// The parameter set: one text per attribute of the item's element.
    [[nodiscard]] const rt::Value& param() const { return _param; }
    /// The attribute's text, "" when absent.
    [[nodiscard]] std::string attribute(std::string_view name) const;
    [[nodiscard]] bool hasAttribute(std::string_view name) const;
    /// The flag rule: the attribute is "true", or `fallback` when it is absent.
    [[nodiscard]] bool flag(std::string_view name, bool fallback) const;

    [[nodiscard]] rt::Ptr<WorkFlow> workflow() const { return _workflow.lock(); }
    void setWorkflow(const rt::Ptr<WorkFlow>& flow) { _workflow = flow; }
    /// True: completion is "WorkFlow_Part_Finish" on the flow; false: `callback` is run.
    bool isSendEvent = true;
    rt::Value callback;

    /// Runs the item by its type. A type that is none of the five is the error "Wrong type.".
    void start();
    /// Reports completion (see `isSendEvent`); nothing once cleaned up.
    void onComplete();
    /// Stops listening to its game, calls its object's own `gc`, takes the object off the screen (not
    /// for func items) and forgets everything.
    void gc();
    [[nodiscard]] bool cleaned() const { return _cleaned; }

    /// The app is deactivated: every item's pending wait stops where it stands, and waits begun from
    /// now on wait for `resumeWaits`.
    static void pauseWaits();
    /// The app is activated again: the waits go on with the time they had left.
    static void resumeWaits();

private:
    void startSpeech();
    void startSpeechShown();
    void beginSpeech(bool sound);
    void finishSpeech();
    void endSpeech();
    void startAnimation();
    void finishAnimation();
    void startFunc();
    void startGame();
    void onGameFinish();
    void startStaticSpeech();
    void finishStaticSpeech();
    /// Runs `fn` `ms` from now on this item's own timer (a pending one is cancelled); never inside the
    /// caller, and not after `gc`.
    void wait(double ms, void (WorkObject::*fn)());
    void cancelWait();
    void scheduleWait();
    void pauseWait();
    /// A callback that runs the member while the item lives and is not cleaned up.
    [[nodiscard]] rt::Callback step(void (WorkObject::*fn)());

    rt::Value _obj;
    std::string _type;
    rt::Value _param;
    std::weak_ptr<WorkFlow> _workflow;
    bool _cleaned = false;
    bool _sound = true;
    rt::Loop::TaskId _wait = 0;
    /// The step of the pending wait (null when none), its milliseconds left when it is not running and
    /// the clock time it is due while it runs.
    void (WorkObject::*_waitStep)() = nullptr;
    double _waitLeft = 0;
    double _waitDue = 0;
    rt::Callback _gameFinish;
    rt::Callback _gamePause;
    rt::Callback _finishSpeech;
};

}  // namespace lorvane
