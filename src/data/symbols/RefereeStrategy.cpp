#include "src/data/symbols/RefereeStrategy.hpp"

#include "src/text/FillText.hpp"

namespace lorvane::data::symbols {

void RefereeStrategy::describe(rt::ClassBuilder<RefereeStrategy>& b) {
    b.method("say", [](RefereeStrategy& r, const rt::Args& a) { return r.say(a.empty() ? rt::Value() : a[0]), rt::Value(); });
}

void RefereeStrategy::show(const rt::Value& id) {
    RefereeBase::show(id);
    if (!hasBubble()) return;
    const double fromX = referee()->width() + 40;
    auto field = topicTxt();
    field->setAntiAliasType(rt::TextField::AntiAliasType::Normal);
    topic()->setMouseEnabled(false);
    topic()->setMouseChildren(false);
    text::FillText::fill(id, field);
    std::weak_ptr<rt::Object> weak = weak_from_this();
    slideInReferee(fromX, [weak, id] {
        if (auto self = std::static_pointer_cast<RefereeStrategy>(weak.lock())) self->say(id);
    });
}

}  // namespace lorvane::data::symbols
