/*
 * Checks a dialog with one input field by driving it as a player would: the stage receives clicks
 * and keys, and the dialog's text, focus and visibility are read back. The dialog is made hidden,
 * show() fills the field and focuses it, and OK or Cancel hides the dialog unless its owner has
 * set functions for them. Text typed by key is held to one line, while text set by code stays
 * whole.
 */
#include "src/display/DialogInputText.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/event/Keyboard.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "src/display/CancelButton.hpp"
#include "src/display/OKButton.hpp"
#include "tests/src/display/InputsFixture.hpp"

using lorvane::display::DialogInputText;

namespace {

class DialogInputTextTest : public lorvane::testing::inputs::InputsTest {
protected:
    void SetUp() override {
        InputsTest::SetUp();
        dialog = make<DialogInputText>("test.Dialog");
        dialog->setX(250);
        dialog->setY(200);
        root->addChild(dialog);
    }
    rt::Ptr<DialogInputText> dialog;
};

TEST_F(DialogInputTextTest, ShowFocusesTheFieldAndOkOrCancelWithoutOwnerOnlyHide) {
    EXPECT_FALSE(dialog->visible()) << "made hidden";
    for (const char* button : {"btOK", "btCancel"}) {
        SCOPED_TRACE(button);
        dialog->show("seven");
        EXPECT_TRUE(dialog->visible());
        EXPECT_EQ(h.stage().focus(), dialog->input());
        // The caret stands behind the last character: "seven" has five, so the index is 5.
        EXPECT_EQ(dialog->input()->caretIndex(), 5);
        h.advanceFrames(1);
        tap(*dialog->getChildByName(button));
        EXPECT_FALSE(dialog->visible());
        EXPECT_EQ(dialog->text(), "seven") << "the text stays in the field";
    }
    dialog->show();
    EXPECT_EQ(dialog->text(), "") << "show without a text empties the field";
}

TEST_F(DialogInputTextTest, OwnerFunctionsGetTheClickEventAndReplaceTheHiding) {
    std::vector<std::string> got;
    const auto note = [&got](const char* what) {
        return rt::Callback([&got, what](const rt::Args& a) {
            got.push_back(std::string(what) + (a.at(0).as<rt::MouseEvent>() ? " with click" : ""));
            return rt::Value();
        });
    };
    dialog->show("");
    // Each function replaces the default hiding of its button, so both buttons can be tapped in
    // one showing.
    dialog->btOK()->setOnClickFunc1(note("confirm"));
    dialog->btCancel()->setOnClickFunc1(note("cancel"));
    h.advanceFrames(1);
    tap(*dialog->btOK());
    tap(*dialog->btCancel());
    EXPECT_EQ(got, (std::vector<std::string>{"confirm with click", "cancel with click"}));
    EXPECT_TRUE(dialog->visible()) << "the owner's functions hide it, or nothing does";
}

TEST_F(DialogInputTextTest, TypingIsHeldToOneLineButCodeSetsTextInWhole) {
    dialog->show("");
    h.type("ten");
    h.key(rt::Keyboard::ENTER, 13);
    EXPECT_EQ(dialog->text(), "ten") << "Enter adds nothing";

    // Key by key: the one that would start a second line is undone, and so is every one after it.
    const std::string more = " apples and twenty pears and thirty plums and forty figs";
    for (char c : more) h.type(std::string(1, c));
    EXPECT_EQ(dialog->input()->numLines(), 1);
    EXPECT_TRUE(dialog->text().starts_with("ten apples")) << dialog->text();
    // Some of the typed characters must be missing, which shows that the line filled up and the
    // undoing took place.
    EXPECT_LT(dialog->text().size(), ("ten" + more).size());

    const std::string longText = "a line far longer than the field is wide, put in by the game";
    dialog->setText(longText);
    EXPECT_EQ(dialog->text(), longText);
    // The text given to show() is not cut to one line either.
    dialog->show(longText);
    EXPECT_EQ(dialog->text(), longText);
}

}  // namespace
