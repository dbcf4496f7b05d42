/*
 * Reports how far a load has come as two byte counts, which describe exposes by name and clone
 * copies.
 */
#pragma once
#include <memory>
#include <string>

#include "runtime/event/Event.hpp"

namespace rt {

/// Bytes of a load arriving.
class ProgressEvent : public Event {
    RT_OBJECT(ProgressEvent, Event)

public:
    static constexpr const char* PROGRESS = "progress";

    explicit ProgressEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    static void describe(ClassBuilder<ProgressEvent>& b) {
        b.property("bytesLoaded", [](ProgressEvent& e) { return Value(e.bytesLoaded); }, [](ProgressEvent& e, const Value& v) { e.bytesLoaded = detail::fromValue<double>(v); });
        b.property("bytesTotal", [](ProgressEvent& e) { return Value(e.bytesTotal); }, [](ProgressEvent& e, const Value& v) { e.bytesTotal = detail::fromValue<double>(v); });
    }

    [[nodiscard]] Ptr<Event> clone() const override {
        auto e = make<ProgressEvent>(type(), bubbles(), cancelable());
        e->bytesLoaded = bytesLoaded;
        e->bytesTotal = bytesTotal;
        return e;
    }

    // Held as double, which represents whole numbers exactly up to 2^53.
    double bytesLoaded = 0;
    // Stays 0 until set, so check it before dividing: 0 loaded of 0 total gives NaN, not a
    // fraction.
    double bytesTotal = 0;
};

}  // namespace rt
