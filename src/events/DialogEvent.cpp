/*
 * Offers the dialog's answer to scripts as text or null and carries it over into clones.
 */
#include "src/events/DialogEvent.hpp"

namespace lorvane::events {

void DialogEvent::describe(rt::ClassBuilder<DialogEvent>& b) {
    b.property(
        "result", [](DialogEvent& e) { return e.result() ? rt::Value(*e.result()) : rt::Value(rt::Value::null); },
        [](DialogEvent& e, const rt::Value& v) {
            e.setResult(v.isNil() ? std::nullopt : std::optional<std::string>(v.toString()));
        });
}

// The constructor takes only the base fields, so without the explicit copy a clone would lose the
// answer.
rt::Ptr<rt::Event> DialogEvent::clone() const {
    auto e = rt::make<DialogEvent>(type(), bubbles(), cancelable());
    e->setResult(_result);
    return e;
}

}  // namespace lorvane::events
