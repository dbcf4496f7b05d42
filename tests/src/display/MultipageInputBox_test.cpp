/*
 * Checks a writing box whose text is spread over pages, by typing, tapping its panel buttons and
 * reading the page label and the stored text. The fixture finds the box and its controls by name
 * inside a test screen and joins them with setPanel before a test runs. The tests then follow the
 * page rules: an empty last page is dropped, pages stop at MAX_PAGES, saving leaves the view
 * alone, and the size changes only without text.
 */
#include "src/display/MultipageInputBox.hpp"

#include <gtest/gtest.h>

#include <string>

#include "runtime/core/Error.hpp"
#include "runtime/event/Keyboard.hpp"
#include "tests/src/display/InputsFixture.hpp"

using lorvane::display::MultipageInputBox;

namespace {

class MultipageInputBoxTest : public lorvane::testing::inputs::InputsTest {
protected:
    void SetUp() override {
        InputsTest::SetUp();
        screen = make<rt::Container>("test.WritingScreen");
        root->addChild(screen);
        box = std::dynamic_pointer_cast<MultipageInputBox>(screen->getChildByName("box"));
        controls = std::dynamic_pointer_cast<rt::Container>(screen->getChildByName("controls"));
        ASSERT_TRUE(box && controls);
        // The box has to know its panel before the page label and the buttons can be read; one
        // frame then passes before the test starts.
        box->setPanel(controls);
        h.advanceFrames(1);
    }

    [[nodiscard]] std::string label() const { return box->screenNo()->text(); }
    [[nodiscard]] const rt::DisplayObject& next() const { return *box->nextBtn(); }
    [[nodiscard]] const rt::DisplayObject& back() const { return *box->backBtn(); }
    /// Types `text` page by page, turning with Next between pages.
    void write(std::initializer_list<const char*> pages) {
        bool first = true;
        for (const char* page : pages) {
            // Next is tapped between pages and not before the first, so two pages mean one turn
            // and the box ends on the last page written.
            if (!first) tap(next());
            first = false;
            h.type(page);
        }
    }

    rt::Ptr<rt::Container> screen;
    rt::Ptr<MultipageInputBox> box;
    rt::Ptr<rt::Container> controls;
};

TEST_F(MultipageInputBoxTest, TheFieldTakesTheAreaAtThePlacedScale) {
    EXPECT_EQ(box->scaleX(), 1);
    EXPECT_EQ(box->txt()->fieldWidth(), 600);
    EXPECT_EQ(box->txt()->fieldHeight(), 200);
    EXPECT_EQ(box->numChildren(), 1) << "the area marker is replaced by the field";
    EXPECT_EQ(box->size(), 18);
    EXPECT_GT(box->lineLimit(), 3u);
    EXPECT_EQ(h.stage().focus(), box->txt());
}

TEST_F(MultipageInputBoxTest, NextAndBackTurnPagesAndAnEmptyLastPageIsDropped) {
    EXPECT_EQ(label(), "1 of 1");
    EXPECT_FALSE(back().visible());
    // While the page is empty, Next is dimmed and takes no mouse, so a learner cannot pile up
    // empty pages.
    EXPECT_EQ(next().alpha(), 0.5);
    EXPECT_FALSE(next().mouseEnabled());

    h.type("a");
    EXPECT_EQ(next().alpha(), 1);
    EXPECT_TRUE(next().mouseEnabled());
    tap(next());
    EXPECT_EQ(label(), "2 of 2");
    EXPECT_EQ(box->txt()->text(), "");
    EXPECT_EQ(next().alpha(), 0.5);
    EXPECT_TRUE(back().visible());

    // Page 2 was left empty, so turning back removes it and the label falls from "2 of 2" to "1 of
    // 1".
    tap(back());
    EXPECT_EQ(label(), "1 of 1");
    EXPECT_EQ(box->text(), "a");

    tap(next());
    h.type("b");
    tap(next());
    h.type("c");
    tap(back());
    EXPECT_EQ(label(), "2 of 3") << "a last page with text is kept";
    EXPECT_EQ(box->txt()->text(), "b");
    EXPECT_EQ(box->text(), "a\nb\nc");
}

TEST_F(MultipageInputBoxTest, OnPageTenNextIsHiddenEvenWithText) {
    // Nine rounds for a limit of ten, each filling a page and turning, which ends on the tenth.
    for (int page = 1; page < MultipageInputBox::MAX_PAGES; ++page) {
        h.type("p");
        tap(next());
    }
    h.type("last");
    EXPECT_EQ(label(), "10 of 10");
    EXPECT_FALSE(next().visible());
    // Calling the method skips the hidden button, so this checks that the limit is kept by the
    // page turn itself.
    box->NextPage();  // from code
    EXPECT_EQ(label(), "10 of 10");
    EXPECT_EQ(box->txtArray().size(), 10u);
}

TEST_F(MultipageInputBoxTest, SaveThenReadGivesBackThePagesWithoutAnEmptyLastOne) {
    write({"one", "two"});
    // Opens an empty third page, which must be missing from the saved string but stay on show.
    tap(next());
    box->save("story");
    EXPECT_EQ(root->data["story"], "one##TEXT##SLICE##two");
    EXPECT_EQ(label(), "3 of 3") << "the learner stays on the page they were on";

    tap(*controls->getChildByName("eraser"));
    EXPECT_EQ(label(), "1 of 1");
    EXPECT_EQ(box->text(), "");

    box->read("story");
    EXPECT_EQ(label(), "1 of 2");
    EXPECT_EQ(box->txt()->text(), "one");
    EXPECT_EQ(box->text(), "one\ntwo");

    // A name with nothing saved under it gives one empty page, not an error.
    box->read("nothing kept");
    EXPECT_EQ(label(), "1 of 1");
    EXPECT_EQ(box->text(), "");
}

TEST_F(MultipageInputBoxTest, SizeChangesOnlyWhileTheBoxIsEmpty) {
    const unsigned at18 = box->lineLimit();
    box->setSize(36);
    EXPECT_LT(box->lineLimit(), at18);
    EXPECT_EQ(box->txt()->defaultTextFormat().size, 36);

    h.type("x");
    // The error is caught by hand because its message is checked too.
    try {
        box->setSize(12);
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "text is not empty");
    }
    EXPECT_EQ(box->size(), 36);
    EXPECT_EQ(box->text(), "x");

    // The box is emptied first, so the errors below come from the sizes and not from the text.
    box->eraserBtnClick();
    for (int size : {0, -4}) {
        EXPECT_THROW(box->setSize(size), rt::Error) << size;
        EXPECT_EQ(box->size(), 36);
    }
}

TEST_F(MultipageInputBoxTest, TypingStopsAtTheLastLineOfThePage) {
    h.type("first");
    // Asks for more lines than fit: with a limit of 8 it would make 12, and 8 must remain.
    for (unsigned i = 0; i < box->lineLimit() + 3; ++i) {
        h.key(rt::Keyboard::ENTER, 13);
        h.type("line");
    }
    EXPECT_EQ(box->txt()->numLines(), static_cast<int>(box->lineLimit()));
    EXPECT_EQ(label(), "1 of 1") << "the text does not flow on to another page";
    // Saves a picture of the stage in the build folder for looking at; no check depends on it.
    h.writePng(LORVANE_BINARY_DIR "/multipage-input-box.png");
}

}  // namespace
