/*
 * Checks two helpers that steer a clip: one plays from a start label to a stop label, once or in a
 * loop, and the other holds a clip, steps it and then lets it play. The harness advances by frames
 * for the first and by milliseconds for the second. Both tests of the label player also watch the
 * callback count, since a loop must not report an end.
 */
#include "src/utils/FramePlayers.hpp"

#include <gtest/gtest.h>

#include "runtime/testing/Harness.hpp"

namespace lorvane::testing {
namespace {

using utils::balloonPause;
using utils::PlayClipFrames;

/// A clip of 10 frames labelled "a" on 2, "b" on 5 and "c" on 8.
rt::Ptr<rt::Clip> labelledClip() {
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->totalFrames = 10;
    timeline->labels = {{"a", 2}, {"b", 5}, {"c", 8}};
    return rt::Clip::fromTimeline(timeline);
}

class FramePlayersTest : public ::testing::Test {
protected:
    // The clip is built with the fixture, so it exists by now and can go on the stage.
    void SetUp() override { h.stage().addChild(clip); }
    rt::testing::Harness h;
    rt::Ptr<rt::Clip> clip = labelledClip();
};

TEST_F(FramePlayersTest, PlaysFromTheStartLabelToTheStopLabelThenStopsAndCallsBack) {
    clip->setVisible(false);
    int done = 0;
    auto player = rt::make<PlayClipFrames>(clip, "a", "b", false, rt::Value(rt::Callback::from([&] { ++done; })));
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_TRUE(clip->visible());
    // From frame 2 to frame 5 takes three steps; six leave a margin, and the five after that prove
    // the callback comes once.
    h.advanceFrames(6);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->currentLabel(), "b");
    h.advanceFrames(5);
    EXPECT_EQ(done, 1);
}

TEST_F(FramePlayersTest, ALoopReplaysFromTheStartLabelAndNeverCallsBackUntilCleanup) {
    int done = 0;
    auto player = rt::make<PlayClipFrames>(clip, "a", "b", true, rt::Value(rt::Callback::from([&] { ++done; })));
    // Frames 2 to 5 are four, so 20 steps cover several rounds.
    for (int i = 0; i < 20; ++i) {
        h.advanceFrames(1);
        EXPECT_LE(clip->currentFrame(), 5);
        EXPECT_GE(clip->currentFrame(), 2);
    }
    EXPECT_EQ(done, 0);
    player->cleanup();
    EXPECT_FALSE(clip->isPlaying());

    EXPECT_NO_THROW((void)rt::make<PlayClipFrames>(nullptr, "a", "b"));
}

TEST_F(FramePlayersTest, BalloonPauseHoldsStepsThenPlaysAndAnAbortLeavesTheClipOnItsStep) {
    clip->gotoAndPlay(3);
    auto pause = rt::make<balloonPause>(clip);
    pause->start();
    // The hold still lasts at 450 and has ended by 550, when the clip has moved one frame but
    // stands still; by 1050 it plays.
    h.advance(450);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_FALSE(clip->isPlaying());
    h.advance(100);
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_FALSE(clip->isPlaying());
    h.advance(500);
    EXPECT_TRUE(clip->isPlaying());

    clip->gotoAndStop(3);
    pause->start();  // starts over
    // Falls between the step and the start of play, so the abort hits a clip waiting on frame 4,
    // and a further 1000 must not set it going.
    h.advance(700);
    clip->dispatchEvent(rt::make<rt::Event>(balloonPause::ABORT));
    h.advance(1000);
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_FALSE(clip->isPlaying());
}

}  // namespace
}  // namespace lorvane::testing
