#include "src/data/symbols/RefereeNormal.hpp"

#include "src/text/FillText.hpp"

namespace lorvane::data::symbols {

void RefereeNormal::describe(rt::ClassBuilder<RefereeNormal>& b) {
    b.method("say", [](RefereeNormal& r, const rt::Args& a) { return r.say(a.empty() ? rt::Value() : a[0]), rt::Value(); });
}

void RefereeNormal::show(const rt::Value& id) {
    RefereeBase::show(id);
    if (!hasBubble()) return;
    auto field = topicTxt();
    auto bubble = topic();
    field->setAntiAliasType(rt::TextField::AntiAliasType::Normal);
    text::FillText::fill(id, field);
    field->setWidth(FIELD_WIDTH);
    field->setHeight(LINE_HEIGHT * field->numLines());
    field->setX(25);
    field->setY(10);
    bubble->setMouseEnabled(false);
    bubble->setMouseChildren(false);
    auto background = topicMc();
    if (background) {
        background->setWidth(BUBBLE_WIDTH);
        background->setHeight(field->height() + 15);
        background->setX(BUBBLE_WIDTH);
        background->setY(0);
    }
    if (const double excess = field->textWidth() + 10 - FIELD_WIDTH; excess > 0) {
        field->setWidth(field->textWidth() + 10);
        field->setX(field->x() - excess);
        if (background) background->setWidth(background->width() + excess);
    }
    std::weak_ptr<rt::Object> weak = weak_from_this();
    slideInReferee(referee()->width() + 40, [weak, id] {
        if (auto self = std::static_pointer_cast<RefereeNormal>(weak.lock())) self->say(id);
    });
}

}  // namespace lorvane::data::symbols
