#pragma once
#include <memory>
#include <string>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"

namespace rt {

class EventDispatcher;

/// An event travelling through the display list: capture (root to parent), target, then bubble (parent to
/// root) when it bubbles. Made with rt::make and handed to listeners as a Value.
class Event : public Object {
    RT_OBJECT(Event, Object)

public:
    enum class Phase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* CANCEL = "cancel";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* CLOSING = "closing";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* EXIT_FRAME = "exitFrame";
    static constexpr const char* FRAME_CONSTRUCTED = "frameConstructed";
    static constexpr const char* INIT = "init";
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";
    static constexpr const char* OPEN = "open";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* RENDER = "render";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* SCROLL = "scroll";
    static constexpr const char* SELECT = "select";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";
    static constexpr const char* UNLOAD = "unload";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : _type(std::move(type)), _bubbles(bubbles), _cancelable(cancelable) {}

    static void describe(ClassBuilder<Event>& b);

    [[nodiscard]] const std::string& type() const { return _type; }
    [[nodiscard]] bool bubbles() const { return _bubbles; }
    [[nodiscard]] bool cancelable() const { return _cancelable; }
    /// The object the event was dispatched on (null before dispatch or once it is gone).
    [[nodiscard]] Ptr<EventDispatcher> target() const { return _target.lock(); }
    /// The object whose listeners run now.
    [[nodiscard]] Ptr<EventDispatcher> currentTarget() const { return _currentTarget.lock(); }
    [[nodiscard]] Phase eventPhase() const { return _phase; }

    /// The listeners of the current object still run; no further object is visited.
    void stopPropagation() { _stopped = true; }
    /// No further listener runs, not even on the current object.
    void stopImmediatePropagation() { _stopped = _stoppedNow = true; }
    void preventDefault() {
        if (_cancelable) _defaultPrevented = true;
    }
    [[nodiscard]] bool isDefaultPrevented() const { return _defaultPrevented; }

    /// A fresh copy, for redispatching an event that was dispatched already.
    [[nodiscard]] virtual Ptr<Event> clone() const { return make<Event>(_type, _bubbles, _cancelable); }

protected:
    /// Runs as the event reaches `current`, before its listeners; `start` for the arrival at the target,
    /// before any listener ran (pointer events place their local point here).
    virtual void reach(const EventDispatcher& current, bool start) { (void)current, (void)start; }

private:
    friend class EventDispatcher;
    std::string _type;
    bool _bubbles;
    bool _cancelable;
    bool _stopped = false;
    bool _stoppedNow = false;
    bool _defaultPrevented = false;
    Phase _phase = Phase::None;
    std::weak_ptr<EventDispatcher> _target;
    std::weak_ptr<EventDispatcher> _currentTarget;
};

}  // namespace rt
