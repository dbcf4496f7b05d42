#pragma once
#include <string>

#include "runtime/event/ErrorEvent.hpp"

namespace rt {

/// A load or decode that failed; `text` says what and names the address.
class IOErrorEvent : public ErrorEvent {
    RT_OBJECT(IOErrorEvent, ErrorEvent)

public:
    static constexpr const char* IO_ERROR = "ioError";

    explicit IOErrorEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : ErrorEvent(std::move(type), bubbles, cancelable) {}

    [[nodiscard]] Ptr<Event> clone() const override { return cloneAs<IOErrorEvent>(); }
};

}  // namespace rt
