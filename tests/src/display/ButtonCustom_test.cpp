/*
 * Checks a text button taken from the message box's button class: the format of its label, its
 * colours and background under the pointer, and how its width follows its text. The tests build a
 * new button on the harness's stage, change its text or move the pointer, and read the result from
 * the label and the named child clips.
 */
#include "src/display/ButtonCustom.hpp"

#include <gtest/gtest.h>

#include "runtime/display/DropShadowFilter.hpp"
#include "tests/src/display/DialogFixture.hpp"

namespace lorvane::testing {
namespace {

using display::ButtonCustom;

class ButtonCustomTest : public DialogFixture {
protected:
    rt::Ptr<ButtonCustom> makeButton() {
        auto b = std::dynamic_pointer_cast<ButtonCustom>(domain->instantiate(display::MessageBox::BUTTON_CLASS));
        b->setX(100);
        b->setY(100);
        h.stage().addChild(b);
        h.advanceFrames(1);
        return b;
    }
    [[nodiscard]] static double labelWidth(const ButtonCustom& b) { return b.label()->fieldWidth(); }
    // The colour is read only when the label has exactly one filter. With none or several, the
    // result is 0x123456, which no test expects, so the comparison fails.
    [[nodiscard]] static std::uint32_t shadowColour(const ButtonCustom& b) {
        const auto& filters = b.label()->filterList();
        return filters.size() == 1 ? std::static_pointer_cast<rt::DropShadowFilter>(filters[0])->color : 0x123456;
    }
};

TEST_F(ButtonCustomTest, TheLabelIsABoldCentredReadOnlyLine) {
    auto b = makeButton();
    const auto format = b->label()->defaultTextFormat();
    EXPECT_TRUE(format.bold.value_or(false));
    EXPECT_EQ(format.align, rt::TextAlign::Center);
    EXPECT_FALSE(b->label()->multiline());
    EXPECT_FALSE(b->label()->wordWrap());
    EXPECT_FALSE(b->label()->selectable());
    EXPECT_EQ(b->label()->type(), rt::TextField::Type::Dynamic);
    EXPECT_EQ(b->minWidth(), 82);
    EXPECT_EQ(labelWidth(*b), 82);
}

TEST_F(ButtonCustomTest, ThePointerOverShowsTheActiveStyle) {
    auto b = makeButton();
    auto active = b->getChildByName("mcActiveBG");
    EXPECT_EQ(b->label()->textColor(), 0xFFFFFFu);
    EXPECT_EQ(shadowColour(*b), 0x666666u);
    EXPECT_FALSE(active->visible());
    // The button stands at (100, 100), so this point is 40 right and 15 down inside it, while
    // (500, 500) is far outside.
    h.moveTo(140, 115);
    EXPECT_EQ(b->label()->textColor(), 0x000000u);
    EXPECT_EQ(shadowColour(*b), 0xFFFFFFu);
    EXPECT_TRUE(active->visible());
    EXPECT_EQ(b->currentLabel(), "_over");
    h.moveTo(500, 500);
    EXPECT_EQ(b->label()->textColor(), 0xFFFFFFu);
    EXPECT_FALSE(active->visible());
}

TEST_F(ButtonCustomTest, TheWidthFollowsALongerLabelAndNeverShrinksBelowTheMinimum) {
    auto b = makeButton();
    b->setText("OK");
    EXPECT_EQ(b->text(), "OK");
    EXPECT_EQ(labelWidth(*b), 82) << "a narrow label keeps the minimum width";

    b->setText("Start all over again please");
    // The button needs 20 more than the measured text. The assert proves that this text exceeds
    // the minimum of 82, without which the width checks would show no growth.
    const double wide = b->label()->textWidth() + 20;
    ASSERT_GT(wide, 82);
    EXPECT_DOUBLE_EQ(labelWidth(*b), wide);
    EXPECT_DOUBLE_EQ(b->getChildByName("mcDefaultBG")->width(), wide);
    EXPECT_DOUBLE_EQ(b->getChildByName("mcActiveBG")->width(), wide + 6);
    EXPECT_DOUBLE_EQ(b->getChildByName("hit")->width(), wide);

    b->setText("No");
    EXPECT_DOUBLE_EQ(labelWidth(*b), wide) << "a narrower label never makes the button narrower";
    // Switching this off brings the width back to 82 at once, before any new text is set.
    b->setAutoSize(false);
    EXPECT_EQ(labelWidth(*b), 82);
    b->setText("Start all over again please");
    EXPECT_EQ(labelWidth(*b), 82);

    // Once locked, the button ignores both calls: the old text stays and the width is 82, not 300.
    b->setCanCustom(false);
    b->setText("Locked");
    b->setButtonWidth(300);
    EXPECT_EQ(b->text(), "Start all over again please");
    EXPECT_EQ(labelWidth(*b), 82);
}

}  // namespace
}  // namespace lorvane::testing
