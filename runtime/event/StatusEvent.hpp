/*
 * Carries a status change as two strings, a code that says what happened and a level. describe
 * lets scripts read and write both, and clone copies both.
 */
#pragma once
#include <memory>
#include <string>

#include "runtime/event/Event.hpp"

namespace rt {

/// A device's status change (the microphone's permission: "Microphone.Unmuted" or "Microphone.Muted").
class StatusEvent : public Event {
    RT_OBJECT(StatusEvent, Event)

public:
    static constexpr const char* STATUS = "status";

    explicit StatusEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    static void describe(ClassBuilder<StatusEvent>& b) {
        b.property("code", [](StatusEvent& e) { return Value(e.code); }, [](StatusEvent& e, const Value& v) { e.code = detail::fromValue<std::string>(v); });
        b.property("level", [](StatusEvent& e) { return Value(e.level); }, [](StatusEvent& e, const Value& v) { e.level = detail::fromValue<std::string>(v); });
    }

    [[nodiscard]] Ptr<Event> clone() const override {
        auto e = make<StatusEvent>(type(), bubbles(), cancelable());
        // Without these copies a clone would have an empty code and the default level.
        e->code = code;
        e->level = level;
        return e;
    }

    std::string code;
    // Starts as the word "status", so a sender that sets only the code still delivers a filled
    // level.
    std::string level = "status";
};

}  // namespace rt
