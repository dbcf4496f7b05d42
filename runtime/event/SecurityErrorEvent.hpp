/*
 * Adds a type name but no data to ErrorEvent; clone passes its own class to cloneAs so that the
 * copy is made as a SecurityErrorEvent.
 */
#pragma once
#include <string>

#include "runtime/event/ErrorEvent.hpp"

namespace rt {

/// A load refused because of where it points.
class SecurityErrorEvent : public ErrorEvent {
    RT_OBJECT(SecurityErrorEvent, ErrorEvent)

public:
    static constexpr const char* SECURITY_ERROR = "securityError";

    explicit SecurityErrorEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : ErrorEvent(std::move(type), bubbles, cancelable) {}

    [[nodiscard]] Ptr<Event> clone() const override { return cloneAs<SecurityErrorEvent>(); }
};

}  // namespace rt
