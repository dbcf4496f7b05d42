/*
 * Checks which object the hit tester picks for a point on the stage. A table pairs a scene builder
 * with a point and the expected name, and one loop builds the scene on a new harness, asks for the
 * target and compares names. The scenes cover transforms, stacking, visibility, mouse flags, hit
 * areas, masks and the real outline of shapes and bitmaps.
 */
#include <gtest/gtest.h>

#include <functional>

#include "runtime/display/Bitmap.hpp"
#include "runtime/input/HitTester.hpp"
#include "runtime/testing/Harness.hpp"
#include "tests/runtime/input/InputFixture.hpp"

namespace rt::test {
namespace {

// The button looks 100 x 100 but answers just within the 20 x 20 area. The area works although it
// is invisible, and the hit is reported on the button rather than on the area.
void hitAreaButton(Stage& s) {
    auto button = sprite("button", 0, 0, 100, 100);
    auto area = rect("area", 0, 0, 20, 20);
    area->setVisible(false);
    button->addChild(area);
    button->setHitArea(area);
    s.addChild(button);
}

// Both rectangles belong to one fill, and where they overlap the fill is empty. The hole spans 25
// to 75 both ways: (50, 50) falls through it and (10, 50) is on the ring.
void ring(Stage& s) {
    auto ring = make<Container>();
    ring->setName("ring");
    ring->graphics().beginFill(0xff0000);
    ring->graphics().drawRect(0, 0, 100, 100);
    ring->graphics().drawRect(25, 25, 50, 50);
    ring->graphics().endFill();
    s.addChild(ring);
}

// A 40 x 40 bitmap, opaque only in its top-left 10 x 10 corner.
void picture(Stage& s) {
    auto holder = make<Container>();
    // A hit on the bitmap is reported on its holder, so the holder carries the name the test
    // expects.
    holder->setName("picture");
    auto pixels = make<BitmapData>(40, 40, true, 0);
    pixels->fillRect({0, 0, 10, 10}, 0xff000000);
    holder->addChild(make<Bitmap>(pixels));
    s.addChild(holder);
}

// Scale, then a quarter turn clockwise, takes a local (x, y) to (100 - 2y, 100 + 2x), so the
// square covers 80 to 100 across and 100 to 120 down. (85, 115) is local (7.5, 7.5), inside. (115,
// 105) gives y = -7.5, outside, though it would be a hit if the rotation were ignored.
void turnedSquare(Stage& s) {
    auto outer = make<Container>();
    outer->setX(100);
    outer->setY(100);
    outer->setScaleX(2);
    outer->setScaleY(2);
    outer->setRotation(90);
    outer->addChild(sprite("inner", 0, 0, 10, 10));
    s.addChild(outer);
}

TEST(HitTester, FindsTheTopmostObjectByRealGeometry) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> build;
        Point at;
        const char* expected;  // the target's name; "stage" for the stage
    };
    const Case cases[] = {
        {"nested transforms", turnedSquare, {85, 115}, "inner"},
        {"nested transforms, outside the turned square", turnedSquare, {115, 105}, "stage"},
        {"topmost wins", [](Stage& s) {
             s.addChild(sprite("below", 0, 0, 50, 50));
             s.addChild(sprite("above", 25, 25, 50, 50));
         }, {30, 30}, "above"},
        {"invisible lets through", [](Stage& s) {
             s.addChild(sprite("below", 0, 0, 50, 50));
             auto top = sprite("above", 0, 0, 50, 50);
             top->setVisible(false);
             s.addChild(top);
         }, {10, 10}, "below"},
        {"mouseEnabled false lets through", [](Stage& s) {
             s.addChild(sprite("below", 0, 0, 50, 50));
             auto top = sprite("above", 0, 0, 50, 50);
             top->setMouseEnabled(false);
             s.addChild(top);
         }, {10, 10}, "below"},
        {"mouseChildren false takes the children's hits", [](Stage& s) {
             auto parent = make<Container>();
             parent->setName("parent");
             parent->addChild(sprite("child", 0, 0, 50, 50));
             parent->setMouseChildren(false);
             s.addChild(parent);
         }, {10, 10}, "parent"},
        {"hit area replaces the shape", hitAreaButton, {50, 50}, "stage"},
        {"hit area takes its own point", hitAreaButton, {10, 10}, "button"},
        {"shape with a hole", ring, {50, 50}, "stage"},
        {"shape with a hole, on the ring", ring, {10, 50}, "ring"},
        {"stroke only", [](Stage& s) {
             auto line = make<Container>();
             line->setName("line");
             // A stroke 6 wide reaches 3 to either side of y = 50, so a point at y = 52 is on it.
             line->graphics().lineStyle(6, 0);
             line->graphics().moveTo(0, 50);
             line->graphics().lineTo(100, 50);
             s.addChild(line);
         }, {50, 52}, "line"},
        {"alpha-0 bitmap pixels let through", picture, {20, 20}, "stage"},
        {"opaque bitmap pixels hit", picture, {5, 5}, "picture"},
        {"masked-off part", [](Stage& s) {
             auto content = sprite("content", 0, 0, 100, 100);
             auto mask = rect("mask", 0, 0, 30, 30);
             s.addChild(content);
             s.addChild(mask);
             content->setMask(mask);
         }, {50, 50}, "stage"},
        {"alpha-0 shade takes the tap", [](Stage& s) {
             s.addChild(sprite("below", 0, 0, 50, 50));
             auto shade = make<Container>();
             shade->setName("shade");
             // Alpha 0, yet the fill still takes the hit: a drawn shape counts by its outline,
             // unlike the bitmap pixels above.
             shade->graphics().beginFill(0, 0);
             shade->graphics().drawRect(0, 0, 800, 600);
             s.addChild(shade);
         }, {10, 10}, "shade"},
    };
    for (const auto& c : cases) {
        testing::Harness h;
        c.build(h.stage());
        auto target = HitTester::targetAt(h.stage(), c.at);
        // A miss gives the stage rather than null. The stage is told apart by address, since the
        // scenes give it no name.
        const std::string name = target.get() == &h.stage() ? "stage" : target->name();
        EXPECT_EQ(name, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace rt::test
