// The letter boxes: typing runs on from box to box, Backspace by the remembered key codes, the arrows,
// Delete, the case rules of the comparison, filling and clearing, and the row and column layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/Graphics.hpp"
#include "runtime/event/Keyboard.hpp"
#include "runtime/text/TextField.hpp"
#include "src/data/games/TextQueue.hpp"
#include "src/events/TextQueueEvent.hpp"
#include "src/text/Letters.hpp"
#include "tests/src/data_games/GameFixture.hpp"

namespace lorvane::data::games {
namespace {

using testing::games::GameTest;
using events::TextQueueEvent;

class TextQueueTest : public GameTest {
protected:
    /// The boxes of `answer` at (100, 200); their verdicts and callbacks land in `heard`, in order.
    void make(const std::string& answer, rt::Value options = rt::Value::dict()) {
        // Verdict events and callbacks go into the same list, so the tests can see that the event
        // comes before its callback.
        options.asDict().set("callFuncRight", rt::Value(rt::Callback::from([this] { heard.push_back("callRight"); })));
        options.asDict().set("callFuncWrong", rt::Value(rt::Callback::from([this] { heard.push_back("callWrong"); })));
        boxes = TextQueue::make(answer, root, {100, 200}, options);
        for (const char* type : {TextQueueEvent::INPUT_RIGHT, TextQueueEvent::INPUT_WRONG})
            boxes->addEventListener(type, rt::Callback::from([this, type] { heard.emplace_back(type); }));
    }
    [[nodiscard]] std::string texts() const {
        std::string out;
        // Ends at the first index for which there is no box. The commas keep empty boxes visible:
        // three empty ones give ",,", and "c,a," means that only the last is empty.
        for (int i = 0; boxes->box(i); ++i) out += (i ? "," : "") + boxes->box(i)->text();
        return out;
    }
    [[nodiscard]] rt::Ptr<rt::DisplayObject> focus() { return h.stage().focus(); }
    [[nodiscard]] bool selectedWhole(int i) const {
        auto b = boxes->box(i);
        // The length check is needed because an empty box has its selection from 0 to 0, equal to
        // its length, and would otherwise count as selected.
        return b->selectionBeginIndex() == 0 && b->selectionEndIndex() == b->length() && b->length() > 0;
    }

    rt::Ptr<TextQueue> boxes;
    std::vector<std::string> heard;
};

TEST_F(TextQueueTest, TypingTheAnswerMovesOnAndTheLastLetterJudgesThenCallsBack) {
    make("CAT");
    EXPECT_EQ(boxes->x(), 100);
    EXPECT_EQ(boxes->parent(), root);
    EXPECT_EQ(focus(), boxes->box(0)) << "the caret starts in the first box";
    EXPECT_EQ(boxes->box(0)->maxChars(), 1);
    EXPECT_EQ(boxes->box(0)->restrict(), "a-zA-ZÀ-ÖØ-öø-ÿĀ-ſ") << "Latin letters, accented too";
    EXPECT_EQ(boxes->box(2)->name(), "text2");
    h.type("C");
    EXPECT_EQ(focus(), boxes->box(1));
    h.type("A");
    EXPECT_TRUE(heard.empty());
    h.type("T");
    // The typed capitals are shown in lower case and still match "CAT", so by default the
    // comparison ignores case.
    EXPECT_EQ(texts(), "c,a,t") << "lower case by default";
    EXPECT_EQ(focus(), boxes->box(2)) << "the last box keeps the caret";
    EXPECT_EQ(heard, (std::vector<std::string>{"Input_Right", "callRight"}));
}

TEST_F(TextQueueTest, TheCaseOfTheLettersAndOfTheComparison) {
    struct Case {
        const char* answer;
        bool caseSensitive;
        const char* textCase;
        const char* typed;
        const char* shown;
        const char* verdict;
    };
    // Typed letters first take on `textCase` and are then compared. "CAT" typed under "lowercase"
    // becomes "cat", which a case-sensitive comparison with "CAT" rejects, while "uppercase" turns
    // "cat" into a match.
    for (const auto& c : std::vector<Case>{{"CAT", true, "uppercase", "cat", "C,A,T", "Input_Right"},
                                           {"CAT", true, "normal", "cat", "c,a,t", "Input_Wrong"},
                                           {"CAT", true, "lowercase", "CAT", "c,a,t", "Input_Wrong"},
                                           {"CaT", false, "normal", "cAt", "c,A,t", "Input_Right"},
                                           {"dog", false, "uppercase", "dog", "D,O,G", "Input_Right"},
                                           {"café", false, "normal", "cafÉ", "c,a,f,É", "Input_Right"},
                                           {"café", true, "normal", "cafe", "c,a,f,e", "Input_Wrong"},
                                           {"ÉTÉ", true, "uppercase", "été", "É,T,É", "Input_Right"},
                                           {"élève", false, "lowercase", "ÉLÈVE", "é,l,è,v,e", "Input_Right"}}) {
        SCOPED_TRACE(std::string(c.answer) + " " + c.textCase + " " + c.typed);
        heard.clear();
        make(c.answer, rt::Value::dict({{"caseSensitive", c.caseSensitive}, {"textCase", c.textCase}}));
        for (const auto& letter : text::Letters::split(c.typed)) h.type(letter);
        EXPECT_EQ(texts(), c.shown);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front(), c.verdict);
        // One verdict and one callback: the word is judged once, at its last letter, and not at
        // the letters before it.
        EXPECT_EQ(heard.size(), 2u);
        // Takes the finished boxes off the stage so that the next case types into its own.
        boxes->gc();
        root->removeChild(boxes);
    }
}

TEST_F(TextQueueTest, BackspaceEmptiesABoxThenMovesBackAndInTheFirstBoxDeletesAsAnyField) {
    make("CAT");
    for (const char* letter : {"c", "a", "t"}) h.type(letter);
    // `heard` must stay empty from here to the end of the test, so emptying the last box with
    // Backspace is not judged, whereas removing its letter with Delete is.
    heard.clear();
    h.key(rt::Keyboard::BACKSPACE, 8);
    EXPECT_EQ(texts(), "c,a,");
    EXPECT_EQ(focus(), boxes->box(2)) << "the emptied box keeps the caret";
    // The remembered key separates the two uses of Backspace: the first press only empties the
    // box, the next one moves back and leaves the letter it arrives at.
    EXPECT_EQ(boxes->rememberedKey(), TextQueue::BACKSPACE_EMPTIED);
    h.key(rt::Keyboard::BACKSPACE, 8);
    EXPECT_EQ(focus(), boxes->box(1)) << "an empty box sends the caret back";
    EXPECT_EQ(texts(), "c,a,") << "without deleting there";
    EXPECT_EQ(boxes->rememberedKey(), TextQueue::BACKSPACE_MOVED_BACK);
    h.type("o");
    EXPECT_EQ(texts(), "c,a,") << "the caret after the letter: the box takes nothing";
    // The full box refuses this key too, but it equals the letter already there, so the caret
    // moves on although no text changes.
    h.type("a");
    EXPECT_EQ(focus(), boxes->box(2)) << "the letter that stands there moves on";
    h.key(rt::Keyboard::LEFT);
    h.key(rt::Keyboard::LEFT);
    EXPECT_EQ(focus(), boxes->box(0));
    // The arrow left the letter selected; a bare caret behind it tests the field's own deletion of
    // the character before the caret.
    boxes->box(0)->setSelection(1, 1);
    h.key(rt::Keyboard::BACKSPACE, 8);
    EXPECT_EQ(texts(), ",a,") << "the first box deletes its letter itself";
    EXPECT_EQ(focus(), boxes->box(0)) << "and keeps the caret";
    EXPECT_TRUE(heard.empty()) << "no change of the last box";
}

TEST_F(TextQueueTest, ArrowsSelectTheNeighboursLetterWithinTheRow) {
    make("CAT");
    for (const char* letter : {"c", "a", "t"}) h.type(letter);
    heard.clear();
    h.key(rt::Keyboard::RIGHT);
    EXPECT_EQ(focus(), boxes->box(2)) << "nothing after the last box";
    h.key(rt::Keyboard::LEFT);
    EXPECT_EQ(focus(), boxes->box(1));
    EXPECT_TRUE(selectedWhole(1));
    h.key(rt::Keyboard::UP);
    h.key(rt::Keyboard::DOWN);
    EXPECT_EQ(focus(), boxes->box(1)) << "up and down do nothing";
    h.key(rt::Keyboard::LEFT);
    EXPECT_EQ(focus(), boxes->box(0));
    h.type("b");
    EXPECT_EQ(texts(), "b,a,t") << "the selected letter is replaced";
    EXPECT_EQ(focus(), boxes->box(1));
    EXPECT_TRUE(selectedWhole(1)) << "the next box's letter selected for the next key";
    // Box 2 is entered with its t selected, and typing t puts the same letter back. The word is
    // now "bat", so the verdict is wrong, and it must come once although the text ends up as it
    // was.
    h.key(rt::Keyboard::RIGHT);
    h.type("t");
    EXPECT_EQ(heard, (std::vector<std::string>{"Input_Wrong", "callWrong"})) << "the same letter over a selection is judged once";
    // The focus is set directly, so the Left press starts from the first box whatever the typing
    // did before.
    h.stage().setFocus(boxes->box(0));
    h.key(rt::Keyboard::LEFT);
    EXPECT_EQ(focus(), boxes->box(0)) << "nothing before the first box";
}

TEST_F(TextQueueTest, EveryChangeOfTheLastBoxIsJudgedDeleteToo) {
    make("CAT");
    boxes->box(2)->setSelection(0, 0);
    // Goes straight to the last box past the empty ones; a single letter there is enough to have
    // the whole answer judged.
    h.stage().setFocus(boxes->box(2));
    h.type("t");
    EXPECT_EQ(heard, (std::vector<std::string>{"Input_Wrong", "callWrong"})) << "the other boxes are empty";
    heard.clear();
    // Leaving and coming back selects the letter. After typing, the caret stood behind it, where
    // Delete would have nothing to remove.
    h.key(rt::Keyboard::LEFT);
    h.key(rt::Keyboard::RIGHT);
    ASSERT_TRUE(selectedWhole(2));
    h.key(rt::Keyboard::DELETE);
    EXPECT_EQ(texts(), ",,");
    EXPECT_EQ(heard, (std::vector<std::string>{"Input_Wrong", "callWrong"})) << "removing the letter is a change";
    boxes->box(1)->setSelection(0, 0);
    h.stage().setFocus(boxes->box(1));
    // Box 1 is already empty, so this Delete changes no text; it only makes Delete the last key
    // before the letter, which must still move on.
    h.key(rt::Keyboard::DELETE);
    h.type("a");
    EXPECT_EQ(focus(), boxes->box(2)) << "a typed letter after Delete moves on";
}

TEST_F(TextQueueTest, FillingClearingAndLockingTheBoxes) {
    // Mixed case on purpose: typed letters would turn to lower case by default, while the filled
    // answer keeps its capital C.
    make("Cat");
    boxes->fillCorrectText();
    EXPECT_EQ(texts(), "C,a,t") << "the answer in its own case";
    EXPECT_TRUE(heard.empty()) << "nothing announced";
    boxes->setBoxesEnabled(false);
    EXPECT_FALSE(boxes->get("enabled").toBool());
    EXPECT_EQ(boxes->box(1)->type(), rt::TextField::Type::Dynamic);
    EXPECT_FALSE(boxes->box(1)->selectable());
    // The `enabled` property, set by name, has the same effect as `setBoxesEnabled`.
    boxes->set("enabled", true);
    EXPECT_EQ(boxes->box(1)->type(), rt::TextField::Type::Input);
    // Starts from the last box so that the return to box 0 can only come from `clearText`.
    h.stage().setFocus(boxes->box(2));
    boxes->clearText();
    EXPECT_EQ(texts(), ",,");
    EXPECT_EQ(focus(), boxes->box(0));
    boxes->gc();
    EXPECT_FALSE(boxes->Sp());
    EXPECT_EQ(boxes->numChildren(), 0);

    make("Été");
    boxes->fillCorrectText();
    // É and é take two bytes each in UTF-8, so counting bytes would give five boxes in place of
    // three.
    EXPECT_EQ(texts(), "É,t,é") << "one box per letter, accented ones too";
}

/// The underlines of the boxes' container: {x1, x2, y} of each.
std::vector<std::vector<double>> underlines(rt::Container& sp) {
    std::vector<std::vector<double>> out;
    const auto& commands = sp.graphics().commands();
    // Looks at neighbouring pairs, so only a MoveTo directly followed by a LineTo counts as a
    // line. Writing the bound as i + 1 keeps the second index in range and also holds for an empty
    // list.
    for (std::size_t i = 0; i + 1 < commands.size(); ++i)
        if (commands[i].op == rt::Graphics::Op::MoveTo && commands[i + 1].op == rt::Graphics::Op::LineTo)
            out.push_back({commands[i].v[0], commands[i + 1].v[0], commands[i].v[1]});
    return out;
}

TEST_F(TextQueueTest, RowsAndColumnsOfBoxesWithTheirUnderlines) {
    make("CAT", rt::Value::dict({{"textGap", 4}}));
    // A box is 18 wide, so with a gap of 4 they stand 22 apart. The underline of box i runs from
    // 22i + 6 to 22i + 20, one below the box height of 28.
    EXPECT_EQ(boxes->box(1)->x(), 22);
    EXPECT_EQ(boxes->box(1)->y(), 0);
    EXPECT_EQ(boxes->box(1)->fieldWidth(), 18);
    EXPECT_EQ(boxes->box(1)->fieldHeight(), 28);
    EXPECT_EQ(underlines(*boxes->Sp()), (std::vector<std::vector<double>>{{6, 20, 29}, {28, 42, 29}, {50, 64, 29}}));
    const auto format = boxes->box(0)->defaultTextFormat();
    EXPECT_EQ(format.size, 18);
    EXPECT_EQ(format.align, rt::TextAlign::Center);
    EXPECT_EQ(format.leading, 0);

    // In a column the step is the height plus the gap, 28 + 2 = 30, which puts the second box at y
    // 30 and its underline at 29 + 30 = 59.
    boxes->direction = TextQueue::DIR_VERTICAL;
    boxes->textGap = 2;
    boxes->setText("UP");
    // The new direction, gap and answer are set first, because `render` reads them when it
    // replaces the three old boxes with two empty ones.
    boxes->render();
    EXPECT_EQ(texts(), ",") << "render builds from the new answer";
    EXPECT_EQ(boxes->box(1)->x(), 0);
    EXPECT_EQ(boxes->box(1)->y(), 30);
    EXPECT_EQ(underlines(*boxes->Sp()), (std::vector<std::vector<double>>{{2, 16, 29}, {2, 16, 59}}));
    // The one child is the container that holds the boxes; a second would mean that the earlier
    // container had stayed.
    EXPECT_EQ(boxes->numChildren(), 1) << "the old boxes are gone";
}

}  // namespace
}  // namespace lorvane::data::games
