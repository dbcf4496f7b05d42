#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/event/Event.hpp"

namespace rt {

/// A request for samples of a sample-fed sound (fill `data` with stereo frames) or a block from the microphone (mono samples in `data`). Floats in -1..1.
class SampleDataEvent : public Event {
    RT_OBJECT(SampleDataEvent, Event)

public:
    static constexpr const char* SAMPLE_DATA = "sampleData";

    explicit SampleDataEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    static void describe(ClassBuilder<SampleDataEvent>& b) {
        b.property("position", [](SampleDataEvent& e) { return Value(e.position); }, [](SampleDataEvent& e, const Value& v) { e.position = detail::fromValue<double>(v); });
    }

    [[nodiscard]] Ptr<Event> clone() const override {
        auto e = make<SampleDataEvent>(type(), bubbles(), cancelable());
        e->position = position;
        e->data = data;
        return e;
    }

    /// In frames since the start.
    double position = 0;
    std::vector<float> data{};
};

}  // namespace rt
