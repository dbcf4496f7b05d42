#pragma once
#include <memory>
#include <string>

#include "runtime/event/Event.hpp"

namespace rt {

/// A load or decode that failed; `text` says what and names the address.
class IOErrorEvent : public Event {
    RT_OBJECT(IOErrorEvent, Event)

public:
    static constexpr const char* IO_ERROR = "ioError";

    explicit IOErrorEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    static void describe(ClassBuilder<IOErrorEvent>& b) {
        b.property("text", [](IOErrorEvent& e) { return Value(e.text); }, [](IOErrorEvent& e, const Value& v) { e.text = detail::fromValue<std::string>(v); });
        b.property("errorID", [](IOErrorEvent& e) { return Value(e.errorID); }, [](IOErrorEvent& e, const Value& v) { e.errorID = detail::fromValue<int>(v); });
    }

    [[nodiscard]] Ptr<Event> clone() const override {
        auto e = make<IOErrorEvent>(type(), bubbles(), cancelable());
        e->text = text;
        e->errorID = errorID;
        return e;
    }

    std::string text;
    int errorID = 0;
};

}  // namespace rt
