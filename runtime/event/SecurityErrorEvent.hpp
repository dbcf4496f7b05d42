#pragma once
#include <memory>
#include <string>

#include "runtime/event/Event.hpp"

namespace rt {

/// A load refused because of where it points.
class SecurityErrorEvent : public Event {
    RT_OBJECT(SecurityErrorEvent, Event)

public:
    static constexpr const char* SECURITY_ERROR = "securityError";

    explicit SecurityErrorEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    static void describe(ClassBuilder<SecurityErrorEvent>& b) {
        b.property("text", [](SecurityErrorEvent& e) { return Value(e.text); }, [](SecurityErrorEvent& e, const Value& v) { e.text = detail::fromValue<std::string>(v); });
        b.property("errorID", [](SecurityErrorEvent& e) { return Value(e.errorID); }, [](SecurityErrorEvent& e, const Value& v) { e.errorID = detail::fromValue<int>(v); });
    }

    [[nodiscard]] Ptr<Event> clone() const override {
        auto e = make<SecurityErrorEvent>(type(), bubbles(), cancelable());
        e->text = text;
        e->errorID = errorID;
        return e;
    }

    std::string text;
    int errorID = 0;
};

}  // namespace rt
