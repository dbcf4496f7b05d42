// Picking words of a field on the fixture screens (tests/fixtures/templates27/WordSelector.pkg): six
// words, the third followed directly by a comma and then by two spaces, and a field drawn in red.
#include "src/text/WordSelector.hpp"

#include <gtest/gtest.h>

#include <string>

#include "runtime/display/Clip.hpp"
#include "runtime/input/Mouse.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/testing/Harness.hpp"

namespace lorvane::text {
namespace {

// Loads the fixture package for each test. show then puts one of its screens on the stage and
// gives its field a selector, and the tap helpers turn a word or character index into a click at
// the right place.
class WordSelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The mouse state, cursor included, is reached through static calls, so what an earlier
        // test left behind must go first.
        rt::Mouse::reset();
        // show creates the selector by its class name, which works only after this registration.
        WordSelector::registerClasses(rt::ClassRegistry::main());
        rt::Files::main().setAppFolder(LORVANE_SOURCE_DIR "/tests/fixtures/templates27");
        domain = rt::make<rt::ClassDomain>();
        loader = rt::make<rt::PackageLoader>();
        loader->load("WordSelector.pkg", domain);
        // Loading finishes as the clock moves; the check that follows stops the test if the
        // screen's class did not arrive.
        h.advance(50);
        ASSERT_TRUE(domain->hasDefinition("test.WordScreen"));
    }
    /// The screen `symbol` on the stage, with a selector made by its class name on its field, as an
    /// editor-made screen does.
    void show(const char* symbol = "test.WordScreen") {
        screen = std::dynamic_pointer_cast<rt::Clip>(domain->instantiate(symbol));
        ASSERT_TRUE(screen);
        h.stage().addChild(screen);
        field = std::dynamic_pointer_cast<rt::TextField>(screen->getChildByName("txt"));
        selector = std::dynamic_pointer_cast<WordSelector>(rt::ClassRegistry::main().create("com.lorvane.text.WordSelector"));
        ASSERT_TRUE(selector);
        selector->call("setField", {rt::Value(field)});
    }
    /// A learner's tap on character `index` of the field.
    void tapChar(int index) {
        const auto box = field->getCharBoundaries(index);
        ASSERT_TRUE(box);
        // The character box is in the field's coordinates and the click in the stage's, hence the
        // conversion of its centre.
        const rt::Point at = field->localToGlobal({box->x + box->width / 2, box->y + box->height / 2});
        h.click(at.x, at.y);
    }
    // Taps the first occurrence, even inside a longer word, so the word must be in the text and
    // not turn up earlier as part of another.
    void tapWord(const std::string& word) { tapChar(static_cast<int>(field->text().find(word))); }
    [[nodiscard]] std::uint32_t colourOf(const std::string& word) const {
        // The fallback is a colour that no test expects, so a character without a colour fails the
        // comparison and is not taken for black.
        return field->getTextFormat(static_cast<int>(field->text().find(word))).color.value_or(0x123456);
    }

    // Declared first and therefore destroyed last, after the screen objects below have been
    // released.
    rt::testing::Harness h;
    rt::Ptr<rt::ClassDomain> domain;
    rt::Ptr<rt::PackageLoader> loader;
    rt::Ptr<rt::Clip> screen;
    rt::Ptr<rt::TextField> field;
    // The one owning reference to the selector; letting it go ends the selector and its tap
    // listener.
    rt::Ptr<WordSelector> selector;
};

TEST_F(WordSelectorTest, WordsAreRunsOfNonSpacesAndATapTogglesOne) {
    show();
    ASSERT_EQ(selector->get("wordCount").toInt(), 6) << "the second space makes no empty word";
    const std::string text = field->text();
    // Word indexes count from 0, so 2 is the third word. Its end is one past the last character:
    // start + 4 for "cat,".
    EXPECT_EQ(selector->words()[2].start, static_cast<int>(text.find("cat,")));
    EXPECT_EQ(selector->words()[2].end, static_cast<int>(text.find("cat,") + 4)) << "the comma belongs to the word";

    tapChar(static_cast<int>(text.find(',')));
    EXPECT_TRUE(selector->selected(2));
    EXPECT_EQ(colourOf("cat"), WordSelector::SELECTION_COLOR);
    EXPECT_EQ(colourOf(","), WordSelector::SELECTION_COLOR);
    EXPECT_EQ(colourOf("big"), 0x000000u);
    EXPECT_EQ(selector->getSelectedWordCount(), 1u);
    h.writePng(LORVANE_BINARY_DIR "/word_selector_one_picked.png");
    tapWord("cat");
    EXPECT_FALSE(selector->selected(2));
    EXPECT_EQ(colourOf("cat"), 0x000000u);
    EXPECT_EQ(selector->getSelectedWordCount(), 0u);

    // A space, and beside the text, change nothing.
    tapChar(static_cast<int>(text.find("  ")) + 1);
    h.click(field->localToGlobal({600, 30}).x, field->localToGlobal({600, 30}).y);
    EXPECT_EQ(selector->getSelectedWordCount(), 0u);

    h.moveTo(field->localToGlobal({10, 20}).x, field->localToGlobal({10, 20}).y);
    EXPECT_EQ(rt::Mouse::cursor(), rt::Mouse::Cursor::Hand);
    selector->set("active", false);
    // The pointer moves on by two pixels, so the cursor is judged after a move made while the
    // selector is inactive.
    h.moveTo(field->localToGlobal({12, 20}).x, field->localToGlobal({12, 20}).y);
    EXPECT_EQ(rt::Mouse::cursor(), rt::Mouse::Cursor::Arrow);
    tapWord("mats");
    EXPECT_EQ(selector->getSelectedWordCount(), 0u) << "taps do not count while inactive";
}

TEST_F(WordSelectorTest, ACheckTellsWhetherExactlyTheCorrectWordsAreSelected) {
    show();
    // wordID is the word's place counted from 0, and word is the text that showAnswer writes
    // there: "big" is to become "small" and "sat" to become "slept".
    selector->call("setCorrectWords", {rt::Value::list({rt::Value::dict({{"wordID", 1}, {"word", "small"}}),
                                                        rt::Value::dict({{"wordID", 3}, {"word", "slept"}})})});
    struct Case {
        std::vector<std::string> taps;
        bool right;
    };
    // Words 1 and 3 must be picked and no other. The last case picks two words as well, so
    // matching the number alone is not enough.
    const Case cases[] = {{{}, false}, {{"big"}, false}, {{"big", "sat"}, true}, {{"big", "sat", "mats"}, false}, {{"sat", "on"}, false}};
    for (const auto& c : cases) {
        // Without the reset, a word tapped in the case before would be switched off by its next
        // tap.
        selector->resetField();
        for (const auto& word : c.taps) tapWord(word);
        EXPECT_EQ(selector->call("check").toBool(), c.right) << ::testing::PrintToString(c.taps);
    }
    // The last case left "on" selected, which gives the reset below something to undo.
    EXPECT_EQ(colourOf("on"), WordSelector::SELECTION_COLOR);
    selector->resetField();
    EXPECT_EQ(colourOf("on"), 0x000000u);
    EXPECT_EQ(selector->getSelectedWordCount(), 0u);

    // A single entry is a list of one.
    selector->setCorrectWords(rt::Value::dict({{"wordID", 5}, {"word", "rugs"}}));
    // Word 5 reads "mats" in the field and "rugs" in the entry, yet the check passes: it goes by
    // place, not by spelling.
    tapWord("mats");
    EXPECT_TRUE(selector->check());
}

TEST_F(WordSelectorTest, TheAnswerWritesTheCorrectWordsInGreenBoldTheLaterFirst) {
    show();
    selector->setCorrectWords(rt::Value::list({rt::Value::dict({{"wordID", 1}, {"word", "small"}}),
                                               rt::Value::dict({{"wordID", 3}, {"word", "slept"}})}));
    // Picked before the answer is shown, so the last check can tell that its colour moves along
    // with the text.
    tapWord("mats");
    selector->showAnswer();
    h.writePng(LORVANE_BINARY_DIR "/word_selector_answer.png");
    // "big" starts at 4 and "sat" at 14. Writing "slept" first leaves 4 valid; writing "small"
    // first would push "sat" to 16 and make its stored start wrong.
    EXPECT_EQ(field->text(), "The small cat,  slept on mats");
    for (const char* word : {"small", "slept"}) {
        const auto format = field->getTextFormat(static_cast<int>(field->text().find(word)),
                                                 static_cast<int>(field->text().find(word) + std::string(word).size()));
        EXPECT_EQ(format.color.value_or(0), WordSelector::CORRECT_COLOR) << word;
        EXPECT_TRUE(format.bold.value_or(false)) << word;
    }
    EXPECT_EQ(colourOf("cat"), 0x000000u);
    EXPECT_EQ(colourOf("mats"), WordSelector::SELECTION_COLOR) << "the selection stays";
}

TEST_F(WordSelectorTest, AFieldDrawnInTheSelectionColourCountsByTheFlags) {
    // Here selected and unselected words look alike, so a selector that read its state back from
    // the colour would take the first tap for a deselection.
    show("test.RedWordScreen");
    tapWord("words");
    EXPECT_EQ(selector->getSelectedWordCount(), 1u) << "a first tap selects, whatever the colour";
    tapWord("words");
    EXPECT_EQ(selector->getSelectedWordCount(), 0u) << "and never goes below zero";
    EXPECT_EQ(colourOf("words"), WordSelector::SELECTION_COLOR) << "unselected is the field's own red";
}

TEST_F(WordSelectorTest, TheFieldDoesNotKeepTheSelector) {
    show();
    std::weak_ptr<WordSelector> weak = selector;
    selector.reset();
    // Expiry shows that neither the field, its listener nor the class registry holds a strong
    // reference.
    EXPECT_TRUE(weak.expired());
    tapWord("cat");  // the tap listener went with the selector
    EXPECT_EQ(colourOf("cat"), 0x000000u);
}

}  // namespace
}  // namespace lorvane::text
