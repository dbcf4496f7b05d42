#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Object.hpp"
#include "runtime/event/Connection.hpp"
#include "runtime/event/Event.hpp"

namespace rt {

/// Holds listeners by event type and dispatches events to them. On a display object an event travels
/// capture -> target -> bubble through its ancestors (the path is taken before the first listener
/// runs, so listeners may change the tree); elsewhere only the target's listeners run. Listeners run by
/// priority (higher first), then in the order they were added. The same callback added twice for the
/// same type and phase counts once. A listener removed during a dispatch does not run after its removal;
/// one added during a dispatch runs from the next dispatch on. Main thread only.
///
///     auto onClick = rt::listener<rt::MouseEvent>([](rt::MouseEvent& e) { ... });
///     button->addEventListener(rt::MouseEvent::CLICK, onClick);
///     button->removeEventListener(rt::MouseEvent::CLICK, onClick);
class EventDispatcher : public Object {
    RT_OBJECT(EventDispatcher, Object)

public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    /// Adds `listener` (called with the event as its one argument). Returns a Connection that removes it.
    Connection addEventListener(std::string_view type, const Callback& listener, bool useCapture = false,
                                int priority = 0);
    void removeEventListener(std::string_view type, const Callback& listener, bool useCapture = false);
    /// Removes every listener of every type.
    void removeAllEventListeners();
    [[nodiscard]] bool hasEventListener(std::string_view type) const;
    /// True when this object or an ancestor listens for `type`.
    [[nodiscard]] bool willTrigger(std::string_view type) const;
    /// The types a container asks about for every child it adds or removes.
    enum class ChildNotice { Added, Removed };
    /// willTrigger of Event::ADDED or Event::REMOVED, false at once while no dispatcher listens for it.
    [[nodiscard]] bool willTrigger(ChildNotice type) const;
    /// Dispatches `event` with this as its target. An event that was dispatched already is cloned first.
    /// Returns false when a listener prevented its default action.
    bool dispatchEvent(Ptr<Event> event);
    /// Shorthand for a plain event of `type`.
    bool dispatchEvent(std::string_view type, bool bubbles = false);
    /// Maps the point (x, y) from stage points into this object's space, or back with `toStage`; false
    /// for objects that have no place on a stage (pointer events then keep the points they were given).
    virtual bool mapPoint(double& x, double& y, bool toStage) const {
        (void)x, (void)y, (void)toStage;
        return false;
    }

protected:
    /// The next object up the propagation path (a display object's parent); none by default.
    [[nodiscard]] virtual Ptr<EventDispatcher> eventParent() const { return nullptr; }
    /// Called after a listener of `type` was added or removed (display objects join the enter-frame
    /// broadcast this way).
    virtual void listenersChanged(std::string_view type) { (void)type; }

private:
    struct Listener {
        std::string type;
        Callback callback;
        bool capture;
        int priority;
        bool removed = false;
    };
    void notify(Event& event, const Value& arg, Event::Phase phase);
    std::vector<std::shared_ptr<Listener>> _listeners;
};

/// Wraps a function of one event class as a listener callback; events of another class are ignored.
template <class E, class F>
[[nodiscard]] Callback listener(F&& fn) {
    return Callback([fn = std::forward<F>(fn)](const Args& args) mutable -> Value {
        if (!args.empty())
            if (auto e = args[0].template as<E>()) fn(*e);
        return Value();
    });
}

}  // namespace rt
