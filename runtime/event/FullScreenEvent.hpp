/*
 * Tells listeners which way the full-screen state went, through one flag that describe makes
 * readable and writable by name and that clone carries over.
 */
#pragma once
#include <memory>
#include <string>

#include "runtime/event/Event.hpp"

namespace rt {

/// The window entering or leaving full screen.
class FullScreenEvent : public Event {
    RT_OBJECT(FullScreenEvent, Event)

public:
    static constexpr const char* FULL_SCREEN = "fullScreen";

    explicit FullScreenEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    static void describe(ClassBuilder<FullScreenEvent>& b) {
        b.property("fullScreen", [](FullScreenEvent& e) { return Value(e.fullScreen); }, [](FullScreenEvent& e, const Value& v) { e.fullScreen = detail::fromValue<bool>(v); });
    }

    [[nodiscard]] Ptr<Event> clone() const override {
        auto e = make<FullScreenEvent>(type(), bubbles(), cancelable());
        // The constructor doesn't take the flag; without this line a clone would report false even
        // for an entry into full screen.
        e->fullScreen = fullScreen;
        return e;
    }

    bool fullScreen = false;
};

}  // namespace rt
