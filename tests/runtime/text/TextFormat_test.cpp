/*
 * Checks how formats are written to text ranges and read back. Ranges are half-open, from begin up
 * to but not including end. A property left unset in a format stays as it was when that format is
 * written, and comes back unset when a range read holds differing values. Each test makes its own
 * field, so no state passes between them.
 */
#include <gtest/gtest.h>

#include "runtime/text/TextField.hpp"

namespace {

// Sets the colour alone, so that applying the result shows whether properties it leaves unset
// survive.
rt::TextFormat colour(std::uint32_t c) {
    rt::TextFormat f;
    f.color = c;
    return f;
}

}  // namespace

TEST(TextFormat, SetTextFormatOverridesSetPropertiesOnTheRangeOnly) {
    struct Case {
        const char* name;
        // Passed unchanged to setTextFormat: -1, -1 means all six characters, 4, -1 means index 4
        // alone, and 4, 99 is cut to indices 4 and 5.
        int begin, end;
        std::vector<int> red;  // indices expected red
    };
    // "abcdef"
    const Case cases[] = {
        {"a range", 1, 3, {1, 2}},
        {"whole text by -1", -1, -1, {0, 1, 2, 3, 4, 5}},
        {"one character when end is -1", 4, -1, {4}},
        {"end past the text is cut", 4, 99, {4, 5}},
        {"empty range changes nothing", 2, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = rt::make<rt::TextField>();
        f->setText("abcdef");
        rt::TextFormat bold;
        bold.bold = true;
        // Bold must go on before the colour: the second call would then reveal itself if it
        // cleared properties it does not set.
        f->setTextFormat(bold, 0, 6);
        f->setTextFormat(colour(0xFF0000), c.begin, c.end);
        for (int i = 0; i < 6; ++i) {
            bool red = std::find(c.red.begin(), c.red.end(), i) != c.red.end();
            // Reads one character at a time, because a longer range would give no colour wherever
            // red meets black.
            auto got = f->getTextFormat(i, i + 1);
            EXPECT_EQ(got.color, red ? 0xFF0000u : 0u) << i;
            EXPECT_EQ(got.bold, true) << "an unset property keeps its value at " << i;
        }
    }
}

TEST(TextFormat, GetTextFormatGivesTheCommonPropertiesOfARange) {
    auto f = rt::make<rt::TextField>();
    // Characters 0 and 1 keep the default colour, 2 and 3 are red, and all four are bold, so only
    // the colour differs over the whole text.
    f->setHtmlText("<b>ab</b><font color=\"#ff0000\"><b>cd</b></font>");
    auto all = f->getTextFormat();
    EXPECT_EQ(all.bold, true);
    EXPECT_FALSE(all.color.has_value()) << "colours differ in the range";
    EXPECT_EQ(all.size, 12);
    EXPECT_EQ(f->getTextFormat(2, 4).color, 0xFF0000u);
    EXPECT_TRUE(rt::make<rt::TextField>()->getTextFormat().complete())
        << "an empty field gives its default format";
}

TEST(TextFormat, ParagraphPropertiesCoverEveryParagraphTheRangeTouches) {
    auto f = rt::make<rt::TextField>();
    f->setText("one\rtwo\rthree");
    rt::TextFormat centre;
    centre.align = rt::TextAlign::Center;
    centre.leading = 3;
    f->setTextFormat(centre, 2, 5);  // the end of "one" and the start of "two"
    // The breaks sit at 3 and 7, so 0 to 8 holds the first two paragraphs with their breaks, and 8
    // to 13 is "three", which the range 2 to 5 never touched.
    EXPECT_EQ(f->getTextFormat(0, 8).align, rt::TextAlign::Center);
    EXPECT_EQ(f->getTextFormat(0, 8).leading, 3);
    EXPECT_EQ(f->getTextFormat(8, 13).align, rt::TextAlign::Left);
}

TEST(TextFormat, DefaultTextFormatIsACopyAndMergesWhatIsSet) {
    auto f = rt::make<rt::TextField>();
    auto copy = f->defaultTextFormat();
    copy.size = 40;
    EXPECT_EQ(f->defaultTextFormat().size, 12) << "changing the copy changes nothing";
    rt::TextFormat partial;
    partial.color = 0x123456;
    f->setDefaultTextFormat(partial);
    EXPECT_EQ(f->defaultTextFormat().color, 0x123456u);
    EXPECT_EQ(f->defaultTextFormat().size, 12);
    // The merged default applies to text set after it, here giving the new text its colour.
    f->setText("new");
    EXPECT_EQ(f->textColor(), 0x123456u);
}

TEST(TextFormat, MembersByNameReadUnsetAsNull) {
    auto tf = rt::make<rt::TextFormat>();
    EXPECT_TRUE(tf->get("color").isNull());
    EXPECT_TRUE(tf->get("display").isNull());
    tf->set("display", "inline");
    EXPECT_EQ(tf->display, "inline");
    // Writing null by name empties the property again; it does not store a text or a zero.
    tf->set("display", rt::Value(rt::Value::null));
    EXPECT_FALSE(tf->display.has_value());
    tf->set("color", 0xFF00FF);
    tf->set("align", "center");
    tf->set("bold", true);
    EXPECT_EQ(tf->color, 0xFF00FFu);
    EXPECT_EQ(tf->align, rt::TextAlign::Center);
    EXPECT_EQ(tf->get("align").toString(), "center");
    auto f = rt::make<rt::TextField>();
    f->set("text", "abc");
    f->call("setTextFormat", {rt::Value(tf), 0, 1});
    EXPECT_EQ(f->getTextFormat(0, 1).bold, true);
    EXPECT_EQ(f->getTextFormat(1, 2).bold, false);
}

TEST(TextFormat, ReplaceTextTakesTheFormatOfTheFirstReplacedCharacter) {
    auto f = rt::make<rt::TextField>();
    f->setHtmlText("a<a href=\"event:ten\">ten</a>b");
    // Indices 1 and 2 of "atenb" are "te", so the result is "a##nb". Reading 1 to 4 then covers
    // "##n", and its url would come back unset if the new characters had lost the link.
    f->replaceText(1, 3, "##");
    EXPECT_EQ(f->text(), "a##nb");
    EXPECT_EQ(f->getTextFormat(1, 4).url, "event:ten") << "the new characters stay inside the link";
    f->appendText("!");
    EXPECT_EQ(f->text(), "a##nb!");
}
