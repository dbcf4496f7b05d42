/*
 * Builds speech bubbles from id lists, orientations and option dictionaries and checks their text,
 * geometry, playback and pixels. The fixture supplies the texts and two sounds of 600 ms, and one
 * helper makes a bubble and puts it on the stage. Layout can be checked as soon as the bubble is
 * made. Speech and karaoke need the clock advanced, after which the tests count the recorded
 * starts and expect the callback's note as the last event.
 */
#include "src/display/SpeechBubble.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/Error.hpp"
#include "tests/src/text/NarrationFixture.hpp"

namespace lorvane::testing {
namespace {

using display::SpeechBubble;
using display::SpeechBubbleType;

class SpeechBubbleTest : public NarrationFixture {
protected:
    void SetUp() override {
        NarrationFixture::SetUp();
        // "empty" is an item without text, whereas the id "nothing" used below has no item at all;
        // both have to end in the same fallback.
        texts(R"(<item id="hello">Hello</item><item id="there">there</item>
                 <item id="long">One two three four five six seven eight nine ten eleven twelve</item>
                 <item id="empty"></item>)");
        addSound("hello", 600);
        addSound("there", 600);
    }

    rt::Ptr<SpeechBubble> bubble(const char* ids, const char* orientation = SpeechBubbleType::LowerLeft,
                                 rt::Value options = {}) {
        auto b = rt::make<SpeechBubble>(rt::Value(ids), orientation, std::move(options));
        h.stage().addChild(b);
        return b;
    }

    /// Where the tail tip (the body's point (-arrowWidth, -arrowHeight)) lands in the bubble.
    static rt::Point tip(const SpeechBubble& b) {
        // The matrix holds the body's offset and its mirroring, so a result of (0, 0) means that
        // the tail points exactly at the bubble's own x and y.
        return b.body()->matrix().apply({-b.arrowWidth, -b.arrowHeight});
    }
    [[nodiscard]] int starts() const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& e : events) n += e.rfind("start@", 0) == 0;
        return n;
    }
};

TEST_F(SpeechBubbleTest, EachIdAddsItsTextAndOneSpace) {
    auto b = bubble("hello|there");
    EXPECT_EQ(b->textField()->text(), "Hello there ");
    EXPECT_EQ(b->ids(), (std::vector<std::string>{"hello", "there"}));
    EXPECT_EQ(b->name(), "no_name");
    EXPECT_FALSE(b->mouseEnabled());
    // Texts that take no width show the ids instead; no ids at all give a placeholder.
    EXPECT_EQ(bubble("empty|nothing")->textField()->text(), "empty,nothing");
    EXPECT_EQ(bubble("")->ids(), (std::vector<std::string>{"No ID No text"}));
}

TEST_F(SpeechBubbleTest, TheTextGrowsUntilItTakesTheWantedLines) {
    auto b = bubble("long", SpeechBubbleType::None, rt::Value::dict({{"line", 1}, {"name", "cow"}}));
    const auto& field = *b->textField();
    EXPECT_EQ(b->name(), "cow");
    EXPECT_EQ(field.numLines(), 1);
    EXPECT_GT(field.fieldWidth(), 100);
    EXPECT_EQ(field.fieldWidth(), std::ceil(field.fieldWidth()));
    // Measured from 100: a width of 345 would leave 245 and pass, 347 would leave a remainder of
    // 2.
    EXPECT_EQ(std::fmod(field.fieldWidth() - 100, 5), 0) << "grown in steps of 5 points";

    // Without a wanted count, one line; the body is the text with its margins.
    auto two = bubble("long", SpeechBubbleType::None, rt::Value::dict({{"line", 2}, {"lastLineWord", 2}}));
    EXPECT_EQ(two->textField()->numLines(), 2);
    std::string last = two->textField()->getLineText(1);
    int words = 0;
    // Counts the beginnings of words: a character that is no space and stands first or after a
    // space. "eleven twelve " gives 2, and the space at the end adds nothing.
    for (std::size_t i = 0; i < last.size(); ++i) words += last[i] != ' ' && (i == 0 || last[i - 1] == ' ');
    EXPECT_LE(words, 2) << last;
    // Taken in the body's own coordinates, so its place and scale in the bubble do not enter. The
    // margins are 15 points on the left and right, 10 above and below.
    const rt::Rectangle body = two->body()->getBounds(two->body().get());
    EXPECT_DOUBLE_EQ(body.right(), two->textField()->fieldWidth() + 2 * 15);
    EXPECT_DOUBLE_EQ(body.bottom(), two->textField()->fieldHeight() + 2 * 10);
}

TEST_F(SpeechBubbleTest, TheTailTipLandsOnTheOriginForEachOrientation) {
    struct Case {
        const char* orientation;
        double scaleX, scaleY;
        bool fieldLeft, fieldAbove;
    };
    // The body is drawn once and mirrored about the tip: a scaleX of -1 goes with text left of the
    // origin, a scaleY of -1 with text above it. LowerLeft does both.
    const Case cases[] = {
        {SpeechBubbleType::UpperLeft, -1, 1, true, false},
        {SpeechBubbleType::UpperRight, 1, 1, false, false},
        {SpeechBubbleType::LowerLeft, -1, -1, true, true},
        {SpeechBubbleType::LowerRight, 1, -1, false, true},
    };
    for (const Case& c : cases) {
        auto b = bubble("hello", c.orientation, rt::Value::dict({{"x", 300}, {"y", 200}}));
        const rt::Point p = tip(*b);
        EXPECT_NEAR(p.x, 0, 1e-9) << c.orientation;
        EXPECT_NEAR(p.y, 0, 1e-9) << c.orientation;
        EXPECT_EQ(b->body()->scaleX(), c.scaleX) << c.orientation;
        EXPECT_EQ(b->body()->scaleY(), c.scaleY) << c.orientation;
        const auto& f = *b->textField();
        // The origin is the tip, so the sign of the field's position tells on which side of it the
        // text lies.
        EXPECT_EQ(f.x() < 0, c.fieldLeft) << c.orientation;
        EXPECT_EQ(f.y() < 0, c.fieldAbove) << c.orientation;
        // The text lies gap (15) beside the tip's side of the body and gapH (10) from the tail's edge.
        EXPECT_NEAR(c.fieldLeft ? f.x() + f.fieldWidth() : f.x(), c.fieldLeft ? -25 : 25, 1e-9) << c.orientation;
        // 60 is the arrow height of 50 plus the 10 of gapH. For text above the tip it is the lower
        // edge, y plus height, that has to lie at -60.
        EXPECT_NEAR(c.fieldAbove ? f.y() + f.fieldHeight() : f.y(), c.fieldAbove ? -60 : 60, 1e-9) << c.orientation;
        // The shift that brings the tip to the origin is made inside the bubble, so the x and y
        // asked for stay as they were.
        EXPECT_EQ(b->x(), 300);
        EXPECT_EQ(b->y(), 200);
    }
    // An orientation that is not known is laid out like None: no shift, no mirroring, and the text
    // at its margins of 15 and 10.
    for (const char* other : {SpeechBubbleType::None, "sideways"}) {
        auto b = bubble("hello", other);
        EXPECT_EQ(b->body()->x(), 0) << other;
        EXPECT_EQ(b->body()->scaleX(), 1) << other;
        EXPECT_EQ(b->textField()->x(), 15) << other;
        EXPECT_EQ(b->textField()->y(), 10) << other;
    }
}

TEST_F(SpeechBubbleTest, ZeroKeepsTheArrowSizesButNotTheOtherSettings) {
    // A zero arrowWidth is kept, while a zero arrowOffset or space and a gap that is no number
    // fall back to their defaults. arrowHeight is left out and gets its default of 50.
    auto b = bubble("hello", SpeechBubbleType::UpperRight,
                    rt::Value::dict({{"arrowWidth", 0}, {"arrowOffset", 0}, {"gap", "wide"}, {"space", 0}, {"x", 0}}));
    EXPECT_EQ(b->arrowWidth, 0);
    EXPECT_EQ(b->arrowHeight, 50);
    EXPECT_EQ(b->arrowOffset, 25);
    EXPECT_EQ(b->gap, 15);
    EXPECT_EQ(b->midSpace(), 15);
    // The tip straight above the body's near edge.
    EXPECT_EQ(b->body()->x(), 0);
    // The tip is the body's point (0, -50) here, so the body moves down by 50 to bring it to the
    // origin.
    EXPECT_EQ(b->body()->y(), 50);
}

TEST_F(SpeechBubbleTest, StartSpeaksPlaysKaraokeOrJustCallsBack) {
    // "TRUE" is not the text "true": no sound, the callback at once.
    auto silent = bubble("hello", SpeechBubbleType::LowerLeft, rt::Value::dict({{"sound", "TRUE"}}));
    silent->callback = note("silent");
    silent->start();
    // The clock has not moved since start(), so the callback ran inside that call. The single
    // entry also shows that no sound started.
    EXPECT_EQ(events, (std::vector<std::string>{"silent@" + at()}));

    // starts() counts everything recorded so far, so each part begins with an empty list.
    events.clear();
    auto spoken = bubble("hello|there");
    spoken->callback = note("spoken");
    spoken->start();
    // Well past the 1200 ms that the two sounds take together.
    h.advance(3000);
    EXPECT_EQ(starts(), 2);
    EXPECT_EQ(events.back().rfind("spoken@", 0), 0u);

    events.clear();
    auto karaoke = bubble("hello|there", SpeechBubbleType::UpperRight, rt::Value::dict({{"karaoke", "true"}}));
    karaoke->callback = note("read");
    karaoke->start();
    ASSERT_TRUE(karaoke->karaoke());
    EXPECT_FALSE(karaoke->textField()->mouseEnabled());
    EXPECT_EQ(karaoke->karaoke()->hit(), karaoke->body());
    EXPECT_EQ(karaoke->textField()->text(), "Hello there ") << "the text is not filled again";
    h.advance(4000);
    EXPECT_EQ(starts(), 2);
    EXPECT_EQ(events.back().rfind("read@", 0), 0u);
}

TEST_F(SpeechBubbleTest, AfterGcTheBubbleIsEmptyAndCannotStart) {
    auto b = bubble("hello");
    b->gc();
    EXPECT_EQ(b->numChildren(), 0);
    EXPECT_FALSE(b->textField());
    // gc() is final: the text field is gone, and a later start() throws instead of returning
    // quietly.
    EXPECT_THROW(b->start(), rt::Error);
}

TEST_F(SpeechBubbleTest, AScreenshotShowsTheBodyAroundItsText) {
    auto sky = rt::make<rt::Container>();
    sky->graphics().beginFill(0x88BBEE);
    sky->graphics().drawRect(0, 0, 800, 600);
    sky->graphics().endFill();
    // The sky goes on the stage before the bubble so that it lies behind it.
    h.stage().addChild(sky);
    auto b = bubble("hello|there", SpeechBubbleType::LowerRight, rt::Value::dict({{"x", 200}, {"y", 300}}));
    const std::string path = std::string(LORVANE_BINARY_DIR) + "/speech_bubble.png";
    ASSERT_TRUE(h.writePng(path));
    const rt::Rectangle body = b->body()->getBounds(&h.stage());
    // The body above its tail: white inside its right edge, the sky beyond it and beside the tail.
    EXPECT_EQ(h.colorAt(body.right() - 6, body.y + 12), 0xFFFFFFu);
    EXPECT_EQ(h.colorAt(body.right() + 20, body.y + 12), 0x88BBEEu);
    // The bounds take in the tail as well, so 10 points above their bottom is the strip of the
    // tail, and near the right edge nothing is drawn there.
    EXPECT_EQ(h.colorAt(body.right() - 10, body.bottom() - 10), 0x88BBEEu);
}

}  // namespace
}  // namespace lorvane::testing
