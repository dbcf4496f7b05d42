#pragma once
#include <string>

#include "runtime/event/Event.hpp"

namespace lorvane::events {

/// The verdict of a row of letter boxes on their typed word, sent on the boxes themselves.
class TextQueueEvent : public rt::Event {
    RT_OBJECT(TextQueueEvent, rt::Event)

public:
    static constexpr const char* INPUT_RIGHT = "Input_Right";
    static constexpr const char* INPUT_WRONG = "Input_Wrong";

    explicit TextQueueEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable) {}

    [[nodiscard]] rt::Ptr<rt::Event> clone() const override { return rt::make<TextQueueEvent>(type(), bubbles(), cancelable()); }
};

}  // namespace lorvane::events
