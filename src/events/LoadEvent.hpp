#pragma once
#include <string>

#include "runtime/event/Event.hpp"

namespace lorvane::events {

/// The loader's notices: a slide's files are in ("loadFinish", on the slide control) or a batch failed
/// ("loadError", on the base container).
class LoadEvent : public rt::Event {
    RT_OBJECT(LoadEvent, rt::Event)

public:
    static constexpr const char* LOAD_FINISH = "loadFinish";
    static constexpr const char* LOAD_ERROR = "loadError";

    explicit LoadEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable) {}
    static void describe(rt::ClassBuilder<LoadEvent>& b);

    [[nodiscard]] rt::Ptr<rt::Event> clone() const override;

    /// The element name of the slide whose files are in; empty for "loadError".
    std::string slideName;
    /// For "loadError": what failed and why, one failed file or step a line; may be empty.
    std::string reason;
};

}  // namespace lorvane::events
