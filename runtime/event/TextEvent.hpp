#pragma once
#include <memory>
#include <string>

#include "runtime/event/Event.hpp"

namespace rt {

/// Text typed into a field (textInput) or a click on an "event:" link (link, with the text after "event:").
class TextEvent : public Event {
    RT_OBJECT(TextEvent, Event)

public:
    static constexpr const char* LINK = "link";
    static constexpr const char* TEXT_INPUT = "textInput";

    explicit TextEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    static void describe(ClassBuilder<TextEvent>& b) {
        b.property("text", [](TextEvent& e) { return Value(e.text); }, [](TextEvent& e, const Value& v) { e.text = detail::fromValue<std::string>(v); });
    }

    [[nodiscard]] Ptr<Event> clone() const override {
        auto e = make<TextEvent>(type(), bubbles(), cancelable());
        e->text = text;
        return e;
    }

    std::string text;
};

}  // namespace rt
