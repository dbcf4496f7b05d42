/*
 * Takes a subtitle through its life: init() queues items, start() begins a reading, a karaoke
 * colours the text as time passes, and endFunc runs once the reading is over. All tests use the
 * instance that install() puts into Global, which the fixture fetches and adds to the stage.
 * Progress is read from the colours of the leading characters, the karaoke's tween and the "end@"
 * events.
 */
#include "src/display/SubTitle.hpp"

#include <gtest/gtest.h>

#include "tests/src/text/NarrationFixture.hpp"

namespace lorvane::testing {
namespace {

using display::SubTitle;
constexpr std::uint32_t DARK_RED = 0xB41313, BLACK = 0x000000;

class SubTitleTest : public NarrationFixture {
protected:
    void SetUp() override {
        NarrationFixture::SetUp();
        // The last three items hold image tags that cannot be resolved: an unknown child, another
        // root, and a path without a comma.
        texts(R"(<item id="s1">Count the cows.</item><item id="s2">Then the pigs.</item>
                 <item id="maths">3 &lt; 5 and 7 &gt; 2</item>
                 <item id="help">Press [img=global.controlpanel,btnHelp/] for help</item>
                 <item id="badPath">[img=global.controlpanel,btnNope/]</item>
                 <item id="badRoot">[img=global.stage,btnHelp/]</item>
                 <item id="noComma">[img=btnHelp/]</item>)");
        addSound("s1", 1000);
        addSound("s2", 1000);
        // Has to come before the next line, which fetches the instance it installs.
        SubTitle::install();
        sub = Global::subTitle();
        h.stage().addChild(sub);
        sub->endFunc = note("end");
    }

    static rt::Value item(const char* name) { return rt::Value::dict({{"name", name}}); }
    [[nodiscard]] int ends() const {
        int n = 0;
        for (const auto& e : events) n += e.rfind("end@", 0) == 0;
        return n;
    }
    // The field sits in a container inside the subtitle, so two steps up must lead to it. A text
    // that is only laid out fails this.
    [[nodiscard]] bool textShown() const { return sub->textField()->parent() && sub->textField()->parent()->parent() == sub; }
    [[nodiscard]] bool reading() const { return sub->karaoke() && sub->karaoke()->tweenObjStart(); }

    rt::Ptr<SubTitle> sub;
};

TEST_F(SubTitleTest, ReadsBothTextsAsOneKaraokeAndRunsEndFuncOnce) {
    // One item with two ids, which is read as a single text and ends once; separate init() calls
    // would queue two items.
    sub->init(item("s1|s2"));
    EXPECT_FALSE(textShown());
    sub->start();
    sub->nextTitle();
    EXPECT_TRUE(textShown());
    EXPECT_EQ(sub->textField()->text(), "Count the cows. Then the pigs. ");
    EXPECT_EQ(sub->x(), SubTitle::DEFAULT_X);
    EXPECT_EQ(sub->y(), SubTitle::DEFAULT_Y);
    EXPECT_FALSE(sub->mouseEnabled());

    // 1000 + 500 + 1000 ms of colouring in dark red, then the half-second hold.
    h.advance(1250);
    const auto& field = *sub->textField();
    // The text has 31 characters and 1250 of 2500 ms are over, so about 15 should be coloured,
    // give or take 2.
    EXPECT_NEAR(colouredPrefix(field, DARK_RED), field.length() / 2, 2);
    // Now at 2550 ms: the colouring is complete, but the hold lasts until 3000, so endFunc has not
    // run yet.
    h.advance(1300);
    EXPECT_EQ(colouredPrefix(field, DARK_RED), field.length());
    EXPECT_EQ(ends(), 0);
    h.advance(500);
    EXPECT_EQ(ends(), 1);
    EXPECT_EQ(colouredPrefix(field, BLACK), field.length());
    EXPECT_TRUE(sub->mouseEnabled());
    h.advance(3000);
    EXPECT_EQ(ends(), 1);
}

TEST_F(SubTitleTest, AClickReadsAgainOnlyAfterTheEnd) {
    sub->init(item("s1"));
    sub->start();
    // Index 2 is the "u" of "Count"; its box gives a point that surely lies on the text.
    const auto box = sub->textField()->getCharBoundaries(2);
    ASSERT_TRUE(box);
    const double x = sub->x() + box->x + 2, y = sub->y() + box->y + 4;
    h.advance(500);
    // The lower bound for the check after the click: a reading begun anew would fall back below
    // it.
    const double coloured = sub->karaoke()->param().asDict().get("jishu").toNumber();
    h.click(x, y);
    EXPECT_GE(sub->karaoke()->param().asDict().get("jishu").toNumber(), coloured);
    // 1600 ms in all, past the 1000 of the sound and the 500 of the hold.
    h.advance(1100);
    EXPECT_EQ(ends(), 1);
    EXPECT_FALSE(reading());

    h.click(x, y);
    EXPECT_TRUE(reading());
    h.advance(1600);
    EXPECT_EQ(ends(), 2);
    sub->replay();
    EXPECT_TRUE(reading());
}

TEST_F(SubTitleTest, AnImageTagStandsInAGapOfSpaces) {
    // The tag names a child of the control panel, so the panel must be there before the item is
    // shown.
    auto panel = installControlPanel();
    sub->showSub(item("help"));
    EXPECT_TRUE(textShown());
    // 30 points wide: ceil(30 / 5) - 1 = 5 spaces in place of the tag.
    EXPECT_EQ(sub->textField()->text(), "Press " + std::string(5, ' ') + " for help ");
    ASSERT_EQ(sub->imageList().size(), 1u);
    const auto& image = sub->imageList().front();
    EXPECT_EQ(image->className(), HelpButton::CLASS);
    // The image is a new object of the same class; the panel keeps its own button.
    EXPECT_NE(image, panel->getChildByName("btnHelp"));
    EXPECT_EQ(image->parent(), sub->imageContainer());
    EXPECT_FALSE(image->mouseEnabled());
    // "Press " takes the indexes 0 to 5, so 6 is the first space of the gap.
    const auto gap = sub->textField()->getCharBoundaries(6);
    ASSERT_TRUE(gap);
    EXPECT_DOUBLE_EQ(image->x(), gap->x + 2);
    EXPECT_DOUBLE_EQ(image->y(), -5);
    EXPECT_FALSE(reading());

    for (const char* bad : {"badPath", "badRoot", "noComma"})
        EXPECT_EQ(errorOf([&] { sub->showSub(item(bad)); }), "param is Error") << bad;
}

TEST_F(SubTitleTest, TheQueueLaysOutTheFirstItemAndReadsInTurn) {
    for (const char* name : {"s1", "s2", "maths"}) sub->init(item(name));
    EXPECT_EQ(sub->TitleID(), (std::vector<std::string>{"s1"}));
    EXPECT_FALSE(textShown());
    sub->start();
    sub->nextTitle();
    EXPECT_TRUE(textShown());
    // Three items went in and one was taken for reading, so two wait, with "s2" next.
    ASSERT_EQ(sub->workList().size(), 2u);
    EXPECT_EQ(sub->workList().front().asDict().get("name").toString(), "s2");
    EXPECT_GT(sub->clickArea()->getBounds(sub.get()).width, 0);
    EXPECT_EQ(sub->hitArea(), sub->clickArea());

    // Maths reads as written: "<" and ">" survive the markup decoder.
    sub->swiftInit(item("maths"));
    EXPECT_EQ(sub->textField()->text(), "3 < 5 and 7 > 2 ");
}

TEST_F(SubTitleTest, GcDuringAReadingStopsItWithoutEndFunc) {
    sub->init(item("s1"));
    sub->start();
    h.advance(300);
    // Makes sure that the sound is really playing, or its absence after gc() would mean nothing.
    ASSERT_NE(audio->getItem("s1"), nullptr);
    sub->gc();
    EXPECT_EQ(audio->getItem("s1"), nullptr);
    EXPECT_EQ(sub->textField()->text(), "");
    EXPECT_TRUE(sub->workList().empty());
    EXPECT_TRUE(sub->mouseEnabled());
    // Longer than the rest of the reading and its hold, so an endFunc left pending would show.
    h.advance(3000);
    EXPECT_EQ(ends(), 0);
    sub->start();  // an empty queue
    EXPECT_FALSE(reading());
}

TEST_F(SubTitleTest, ItemsWithoutNameOrWithHideBefore) {
    // A missing name is traced as an error and does not throw; the field stays empty.
    sub->showSub(rt::Value::dict({{"x", "10"}}));
    EXPECT_TRUE(h.traced("Error"));
    EXPECT_EQ(sub->textField()->text(), "");

    struct Case {
        rt::Value hideBefore;
        bool visible;
    };
    // The text "false" hides the subtitle just as "true" does; only a missing or empty value
    // leaves it visible.
    for (const Case& c : {Case{rt::Value(), true}, Case{"", true}, Case{"false", false}, Case{"true", false}}) {
        rt::Value it = item("s1");
        if (!c.hideBefore.isUndefined()) it.asDict().set("hideBefore", c.hideBefore);
        // Position and scale come as text and have to arrive as numbers.
        it.asDict().set("x", "100");
        it.asDict().set("scaleY", "2");
        sub->showSub(it);
        EXPECT_EQ(sub->visible(), c.visible) << c.hideBefore.toString();
        EXPECT_EQ(sub->x(), 100);
        EXPECT_EQ(sub->scaleY(), 2);
    }
}

}  // namespace
}  // namespace lorvane::testing
