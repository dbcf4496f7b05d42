/*
 * Checks the bear exercise, in which a picture in one of four quadrants is turned, flipped or slid
 * into another. setupTransform draws the picture and its start quadrant, transformBear draws the
 * move and shows the ghost, and about a second later the bear appears at its target and FINISHED
 * is sent. ScriptedRandom feeds these draws in a fixed order, so each list has to match the order
 * in which the code asks for numbers, including draws that are repeated. reset hides the clips and
 * restores their stored layout, and cancels a move that is still running.
 */
#include "src/data/games/gameComponent/GymBear.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/core/Error.hpp"
#include "runtime/display/Timeline.hpp"
#include "runtime/testing/Harness.hpp"
#include "runtime/time/Loop.hpp"
#include "src/Global.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Random.hpp"
#include "tests/src/data_games/ScriptedRandom.hpp"

namespace lorvane::data::games::gameComponent {
namespace {

/// A screen with the bear flipper and the four bears and ghosts of five pictures, laid out and stored.
struct ScreenFixture {
    ScreenFixture() {
        // The app's frame step: the hub's per-frame list, where the tween engine runs its delayed calls.
        Global::enterFrameList.clear();
        // The frame list and the tweens are static, so calls left by an earlier test could
        // otherwise run in this one.
        utils::Tween::killAll();
        rt::Loop::main().setFrameHandler([] {
            const rt::Dict list = Global::enterFrameList;
            for (const auto& [key, entry] : list) utils::Func::runFunc(entry);
        });
        screen = rt::make<rt::Container>();
        auto timeline = std::make_shared<rt::Timeline>();
        // One frame for each of the five pictures.
        timeline->totalFrames = 5;
        for (const char* name : {"bear", "ghost"})
            for (int q = 1; q <= 4; ++q) {
                auto clip = rt::Clip::fromTimeline(timeline);
                clip->setName(name + std::to_string(q));
                // Quadrant 1 is top right, 2 top left, 3 bottom left and 4 bottom right, each 200
                // from its neighbours.
                clip->setX(q == 1 || q == 4 ? 300 : 100);
                clip->setY(q <= 2 ? 100 : 300);
                clip->setVisible(false);
                // Stored after the position is set, because this is the layout that reset goes
                // back to.
                GymBear::storeOldMatrix(*clip);
                screen->addChild(clip);
            }
        gym = rt::make<GymBear>();
        screen->addChild(gym);
        h.stage().addChild(screen);
        gym->addEventListener(GymBear::FINISHED, rt::Callback([this](const rt::Args&) {
                                  ++finished;
                                  return rt::Value();
                              }));
        h.advanceFrames(1);  // the tween engine samples the fresh clock
    }
    [[nodiscard]] rt::Ptr<rt::Clip> clip(const std::string& name) const {
        return std::dynamic_pointer_cast<rt::Clip>(screen->getChildByName(name));
    }
    /// The names of the visible bears and ghosts.
    [[nodiscard]] std::vector<std::string> shown() const {
        // Child order puts the bears before the ghosts. The flipper is a child of the same screen
        // and is left out.
        std::vector<std::string> names;
        for (const auto& child : screen->children())
            if (child->visible() && child.get() != gym.get()) names.push_back(child->name());
        return names;
    }

    rt::testing::Harness h;
    rt::Ptr<rt::Container> screen;
    rt::Ptr<GymBear> gym;
    int finished = 0;
};

TEST(GymBear, SetupNeverRepeatsThePicture) {
    ScreenFixture f;
    // A setup draws the picture from 1 to 5, draws again if it equals the last one, then draws the
    // quadrant. The first setup rejects 1 and takes 3, the second rejects 3 and takes 4; both land
    // in quadrant 2.
    ScriptedRandom draws({drawFor(1, 1, 5), drawFor(3, 1, 5), drawFor(2, 1, 4),  // 1 again: drawn anew
                         drawFor(3, 1, 5), drawFor(4, 1, 5), drawFor(2, 1, 4)});
    f.gym->setupTransform(GymBear::SLIDE);
    EXPECT_EQ(f.gym->bearID(), 3);
    EXPECT_EQ(f.gym->quadID(), 2u);
    EXPECT_EQ(f.shown(), (std::vector<std::string>{"bear2"}));
    f.gym->setupTransform(GymBear::SLIDE);
    EXPECT_EQ(f.gym->bearID(), 4);
    f.gym->reset();
    EXPECT_TRUE(f.shown().empty());
    // ghost3 is not in the drawn quadrant, yet it stands on picture 4 too: the picture is set on
    // more clips than the visible one.
    EXPECT_EQ(f.clip("ghost3")->currentFrame(), 4);
}

TEST(GymBear, EachMoveEndsInItsQuadrantASecondLaterUnlessReset) {
    struct Case {
        const char* what;
        unsigned kind;
        int start;
        // The numbers transformBear asks for. A slide draws its target and repeats while that
        // equals the start, so 2, 2, 1 from quadrant 2 ends in 1.
        std::vector<double> moveDraws;
        std::string target;
    };
    const std::vector<Case> cases{
        {"turn 90 from 1", GymBear::TURN, 1, {drawFor(1, 1, 3)}, "bear4"},
        {"turn 180 from 2", GymBear::TURN, 2, {drawFor(2, 1, 3)}, "bear4"},
        {"turn 270 from 3", GymBear::TURN, 3, {drawFor(3, 1, 3)}, "bear4"},
        {"horizontal flip from 3", GymBear::FLIP, 3, {drawFor(1, 1, 3)}, "bear4"},
        {"vertical flip from 2", GymBear::FLIP, 2, {drawFor(2, 1, 3)}, "bear3"},
        {"diagonal flip from 4", GymBear::FLIP, 4, {drawFor(3, 1, 3)}, "bear2"},
        {"slide never stays", GymBear::SLIDE, 2, {drawFor(2, 1, 4), drawFor(2, 1, 4), drawFor(1, 1, 4)}, "bear1"},
    };
    // One screen for every case, as a lesson runs one exercise after another.
    ScreenFixture f;
    int picture = 2;
    for (const Case& c : cases) {
        f.finished = 0;
        // Switches between 3 and 2, since a repeated picture would use up one more draw and shift
        // all the numbers after it.
        picture = picture == 2 ? 3 : 2;
        std::vector<double> draws{drawFor(picture, 1, 5), drawFor(c.start, 1, 4)};
        draws.insert(draws.end(), c.moveDraws.begin(), c.moveDraws.end());
        ScriptedRandom scripted(draws);
        f.gym->setupTransform(c.kind);
        // Hides the bear that the setup showed but keeps the drawn picture and quadrant, so
        // transformBear can still use them.
        f.gym->reset();
        f.gym->transformBear();
        const std::string ghost = "ghost" + std::to_string(c.start);
        EXPECT_EQ(f.shown(), (std::vector<std::string>{ghost})) << c.what;
        // The two steps place the end of the move between 900 and 1100 ms.
        f.h.advance(900);
        EXPECT_EQ(f.finished, 0) << c.what;
        f.h.advance(200);
        EXPECT_EQ(f.finished, 1) << c.what;
        EXPECT_EQ(f.gym->bear()->name(), c.target) << c.what;
        EXPECT_TRUE(f.gym->bear()->visible()) << c.what;
    }

    // A reset within the second cancels the end; the turned bear goes back to its layout.
    f.finished = 0;
    // Picture 4 differs from the last case's 3, so it is accepted at once; then come quadrant 1
    // and a turn of 90 degrees.
    ScriptedRandom scripted({drawFor(4, 1, 5), drawFor(1, 1, 4), drawFor(1, 1, 3)});
    f.gym->setupTransform(GymBear::TURN);
    f.gym->reset();
    f.gym->transformBear();
    // The rotation is already set while the bear is still hidden and only the ghost shows.
    EXPECT_EQ(f.gym->bear()->rotation(), 90);
    f.h.advance(500);
    f.gym->reset();
    f.h.advance(2000);
    EXPECT_EQ(f.finished, 0);
    EXPECT_TRUE(f.shown().empty());
    EXPECT_NEAR(f.gym->bear()->rotation(), 0, 1e-9);
}

TEST(GymBear, FlipsMirrorThePictureInPlace) {
    struct Case {
        int flip;
        int start;
        rt::Point corner;  // where the local point (10, 20) lands, relative to the bear's position
    };
    // Flip 1 negates x and flip 2 negates y. Flip 3 depends on the start: from quadrant 4 the
    // point (10, 20) becomes (-20, -10), from quadrant 1 it becomes (20, 10), so that the picture
    // mirrors across the line between the two quadrants.
    for (const Case& c : {Case{1, 3, {-10, 20}}, Case{2, 2, {10, -20}}, Case{3, 4, {-20, -10}}, Case{3, 1, {20, 10}}}) {
        ScreenFixture f;
        ScriptedRandom scripted({drawFor(2, 1, 5), drawFor(c.start, 1, 4), drawFor(c.flip, 1, 3)});
        f.gym->setupTransform(GymBear::FLIP);
        f.gym->transformBear();
        const rt::Matrix m = f.gym->bear()->matrix();
        const rt::Point p = m.apply({10, 20});
        // Subtracting tx and ty takes out the position, leaving just the flip.
        EXPECT_NEAR(p.x - m.tx, c.corner.x, 1e-9) << c.flip << " from " << c.start;
        EXPECT_NEAR(p.y - m.ty, c.corner.y, 1e-9) << c.flip << " from " << c.start;
        f.gym->reset();
        EXPECT_EQ(f.gym->bear()->matrix().a, 1);
        EXPECT_NEAR(f.gym->bear()->matrix().b, 0, 1e-9);
    }
}

// Without a parent holding the bears and ghosts, both calls throw an rt::Error, whether or not a
// setup came before.
TEST(GymBear, NeedsItsScreenAndASetup) {
    auto lone = rt::make<GymBear>();
    EXPECT_THROW(lone->transformBear(), rt::Error);
    EXPECT_THROW(lone->setupTransform(GymBear::FLIP), rt::Error);
}

}  // namespace
}  // namespace lorvane::data::games::gameComponent
