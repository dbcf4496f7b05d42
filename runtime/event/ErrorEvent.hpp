#pragma once
#include <memory>
#include <string>

#include "runtime/event/Event.hpp"

namespace rt {

/// The base of the error events: `text` says what failed and names the address.
class ErrorEvent : public Event {
    RT_OBJECT(ErrorEvent, Event)

public:
    explicit ErrorEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    static void describe(ClassBuilder<ErrorEvent>& b) {
        b.property("text", [](ErrorEvent& e) { return Value(e.text); },
                   [](ErrorEvent& e, const Value& v) { e.text = v.toString(); });
        b.property("errorID", [](ErrorEvent& e) { return Value(e.errorID); },
                   [](ErrorEvent& e, const Value& v) { e.errorID = v.toInt(); });
    }

    std::string text;
    int errorID = 0;

protected:
    /// A copy of this event as a `E`, text and code included.
    template <class E>
    [[nodiscard]] Ptr<Event> cloneAs() const {
        auto e = make<E>(type(), bubbles(), cancelable());
        e->text = text;
        e->errorID = errorID;
        return e;
    }
};

}  // namespace rt
