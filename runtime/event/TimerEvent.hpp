/*
 * Tells ticks apart by type name alone and holds no fields, so clone needs only the type and the
 * two flags.
 */
#pragma once
#include <memory>
#include <string>

#include "runtime/event/Event.hpp"

namespace rt {

/// A timer's tick (timer) or its last tick (timerComplete).
class TimerEvent : public Event {
    RT_OBJECT(TimerEvent, Event)

public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";

    explicit TimerEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    [[nodiscard]] Ptr<Event> clone() const override {
        auto e = make<TimerEvent>(type(), bubbles(), cancelable());
        return e;
    }
};

}  // namespace rt
