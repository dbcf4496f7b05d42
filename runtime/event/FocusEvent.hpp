/*
 * Carries a focus change with the other object involved and a key code. describe exposes both
 * fields by name, and clone builds a fresh event and copies them across.
 */
#pragma once
#include <memory>
#include <string>

#include "runtime/event/Event.hpp"

namespace rt {

/// Focus moving into or out of an object.
class FocusEvent : public Event {
    RT_OBJECT(FocusEvent, Event)

public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";
    static constexpr const char* KEY_FOCUS_CHANGE = "keyFocusChange";
    static constexpr const char* MOUSE_FOCUS_CHANGE = "mouseFocusChange";

    explicit FocusEvent(std::string type, bool bubbles = true, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    static void describe(ClassBuilder<FocusEvent>& b) {
        // Has a getter but no setter here; lock() yields null once the object is gone, because the
        // event doesn't keep it alive.
        b.property("relatedObject", [](FocusEvent& e) { return Value(e.relatedObject.lock()); });
        b.property("keyCode", [](FocusEvent& e) { return Value(e.keyCode); }, [](FocusEvent& e, const Value& v) { e.keyCode = detail::fromValue<unsigned>(v); });
    }

    [[nodiscard]] Ptr<Event> clone() const override {
        // Only the type and the two flags go through the constructor, so each field must be copied
        // by hand below.
        auto e = make<FocusEvent>(type(), bubbles(), cancelable());
        e->relatedObject = relatedObject;
        e->keyCode = keyCode;
        return e;
    }

    std::weak_ptr<Object> relatedObject{};
    unsigned keyCode = 0;
};

}  // namespace rt
