#include "src/utils/Delay.hpp"

#include "runtime/display/DisplayObject.hpp"
#include "runtime/event/TimerEvent.hpp"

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
