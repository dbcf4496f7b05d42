/*
 * Shows a referee that slides in and reads the text of an id, provided the base reports a bubble
 * after its own `show`.
 */
#include "src/data/symbols/RefereeStrategy.hpp"

namespace lorvane::data::symbols {

void RefereeStrategy::describe(rt::ClassBuilder<RefereeStrategy>& b) {
    b.method("say", [](RefereeStrategy& r, const rt::Args& a) { return r.say(a.empty() ? rt::Value() : a[0]), rt::Value(); });
}

void RefereeStrategy::show(const rt::Value& id) {
    RefereeBase::show(id);
    if (!hasBubble()) return;
    // A referee 200 wide starts from 240.
    const double fromX = referee()->width() + 40;
    fillBubble(id);
    slideInToRead(fromX, id);
}

}  // namespace lorvane::data::symbols
