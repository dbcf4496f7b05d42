/*
 * Checks the box that explains a link word: its size by number of lines, how a link opens and
 * places it, its speaker, and its closing. Some tests build a box directly and call setTextField;
 * the others fill a field and send it a LINK event, so the opener from FillText::hyperLinkClick()
 * makes the box and puts it on the root as "pop". The flag pointSet links the two sides: a box
 * that leaves it true is centred by its opener, while a panel has it false and keeps the place it
 * chose.
 */
#include "src/display/PopUpBoxMc.hpp"

#include <gtest/gtest.h>

#include "runtime/event/TextEvent.hpp"
#include "src/display/CloseBtn.hpp"
#include "src/display/Speaker.hpp"
#include "tests/src/display/WordBoxFixture.hpp"

namespace lorvane::testing {
namespace {

using display::CloseBtn;
using display::PopUpBoxMc;
using display::Speaker;
using text::FillText;

class PopUpBoxMcTest : public WordBoxFixture {
protected:
    rt::Ptr<PopUpBoxMc> box() { return instance<PopUpBoxMc>(PopUpBoxMc::CLASS); }
    template <class T = rt::DisplayObject>
    static rt::Ptr<T> part(const PopUpBoxMc& b, const char* path) {
        // The walk starts at the box's content and takes one name of the dotted path at a time, so
        // "box.txt" is the child txt of the child box. Each name before the last has to lead to an
        // object, because get() is called on it unchecked.
        rt::Value at = rt::Value(b.mc);
        for (const std::string& name : text::TextFieldCommon::split(path, '.')) at = at.as<rt::Object>()->get(name);
        return at.as<T>();
    }
    /// An explanation of `lines` lines, each a short word.
    static std::string explanation(int lines) {
        std::string text = "one";
        // The text gets a backslash and an n as two characters, not a line break. The field has to
        // turn them into lines, which the numLines() check confirms.
        for (int i = 2; i <= lines; ++i) text += "\\nline " + std::to_string(i);
        return text;
    }
    /// Opens the box of a link word by clicking the link in a filled field, as a learner does.
    rt::Ptr<PopUpBoxMc> openByLink(const std::string& key) {
        auto field = stageField(20, 500, 700, 20);
        FillText::fill("s", field, FillText::hyperLinkClick());
        // The LINK event is sent to the field directly, so no pointer position over the word is
        // needed. The result is null when no "pop" was put on the root.
        auto link = rt::make<rt::TextEvent>(rt::TextEvent::LINK, true);
        link->text = key;
        field->dispatchEvent(link);
        return root->get("pop").as<PopUpBoxMc>();
    }
};

// The box as drawn holds two lines, and each further line adds 29 points to both background and
// frame: 3 lines give 29, 5 give 3 x 29 = 87 and 6 give 4 x 29 = 116. From 7 lines on the sizes
// are fixed.
TEST_F(PopUpBoxMcTest, GrowsWithItsLinesAndBecomesAPanelFromSevenLines) {
    struct Case {
        int lines;
        double bgGrowth;  // -1: the panel
    };
    const Case cases[] = {{1, 0}, {2, 0}, {3, 29}, {5, 87}, {6, 116}, {7, -1}, {8, -1}};
    std::string items;
    for (const Case& c : cases)
        items += "<item id=\"e" + std::to_string(c.lines) + "\">" + explanation(c.lines) + "</item>";
    texts(items);
    // This box never gets a text, so its measurements are the drawn sizes that the other boxes are
    // compared with.
    const auto drawn = box();
    const double bgHeight = part(*drawn, "bg")->height(), frameHeight = part(*drawn, "box.boxmc")->height();
    const double textWidth = part<rt::TextField>(*drawn, "box.txt")->fieldWidth();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Each case takes a new box, so the growth of one doesn't carry over into the next.
        auto b = box();
        b->setTextField("e" + std::to_string(c.lines));
        auto txt = part<rt::TextField>(*b, "box.txt");
        EXPECT_EQ(txt->numLines(), c.lines);
        if (c.bgGrowth >= 0) {
            EXPECT_TRUE(b->pointSet);
            EXPECT_DOUBLE_EQ(part(*b, "bg")->height(), bgHeight + c.bgGrowth);
            EXPECT_DOUBLE_EQ(part(*b, "box.boxmc")->height(), frameHeight + c.bgGrowth);
            EXPECT_DOUBLE_EQ(txt->fieldWidth(), textWidth);
            EXPECT_DOUBLE_EQ(b->x(), 0);
            EXPECT_DOUBLE_EQ(b->y(), 0);
        } else {
            EXPECT_FALSE(b->pointSet);
            EXPECT_DOUBLE_EQ(part(*b, "bg")->width(), 800);
            EXPECT_DOUBLE_EQ(part(*b, "bg")->height(), 486);
            EXPECT_DOUBLE_EQ(part(*b, "box.boxmc")->width(), 660);
            EXPECT_DOUBLE_EQ(part(*b, "box.boxmc")->height(), 400);
            EXPECT_DOUBLE_EQ(txt->fieldWidth(), textWidth + 300);
            EXPECT_DOUBLE_EQ(part(*b, "closeBtn")->x(), 755);
            EXPECT_DOUBLE_EQ(b->x(), 0);
            EXPECT_DOUBLE_EQ(b->y(), 51);
        }
    }
}

TEST_F(PopUpBoxMcTest, ALinkWordOpensTheBoxCentredWithItsSpeakerAndCloseRemovesItsContent) {
    texts(R"(<item id="s">Find the [event=GE_02_07_009]sum[/event].</item>
             <item id="GE_02_07_009">The sum is what you get when you add numbers.</item>)");
    addSound("GE_02_07_009", 400);
    auto b = openByLink("GE_02_07_009");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->parent(), root);
    EXPECT_EQ(b->name(), "pop");
    EXPECT_TRUE(b->pointSet);
    EXPECT_EQ(part<rt::TextField>(*b, "box.txt")->text(), "The sum is what you get when you add numbers.");
    // The centre of the stage is (400, 300) and the box counts as 420 x 160, which puts its corner
    // at (190, 220). That place is already final while the scale is still at its starting 0.2.
    EXPECT_DOUBLE_EQ(b->x(), 400 - 420 / 2.0);
    EXPECT_DOUBLE_EQ(b->y(), 300 - 160 / 2.0);

    // It grows to its size in 0.6 s.
    EXPECT_DOUBLE_EQ(b->scaleX(), 0.2);
    h.advance(700);
    EXPECT_DOUBLE_EQ(b->scaleX(), 1);
    EXPECT_DOUBLE_EQ(b->scaleY(), 1);
    ASSERT_TRUE(h.writePng(screenshotPath("wordbox_open")));

    // The speaker reads the word's explanation.
    clickOn(*part(*b, "speaker"));
    // The sound starts at 700 because the clock has moved by the 700 ms waited for the growth.
    EXPECT_EQ(events, (std::vector<std::string>{"start@700"}));
    EXPECT_EQ(audio->keys(), (std::vector<std::string>{"GE_02_07_009"}));

    // Close takes the content out and silences it; the empty box stays until the next link click.
    auto content = b->mc;
    clickOn(*part(*b, "closeBtn"));
    EXPECT_EQ(b->numChildren(), 0);
    EXPECT_FALSE(content->parent());
    EXPECT_EQ(b->parent(), root);
    EXPECT_TRUE(audio->keys().empty());

    auto next = openByLink("GE_02_07_009");
    // The second link makes a new box and takes the old, empty one off the root, so the two don't
    // pile up under the same name.
    EXPECT_NE(next, b);
    EXPECT_FALSE(b->parent());
}

TEST_F(PopUpBoxMcTest, ALongExplanationIsAPanelThatItsOpenerDoesNotCentre) {
    std::string text = "one";
    for (int i = 2; i <= 8; ++i) text += "\\nline " + std::to_string(i);
    texts(R"(<item id="s">The [event=GE_02_07_011]perimeter[/event].</item>)"
          "<item id=\"GE_02_07_011\">" + text + "</item>");
    auto b = openByLink("GE_02_07_011");
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->pointSet);
    // Eight lines make a panel, so the place is the panel's own (0, 51) and not one worked out
    // from the middle of the stage.
    EXPECT_DOUBLE_EQ(b->x(), 0);
    EXPECT_DOUBLE_EQ(b->y(), 51);
    h.advance(700);
    ASSERT_TRUE(h.writePng(screenshotPath("wordbox_panel")));
}

TEST_F(PopUpBoxMcTest, WithoutThePackageALinkOpensNothing) {
    texts(R"(<item id="s">Find the [event=GE_02_07_009]sum[/event].</item>)");
    // The sentence with the link is still there, but the class of the box can no longer be found
    // by its name. The link must then leave a warning and no box.
    rt::ClassDomain::resetMain();
    EXPECT_FALSE(openByLink("GE_02_07_009"));
    EXPECT_TRUE(h.traced("<Warning> - \"com.lorvane.display.PopUpBoxMc\" is not found in [object ActivityRoot]'s application domain!"))
        << (h.traces().empty() ? "" : h.traces().back());
}

}  // namespace
}  // namespace lorvane::testing
