/*
 * Checks that TweenEx::to moves one object so that a chosen point of it lands on a chosen point of
 * another, in a time set by the distance. The fixture places a hand and a target in a shifted
 * layer and steps the Tween engine from the stage's frame event, so h.advance really plays the
 * move. Each test starts a move, lets enough time pass, then reads the final position, the
 * returned duration and the callbacks.
 */
#include "src/utils/TweenEx.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/display/Container.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/utils/Tween.hpp"

using lorvane::utils::Tween;
using lorvane::utils::TweenEx;

namespace {

// The drawn rectangle is in the shape's own coordinates, so its corner may lie away from the
// registration point that x and y place.
rt::Ptr<rt::Shape> box(double x, double y, rt::Rectangle drawn) {
    auto s = rt::make<rt::Shape>();
    s->graphics().beginFill(0x3366cc);
    s->graphics().drawRect(drawn.x, drawn.y, drawn.width, drawn.height);
    s->setX(x);
    s->setY(y);
    return s;
}

/// A hand (20 x 20 from its registration point) at (100, 100) and a target (40 x 40 from (-10, -10)) at
/// (300, 200), in a layer moved by (50, 0) on the stage, the tween engine stepping on every frame.
class HandMove : public ::testing::Test {
protected:
    void SetUp() override {
        // Tweens live in the engine and not in the fixture. Any left over would go on moving old
        // objects and calling callbacks that refer to locals of a finished test.
        Tween::killAll();
        layer->setX(50);
        h.stage().addChild(layer);
        layer->addChild(hand);
        layer->addChild(target);
        h.stage().addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([] { Tween::updateAll(); }));
        h.advanceFrames(1);
    }
    void TearDown() override { Tween::killAll(); }

    rt::testing::Harness h;
    rt::Ptr<rt::Container> layer = rt::make<rt::Container>();
    rt::Ptr<rt::Shape> hand = box(100, 100, {0, 0, 20, 20});
    rt::Ptr<rt::Shape> target = box(300, 200, {-10, -10, 40, 40});
};

TEST_F(HandMove, AnchorsAndOffsetsGiveTheDestination) {
    struct Case {
        const char* name;
        rt::Value options;
        rt::Point destination;
    };
    // The hand's centre is (10, 10) from its registration point, and the target's centre is also
    // (10, 10) from its own, so centre onto centre gives (300, 200). Left-top onto right-bottom
    // adds -10 + 40 = 30 to each axis: (330, 230). "tc" gives 300 - 10 = 290 and 200 + 10 = 210.
    const Case cases[] = {
        {"centre onto centre", {}, {300, 200}},
        {"left-top onto right-bottom", rt::Value::dict({{"moveObjAlign", "LT"}, {"toObjAlign", "rb"}}), {330, 230}},
        {"\"tc\" is the left edge and the vertical middle", rt::Value::dict({{"moveObjAlign", "lt"}, {"toObjAlign", "tc"}}),
         {290, 210}},
        {"offsets are added", rt::Value::dict({{"offsetX", 5}, {"offsetY", -20}}), {305, 180}},
        {"an x among the options wins", rt::Value::dict({{"x", 12}}), {12, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hand->setX(100);
        hand->setY(100);
        bool done = false;
        const double duration = TweenEx::to(hand, target, rt::Callback::from([&] { done = true; }), c.options);
        // The speed is 800 pixels in 3 s. The first case covers hypot(200, 100), about 223.6
        // pixels, in about 0.84 s.
        const double expected = std::hypot(c.destination.x - 100, c.destination.y - 100) * 3 / 800;
        // An x from the options changes the destination, and the duration is not compared for that
        // case.
        if (!c.options.isDict() || !c.options.asDict().has("x")) {
            EXPECT_DOUBLE_EQ(duration, expected);
        }
        EXPECT_DOUBLE_EQ(TweenEx::needTime, duration);
        // The duration is in seconds and the clock in milliseconds; the extra 100 ms lets the last
        // frame step pass the end.
        h.advance(duration * 1000 + 100);
        EXPECT_TRUE(done);
        EXPECT_DOUBLE_EQ(hand->x(), c.destination.x);
        EXPECT_DOUBLE_EQ(hand->y(), c.destination.y);
    }
}

TEST_F(HandMove, CompanionsMoveByTheSameAmountAndOptionsPassThrough) {
    auto shadow = box(90, 110, {0, 0, 5, 5});
    layer->addChild(shadow);
    int updates = 0;
    std::vector<double> params;
    TweenEx::to(hand, target, {},
                rt::Value::dict({{"cmpMove", rt::Value::list({shadow})},
                                 {"onUpdate", rt::Callback::from([&] { ++updates; })},
                                 {"onComplete", rt::Callback([&](const rt::Args& a) -> rt::Value {
                                      for (const auto& v : a) params.push_back(v.toNumber());
                                      return {};
                                  })},
                                 {"onCompleteParams", rt::Value::list({7})}}));
    h.advance(2000);
    // The hand goes from (100, 100) to (300, 200), so the companion gets the same (200, 100) added
    // to its own (90, 110).
    EXPECT_DOUBLE_EQ(shadow->x(), 290);
    EXPECT_DOUBLE_EQ(shadow->y(), 210);
    EXPECT_GT(updates, 1);
    EXPECT_EQ(params, std::vector<double>{7});
}

TEST_F(HandMove, AnchorsThatMeetTakeNoTimeAndCompleteAtTheNextStep) {
    hand->setX(300);
    hand->setY(200);
    auto onto = box(310, 210, {0, 0, 20, 20});  // the same anchor: centre (320, 220)
    layer->addChild(onto);
    hand->setX(310);
    hand->setY(210);
    bool done = false;
    EXPECT_EQ(TweenEx::to(hand, onto, rt::Callback::from([&] { done = true; })), 0);
    // Even a move of no length does not call back inside to(), so a caller can finish its own work
    // first.
    EXPECT_FALSE(done);
    h.advanceFrames(1);
    EXPECT_TRUE(done);
}

TEST(TweenEx, TweenTimeIsTheDistanceAtTheHandSpeed) {
    // The distance is 500, and 500 * 3 / 800 = 1.875 s. A third argument replaces the 3 / 800
    // seconds per pixel: 500 * 0.01 = 5.
    EXPECT_DOUBLE_EQ(TweenEx::getTweenTime({0, 0}, {300, 400}), 1.875);
    EXPECT_DOUBLE_EQ(TweenEx::getTweenTime({0, 0}, {300, 400}, 0.01), 5);
    EXPECT_DOUBLE_EQ(TweenEx::getDistance({1, 1}, {4, 5}), 5);
}

}  // namespace
