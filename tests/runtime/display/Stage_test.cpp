/*
 * Checks what a stage does in a frame and when it wants frames at all. The tests drive the main
 * loop by frames or milliseconds, and the stage answers with enter-frame events, frame actions,
 * exit-frame events and the render hook, in that order. Listeners and hooks write to a log or a
 * counter that is compared afterwards. The last two tests ask whether frames are wanted, which
 * depends on playing clips, changes not drawn yet and frame listeners. The loop and the clips'
 * frame state are shared by the whole process.
 */
#include "runtime/display/Stage.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Error.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/time/Loop.hpp"

namespace {

// Resets the shared loop and frame state on both sides of each test, so stages and clips of one
// test take no part in the frames of another.
struct StageTest : ::testing::Test {
    StageTest() {
        rt::Loop::main().reset();
        rt::Clip::resetFrameState();
    }
    ~StageTest() override {
        rt::Clip::resetFrameState();
        rt::Loop::main().reset();
    }
    std::vector<std::string> log;
    // Makes a callback that logs a fixed text. The text is captured by value, so it may be a
    // temporary; the fixture must outlive the callback.
    rt::Callback note(std::string text) {
        return rt::Callback::from([this, text] { log.push_back(text); });
    }
};

TEST_F(StageTest, FrameRunsInItsOrder) {
    auto stage = rt::make<rt::Stage>();
    auto tl = std::make_shared<rt::Timeline>();
    tl->totalFrames = 2;
    // Frame 2 alone has an action, so the first frame's part of the expected log goes from the
    // enter events straight to "exit".
    tl->actions[2] = [this](rt::Clip& c) {
        log.push_back("action on frame " + std::to_string(c.currentFrame()));
    };
    auto clip = rt::Clip::fromTimeline(tl);
    stage->addChild(clip);
    auto offStage = rt::make<rt::Container>();
    // Captures the plain pointer, because a counted one held by the clip's own listener would keep
    // the clip alive for good.
    clip->addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([this, c = clip.get()] {
                               log.push_back("enter on frame " + std::to_string(c->currentFrame()));
                           }));
    offStage->addEventListener(rt::Event::ENTER_FRAME, note("enter off the stage"));
    clip->addEventListener(rt::Event::EXIT_FRAME, note("exit"));
    stage->setRenderHook([this] { log.push_back("render"); });

    // In the second frame the listener already reads frame 2, so the playhead moves before the
    // enter events, and the action of the new frame follows them.
    rt::Loop::main().advanceFrames(2);
    const std::vector<std::string> expected = {
        "enter on frame 1",    "enter off the stage", "exit", "render", "enter on frame 2",
        "enter off the stage", "action on frame 2",   "exit", "render"};
    EXPECT_EQ(log, expected);
}

TEST_F(StageTest, FrameRateSetsTheLoopsPace) {
    auto stage = rt::make<rt::Stage>();
    int frames = 0;
    stage->addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([&] { ++frames; }));
    EXPECT_EQ(stage->frameRate(), 30);
    stage->setFrameRate(10);
    // At 10 frames a second they are 100 ms apart and the first falls at 0, so 950 ms hold ten,
    // not nine.
    rt::Loop::main().advance(950);
    EXPECT_EQ(frames, 10) << "frames at 0, 100, ... 900 ms";
}

TEST_F(StageTest, ThrowingListenerDoesNotStopTheOthersNorTheLoop) {
    std::vector<std::string> traces;
    // Collects the traces here and keeps the former sink, which has to be put back before the
    // local list goes.
    auto previous = rt::setTraceSink([&](std::string_view t) { traces.emplace_back(t); });
    auto stage = rt::make<rt::Stage>();
    auto a = rt::make<rt::Container>();
    auto b = rt::make<rt::Container>();
    // Registered ahead of the other listener, so the throw happens first and would keep "b" out of
    // the log if it ended the round.
    a->addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([] { throw rt::Error("Wrong type."); }));
    b->addEventListener(rt::Event::ENTER_FRAME, note("b"));
    rt::Loop::main().advanceFrames(2);
    rt::setTraceSink(previous);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "b"}));
    EXPECT_EQ(traces, (std::vector<std::string>{"Error: Wrong type.", "Error: Wrong type."}));
}

TEST_F(StageTest, RenderHookOnlyWhenSomethingChanged) {
    auto stage = rt::make<rt::Stage>();
    int renders = 0;
    stage->setRenderHook([&] { ++renders; });
    rt::Loop::main().advanceFrames(3);
    // The first frame draws the new stage; the two after it find nothing changed and skip the
    // hook.
    EXPECT_EQ(renders, 1);
    // Setting a property is enough to ask for a render, with no further change to the stage.
    stage->setX(0);
    rt::Loop::main().advanceFrames(1);
    EXPECT_EQ(renders, 2);
}

// A window sleeps through frames that would do nothing; each of these keeps it at the frame rate.
TEST_F(StageTest, FramesAreWantedWhileAnythingWouldHappenInThem) {
    auto stage = rt::make<rt::Stage>();
    stage->setRenderHook([] {});
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->totalFrames = 4;
    auto clip = rt::Clip::fromTimeline(timeline);
    stage->addChild(clip);
    rt::Loop::main().advanceFrames(2);
    EXPECT_TRUE(stage->framesWanted()) << "a clip plays";
    clip->stop();
    // One frame has to pass after the stop so that the last change is drawn; until then frames are
    // still wanted.
    rt::Loop::main().advanceFrames(1);
    EXPECT_FALSE(stage->framesWanted()) << "all still";

    clip->setX(5);
    EXPECT_TRUE(stage->framesWanted()) << "a change not drawn yet";
    rt::Loop::main().advanceFrames(1);
    EXPECT_FALSE(stage->framesWanted());

    clip->gotoAndPlay(2);
    EXPECT_TRUE(stage->framesWanted()) << "played again from code";
    clip->stop();
    rt::Loop::main().advanceFrames(1);

    // An object off the stage listening for frames, then the same with an idle test.
    auto offStage = rt::make<rt::Clip>();
    // Kept in a variable, because the same callback has to be given again to remove the listener.
    const auto onFrame = note("frame");
    offStage->addEventListener(rt::Event::ENTER_FRAME, onFrame);
    EXPECT_TRUE(stage->framesWanted()) << "an enter-frame listener off the stage";
    bool idle = true;
    // The test is asked anew at each query: flipping the variable below changes the answer without
    // a frame in between.
    rt::FrameBroadcast::setIdleTest(offStage, [&] { return idle; });
    EXPECT_FALSE(stage->framesWanted()) << "its idle test says its frames do nothing";
    idle = false;
    EXPECT_TRUE(stage->framesWanted());
    offStage->removeEventListener(rt::Event::ENTER_FRAME, onFrame);
    EXPECT_FALSE(stage->framesWanted()) << "no longer listening";
    offStage->addEventListener(rt::Event::EXIT_FRAME, onFrame);
    EXPECT_TRUE(stage->framesWanted()) << "an exit-frame listener";
    offStage->removeEventListener(rt::Event::EXIT_FRAME, onFrame);
    // The idle test refers to a local variable, so it is taken off when it is no longer needed.
    rt::FrameBroadcast::setIdleTest(offStage, nullptr);

    auto single = std::make_shared<rt::Timeline>();
    single->totalFrames = 1;
    stage->addChild(rt::Clip::fromTimeline(single));
    // Lets the change made by adding the clip be drawn, so what remains is whether the clip itself
    // wants frames.
    rt::Loop::main().advanceFrames(1);
    EXPECT_FALSE(stage->framesWanted()) << "a clip of one frame does not play";
}

// The stage knows its playing clips without walking its tree: nested ones count, those off the stage do
// not, clips stopped in any order or destroyed leave the others playing.
TEST_F(StageTest, FramesAreWantedForThePlayingClipsOnTheStageOnly) {
    auto stage = rt::make<rt::Stage>();
    stage->setRenderHook([] {});
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->totalFrames = 3;
    auto box = rt::make<rt::Container>();
    stage->addChild(box);
    std::vector<rt::Ptr<rt::Clip>> clips;
    for (int i = 0; i < 3; ++i) clips.push_back(rt::Clip::fromTimeline(timeline));
    for (const auto& clip : clips) box->addChild(clip);
    auto offStage = rt::Clip::fromTimeline(timeline);
    // Joins the current frames of the three clips, so "331" means frames 3, 3 and 1. The clip kept
    // off the stage is not part of it.
    auto frames = [&] {
        std::string s;
        for (const auto& clip : clips) s += std::to_string(clip->currentFrame());
        return s;
    };
    // The first frame leaves the clips on 1, so the steps start from "111".
    rt::Loop::main().advanceFrames(1);

    struct Step {
        std::function<void()> act;
        const char* frames;
        bool wanted;
        const char* what;
    };
    const Step steps[] = {
        {[&] { clips[0]->stop(); }, "122", true, "the first stopped"},
        {[&] { clips[0]->play(); }, "233", true, "the first plays again"},
        {[&] {
             // This clip is on no stage, so stopping it must not disturb the count of those that
             // are. The first clip alone moves on, from 2 to 3.
             offStage->stop();
             clips[1]->stop();
             clips[2]->gotoAndStop(1);
         },
         "331", true, "all but the first stopped, the one off the stage too"},
        {[&] {
             clips[0]->stop();
             // Plays from here on, but wants no frames until it is put into the box on the stage
             // two steps after the next one.
             offStage->play();
         },
         "331", false, "all on the stage stopped, one plays off it"},
        {[&] { clips[2]->play(); }, "332", true, "one plays again"},
        {[&] { stage->removeChild(box); }, "332", false, "taken off the stage with its box"},
        {[&] {
             box->addChild(offStage);
             // Brings back a whole branch with playing clips in it. They count again at once, and
             // the third clip moves from 2 to 3.
             stage->addChild(box);
         },
         "333", true, "back, with the other clip"},
        {[&] {
             clips[2]->stop();
             offStage->stop();
             // Stopped and started again within one step, it must end up counted once as playing;
             // it is now the sole reason for frames.
             offStage->play();
         },
         "333", true, "the other clip alone"},
        {[&] {
             box->removeChild(offStage);
             // Drops the test's last hold on a clip that is still playing, so the stage must no
             // longer count it.
             offStage.reset();
             // Starts from frame 3, the last one, so the next frame wraps it to 1 and the text
             // becomes "313".
             clips[1]->play();
         },
         "313", true, "the other clip gone"},
        {[&] {
             box->removeChildren();
             // The clips go after they have left the box, so the text is empty and nothing is left
             // to want a frame.
             clips.clear();
         },
         "", false, "all gone"},
    };
    for (const auto& step : steps) {
        step.act();
        // The frame moves the playing clips and also draws the changes the step made, so the
        // answer checked below rests on the clips alone.
        rt::Loop::main().advanceFrames(1);
        EXPECT_EQ(frames(), step.frames) << step.what;
        EXPECT_EQ(stage->framesWanted(), step.wanted) << step.what;
    }
}

}  // namespace
