#pragma once
#include <string>

#include "runtime/event/Event.hpp"

namespace lorvane::events {

/// A work item has finished: sent on its work flow, which then starts the next item. No payload.
class WorkFlowEvent : public rt::Event {
    RT_OBJECT(WorkFlowEvent, rt::Event)

public:
    static constexpr const char* WORKFLOW_PART_FINISH = "WorkFlow_Part_Finish";

    explicit WorkFlowEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable) {}
    [[nodiscard]] rt::Ptr<rt::Event> clone() const override {
        return rt::make<WorkFlowEvent>(type(), bubbles(), cancelable());
    }
};

}  // namespace lorvane::events
