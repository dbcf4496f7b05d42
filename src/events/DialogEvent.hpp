#pragma once
#include <optional>
#include <string>

#include "runtime/event/Event.hpp"

namespace lorvane::events {

/// The message box's answer: "dialogResult" with the label of the clicked button.
class DialogEvent : public rt::Event {
    RT_OBJECT(DialogEvent, rt::Event)

public:
    static constexpr const char* DIALOG_RESULT = "dialogResult";

    explicit DialogEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable) {}
    static void describe(rt::ClassBuilder<DialogEvent>& b);

    [[nodiscard]] rt::Ptr<rt::Event> clone() const override;

    /// The clicked button's label, for instance "OK"; none until set.
    [[nodiscard]] const std::optional<std::string>& result() const { return _result; }
    void setResult(std::optional<std::string> label) { _result = std::move(label); }

private:
    std::optional<std::string> _result;
};

}  // namespace lorvane::events
