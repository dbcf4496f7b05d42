/*
 * Checks drawings as data: the bounds and hits their geometry gives, how copies share or part from
 * a drawing, and how gradients are built from lists and boxes. Drawings are made directly or
 * through a shape or container, whose transforms then enter into the bounds and hit tests. Copies
 * share one drawing until one of them draws or is cleared, and a drawing made in a store keeps
 * that store's owner alive. No pixels are rendered here.
 */
#include "runtime/display/Graphics.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <memory_resource>

#include "runtime/display/Container.hpp"
#include "runtime/display/Shape.hpp"

namespace {

TEST(Graphics, BoundsFollowTheGeometry) {
    struct Case {
        const char* name;
        std::function<void(rt::Graphics&)> draw;
        rt::Rectangle bounds;
    } cases[] = {
        {"nothing", [](rt::Graphics&) {}, {}},
        {"a rectangle", [](rt::Graphics& g) { g.drawRect(10, 20, 30, 40); }, {10, 20, 30, 40}},
        {"a circle", [](rt::Graphics& g) { g.drawCircle(50, 50, 10); }, {40, 40, 20, 20}},
        {"a round rectangle", [](rt::Graphics& g) { g.drawRoundRect(0, 0, 100, 40, 20); }, {0, 0, 100, 40}},
        {"a curve's peak, not its control point",
         [](rt::Graphics& g) {
             g.moveTo(0, 0);
             // The curve peaks at its middle, where y = 1/4 * 0 + 1/2 * 100 + 1/4 * 0 = 50, so the
             // height is 50 although the control point lies at 100.
             g.curveTo(50, 100, 100, 0);
         },
         {0, 0, 100, 50}},
        {"a moveTo alone draws nothing", [](rt::Graphics& g) { g.moveTo(500, 500); }, {}},
    };
    for (const auto& c : cases) {
        // A new drawing for each case, since bounds grow with whatever has been drawn before.
        rt::Graphics g;
        c.draw(g);
        const auto b = g.bounds();
        EXPECT_NEAR(b.x, c.bounds.x, 1e-9) << c.name;
        EXPECT_NEAR(b.y, c.bounds.y, 1e-9) << c.name;
        EXPECT_NEAR(b.width, c.bounds.width, 1e-9) << c.name;
        EXPECT_NEAR(b.height, c.bounds.height, 1e-9) << c.name;
    }
}

TEST(Graphics, HitTestsTheRealShape) {
    auto s = rt::make<rt::Shape>();
    s->graphics().beginFill(0xff0000);
    s->graphics().drawCircle(0, 0, 10);
    s->graphics().endFill();
    s->setX(100);
    EXPECT_TRUE(s->hitTestPoint(100, 0, true));
    // Relative to the shape this is (9, 9), about 12.7 from the centre and so beyond the radius of
    // 10, yet within the 20 by 20 box. The flag chooses between the two tests.
    EXPECT_FALSE(s->hitTestPoint(109, 9, true)) << "inside the bounds, outside the circle";
    EXPECT_TRUE(s->hitTestPoint(109, 9, false));

    rt::Graphics line;
    // A width of 4 reaches 2 to either side of the path, so 1.5 off the line is a hit and 3 off it
    // is a miss.
    line.lineStyle(4, 0);
    line.moveTo(0, 0);
    line.lineTo(100, 0);
    EXPECT_TRUE(line.hit({50, 1.5}));
    EXPECT_FALSE(line.hit({50, 3}));
}

TEST(Graphics, ACopiedDrawingStaysTheCopysOwnersAndIndependent) {
    rt::Graphics made;
    made.beginFill(0xff0000);
    made.drawCircle(0, 0, 10);
    made.endFill();
    auto s = rt::make<rt::Shape>();
    s->graphics().copyFrom(made);
    // Clearing the source after the copy must leave the copy's circle in place; the checks below
    // read it from the shape.
    made.clear();
    EXPECT_EQ(s->graphics().bounds(), (rt::Rectangle{-10, -10, 20, 20}));
    EXPECT_TRUE(s->hitTestPoint(0, 0, true));
    s->graphics().lineStyle(2, 0);
    s->graphics().lineTo(50, 0);
    EXPECT_TRUE(made.empty()) << "drawing on the copy leaves the original alone";
}

// A drawing made in a store (the way a package's shapes are drawn) lives in the store's memory as long as
// its keeper is held: its copies share it and hold the keeper, and one that draws goes its own way.
TEST(Graphics, ADrawingOfAStoreLivesWithItsKeeperAndACopyThatDrawsLeavesTheOthers) {
    struct Keeper {
        // Declared before the store, which is built on its address and is destroyed before it.
        std::pmr::monotonic_buffer_resource memory;
        rt::Graphics::Store store{&memory};
    };
    auto keeper = std::make_shared<Keeper>();
    // Watches the keeper's life without prolonging it.
    const std::weak_ptr<Keeper> kept = keeper;
    rt::Graphics made;
    made.reserve(3, keeper->store);
    made.beginGradientFill(false, {{0xff0000, 1, 0}, {0x0000ff, 1, 255}});
    made.drawRect(0, 0, 10, 10);
    made.endFill();
    // Ties the keeper to the finished drawing, so whoever copies the drawing afterwards holds the
    // store's memory too.
    made.keep(keeper);
    rt::Graphics a, b;
    a.copyFrom(made);
    b.copyFrom(made);
    made.clear();
    // With the original cleared and this reference dropped, the two copies are what still holds
    // the keeper.
    keeper.reset();
    ASSERT_FALSE(kept.expired()) << "the copies hold the store";
    EXPECT_EQ(a.commands().data(), b.commands().data()) << "one drawing for both";
    // The first change makes this copy separate: its bounds grow to 20 by 30, and it no longer
    // needs the store.
    a.lineTo(20, 30);
    EXPECT_EQ(a.bounds(), (rt::Rectangle{0, 0, 20, 30}));
    EXPECT_EQ(b.bounds(), (rt::Rectangle{0, 0, 10, 10})) << "drawing on one copy leaves the other alone";
    EXPECT_EQ(b.commands().size(), 8u);
    ASSERT_EQ(b.fills().size(), 1u);
    EXPECT_EQ(b.fills()[0].stops.size(), 2u);
    b.clear();
    EXPECT_TRUE(kept.expired()) << "the store goes with the last drawing that shares it";
    // Read after the store is gone, so the gradient stops must have been copied along with the
    // commands, not left pointing into its memory.
    EXPECT_EQ(a.fills()[0].stops[1].color, 0x0000ffu) << "the copy that drew has a drawing of its own";
}

TEST(Graphics, ContainerDrawingIsMadeOnFirstUseAndCountsInItsBounds) {
    auto box = rt::make<rt::Container>();
    EXPECT_TRUE(box->getBounds(nullptr).isEmpty());
    box->graphics().beginFill(0);
    box->graphics().drawRect(0, 0, 50, 20);
    auto child = rt::make<rt::Shape>();
    // Has no fill, and its rectangle still counts in the bounds.
    child->graphics().drawRect(0, 0, 10, 10);
    child->setX(60);
    box->addChild(child);
    // The container's own drawing spans x 0 to 50 and the moved child 60 to 70, so the union is 70
    // wide; the height is the larger one, 20.
    EXPECT_EQ(box->getBounds(nullptr), (rt::Rectangle{0, 0, 70, 20}));
    EXPECT_DOUBLE_EQ(box->width(), 70);
}

// The renderer asks for a group's bounds only within the part it draws; whatever the walk leaves out, the
// bounds cut to that part are those of the whole tree (a scaled, turned holder whose first child, a
// backdrop, covers most parts and whose later children reach further out or lie elsewhere).
TEST(Graphics, BoundsWithinAPartAreTheWholeBoundsCutToIt) {
    auto holder = rt::make<rt::Container>();
    const auto shape = [&](double x, double y, double w, double h) {
        auto s = rt::make<rt::Shape>();
        s->graphics().beginFill(0);
        s->graphics().drawRect(x, y, w, h);
        // Puts every shape into the holder first; the one passed on to the inner container below
        // moves there, because a child has one parent.
        holder->addChild(s);
        return s;
    };
    shape(0, 0, 1067, 600);
    shape(-40.25, 100, 60, 60.5);
    auto inner = rt::make<rt::Container>();
    inner->addChild(shape(1000, 580, 120.75, 90));
    inner->setRotation(3);
    holder->addChild(inner);
    // Places the backdrop at x 240.3 to 2160.9 and y 0 to 1080. The parts below lie inside it,
    // across its edges, or clear of everything.
    const rt::Matrix m = rt::Matrix::fromBox(1.8, 1.8, 0, 240.3, 0);
    const rt::Rectangle parts[] = {{100, 100, 50, 40},     {0, 0, 1920, 1080},  {1700, 900, 300, 300},
                                   {235.5, 170.25, 20, 30}, {-50, 200, 300, 10}, {5000, 5000, 10, 10},
                                   {241.3, 1.0, 1918, 1078}};
    for (const auto& part : parts) {
        const rt::Rectangle whole = holder->transformedBounds(m).intersection(part);
        // Cut to the part before comparing, because what boundsOver returns may differ from the
        // whole bounds outside the part.
        const rt::Rectangle within = holder->boundsOver(m, part).intersection(part);
        EXPECT_EQ(within, whole) << part.x << "," << part.y << " " << part.width << "x" << part.height;
    }
}

TEST(Graphics, GradientFromParallelListsTakesTheShortest) {
    rt::Graphics g;
    // Three colours, two alphas and three ratios make two stops; the third colour has no alpha and
    // is dropped.
    g.beginGradientFill("radial", {0xff0000, 0x00ff00, 0x0000ff}, {1, 0.5}, {0, 128, 255});
    ASSERT_EQ(g.fills().size(), 1u);
    EXPECT_EQ(g.fills()[0].kind, rt::GraphicsFill::Kind::Radial);
    ASSERT_EQ(g.fills()[0].stops.size(), 2u);
    EXPECT_EQ(g.fills()[0].stops[1].ratio, 128);
}

TEST(Graphics, GradientBoxSpreadsTheGradientSquareOverTheBox) {
    const rt::Matrix m = rt::Graphics::gradientBox(200, 100, 0, 10, 20);
    // The gradient square is 1638.4 wide, so a box of 200 scales by 200 / 1638.4. The left edge
    // becomes -100 and the right one 100, which the shift to the box's centre at 110 turns into 10
    // and 210.
    const rt::Point left = m.apply({-819.2, -819.2}), right = m.apply({819.2, 819.2});
    EXPECT_NEAR(left.x, 10, 1e-9);
    EXPECT_NEAR(left.y, 20, 1e-9);
    EXPECT_NEAR(right.x, 210, 1e-9);
    EXPECT_NEAR(right.y, 120, 1e-9);
}

}  // namespace
