/*
 * Drives a number line on a harness stage: where its parts are placed, how its strip of ticks is
 * built, how it slides and how its arrows behave. The fixture assembles the children by hand,
 * calls `onCreate()`, and updates the tweens from the stage's frames, so advancing the harness
 * moves a slide. `createTicks` has to come before `slideToValue`, which reports its end through
 * `DONE`, counted in `dones`.
 */
#include "src/data/games/gameComponent/NumberLine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "runtime/display/Shape.hpp"
#include "runtime/testing/Harness.hpp"
#include "runtime/text/TextField.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::testing {
namespace {

using namespace data::games::gameComponent;
using utils::Tween;

class NumberLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tweens move when `updateAll` runs, so without this listener a slide would stand still
        // however far the harness advances.
        _frames = h.stage().addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([] { Tween::updateAll(); }));
        h.advanceFrames(1);
        // As the editor's symbol: the children first, then the class's own construction.
        line = std::make_shared<NumberLine>();
        auto bar = rt::make<rt::Shape>();
        bar->setName("mcBar");
        bar->graphics().beginFill(0);
        bar->graphics().drawRect(0, 0, 600, 4);
        bar->graphics().endFill();
        bar->setY(30);
        line->addChild(bar);
        auto holder = rt::make<rt::Container>();
        holder->setName("mcHolder");
        line->addChild(holder);
        for (const char* name : {"mcUp", "mcDown"}) {
            auto timeline = std::make_shared<rt::Timeline>();
            timeline->totalFrames = 5;
            auto arrow = rt::Clip::fromTimeline(timeline);
            arrow->setName(name);
            // Parked on frame 3 so that frame 1 after `onCreate()` proves the arrows were sent to
            // rest, not just left where they were.
            arrow->gotoAndStop(3);
            line->addChild(arrow);
        }
        line->onCreate();
        h.stage().addChild(line);
        done = line->addEventListener(NumberLine::DONE, rt::Callback::from([this] { ++dones; }));
    }
    // Tweens are kept outside the fixture, so a slide still running would reach into the next
    // test.
    void TearDown() override { Tween::killAll(); }
    // The result is used unchecked, so `name` must be one of the two arrows added in `SetUp`.
    rt::Clip& arrow(const char* name) { return *std::static_pointer_cast<rt::Clip>(line->getChildByName(name)); }
    bool arrowsShown() { return arrow("mcUp").visible() && arrow("mcDown").visible(); }

    rt::testing::Harness h;
    rt::Ptr<NumberLine> line;
    rt::ScopedConnection done;
    int dones = 0;

private:
    rt::ScopedConnection _frames;
};

TEST_F(NumberLineTest, PlacesTheHolderAtTheBarsLeftEndAndRestsTheArrows) {
    auto holder = line->getChildByName("mcHolder");
    // Half of the bar's 600 to the left, then 20 in: -280. The bar's own x is 0, so its width
    // decides this.
    EXPECT_EQ(holder->x(), -300 + 20);
    EXPECT_EQ(holder->y(), 30);
    EXPECT_EQ(arrow("mcUp").currentFrame(), 1);
    EXPECT_EQ(arrow("mcDown").currentFrame(), 1);
    EXPECT_EQ(line->tickStrip(), nullptr);
}

TEST_F(NumberLineTest, StripsMarkEveryFifthTickFromTheFirstWhateverTheNumbers) {
    struct Case {
        // The position in the strip decides a major tick, not the number: from 0 in steps of 10,
        // positions 0, 5 and 10 carry 0, 50 and 100, and a strip of just 3 starts with a major
        // tick. An end below the start gives an empty strip.
        int start, end, increment;
        int count;
        std::vector<int> major;
    } cases[] = {{0, 20, 1, 21, {0, 5, 10, 15, 20}}, {0, 100, 10, 11, {0, 50, 100}}, {3, 3, 1, 1, {3}}, {5, 4, 1, 0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        auto strip = rt::make<TickMark>(c.start, c.end, c.increment);
        ASSERT_EQ(strip->numChildren(), c.count);
        std::vector<int> major;
        for (int i = 0; i < strip->numChildren(); ++i) {
            auto tick = std::dynamic_pointer_cast<Tick>(strip->getChildAt(i));
            ASSERT_TRUE(tick);
            EXPECT_EQ(tick->number(), c.start + i * c.increment);
            EXPECT_EQ(tick->x(), i * 25.0);
            if (std::dynamic_pointer_cast<MajorTick>(tick)) major.push_back(tick->number());
            else EXPECT_TRUE(std::dynamic_pointer_cast<MinorTick>(tick));
        }
        EXPECT_EQ(major, c.major);
    }
    // Steps of 0 would never get from 0 to 10, so they are refused.
    EXPECT_THROW((void)rt::make<TickMark>(0, 10, 0), std::invalid_argument);
}

TEST_F(NumberLineTest, ATickWritesItsNumberIntoItsField) {
    auto tick = std::make_shared<MajorTick>();
    auto field = rt::make<rt::TextField>();
    field->setName("tNum");
    tick->addChild(field);
    tick->setNumber(15);
    EXPECT_EQ(field->text(), "15");
}

TEST_F(NumberLineTest, CreateTicksBuildsTheStripOnce) {
    line->createTicks(0, 20, 1);
    auto strip = line->tickStrip();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->parent(), line->getChildByName("mcHolder"));
    // A second call is ignored, even with other numbers: the strip keeps its 21 ticks instead of
    // getting 6.
    line->createTicks(0, 5, 1);
    EXPECT_EQ(line->tickStrip(), strip);
    EXPECT_EQ(strip->numChildren(), 21);
}

TEST_F(NumberLineTest, SlidingHidesTheArrowsForTwoSecondsThenSendsDone) {
    line->createTicks(0, 20, 1);
    // Ticks stand 25 apart, so bringing 12 to the origin moves the strip by 12 x 25 = 300 to the
    // left.
    line->slideToValue(12);
    EXPECT_FALSE(arrowsShown());
    h.advance(1000);
    // The circular ease has covered about 0.87 of the way at half time, some 260 of the 300.
    EXPECT_LT(line->tickStrip()->x(), -150);  // eased out: well past half way at half time
    EXPECT_GT(line->tickStrip()->x(), -300);
    EXPECT_EQ(dones, 0);
    // The extra 100 ms carry the clock clearly past the two seconds, as the strip moves on frames.
    h.advance(1100);
    EXPECT_EQ(line->tickStrip()->x(), -300);
    EXPECT_TRUE(arrowsShown());
    EXPECT_EQ(dones, 1);

    line->slideToValue(12);  // already there: done at once
    EXPECT_EQ(dones, 2);
    EXPECT_TRUE(arrowsShown());
}

TEST_F(NumberLineTest, ArrowsFlashAndResetToRest) {
    line->flashUp();
    line->flashDown();
    EXPECT_TRUE(arrow("mcUp").isPlaying());
    EXPECT_TRUE(arrow("mcDown").isPlaying());
    line->reset();
    EXPECT_FALSE(arrow("mcUp").isPlaying());
    EXPECT_EQ(arrow("mcDown").currentFrame(), 1);
    EXPECT_TRUE(arrowsShown());
}

TEST_F(NumberLineTest, ASlideWithoutAStripOnlyTraces) {
    line->slideToValue(3);
    // No `DONE` is sent, so a caller must not wait for one here.
    EXPECT_EQ(dones, 0);
    EXPECT_TRUE(h.traced("NumberLine: slideToValue before createTicks"));
}

TEST(NumberLineEase, CircularEaseOut) {
    // The arguments are time, start, change and duration, so the end value is 10 + 20 = 30, not
    // 20.
    EXPECT_DOUBLE_EQ(NumberLine::easeOut(0, 10, 20, 2), 10);
    EXPECT_DOUBLE_EQ(NumberLine::easeOut(2, 10, 20, 2), 30);
    // Half time gives sqrt(1 - 0.5 x 0.5).
    EXPECT_DOUBLE_EQ(NumberLine::easeOut(1, 0, 1, 2), std::sqrt(0.75));
}

}  // namespace
}  // namespace lorvane::testing
