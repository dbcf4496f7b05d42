/*
 * Opens the slide name to scripts and clones the event with its payload; reason is not registered
 * as a property here.
 */
#include "src/events/LoadEvent.hpp"

namespace lorvane::events {

void LoadEvent::describe(rt::ClassBuilder<LoadEvent>& b) {
    b.property("slideName", [](LoadEvent& e) { return rt::Value(e.slideName); },
               [](LoadEvent& e, const rt::Value& v) { e.slideName = v.toString(); });
}

// Both payload fields are copied by hand, since the constructor leaves them empty.
rt::Ptr<rt::Event> LoadEvent::clone() const {
    auto e = rt::make<LoadEvent>(type(), bubbles(), cancelable());
    e->slideName = slideName;
    e->reason = reason;
    return e;
}

}  // namespace lorvane::events
