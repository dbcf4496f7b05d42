// The congratulation clip: hidden and still until played once, then resting on its last frame.
#include "src/data/games/congratulationsMC.hpp"

#include <gtest/gtest.h>

#include "runtime/testing/Harness.hpp"

namespace lorvane {
namespace {

using data::games::congratulationsMC;

// Steps a five-frame clip by hand and watches its frame and visibility: it waits hidden on frame
// 1, playMC shows it and plays it through, and hide clears the visibility while the frames run on
// to 5.
TEST(CongratulationsMC, PlaysOnceToItsLastFrameAgainAndAgainAndHidingDoesNotStopIt) {
    rt::testing::Harness h;
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->totalFrames = 5;
    auto clip = rt::make<congratulationsMC>();
    clip->setTimeline(timeline);
    clip->onCreate();
    h.stage().addChild(clip);
    h.advanceFrames(3);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->visible());

    clip->playMC();
    EXPECT_TRUE(clip->visible());
    h.advanceFrames(2);
    clip->hide();
    h.advanceFrames(6);
    EXPECT_EQ(clip->currentFrame(), 5) << "played on while hidden, resting on the last frame";
    EXPECT_FALSE(clip->visible());

    clip->playMC();
    // The first step after playMC lands on frame 1; eight more are over the four still needed, so
    // the clip must rest on 5.
    h.advanceFrames(1);
    EXPECT_EQ(clip->currentFrame(), 1) << "once more from frame 1";
    h.advanceFrames(8);
    EXPECT_EQ(clip->currentFrame(), 5);
}

}  // namespace
}  // namespace lorvane
