#pragma once
#include <string>

#include "runtime/event/Event.hpp"

namespace lorvane::events {

/// The notices for a host movie, sent on the base container; none of them bubbles, so a host listens on
/// the module's main object itself.
class ModuleEvent : public rt::Event {
    RT_OBJECT(ModuleEvent, rt::Event)

public:
    /// The module was left; the host may remove it.
    static constexpr const char* EXIT = "finishedExit";
    /// A tracking wrapper of `Func` was called.
    static constexpr const char* TRACKING_CHANGE = "trackingChanged";
    /// Declared for hosts; the app never sends it.
    static constexpr const char* LANGUAGE_CHANGE = "languageChanged";

    explicit ModuleEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable) {}

    [[nodiscard]] rt::Ptr<rt::Event> clone() const override {
        return rt::make<ModuleEvent>(type(), bubbles(), cancelable());
    }
};

}  // namespace lorvane::events
