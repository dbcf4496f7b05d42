/*
 * Drives DraggableClip with simulated presses, moves and releases and checks where the card ends
 * up and which callbacks ran. The card sits in a shifted holder, so its own coordinates differ
 * from those of the stage: (100, 50) in the holder is (300, 150) on the stage. A mix-up of the two
 * therefore shows in the numbers. The registry and the look switches are static, so the fixture
 * puts them back when it goes.
 */
#include "src/utils/DraggableClip.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/DropShadowFilter.hpp"
#include "runtime/display/GlowFilter.hpp"
#include "runtime/display/Graphics.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/Global.hpp"

namespace lorvane::utils {
namespace {

/// A 40 x 40 card at (100, 50) inside a holder placed at (200, 100) on the stage, wrapped, with a log
/// of the callbacks.
struct DragFixture {
    DragFixture() {
        holder = rt::make<rt::Clip>();
        holder->setX(200);
        holder->setY(100);
        h.stage().addChild(holder);
        card = rt::make<rt::Clip>();
        card->graphics().beginFill(0x44aa44);
        // On the stage the card covers 300 to 340 across and 150 to 190 down, so the presses at
        // (310, 160) hit it 10 pixels in from its corner.
        card->graphics().drawRect(0, 0, 40, 40);
        card->setX(100);
        card->setY(50);
        holder->addChild(card);
        item = DraggableClip::make(card);
        // Adds "(item)" only when the first argument is the wrapper, so the log also shows which
        // callbacks were given it.
        const auto logs = [this](std::string what) {
            return rt::Value(rt::Callback([this, what](const rt::Args& a) {
                log.push_back(what + (!a.empty() && a[0].as<DraggableClip>() ? "(item)" : ""));
                return rt::Value();
            }));
        };
        item->initiateDragAndDrop(logs("press"), logs("release"), logs("move"));
    }
    // Runs before the members are destroyed, so the wrappers are let go while the card and the
    // stage still exist. The two switches would otherwise carry over into the next test.
    ~DragFixture() {
        DraggableClip::gc();
        DraggableClip::isBoolAlpha = DraggableClip::isBoolFilters = false;
    }
    [[nodiscard]] rt::Point onStage() const { return card->localToGlobal({0, 0}); }

    rt::testing::Harness h;
    rt::Ptr<rt::Clip> holder;
    rt::Ptr<rt::Clip> card;
    rt::Ptr<DraggableClip> item;
    std::vector<std::string> log;
};

TEST(DraggableClip, OriginIsOnTheStageAndSnapsBackInTheParent) {
    DragFixture f;
    EXPECT_EQ(f.item->originPoint(), (rt::Point{300, 150}));
    f.card->setX(10);
    // The stage point (300, 150) has to be turned back into the holder's coordinates, giving (100,
    // 50); setting it directly would shift the card by the holder's place.
    f.item->snapToTarget("origin");
    EXPECT_EQ(f.card->x(), 100);
    EXPECT_EQ(f.card->y(), 50);
    EXPECT_TRUE(f.item->isSnappedToOrigin());
}

TEST(DraggableClip, TheGrabPointStaysUnderThePointer) {
    DragFixture f;
    // Keeps the distance of (10, 10) between pointer and corner, so a pointer at (400, 300) puts
    // the card at (390, 290).
    f.item->useOffset = true;
    f.h.press(310, 160);
    f.h.moveTo(400, 300);
    EXPECT_EQ(f.onStage(), (rt::Point{390, 290}));
    EXPECT_TRUE(f.item->isBeingDragged());
    EXPECT_EQ(DraggableClip::clipBeingDragged(), f.item);
    f.h.release(400, 300);
    // One of the moves arrives without the item, so a move callback must not rely on its first
    // argument.
    EXPECT_EQ(f.log, (std::vector<std::string>{"press(item)", "move(item)", "move(item)", "move", "release(item)"}));
    EXPECT_FALSE(f.item->isBeingDragged());
    EXPECT_EQ(DraggableClip::clipThatWasJustDragged(), f.item);
}

TEST(DraggableClip, BoundsClampTheRegistrationPoint) {
    DragFixture f;
    // Allows x from 20 to 720 and y from 30 to 530, so a pointer at (5, 600) gives (20, 530).
    f.item->setDragBounds(rt::Rectangle{20, 30, 700, 500});
    f.h.press(310, 160);
    f.h.moveTo(5, 600);
    EXPECT_EQ(f.onStage(), (rt::Point{20, 530}));
    // With this switch off the same move gives y 30, the upper edge of the bounds, and not 530.
    f.item->isBoolY = false;
    f.h.moveTo(5, 600);
    EXPECT_EQ(f.onStage(), (rt::Point{20, 30}));
    f.h.release(5, 600);
}

TEST(DraggableClip, ALockedItemIgnoresPresses) {
    DragFixture f;
    // Switched on so that a press that got through would also show in the card's alpha.
    DraggableClip::isBoolAlpha = true;
    f.item->setIsLocked(true);
    f.h.drag(310, 160, 400, 300);
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(f.card->alpha(), 1);
    EXPECT_EQ(f.onStage(), (rt::Point{300, 150}));
}

TEST(DraggableClip, LeavingTheStageReleasesTheItem) {
    DragFixture f;
    f.h.press(310, 160);
    f.h.moveTo(500, 400);
    // Counts as a release where the card is, although no button event arrives.
    f.h.input().mouseLeave();
    EXPECT_FALSE(f.item->isBeingDragged());
    EXPECT_EQ(f.log.back(), "release(item)");
    f.h.moveTo(100, 100);
    EXPECT_EQ(f.onStage(), (rt::Point{500, 400})) << "no longer follows";
}

TEST(DraggableClip, TheDragLookAddsTheShadowToTheFiltersRecordedAtTheFirstPress) {
    DragFixture f;
    DraggableClip::isBoolAlpha = DraggableClip::isBoolFilters = true;
    f.card->setFilters({rt::make<rt::GlowFilter>(0xffcc00)});
    f.h.press(310, 160);
    ASSERT_EQ(f.card->filterList().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::GlowFilter>(f.card->filterList()[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::DropShadowFilter>(f.card->filterList()[1]));
    EXPECT_EQ(f.card->alpha(), Global::DRAG_ITEM_ALPHA);
    f.h.release(400, 300);
    EXPECT_EQ(f.card->filterList().size(), 1u);
    EXPECT_EQ(f.card->alpha(), 1);
    f.card->setFilters({});
    // The card was dropped at (400, 300), so this press hits it again. Its filters were emptied
    // meanwhile, yet the glow recorded at the first press returns beside the shadow, which makes
    // two.
    f.h.press(410, 310);
    EXPECT_EQ(f.card->filterList().size(), 2u) << "the filters of the first press come back with the shadow";
    f.h.release(410, 310);
}

TEST(DraggableClip, AReleaseOnTheFinalObjectSnapsOntoIt) {
    DragFixture f;
    auto target = rt::make<rt::Clip>();
    target->graphics().beginFill(0);
    // Drawn around its registration point, the target covers 570 to 630 and 370 to 430. The
    // release at (590, 395) is inside and would leave the card at (580, 385); ending at (600, 400)
    // proves the snap.
    target->graphics().drawRect(-30, -30, 60, 60);
    target->setX(600);
    target->setY(400);
    f.h.stage().addChild(target);
    f.item->setFinalObject(target);
    f.item->useOffset = true;
    f.h.drag(310, 160, 590, 395);
    EXPECT_EQ(f.onStage(), (rt::Point{600, 400}));
    EXPECT_TRUE(f.item->isInCorrectPosition());
    EXPECT_EQ(f.item->isSnappedTo(), target);
}

TEST(DraggableClip, AfterGcPressesDoNothingUntilSetUpAgain) {
    DragFixture f;
    DraggableClip::gc();
    f.h.drag(310, 160, 400, 300);
    EXPECT_TRUE(f.log.empty());
    EXPECT_TRUE(DraggableClip::registry().empty());
    // Registers the item again, this time without callbacks. As useOffset is off, its registration
    // point goes to the pointer itself.
    f.item->initiateDragAndDrop();
    f.h.drag(310, 160, 400, 300);
    EXPECT_EQ(f.onStage(), (rt::Point{400, 300}));
    EXPECT_FALSE(f.item->isBeingDragged()) << "the release listener is there again";
}

}  // namespace
}  // namespace lorvane::utils

namespace lorvane::utils {
namespace {

TEST(DraggableClip, TheWrapperPassesTheClipThrough) {
    DragFixture f;
    auto label = rt::make<rt::Clip>();
    label->setName("label");
    f.card->addChild(label);
    // Names the clip has, such as alpha and x, are written through to it; a name it lacks stays on
    // the wrapper.
    f.item->set("alpha", 0.5);
    f.item->set("x", 120);
    f.item->set("beforeChildIndex", 3);
    EXPECT_EQ(f.card->alpha(), 0.5);
    EXPECT_EQ(f.card->x(), 120);
    EXPECT_EQ(f.item->get("label").as<rt::Clip>(), label);
    EXPECT_EQ(f.item->get("numChildren").toInt(), 1);
    EXPECT_EQ(f.item->get("beforeChildIndex").toInt(), 3) << "the game's own fields stay on the wrapper";
    EXPECT_TRUE(f.card->get("beforeChildIndex").isUndefined());
    EXPECT_EQ(f.item->call("getChildByName", {"label"}).as<rt::Clip>(), label);
}

}  // namespace
}  // namespace lorvane::utils
