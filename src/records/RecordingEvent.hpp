#pragma once
#include <string>

#include "runtime/event/Event.hpp"

namespace lorvane::records {

/// "recording": a block of microphone samples has been captured; `time` is the milliseconds since the
/// recording started.
class RecordingEvent : public rt::Event {
    RT_OBJECT(RecordingEvent, rt::Event)

public:
    static constexpr const char* RECORDING = "recording";

    explicit RecordingEvent(std::string type = RECORDING, double time = 0)
        : rt::Event(std::move(type), false, false), time(time) {}
    static void describe(rt::ClassBuilder<RecordingEvent>& b) {
        b.property("time", [](RecordingEvent& e) { return rt::Value(e.time); },
                   [](RecordingEvent& e, const rt::Value& v) { e.time = v.toNumber(); });
    }

    [[nodiscard]] rt::Ptr<rt::Event> clone() const override { return rt::make<RecordingEvent>(type(), time); }

    double time;
};

}  // namespace lorvane::records
