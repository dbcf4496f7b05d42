/*
 * Checks how a text is cut into sentences and how those sentences are then highlighted, tapped and
 * recoloured. The table test calls split() on its own, with made-up character boxes and no stage.
 * The fixture tests put a real field into a container and hand it to HighlightText, then drive it
 * with pointer moves, clicks and frames from the harness. Results are read from the field's
 * character colours, the sentence backgrounds and two event counters. When a test changes the
 * text, it calls setTextField again to have the sentences rebuilt.
 */
#include "src/text/HighlightText.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runtime/display/Container.hpp"
#include "runtime/text/StyledText.hpp"
#include "runtime/testing/Harness.hpp"

namespace lorvane::text {
namespace {

constexpr std::uint32_t RED = 0xFF0000, BLACK = 0x000000, GREEN = 0x00AA00;
constexpr const char* READING = "We read together. Mr. Fox says hello! Do you see the owl? ";

struct Range {
    int start;
    int end;  // -1: none
    std::size_t boxes;
};

/// Every character drawn in a 10 x 20 box, except those at `undrawn`.
std::vector<HighlightText::Sentence> splitWithBoxes(const std::string& text, std::set<int> undrawn = {}) {
    // The index passed to the callback counts characters, not bytes: in "Voilà." the full stop is
    // number 5, although à takes two bytes. An empty result means that the character has no box.
    return HighlightText::split(rt::utf8ToChars(text), [undrawn](int i) -> std::optional<rt::Rectangle> {
        if (undrawn.count(i)) return std::nullopt;
        return rt::Rectangle{10.0 * i, 0, 10, 20};
    });
}

TEST(HighlightText, SplitsTextIntoSentencesByCharacter) {
    struct Case {
        const char* text;
        std::set<int> undrawn;
        std::vector<Range> sentences;
    };
    // An end is exclusive and lies two past its delimiter. In READING the first full stop is
    // character 16, so the sentence ends at 18 and has the 17 boxes of characters 0 to 16. An end
    // can therefore pass the end of the text: the quoted example has 29 characters and its last
    // full stop is number 28, which gives 30.
    const Case cases[] = {
        // "Mr." goes on; the end covers the space after the delimiter; spaces between are no boxes' concern.
        {READING, {}, {{0, 18, 17}, {18, 38, 19}, {38, 58, 19}}},
        // A straight quote after the delimiter belongs to its sentence, box and all.
        {"He said \"Stop.\" Then he left.", {}, {{0, 15, 15}, {16, 30, 13}}},
        // An undrawn quote: the sentence goes on with it up to the next delimiter.
        {"He said \"Stop.\" Then he left.", {14}, {{0, 30, 28}}},
        // Any other abbreviation ends its sentence.
        {"Dr. Who is here.", {}, {{0, 4, 3}, {4, 17, 12}}},
        // Three full stops: up to the first (covering the second), then the third and the next character.
        {"Wait... ok", {}, {{0, 6, 5}, {6, 8, 1}, {8, -1, 2}}},
        {"One. Two", {}, {{0, 5, 4}, {5, -1, 3}}},
        // Accented letters are one character each.
        {"Voilà. Où est-il? Très bien!", {}, {{0, 7, 6}, {7, 18, 10}, {18, 29, 10}}},
        // A line break is not drawn.
        {"Hi.\r\rYes!", {}, {{0, 4, 3}, {4, 10, 4}}},
        {"", {}, {}},
        {"   ", {}, {}},
    };
    for (const Case& c : cases) {
        const auto sentences = splitWithBoxes(c.text, c.undrawn);
        // A wrong count must stop the test here, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(sentences.size(), c.sentences.size()) << c.text;
        for (std::size_t i = 0; i < sentences.size(); ++i) {
            const Range& want = c.sentences[i];
            EXPECT_EQ(sentences[i].start, want.start) << c.text << " #" << i;
            EXPECT_EQ(sentences[i].end.value_or(-1), want.end) << c.text << " #" << i;
            EXPECT_EQ(sentences[i].boxes.size(), want.boxes) << c.text << " #" << i;
        }
    }
}

class HighlightTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        page = rt::make<rt::Container>();
        page->setX(40);
        page->setY(100);
        h.stage().addChild(page);
        // With this sibling at the bottom, the field starts at index 1. A HighlightText inserted
        // at the bottom of the page instead of right under the field would then fail the index
        // check.
        auto before = rt::make<rt::Container>();
        before->setName("before");
        page->addChild(before);
        field = rt::make<rt::TextField>();
        field->setX(20);
        field->setY(10);
        field->setWidth(700);
        field->setHeight(120);
        field->setWordWrap(true);
        rt::TextFormat format;
        format.size = 24;
        format.color = BLACK;
        field->setDefaultTextFormat(format);
        field->setText(READING);
        page->addChild(field);
        sentences = rt::make<HighlightText>();
        sentences->setTextField(field);
        sentences->addEventListener(HighlightText::CLICK, rt::Callback::from([this] { ++clicks; }));
        sentences->addEventListener(HighlightText::SMOOTH_DONE, rt::Callback::from([this] { ++smoothDone; }));
    }

    /// The stage point at the middle of character `index`.
    [[nodiscard]] rt::Point at(int index) const {
        // value() throws when the character has no box, so callers must pass the index of a drawn
        // one. The conversion to stage coordinates adds the offsets of field and page, together 60
        // across and 110 down.
        const auto box = field->getCharBoundaries(index).value();
        return field->localToGlobal({box.x + box.width / 2, box.y + box.height / 2});
    }
    void tap(int index) {
        const rt::Point p = at(index);
        // The move has to come before the click, because the clicked item follows the pointer:
        // moving off the text is enough to set it back to -1.
        h.moveTo(p.x, p.y);
        h.click(p.x, p.y);
    }
    [[nodiscard]] std::uint32_t colourAt(int index) const {
        // The fallback is wider than a 24-bit colour, so a character without a colour matches none
        // of the constants.
        return field->getTextFormat(index, index + 1).color.value_or(0xFFFFFFFF);
    }
    /// The indices of the characters in `colour`.
    [[nodiscard]] std::vector<int> inColour(std::uint32_t colour) const {
        std::vector<int> found;
        for (int i = 0; i < field->length(); ++i)
            if (colourAt(i) == colour) found.push_back(i);
        return found;
    }
    // Half-open like the sentences: range(18, 38) gives 18 to 37 and can be compared directly with
    // a sentence's start and end.
    static std::vector<int> range(int from, int to) {
        std::vector<int> r;
        for (int i = from; i < to; ++i) r.push_back(i);
        return r;
    }

    // Declared first and so destroyed last, after the display objects below have released their
    // pointers.
    rt::testing::Harness h;
    rt::Ptr<rt::Container> page;
    rt::Ptr<rt::TextField> field;
    rt::Ptr<HighlightText> sentences;
    int clicks = 0;
    int smoothDone = 0;
};

TEST_F(HighlightTextTest, LiesUnderTheFieldWhoseTapsFallThroughToTheSentences) {
    EXPECT_EQ(sentences->parent(), page);
    EXPECT_EQ(page->getChildIndex(sentences.get()) + 1, page->getChildIndex(field.get())) << "directly under the field";
    EXPECT_EQ(sentences->x(), field->x());
    EXPECT_EQ(sentences->y(), field->y());
    EXPECT_FALSE(field->mouseEnabled());
    ASSERT_EQ(sentences->sentences().size(), 3u);
    ASSERT_EQ(sentences->backgrounds().size(), 3u);

    // Inactive: no background under the pointer, a tap sends nothing.
    const rt::Point second = at(25);
    // Character 25 lies in the second sentence, which covers 18 to 37, hence background 1.
    h.moveTo(second.x, second.y);
    EXPECT_EQ(sentences->backgrounds()[1]->alpha(), 0);
    h.click(second.x, second.y);
    EXPECT_EQ(clicks, 0);

    sentences->setActive(true);
    EXPECT_TRUE(sentences->buttonMode()) << "the hand cursor";
    tap(40);
    EXPECT_EQ(sentences->backgrounds()[2]->alpha(), 1) << "the sentence under the pointer shows its background";
    EXPECT_EQ(sentences->backgrounds()[1]->alpha(), 0);
    EXPECT_EQ(clicks, 1) << "one tap, one click";
    EXPECT_EQ(sentences->clickedItem(), 2);
    tap(19);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(sentences->clickedItem(), 1);
    EXPECT_EQ(sentences->backgrounds()[2]->alpha(), 0) << "left behind";
    // This point is left of and above the field, whose corner is at 60, 110 on the stage, so no
    // sentence is under the pointer.
    h.moveTo(5, 5);
    EXPECT_EQ(sentences->clickedItem(), -1);
}

TEST_F(HighlightTextTest, HighlightColoursExactlyOneSentenceAndItsFollowingCharacter) {
    sentences->highlightSentence(1);
    EXPECT_EQ(inColour(RED), range(18, 38)) << "\"Mr. Fox says hello! \"";
    sentences->setTxtHColor(GREEN);
    sentences->highlightSentence(2);
    EXPECT_TRUE(inColour(RED).empty()) << "the earlier highlight goes";
    EXPECT_EQ(inColour(GREEN), range(38, 58));
    // An index of -1 selects no sentence and only takes the earlier highlight away, leaving the
    // whole text black.
    sentences->highlightSentence(-1);
    EXPECT_EQ(inColour(BLACK).size(), static_cast<std::size_t>(field->length()));

    // A closing quote is coloured with its sentence; a last sentence without delimiter is not coloured.
    field->setText("He said \"Stop.\" Then");
    // Setting the text alone is not enough: this call splits the new text and replaces the three
    // old backgrounds with two.
    sentences->setTextField(field);
    ASSERT_EQ(sentences->sentences().size(), 2u);
    sentences->highlightSentence(0);
    EXPECT_EQ(inColour(GREEN), range(0, 15));
    // "Then" has no delimiter and so no end. Selecting it still clears the green of the first
    // sentence.
    sentences->highlightSentence(1);
    EXPECT_TRUE(inColour(GREEN).empty());
    EXPECT_EQ(sentences->backgrounds().size(), 2u) << "the earlier backgrounds went with the earlier text";
}

TEST_F(HighlightTextTest, PacedRecolouringTurnsOneCharacterBlackPerStep) {
    sentences->highlightSentence(0);
    // 18 characters; a time of 18 x 60 gives steps of 60, i.e. a character every 2 frames at 30 per second.
    sentences->startSmooth(0, 18 * 60);
    // The first character changes on the first frame, not after a full step. Characters 0, 1 and 2
    // turn black on frames 1, 3 and 5, so after the four further frames below the first red one is
    // 3.
    h.advanceFrames(1);
    EXPECT_EQ(colourAt(0), BLACK);
    EXPECT_EQ(colourAt(1), RED);
    h.advanceFrames(4);
    EXPECT_EQ(inColour(RED).front(), 3);
    sentences->stopSmooth();
    h.advanceFrames(10);
    EXPECT_EQ(inColour(RED).front(), 3) << "stopped";

    // A new start begins again at the sentence's first character, though three are already black.
    // Frames 1 to 18 handle characters 0 to 17, and frame 19 handles index 18, the exclusive end,
    // and sends the event.
    sentences->startSmooth(0, 18 * 30);  // a character a frame
    h.advanceFrames(18);
    EXPECT_TRUE(inColour(RED).empty());
    EXPECT_EQ(smoothDone, 0);
    h.advanceFrames(1);
    EXPECT_EQ(smoothDone, 1) << "after the character at the end index";
    h.advanceFrames(5);
    EXPECT_EQ(smoothDone, 1);

    sentences->highlightSentence(1);
    sentences->startSmooth(1, -1);
    sentences->startSmooth(7, 100);
    h.advanceFrames(5);
    EXPECT_EQ(inColour(RED), range(18, 38)) << "a negative time or no such sentence starts nothing";
}

TEST_F(HighlightTextTest, CleanupLeavesTheFieldShownAndAloneInItsParent) {
    sentences->setActive(true);
    // Hidden beforehand so that the check below shows cleanup() making the field visible again.
    field->setVisible(false);
    sentences->cleanup();
    EXPECT_FALSE(sentences->parent());
    EXPECT_TRUE(field->visible());
    EXPECT_EQ(field->parent(), page);
    EXPECT_FALSE(sentences->textField());
    EXPECT_TRUE(sentences->sentences().empty());
    EXPECT_EQ(sentences->numChildren(), 0);
    // Calls after cleanup() must do nothing: there is no field or sentence left to colour, and a
    // tap on the old text reaches no listener.
    sentences->highlightSentence(0);
    EXPECT_EQ(inColour(BLACK).size(), static_cast<std::size_t>(field->length()));
    tap(3);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(sentences->clickedItem(), -1);
}

}  // namespace
}  // namespace lorvane::text
