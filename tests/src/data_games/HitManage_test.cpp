/*
 * Checks how a dropped item is matched with the spots it covers, using shapes whose shared pixels
 * can be counted by hand. A Judgement puts the spots and the item on a stage and hands them to
 * HitManage; dropAt then gives the item a mouse event and runs the check. The result is a list of
 * three: the spots that were hit, the best one by pixels, and the one under the pointer. The pixel
 * method also writes its count to each spot as hitRatio. The remaining tests call HitTest directly
 * for the overlap itself.
 */
#include "src/data/games/HitManage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Error.hpp"
#include "runtime/display/GlowFilter.hpp"
#include "runtime/display/Graphics.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/utils/HitTest.hpp"

namespace lorvane::data::games {

using utils::HitTest;
namespace {

// Position and size in stage pixels; alpha is the fill's opacity.
struct Box {
    double x, y, w, h;
    double alpha = 1;
};

/// A clip on the stage painting one rectangle (or, with `round`, the ellipse in it) at stage points.
rt::Ptr<rt::Clip> painted(rt::Container& parent, const Box& b, bool round = false) {
    auto clip = rt::make<rt::Clip>();
    // The shape is drawn from (0, 0) and the clip is then moved, so its local origin is its top
    // left corner.
    clip->graphics().beginFill(0x3366cc, b.alpha);
    if (round) clip->graphics().drawEllipse(0, 0, b.w, b.h);
    else clip->graphics().drawRect(0, 0, b.w, b.h);
    clip->graphics().endFill();
    clip->setX(b.x);
    clip->setY(b.y);
    parent.addChild(clip);
    return clip;
}

/// A judgement over spots laid out on the stage, with the item (a 20 x 20 square at 100, 100) dropped
/// with the pointer at `drop`.
struct Judgement {
    explicit Judgement(std::vector<Box> spotBoxes, rt::Value vars = {}, Box itemBox = {100, 100, 20, 20}) {
        for (const auto& b : spotBoxes) spots.push_back(painted(h.stage(), b));
        itemClip = painted(h.stage(), itemBox);
        rt::List spotList(spots.begin(), spots.end());
        judge = rt::make<HitManage>(rt::Value::list({rt::Value(itemClip)}), rt::Value::list(std::move(spotList)), vars);
        item = judge->drops().at(0);
    }
    // The body runs before the members are destroyed, so gc still finds the stage and the clips
    // alive.
    ~Judgement() { DraggableClip::gc(); }

    // Only the event's stage point is set, and the clip itself is not moved. The returned
    // reference is to the judge's own list, so it must be read before the next drop.
    const rt::List& dropAt(double x, double y) {
        auto e = rt::make<rt::MouseEvent>(rt::MouseEvent::MOUSE_UP);
        e->stageX = x;
        e->stageY = y;
        item->setEvt(e);
        return judge->check(*item).asList();
    }
    [[nodiscard]] int ratio(int spot) const { return spots.at(spot)->get("hitRatio").toInt(); }
    // Gives -1 for a value that is none of the spots, which is how the tables write "no spot".
    [[nodiscard]] int indexOf(const rt::Value& spot) const {
        for (std::size_t i = 0; i < spots.size(); ++i)
            if (spot.as<rt::DisplayObject>() == spots[i]) return static_cast<int>(i);
        return -1;
    }

    // Declared first so that the stage exists before the clips are painted on it and goes away
    // after them.
    rt::testing::Harness h;
    std::vector<rt::Ptr<rt::Clip>> spots;
    rt::Ptr<rt::Clip> itemClip;
    rt::Ptr<HitManage> judge;
    rt::Ptr<DraggableClip> item;
};

TEST(HitManage, PixelJudgementTable) {
    struct Case {
        std::string what;
        std::vector<Box> spots;
        rt::Point drop;
        std::vector<int> ratios;
        std::vector<int> hits;
        int best, pointer;
        int hitNum = 0;
    };
    // The item covers 100 to 120 both ways. In the tie the spots share 20 x 6 pixels below and
    // above, 120 each, and the first one stays best although the pointer is over the second. In
    // the threshold row they share 10 x 5 = 50 and 3 x 17 = 51; with hitNum 50 the count has to be
    // greater, so only the second is hit.
    const std::vector<Case> cases{
        {"one spot, 10 x 20 shared", {{110, 100, 20, 20}}, {115, 110}, {200}, {0}, 0, 0},
        {"a tie keeps the earlier spot", {{100, 114, 20, 20}, {100, 94, 20, 12}}, {110, 104}, {120, 120}, {0, 1}, 0, 1},
        {"best by pixels, pointer by place", {{116, 100, 20, 20}, {100, 110, 20, 20}}, {118, 105}, {80, 200}, {0, 1}, 1, 0},
        {"the threshold: 50 misses, 51 hits", {{110, 115, 10, 5}, {117, 100, 3, 17}}, {200, 200}, {50, 51}, {1}, 1, -1, 50},
        {"a spot painted at alpha 0 still counts", {{110, 100, 20, 20, 0}}, {115, 110}, {200}, {0}, 0, 0},
        {"no overlap", {{300, 300, 20, 20}}, {115, 110}, {0}, {}, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Judgement j(c.spots, rt::Value::dict({{"hitNum", c.hitNum}}));
        const rt::List& result = j.dropAt(c.drop.x, c.drop.y);
        std::vector<int> ratios, hits;
        for (std::size_t i = 0; i < c.spots.size(); ++i) ratios.push_back(j.ratio(static_cast<int>(i)));
        for (const auto& hit : result.at(0).asList()) hits.push_back(j.indexOf(hit));
        EXPECT_EQ(ratios, c.ratios);
        EXPECT_EQ(hits, c.hits);
        EXPECT_EQ(j.indexOf(result.at(1)), c.best);
        EXPECT_EQ(j.indexOf(result.at(2)), c.pointer);
    }
}

// The disc has its centre at (110, 110) and radius 10. The square's nearest corner, (118, 118), is
// about 11.3 away, so the boxes overlap while the shapes do not.
TEST(HitManage, BoxesThatTouchWithShapesThatDoNotCountNothing) {
    rt::testing::Harness h;
    auto disc = painted(h.stage(), {100, 100, 20, 20}, true);
    auto corner = painted(h.stage(), {118, 118, 2, 2});
    EXPECT_FALSE(HitTest::intersectionRectangle(*disc, *corner).isEmpty());
    EXPECT_EQ(HitTest::complexHitTestObject(*disc, *corner), 0);
    // This clip has no stage. It covers the same numbers as the disc, yet both the pixel count and
    // the rectangle come out empty.
    auto offStage = rt::make<rt::Clip>();
    offStage->graphics().beginFill(0);
    offStage->graphics().drawRect(100, 100, 20, 20);
    EXPECT_EQ(HitTest::complexHitTestObject(*disc, *offStage), 0);
    EXPECT_TRUE(HitTest::intersectionRectangle(*disc, *offStage).isEmpty());
}

TEST(HitManage, TheIntersectionRectangleHasAMargin) {
    rt::testing::Harness h;
    auto a = painted(h.stage(), {100, 100, 20, 20});
    auto b = painted(h.stage(), {110.5, 90, 20, 20});
    const rt::Rectangle r = HitTest::intersectionRectangle(*a, *b);
    EXPECT_EQ(r.x, 110.5);
    EXPECT_EQ(r.y, 100);
    // The shared width runs from 110.5 to 120, which is 9.5, and is rounded up to 10 before the
    // margin is added.
    EXPECT_EQ(r.width, 10 + HitTest::MARGIN);
    EXPECT_EQ(r.height, 10 + HitTest::MARGIN);
}

// The point (330, 330) lies in both boxes and the first in the list wins. The item itself stays at
// (100, 100), far from either, so its pixels play no part.
TEST(HitManage, PointerMethodTakesTheFirstBoxUnderTheDrop) {
    Judgement j({{300, 300, 40, 40}, {320, 320, 40, 40}}, rt::Value::dict({{"hitMode", HitManage::MOUSE_HIT}}));
    const rt::List& r = j.dropAt(330, 330);
    EXPECT_EQ(r.at(0).asList().size(), 1u);
    EXPECT_EQ(j.indexOf(r.at(1)), 0);
    EXPECT_EQ(j.indexOf(r.at(2)), 0);
    EXPECT_TRUE(j.spots[0]->get("hitRatio").isUndefined()) << "no pixels are counted";
}

TEST(HitManage, TheItemsOwnClipIsNeverASpot) {
    Judgement j({{110, 100, 20, 20}});
    // The item would share all of its 400 pixels with itself and beat the spot's 200, so its own
    // clip has to be skipped.
    j.judge->setSpotArray(rt::Value::list({rt::Value(j.itemClip), rt::Value(j.spots[0])}));
    const rt::List& r = j.dropAt(110, 110);
    EXPECT_TRUE(j.itemClip->get("hitRatio").isUndefined());
    EXPECT_EQ(j.indexOf(r.at(1)), 0);
}

TEST(HitManage, FiltersAreLeftOutAndPutBack) {
    // The item ends at x = 120 and the spot starts at 121, a gap that a blur of 12 would bridge if
    // the filter were counted.
    Judgement j({{121, 100, 20, 20}});
    auto glow = rt::make<rt::GlowFilter>();
    glow->blurX = glow->blurY = 12;
    glow->strength = 4;
    j.itemClip->setFilters({glow});
    j.dropAt(125, 110);
    EXPECT_EQ(j.ratio(0), 0) << "the glow reaches the spot, the shape does not";
    EXPECT_EQ(j.itemClip->filterList().size(), 1u);
}

// The judge is built outside the try block because the method name is looked at only when a drop
// is checked.
TEST(HitManage, AnUnknownMethodIsAnErrorNamingIt) {
    Judgement j({{110, 100, 20, 20}}, rt::Value::dict({{"hitMode", "pixelhit"}}));
    try {
        j.dropAt(110, 110);
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_NE(std::string(e.what()).find("\"pixelhit\""), std::string::npos) << e.what();
    }
}

// Both calls return the same list, so a caller that wants to keep a result has to copy what it
// needs. The second drop is away from the spot, so only the pointer entry changes.
TEST(HitManage, TheResultIsOneListRefilled) {
    Judgement j({{110, 100, 20, 20}});
    const rt::List* first = &j.dropAt(115, 110);
    const rt::List* second = &j.dropAt(300, 300);
    EXPECT_EQ(first, second);
    EXPECT_EQ(j.indexOf(second->at(1)), 0) << "the drop point does not change the pixels";
    EXPECT_EQ(j.indexOf(second->at(2)), -1);
}

TEST(HitManage, DebugPaintsTheTestImageIntoTheSecondObject) {
    rt::testing::Harness h;
    auto a = painted(h.stage(), {100, 100, 20, 20});
    auto b = painted(h.stage(), {110, 100, 20, 20});
    // The flag is static and is put back right after the call. EXPECT rather than ASSERT lets that
    // happen even when the count is wrong.
    HitTest::debug = true;
    EXPECT_EQ(HitTest::complexHitTestObject(*a, *b), 200);
    HitTest::debug = false;
    // Image pixels are painted twice their size, starting 50 below the second object's corner:
    // pixel (3, 3) is read at (116.5, 156.5).
    EXPECT_EQ(h.colorAt(110 + 2 * 3 + 0.5, 100 + 2 * 3 + 50 + 0.5), 0xffff00u) << "a shared pixel, yellow";
    // Column 12 lies past the 10 shared columns, so it falls in the margin.
    EXPECT_EQ(h.colorAt(110 + 2 * 12 + 0.5, 100 + 2 * 3 + 50 + 0.5), 0x0000ffu) << "the margin, blue";
}

}  // namespace
}  // namespace lorvane::data::games
