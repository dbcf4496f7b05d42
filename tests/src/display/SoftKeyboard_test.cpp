/*
 * Checks the on-screen keyboard by tapping keys of its art and reading the row of letter boxes and
 * the results given to a callback. Showing it fills the boxes with a text and focuses one;
 * character keys then overwrite the focused box, and Enter passes the joined characters to the
 * callback and takes the keyboard off the stage. Reading the keyboard through Global puts it back,
 * so tests do that before they use it again.
 */
#include "src/display/SoftKeyboard.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/display/DropShadowFilter.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/event/TouchEvent.hpp"
#include "runtime/text/TextField.hpp"
#include "src/display/SoftKeyboardResources/SoftKeyboardInpuBox.hpp"
#include "tests/src/display/InputsFixture.hpp"

using lorvane::Global;
using lorvane::display::SoftKeyboard;
using lorvane::display::SoftKeyboardResources::SoftKeyboardInpuBox;

namespace {

class SoftKeyboardTest : public lorvane::testing::inputs::InputsTest {
protected:
    void SetUp() override {
        InputsTest::SetUp();
        // The keyboard is built from art in this domain, so the domain has to be set before the
        // first read through Global.
        Global::setMainDomain(domain);
        keyboard = Global::softKeyboard<SoftKeyboard>();
        ASSERT_TRUE(keyboard);
        // Belongs to this keyboard. A test that makes Global forget its keyboard gets another one,
        // and these two members go on pointing at the first.
        row = keyboard->inpuBox();
    }

    /// `show` with a callback that notes each result.
    void show(const std::string& text, int index) {
        // The callback notes its first argument in the fixture, so the number of entries also
        // tells how often Enter has reported.
        keyboard->show(text, index, rt::Callback([this](const rt::Args& a) {
            results.push_back(a.at(0).toString());
            return rt::Value();
        }));
    }

    /// Taps a key of the art by name: a character key, else a function key, else a child of the keyboard.
    void press(const std::string& name) {
        // The layers are tried in this order and the first key with the name is tapped. The name
        // must exist in one of the three places, since the last lookup is used without a check.
        for (const char* layer : {"keyboard1", "keyboard2"}) {
            auto keys = std::dynamic_pointer_cast<rt::Container>(keyboard->getChildByName(layer));
            if (auto key = keys->getChildByName(name)) return tap(*key);
        }
        tap(*keyboard->getChildByName(name));
    }

    [[nodiscard]] std::string keyText(const std::string& name) const {
        // Each character key is a container with its letter in a child named "txt", so this reads
        // what the current layout shows.
        auto keys = std::dynamic_pointer_cast<rt::Container>(keyboard->getChildByName("keyboard1"));
        auto key = std::dynamic_pointer_cast<rt::Container>(keys->getChildByName(name));
        return std::dynamic_pointer_cast<rt::TextField>(key->getChildByName("txt"))->text();
    }

    [[nodiscard]] bool functionKeyVisible(const std::string& name) const {
        auto keys = std::dynamic_pointer_cast<rt::Container>(keyboard->getChildByName("keyboard2"));
        return keys->getChildByName(name)->visible();
    }

    rt::Ptr<SoftKeyboard> keyboard;
    rt::Ptr<SoftKeyboardInpuBox> row;
    std::vector<std::string> results;
};

TEST_F(SoftKeyboardTest, HubMakesOneKeyboardFromTheArtAndPutsItBackOnTopAtEveryRead) {
    EXPECT_EQ(keyboard->parent(), base);
    EXPECT_EQ(base->getChildIndex(keyboard.get()), base->numChildren() - 1);
    // The sixteen boxes exist from the start, although just five are in use before a text has been
    // shown.
    EXPECT_EQ(row->boxList().size(), 16u);
    EXPECT_EQ(row->total(), 5);
    // Rounded down to a whole pixel: a row 501 wide would stand at 149, not at 149.5.
    EXPECT_EQ(row->x(), std::floor((800 - row->width()) / 2)) << "the row is centred on the stage";
    EXPECT_EQ(keyboard->keyboardLayout(), "ABC");
    EXPECT_EQ(keyText("a1"), "Q");
    EXPECT_EQ(keyText("d3"), " ");

    keyboard->hide();
    EXPECT_FALSE(keyboard->parent());
    // The same object comes back after hiding, and reading it has also put it on the stage again.
    EXPECT_EQ(Global::softKeyboard<SoftKeyboard>(), keyboard);
    EXPECT_EQ(keyboard->parent(), base);
}

TEST_F(SoftKeyboardTest, KeysEditTheBoxesAndEnterHandsBackTheCharacters) {
    struct Case {
        const char* text;
        int index;
        std::vector<std::string> keys;
        int focus;       // after the keys, before Enter
        const char* result;
    };
    // In the starting layout b1 types "A" and c7 types "M". In the first row "A" replaces "c" and
    // the focus moves on to box 1. In the row with the arrows, left stays at 0, three rights stop
    // at 2, and "M" then replaces "t". The last row has twenty letters, of which the sixteen that
    // have a box are kept.
    const std::vector<Case> cases{
        {"cat", 0, {"b1"}, 1, "Aat"},
        {"cat", 2, {"b1"}, 2, "caA"},                 // the last box is overwritten, the focus stays
        {"cat", 1, {"del"}, 1, "c t"},                 // an emptied box gives a blank
        {"cat", 1, {"del", "del"}, 0, "c t"},          // del on an empty box only moves left
        {"cat", 1, {"del", "del", "del"}, 0, "  t"},
        {"cat", 9, {}, 2, "cat"},                      // an index beyond the text: the last box
        {"cat", -3, {}, 0, "cat"},
        {"cat", 0, {"left", "right", "right", "right", "c7"}, 2, "caM"},
        {"abcdefghijklmnopqrst", 0, {}, 0, "abcdefghijklmnop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.index));
        // The vector is shared by the cases, and each one expects exactly one result.
        results.clear();
        (void)Global::softKeyboard();
        show(c.text, c.index);
        for (const auto& key : c.keys) press(key);
        // Has to be read before Enter, which ends the editing.
        EXPECT_EQ(row->index(), c.focus);
        press("enter");
        EXPECT_EQ(results, std::vector<std::string>{c.result});
        EXPECT_FALSE(keyboard->parent()) << "Enter takes the keyboard off the screen";
    }
}

TEST_F(SoftKeyboardTest, TheEnterButtonHandsBackAndCloseOnlyHides) {
    show("ox", 0);
    press("close");
    EXPECT_FALSE(keyboard->parent());
    EXPECT_TRUE(results.empty());

    (void)Global::softKeyboard();
    // Types "E" into box 0. The text "ox" and its callback have survived the closing, so the
    // result is "Ex".
    press("a3");
    // Sent straight to the keyboard's own child, because press would try the two layers first.
    keyboard->getChildByName("enter")->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK, false));
    EXPECT_EQ(results, std::vector<std::string>{"Ex"});
}

TEST_F(SoftKeyboardTest, LayoutKeysSwitchTheCharactersAndTheFunctionKeysShown) {
    show("", 0);
    press("shift");
    EXPECT_EQ(keyboard->keyboardLayout(), "abc");
    EXPECT_EQ(keyText("a1"), "q");
    press("shift");
    EXPECT_EQ(keyboard->keyboardLayout(), "ABC");

    press("num");
    EXPECT_EQ(keyboard->keyboardLayout(), "Num");
    EXPECT_EQ(keyText("a10"), "0");
    // In the number layout the same keys carry digits and signs, and the function keys for letters
    // replace those for numbers and shift.
    EXPECT_EQ(keyText("c5"), "\"");
    EXPECT_TRUE(functionKeyVisible("abc"));
    EXPECT_TRUE(functionKeyVisible("alt"));
    EXPECT_FALSE(functionKeyVisible("num"));
    EXPECT_FALSE(functionKeyVisible("shift"));

    // This key leaves the layout as it is, while "abc" goes back to the capitals and not to the
    // small letters.
    press("alt");
    EXPECT_EQ(keyboard->keyboardLayout(), "Num");
    press("abc");
    EXPECT_EQ(keyboard->keyboardLayout(), "ABC");
    EXPECT_FALSE(functionKeyVisible("abc"));
    EXPECT_TRUE(functionKeyVisible("shift"));
}

TEST_F(SoftKeyboardTest, FocusedBoxGlowsInFrontAndATapFocusesAShownBox) {
    show("seven", 1);
    // Reads the first filter of a box, which must be a drop shadow; its colour tells the focused
    // box from the others.
    const auto glow = [](const rt::Ptr<rt::Container>& box) {
        auto shadow = std::dynamic_pointer_cast<rt::DropShadowFilter>(box->filterList().at(0));
        return shadow->color;
    };
    EXPECT_EQ(glow(row->currentBox(1)), 0x0099FFu);
    EXPECT_EQ(glow(row->currentBox(0)), 0x000000u);
    // The focused box is the last child and so is drawn over its neighbours.
    EXPECT_EQ(row->getChildIndex(row->currentBox(1).get()), row->numChildren() - 1);

    tap(*row->currentBox(3));
    EXPECT_EQ(row->index(), 3);
    EXPECT_EQ(row->currentBoxText(), "e");
    // Box numbers run from 0 to 15, so 16 is the first one outside and gives null.
    EXPECT_FALSE(row->currentBox(16));
    EXPECT_EQ(row->currentBoxText(-2), "");
    // Without an index the focused box; an index of -1 is outside the boxes like any other.
    EXPECT_EQ(row->currentBox(), row->currentBox(3));
    EXPECT_FALSE(row->currentBox(-1));
    EXPECT_EQ(row->currentBoxText(-1), "");
    // The call by name must keep an explicit -1 apart from a missing argument: the first gives
    // nil, the second the focused box.
    EXPECT_TRUE(row->call("currentBox", {rt::Value(-1)}).isNil());
    EXPECT_EQ(row->call("currentBox", {}).as<rt::Container>(), row->currentBox(3));
    // The five letters of "seven" use boxes 0 to 4. Box 5 still exists but has no parent.
    EXPECT_FALSE(row->currentBox(5)->parent()) << "boxes beyond the text are taken out";
    h.writePng(LORVANE_BINARY_DIR "/soft-keyboard.png");
}

TEST_F(SoftKeyboardTest, OnAFingerScreenFunctionKeysLightUpWhileTouched) {
    Global::touchscreenType = "finger";
    // The screen type is set after SetUp has already made a keyboard, so that one is dropped and
    // the next read makes a new one.
    Global::softKeyboardSlot().forget();
    auto touched = Global::softKeyboard<SoftKeyboard>();
    auto keys = std::dynamic_pointer_cast<rt::Container>(touched->getChildByName("keyboard2"));
    auto del = std::dynamic_pointer_cast<rt::Clip>(keys->getChildByName("del"));
    EXPECT_EQ(del->currentFrame(), 1);
    // Touch events go directly to the key, which has to change its frame on both the beginning and
    // the end of the touch.
    del->dispatchEvent(rt::make<rt::TouchEvent>(rt::TouchEvent::TOUCH_BEGIN));
    EXPECT_EQ(del->currentLabel(), "_over");
    del->dispatchEvent(rt::make<rt::TouchEvent>(rt::TouchEvent::TOUCH_END));
    EXPECT_EQ(del->currentLabel(), "_up");
}

}  // namespace
