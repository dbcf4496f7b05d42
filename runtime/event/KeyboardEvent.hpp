/*
 * Holds the key, character and modifier state of one key event. Input code or a script fills the
 * fields after construction, describe binds each one to a property with a getter and a setter, and
 * clone copies all five into a new event. It bubbles unless the constructor is told otherwise.
 */
#pragma once
#include <memory>
#include <string>

#include "runtime/event/Event.hpp"

namespace rt {

/// A key pressed or released, sent to the focused object and bubbling to the stage.
class KeyboardEvent : public Event {
    RT_OBJECT(KeyboardEvent, Event)

public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    explicit KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    static void describe(ClassBuilder<KeyboardEvent>& b) {
        // Getter and setter work on the field itself, so a value written by one listener is what
        // the next one reads.
        b.property("charCode", [](KeyboardEvent& e) { return Value(e.charCode); }, [](KeyboardEvent& e, const Value& v) { e.charCode = detail::fromValue<unsigned>(v); });
        b.property("keyCode", [](KeyboardEvent& e) { return Value(e.keyCode); }, [](KeyboardEvent& e, const Value& v) { e.keyCode = detail::fromValue<unsigned>(v); });
        b.property("ctrlKey", [](KeyboardEvent& e) { return Value(e.ctrlKey); }, [](KeyboardEvent& e, const Value& v) { e.ctrlKey = detail::fromValue<bool>(v); });
        b.property("altKey", [](KeyboardEvent& e) { return Value(e.altKey); }, [](KeyboardEvent& e, const Value& v) { e.altKey = detail::fromValue<bool>(v); });
        b.property("shiftKey", [](KeyboardEvent& e) { return Value(e.shiftKey); }, [](KeyboardEvent& e, const Value& v) { e.shiftKey = detail::fromValue<bool>(v); });
    }

    [[nodiscard]] Ptr<Event> clone() const override {
        auto e = make<KeyboardEvent>(type(), bubbles(), cancelable());
        // A field added to this class needs its own line here and in describe, or clones fall back
        // to its default.
        e->charCode = charCode;
        e->keyCode = keyCode;
        e->ctrlKey = ctrlKey;
        e->altKey = altKey;
        e->shiftKey = shiftKey;
        return e;
    }

    /// The character, 0 for keys without one.
    unsigned charCode = 0;
    // Identifies the key, not the character: with the codes in Keyboard, the A key gives 65
    // whether or not shift is held.
    unsigned keyCode = 0;
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;
};

}  // namespace rt
