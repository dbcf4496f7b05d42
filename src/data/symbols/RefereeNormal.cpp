/*
 * Lays the speech bubble out around its text before the referee slides in. The order matters: the
 * text is filled first, the field's width then settles the line count, and the background and the
 * slide's start are derived from the result.
 */
#include "src/data/symbols/RefereeNormal.hpp"

namespace lorvane::data::symbols {

void RefereeNormal::describe(rt::ClassBuilder<RefereeNormal>& b) {
    b.method("say", [](RefereeNormal& r, const rt::Args& a) { return r.say(a.empty() ? rt::Value() : a[0]), rt::Value(); });
}

void RefereeNormal::show(const rt::Value& id) {
    RefereeBase::show(id);
    if (!hasBubble()) return;
    fillBubble(id);
    auto field = topicTxt();
    field->setWidth(FIELD_WIDTH);
    // Two lines give a field 70 high and a background 85 high.
    field->setHeight(LINE_HEIGHT * field->numLines());
    field->setX(25);
    field->setY(10);
    auto background = topicMc();
    if (background) {
        background->setWidth(BUBBLE_WIDTH);
        background->setHeight(field->height() + 15);
        background->setX(BUBBLE_WIDTH);
        background->setY(0);
    }
    // A text 520 wide has an excess of 30: the field becomes 530 wide at x -5, still ending at
    // 525, and the background 580.
    if (const double excess = field->textWidth() + 10 - FIELD_WIDTH; excess > 0) {
        field->setWidth(field->textWidth() + 10);
        field->setX(field->x() - excess);
        if (background) background->setWidth(background->width() + excess);
    }
    // The width is read after the layout because the bubble is a child of the figure; a figure 300
    // wide starts at x 340.
    slideInToRead(referee()->width() + 40, id);
}

}  // namespace lorvane::data::symbols
