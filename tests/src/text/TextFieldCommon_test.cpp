/*
 * Checks the text field helpers: escaping and trimming strings, measuring and sizing fields,
 * setting up editing, and comparing or copying formats. The second half tests the line limiter, a
 * shared manager that undoes or cuts input going beyond a field's number of lines. Its fixture
 * measures a line first and derives heights from it, so the limits do not depend on the font's
 * size. Because the manager outlives a single test, each one ends by emptying it.
 */
#include "src/text/TextFieldCommon.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/event/KeyboardEvent.hpp"
#include "runtime/testing/Harness.hpp"

namespace lorvane::text {
namespace {

// The field is not on a stage. Tests that need focus or typed input must add it to one themselves.
rt::Ptr<rt::TextField> field(double width = 300, double height = 100) {
    auto f = rt::make<rt::TextField>();
    f->setWidth(width);
    f->setHeight(height);
    return f;
}

TEST(TextFieldCommon, EscapesApostrophesAndLessThanWithTheirQuirks) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Neighbouring signs collapse into one entity, so two apostrophes inside a word give a single
    // &apos; and << gives a single &lt;. Apostrophes around a word stay, and in the text with real
    // tags even the loose < stays.
    const Case cases[] = {
        {"it's", "it&apos;s"},
        {"it''s", "it&apos;s"},
        {"'quoted' text", "'quoted' text"},
        {"a << b < c", "a &lt; b &lt; c"},
        {"<b>bold</b> < 3", "<b>bold</b> < 3"},
        {"it's < 3", "it&apos;s &lt; 3"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TextFieldCommon::filterSpecialChar(c.text), c.escaped) << c.text;
}

TEST(TextFieldCommon, TrimsAndCapitalises) {
    EXPECT_EQ(TextFieldCommon::trim(std::string(" \t two words \r\n")), "two words");
    EXPECT_EQ(TextFieldCommon::ltrim(std::string("  a ")), "a ");
    EXPECT_EQ(TextFieldCommon::rtrim(std::string("  a ")), "  a");
    EXPECT_EQ(TextFieldCommon::trim(std::nullopt), "");
    // Only the first letter of the whole string becomes a capital; the second word is lowered
    // completely.
    EXPECT_EQ(TextFieldCommon::toInitialCap("hELLO wORLD"), "Hello world");
}

TEST(TextFieldCommon, FilterUnderlineLeavesTagsAlone) {
    auto f = field();
    f->setHtmlText("Fill <a href=\"event:GE_02_07_001\">the_gap</a> __ or _____.");
    // Each run of underscores becomes exactly three, whether it was shorter or longer: one, two
    // and five all end up as three. Those inside the link's address must survive, or its event
    // would name another id.
    TextFieldCommon::filterUnderline(f, 3);
    EXPECT_EQ(f->text(), "Fill the___gap ___ or ___.");
    EXPECT_NE(f->htmlText().find("HREF=\"event:GE_02_07_001\""), std::string::npos) << f->htmlText();
}

TEST(TextFieldCommon, EnoughHeightIsOneLineMoreThanTheText) {
    auto f = field();
    f->setMultiline(true);
    f->setText("one\rtwo\rthree");
    const double line = TextFieldCommon::getLineHeight(f);
    // A line height of zero would let the height comparisons below pass without proving anything.
    ASSERT_GT(line, 0);
    EXPECT_EQ(TextFieldCommon::setEnoughHeight(f), 3);
    EXPECT_DOUBLE_EQ(f->fieldHeight(), line * 4);
    // A line count passed in replaces the counted one: 1 gives a height of two lines although the
    // text has three.
    EXPECT_EQ(TextFieldCommon::setEnoughHeight(f, 1), 1);
    EXPECT_DOUBLE_EQ(f->fieldHeight(), line * 2);
    // A null field is accepted and counts as one line, with a line height of 0.
    EXPECT_EQ(TextFieldCommon::setEnoughHeight(nullptr), 1);
    EXPECT_EQ(TextFieldCommon::getLineHeight(nullptr), 0);
}

TEST(TextFieldCommon, CountsTheLinesThatFitAndPutsTheTextBack) {
    auto f = field();
    f->setMultiline(true);
    f->setHtmlText("<b>kept</b>");
    const std::string html = f->htmlText();
    const double line = TextFieldCommon::getLineHeight(f);
    // Three and a half lines plus 4 leave no room for a fourth whole line, so the count is 3.
    f->setHeight(line * 3.5 + 4);
    EXPECT_EQ(TextFieldCommon::getTextFieldMaxLines(f), 3);
    EXPECT_EQ(f->htmlText(), html);

    // A field that sizes itself is counted at its present height instead of growing for ever.
    f->setAutoSize(rt::TextField::AutoSize::Left);
    // Read after automatic sizing is switched on, so the last check compares with the height the
    // field had just before counting.
    const double height = f->fieldHeight();
    EXPECT_GE(TextFieldCommon::getTextFieldMaxLines(f), 0);
    EXPECT_EQ(f->autoSize(), rt::TextField::AutoSize::Left);
    EXPECT_NEAR(f->fieldHeight(), height, 1e-9);
}

TEST(TextFieldCommon, EditableSetUpMovesFocusAndCaretOnlyWhenAsked) {
    rt::testing::Harness h;
    auto f = field();
    f->setText("answer");
    h.stage().addChild(f);

    // The request for focus has no effect here, because the field is not made editable.
    TextFieldCommon::setTextFieldEditable(f, false, true);
    EXPECT_EQ(f->type(), rt::TextField::Type::Dynamic);
    EXPECT_FALSE(f->selectable());
    EXPECT_EQ(h.stage().focus(), nullptr);

    TextFieldCommon::setTextFieldEditable(f, true, false);
    EXPECT_EQ(f->type(), rt::TextField::Type::Input);
    EXPECT_TRUE(f->selectable());
    EXPECT_EQ(h.stage().focus(), nullptr);
    EXPECT_EQ(f->caretIndex(), 0);

    // Without the third argument the focus does move, and the caret goes behind the six characters
    // of "answer" with nothing selected.
    TextFieldCommon::setTextFieldEditable(f, true);
    EXPECT_EQ(h.stage().focus(), f);
    EXPECT_EQ(f->caretIndex(), 6);
    EXPECT_EQ(f->selectionBeginIndex(), 6);
}

TEST(TextFieldCommon, ComparesTheListedFormatPropertiesOnly) {
    rt::TextFormat a = rt::TextFormat::base(), b = rt::TextFormat::base();
    b.tabStops = std::vector<double>{10, 20};
    EXPECT_TRUE(TextFieldCommon::compareTextFormat(a, b));
    b.url = "event:x";
    EXPECT_FALSE(TextFieldCommon::compareTextFormat(a, b));
    // Copying a back removes the earlier differences, so the next result depends on `display`
    // alone.
    b = a;
    b.display = "inline";
    EXPECT_FALSE(TextFieldCommon::compareTextFormat(a, b));
}

TEST(TextFieldCommon, CopiesGeometrySettingsAndHtml) {
    auto from = field(250, 40), to = field();
    from->setX(12);
    from->setY(34);
    from->setType(rt::TextField::Type::Input);
    from->setWordWrap(true);
    from->setMouseEnabled(false);
    rt::TextFormat big;
    big.size = 30;
    from->setDefaultTextFormat(big);
    from->setHtmlText("<b>copied</b>");
    // Set to another value beforehand, so that the last check shows the copy replacing it.
    to->setAntiAliasType(rt::TextField::AntiAliasType::Advanced);
    TextFieldCommon::copyTextField(from, to);
    EXPECT_EQ(to->x(), 12);
    EXPECT_EQ(to->y(), 34);
    EXPECT_EQ(to->fieldWidth(), 250);
    EXPECT_EQ(to->fieldHeight(), 40);
    EXPECT_EQ(to->type(), rt::TextField::Type::Input);
    EXPECT_TRUE(to->wordWrap());
    EXPECT_FALSE(to->mouseEnabled());
    EXPECT_EQ(to->defaultTextFormat().size, 30);
    EXPECT_EQ(to->htmlText(), from->htmlText());
    EXPECT_EQ(to->antiAliasType(), rt::TextField::AntiAliasType::Normal);
}

TEST(TextFieldCommon, NoEmbeddedFontOfAnUnknownName) {
    EXPECT_FALSE(TextFieldCommon::checkEmbedFont("NoSuchFontAnywhere"));
}

// ---- the line limiter

class LineLimiter : public ::testing::Test {
protected:
    void SetUp() override {
        input = field(200, 10);
        input->setType(rt::TextField::Type::Input);
        h.stage().addChild(input);
        line = TextFieldCommon::getLineHeight(input);
        // A fatal failure in SetUp keeps the test body from running, so no test works with limits
        // derived from a zero line height.
        ASSERT_GT(line, 0);
        // Room for one whole line, which becomes the limit when no other is given.
        input->setHeight(line * 1.5);
    }
    void TearDown() override { manager.gc(); }

    /// A key press then typed text, as the learner types it.
    void typeKey(const std::string& text) {
        // The text must not be empty, since front() is undefined on an empty string.
        h.key(0, static_cast<unsigned>(text.front()));
        h.type(text);
    }

    rt::testing::Harness h;
    // A reference to the shared manager, not a copy: fields registered by one test would still be
    // there in the next without the gc() in TearDown.
    TextFieldLineManager& manager = TextFieldCommon::trimExcessManager();
    rt::Ptr<rt::TextField> input;
    double line = 0;
};

TEST_F(LineLimiter, TypingPastTheLinePutsTheTextAndCaretBack) {
    TextFieldCommon::trimExcess(input);
    TextFieldCommon::setTextFieldEditable(input, true);
    std::string typed;
    // Runs until one "w" is refused and the field falls one character behind `typed`. The cap of
    // 200 ends the loop if nothing is ever refused.
    while (input->text() == typed && typed.size() < 200) {
        typed += "w";
        typeKey("w");
    }
    ASSERT_LT(typed.size(), 200u);
    EXPECT_EQ(input->numLines(), 1);
    EXPECT_EQ(input->text(), typed.substr(0, typed.size() - 1));
    EXPECT_EQ(manager.content, input->text());
    EXPECT_EQ(input->caretIndex(), static_cast<int>(typed.size()) - 1);

    // A paste that needs a second line is undone as a whole; a short one is taken.
    input->setSelection(2, 2);
    h.key(0, 'x');
    h.type(std::string(100, 'm'));
    EXPECT_EQ(input->text(), typed.substr(0, typed.size() - 1));
    EXPECT_EQ(input->caretIndex(), 2);
    input->setText("ab");
    input->setSelection(2, 2);
    typeKey("c");
    EXPECT_EQ(input->text(), "abc");
    // The stored content is filled when a change is undone and empty again once a change is
    // accepted.
    EXPECT_EQ(manager.content, "");
}

TEST_F(LineLimiter, LimitsFromTheHeightAndTheRulesForAddingAgain) {
    input->setHeight(line * 3.5);
    manager.addTextField(input);
    EXPECT_EQ(manager.lineLimit(*input), 3u);
    // Adding a field again with 0 keeps the limit it has, while a positive number replaces it.
    // changeLineLimit differs in taking 0 literally.
    manager.addTextField(input, 0);
    EXPECT_EQ(manager.lineLimit(*input), 3u);
    manager.addTextField(input, 2);
    EXPECT_EQ(manager.lineLimit(*input), 2u);
    manager.changeLineLimit(input, 0);
    EXPECT_EQ(manager.lineLimit(*input), 0u);
    // Three additions of the same field leave one entry.
    ASSERT_EQ(manager.field().size(), 1u);
}

TEST_F(LineLimiter, ALoweredLimitCutsTheNextChangeToTheNewLimit) {
    input->setMultiline(true);
    // The first limit is five lines, so the four lines set below fit until it is lowered to 2.
    input->setHeight(line * 5.5);
    TextFieldCommon::setTextFieldEditable(input, true);
    manager.addTextField(input);
    input->setText("one\rtwo\rthree\rfour");
    manager.changeLineLimit(input, 2);
    // The typed character sets off the cut and is lost with the lines it stood in.
    typeKey("!");
    // Lines after the limit go, with the paragraph mark that ended the last line kept.
    EXPECT_EQ(input->text(), "one\rtwo");
}

TEST_F(LineLimiter, AFieldAlreadyTooLongKeepsItsOwnTextCutToTheLimit) {
    input->setMultiline(true);
    input->setText("one\rtwo");
    // Here the cut happens on registration, without any key press.
    manager.addTextField(input, 1);
    EXPECT_EQ(input->text(), "one");
}

TEST_F(LineLimiter, AFieldThatLeftTheStageIsNoLongerLimited) {
    TextFieldCommon::trimExcess(input);
    h.stage().removeChild(input);
    EXPECT_TRUE(manager.field().empty());
    // Coming back to the stage does not register the field again, so the long text is allowed to
    // wrap.
    h.stage().addChild(input);
    TextFieldCommon::setTextFieldEditable(input, true);
    h.type(std::string(100, 'm'));
    EXPECT_GT(input->numLines(), 1);
}

}  // namespace
}  // namespace lorvane::text
