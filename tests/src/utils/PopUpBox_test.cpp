/*
 * Checks how a box pops up over its siblings and how it is taken away again, on real containers
 * under a harness whose time the tests move by hand. An ENTER_FRAME listener on the stage steps
 * the tweens, so a test sees a box grow by advancing frames or milliseconds. Both boxes share one
 * holder, whose child order and child count show the results.
 */
#include "src/utils/PopUpBox.hpp"

#include <gtest/gtest.h>

#include "runtime/display/Container.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::testing {
namespace {

using utils::PopUpBox;
using utils::Tween;

class PopUpBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        _frames = h.stage().addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([] { Tween::updateAll(); }));
        h.advanceFrames(1);
        for (auto* box : {&behind, &front}) {
            *box = rt::make<rt::Container>();
            // Added in this order, behind gets index 0 and front index 1, so index 1 after a show
            // means the box was moved.
            holder->addChild(*box);
        }
        h.stage().addChild(holder);
    }
    void TearDown() override { Tween::killAll(); }

    rt::testing::Harness h;
    rt::Ptr<rt::Container> holder = rt::make<rt::Container>();
    rt::Ptr<rt::Container> behind, front;

private:
    rt::Connection _frames;
};

TEST_F(PopUpBoxTest, ShowBringsTheBoxToTheFrontAndGrowsItToItsScaleIn600Ms) {
    behind->setVisible(false);
    behind->setScaleX(1.5);
    int done = 0;
    PopUpBox::showPop(behind, rt::Value(rt::Callback::from([&] { ++done; })));
    EXPECT_EQ(holder->getChildIndex(behind.get()), 1);
    EXPECT_TRUE(behind->visible());
    EXPECT_DOUBLE_EQ(behind->scaleX(), 0.2);
    EXPECT_DOUBLE_EQ(behind->scaleY(), 0.2);

    h.advance(300);
    EXPECT_GT(behind->scaleX(), 0.2);
    EXPECT_LT(behind->scaleX(), 1.5);
    EXPECT_EQ(done, 0);
    // 300 + 400 = 700 ms, past the 600 ms of growth, so the end scales and the single callback can
    // be checked exactly.
    h.advance(400);
    EXPECT_DOUBLE_EQ(behind->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(behind->scaleY(), 1);
    EXPECT_EQ(done, 1);
}

TEST_F(PopUpBoxTest, ShowReplacesTheBoxsOtherTweens) {
    Tween::to(rt::Value(front), 2, rt::Value::dict({{"x", 300}}));
    PopUpBox::showPop(front);
    // Outlasts the two-second move to x 300: an x still at 0 means that move was dropped, not
    // merely unfinished.
    h.advance(2100);
    EXPECT_DOUBLE_EQ(front->x(), 0);
    EXPECT_DOUBLE_EQ(front->scaleX(), 1);
}

TEST_F(PopUpBoxTest, HideTakesTheBoxOffItsParentAndNullOrParentlessBoxesAreLeftAlone) {
    PopUpBox::hidePop(front);
    EXPECT_FALSE(front->parent());
    EXPECT_EQ(holder->numChildren(), 1);
    PopUpBox::hidePop(front);
    PopUpBox::hidePop(nullptr);
    PopUpBox::showPop(nullptr);
    auto loose = rt::make<rt::Container>();
    PopUpBox::showPop(loose);
    EXPECT_TRUE(loose->visible());
}

}  // namespace
}  // namespace lorvane::testing
