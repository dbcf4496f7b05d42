/*
 * Adds one flag to the plain event, exposes it as a readable and writable property, and carries it
 * across copies.
 */
#pragma once
#include <memory>
#include <string>

#include "runtime/event/Event.hpp"

namespace rt {

/// The microphone starting or stopping to hear sound above its silence level.
class ActivityEvent : public Event {
    RT_OBJECT(ActivityEvent, Event)

public:
    static constexpr const char* ACTIVITY = "activity";

    explicit ActivityEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    static void describe(ClassBuilder<ActivityEvent>& b) {
        b.property("activating", [](ActivityEvent& e) { return Value(e.activating); }, [](ActivityEvent& e, const Value& v) { e.activating = detail::fromValue<bool>(v); });
    }

    // dispatchEvent clones an event that was dispatched before. The base clone would give a plain
    // Event, and the flag is copied by hand because the constructor does not take it.
    [[nodiscard]] Ptr<Event> clone() const override {
        auto e = make<ActivityEvent>(type(), bubbles(), cancelable());
        e->activating = activating;
        return e;
    }

    bool activating = false;
};

}  // namespace rt
