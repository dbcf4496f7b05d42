#include "src/utils/Delay.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "runtime/display/Clip.hpp"
#include "runtime/time/Loop.hpp"
#include "runtime/event/TimerEvent.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::utils {

namespace {

rt::Ptr<Delay>& showSlot() {
    static rt::Ptr<Delay> slot;
    return slot;
}

rt::Ptr<Delay>& callSlot() {
    static rt::Ptr<Delay> slot;
    return slot;
}

/// Stops the request in `slot` and forgets it.
void clearSlot(rt::Ptr<Delay>& slot) {
    if (!slot) return;
    auto request = std::move(slot);
    slot = nullptr;
    request->stop();
}

/// The frame that `pointer` chooses on a clip of `last` frames (see handleClip).
int chosenFrame(const rt::Clip& clip, const rt::Value& pointer, int last) {
    if (pointer.isNumber()) {
        const double n = pointer.asNumber();
        if (n == std::floor(n) && n >= 1 && n <= last - 1) return static_cast<int>(n);
    } else if (pointer.isString()) {
        const int frame = clip.frameOfLabel(pointer.asString());
        if (frame >= 1 && frame < last) return frame;
    }
    return last;
}

/// Calls the notifier held in `slot` and forgets it, so it runs once.
void notifyOnce(const std::shared_ptr<rt::Callback>& slot) {
    if (!*slot) return;
    const rt::Callback notifier = std::move(*slot);
    *slot = rt::Callback();
    notifier();
}

/// Installs the frame actions of handleClip; returns the last frame's action.
std::function<void(rt::Clip&)> installFrameActions(rt::Clip& clip, const rt::Callback& midNotifier,
                                                   const rt::Value& pointer, bool stopIt,
                                                   const rt::Callback& endNotifier) {
    const int last = clip.totalFrames();
    const int chosen = chosenFrame(clip, pointer, last);
    const std::string on = ") on \"" + clip.name() + "\"";
    auto mid = std::make_shared<rt::Callback>(midNotifier);
    auto end = std::make_shared<rt::Callback>(endNotifier);

    if (chosen < last) {
        Debug::traceX("Add scripts to frame (" + std::to_string(chosen) + on + (stopIt ? " with \"stop()\"." : "."));
        clip.setFrameAction(chosen, [mid, stopIt](rt::Clip& c) {
            if (stopIt) c.stop();
            notifyOnce(mid);
        });
    }
    Debug::traceX("Add scripts to the last frame (" + std::to_string(last) + on + ".");
    std::function<void(rt::Clip&)> lastAction = [mid, end, both = chosen == last](rt::Clip& c) {
        c.stop();
        if (both) notifyOnce(mid);
        notifyOnce(end);
    };
    clip.setFrameAction(last, lastAction);
    return lastAction;
}

/// A clip of one frame enters no frame when it is started, so its only action is run on the next turn.
void runOnlyFrameLater(const rt::Ptr<rt::Clip>& clip, std::function<void(rt::Clip&)> action) {
    if (clip->totalFrames() != 1) return;
    std::weak_ptr<rt::Clip> weak = clip;
    rt::Loop::main().callLater([weak, action = std::move(action)] {
        if (auto c = weak.lock()) action(*c);
    });
}

}  // namespace

// ---- the two slots

void Delay::displayObject(const rt::Value& objects, const rt::Callback& notifier) {
    if (objects.isNil()) return;
    clearDisplayObjectDelay();
    auto request = rt::make<Delay>(notifier);
    request->setObjectArray(objects);
    showSlot() = request;
    request->start();
}

void Delay::timeInterval(const rt::Callback& func, double delayMs) {
    clearTimeIntervalDelay();
    auto request = rt::make<Delay>(func);
    request->setDelayTime(delayMs);
    callSlot() = request;
    request->start();
}

void Delay::clearDisplayObjectDelay() { clearSlot(showSlot()); }

void Delay::clearTimeIntervalDelay() { clearSlot(callSlot()); }

void Delay::clearAllDelay() {
    clearDisplayObjectDelay();
    clearTimeIntervalDelay();
}

// ---- frame actions

void Delay::handleClip(const rt::Ptr<rt::Clip>& clip, const rt::Callback& midNotifier, const rt::Value& pointer,
                       bool stopIt, const rt::Callback& endNotifier) {
    if (!clip) return;
    auto lastAction = installFrameActions(*clip, midNotifier, pointer, stopIt, endNotifier);
    clip->setVisible(true);
    // One frame on first, so that going back to frame 1 enters it and runs its action.
    clip->nextFrame();
    Func::playAnimation(clip, 1);
    runOnlyFrameLater(clip, std::move(lastAction));
}

void Delay::handleClip_playOnly(const rt::Ptr<rt::Clip>& clip, const rt::Callback& midNotifier,
                                const rt::Value& pointer, bool stopIt, const rt::Callback& endNotifier) {
    if (!clip) return;
    auto lastAction = installFrameActions(*clip, midNotifier, pointer, stopIt, endNotifier);
    clip->setVisible(true);
    clip->nextFrame();
    clip->play();
    runOnlyFrameLater(clip, std::move(lastAction));
}

// ---- one request

Delay::Delay(rt::Callback notifier)
    : _timer(rt::make<rt::Timer>(SPEECH_DELAY, REPEAT_COUNT)), _notifier(std::move(notifier)) {}

void Delay::onCreate() {
    std::weak_ptr<Object> weak = weak_from_this();
    _timer->addEventListener(rt::TimerEvent::TIMER, rt::Callback::from([weak] {
        if (auto self = std::static_pointer_cast<Delay>(weak.lock())) self->tick();
    }));
}

void Delay::start() {
    _timer->reset();
    _timer->start();
}

void Delay::display(bool visible) {
    auto show = [visible](const rt::Value& v) {
        if (auto object = v.as<rt::DisplayObject>()) object->setVisible(visible);
    };
    if (_objects.isList()) {
        // A copy: showing an object may run code that changes the caller's list.
        const rt::List objects = _objects.asList();
        for (const auto& v : objects) show(v);
    } else {
        show(_objects);
    }
}

void Delay::tick() {
    _timer->reset();
    display(true);
    // A copy: the notifier may make a new request of this kind, which drops this one.
    const rt::Callback notifier = _notifier;
    if (notifier) notifier();
}

}  // namespace lorvane::utils
