/*
 * Checks the delayed notifiers of Delay in two settings: requests that wait for a time, and
 * notifiers attached to the frames of a clip. The first fixture moves the main loop's clock by
 * hand and logs each callback with the time it ran; the second plays a real clip through a harness
 * and logs the frame instead. An entry such as "second@700" therefore proves both that a callback
 * ran and when. Requests go through static calls, so pending ones and the clock have to be cleared
 * between tests.
 */
#include "src/utils/Delay.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/Clip.hpp"
#include "runtime/display/DisplayObject.hpp"
#include "runtime/testing/Harness.hpp"
#include "runtime/time/Loop.hpp"

using lorvane::utils::Delay;

namespace {

// Works on the main loop itself, reset before each test, so the logged times count from 0.
class DelaySlots : public ::testing::Test {
public:
    void SetUp() override { rt::Loop::main().reset(); }
    // Pending requests go first: their callbacks hold a raw pointer to this fixture and must not
    // run once it is gone.
    void TearDown() override {
        Delay::clearAllDelay();
        rt::Loop::main().reset();
    }
    // The text is captured by value because the callback runs after this function has returned.
    // The time is read when the callback runs, so it tells the moment of the notice and not that
    // of the request.
    rt::Callback logs(std::string text) {
        return rt::Callback::from([this, text] { log.push_back(text + "@" + std::to_string(int(rt::Loop::main().now()))); });
    }
    static rt::Ptr<rt::DisplayObject> hidden() {
        auto o = rt::make<rt::DisplayObject>();
        o->setVisible(false);
        return o;
    }
    std::vector<std::string> log;
};

TEST_F(DelaySlots, LastRequestOfAKindWins) {
    struct Case {
        const char* name;
        std::vector<std::string> expected;
        // A plain function pointer, so the lambdas below can capture nothing and get the fixture
        // as a parameter.
        void (*requests)(DelaySlots&);
    };
    const Case cases[] = {
        {"two timed calls within the delay: only the second, 500 ms after it",
         {"second@700"},
         [](DelaySlots& t) {
             // Due at 500, but the second request comes at 200 and takes its place; that one is
             // due at 200 + 500 = 700.
             Delay::timeInterval(t.logs("first"));
             rt::Loop::main().advance(200);
             Delay::timeInterval(t.logs("second"));
         }},
        {"the two kinds are independent",
         {"call@300", "shown@500"},
         [](DelaySlots& t) {
             // Requested first but due at the default 500, while the timed call is due at 300, so
             // the log follows the due times and not the order of the requests.
             Delay::displayObject(hidden(), t.logs("shown"));
             Delay::timeInterval(t.logs("call"), 300);
         }},
        {"a null show request leaves the pending one",
         {"shown@500"},
         [](DelaySlots& t) {
             Delay::displayObject(hidden(), t.logs("shown"));
             Delay::displayObject(rt::Value::null, t.logs("never"));
         }},
        {"a later show request replaces it",
         {"later@600"},
         [](DelaySlots& t) {
             // Due at 500, replaced at 100 by a request that is due at 100 + 500 = 600.
             Delay::displayObject(hidden(), t.logs("earlier"));
             rt::Loop::main().advance(100);
             Delay::displayObject(hidden(), t.logs("later"));
         }},
        {"clearAllDelay before the tick: nothing",
         {},
         [](DelaySlots& t) {
             Delay::displayObject(hidden(), t.logs("shown"));
             Delay::timeInterval(t.logs("call"));
             Delay::clearAllDelay();
         }},
        {"a notifier may make the next request of its kind",
         {"first@500", "again@1000"},
         [](DelaySlots& t) {
             // The nested request is made at 500, while the first notifier is still running, and
             // is due at 1000. If the pending slot were emptied only after the notifier returned,
             // "again" would be lost.
             Delay::timeInterval(rt::Callback::from([&t] {
                 t.logs("first")();
                 Delay::timeInterval(t.logs("again"));
             }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Loop::main().reset();
        log.clear();
        c.requests(*this);
        // Well past the latest expected time, 1000, so a callback that should have been dropped
        // would still turn up in the log.
        rt::Loop::main().advance(2000);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(DelaySlots, ZeroDelayCallsAtTheNextTickNeverInside) {
    Delay::timeInterval(logs("call"), 0);
    EXPECT_TRUE(log.empty());
    // Runs a tick without moving the clock, hence "call@0".
    rt::Loop::main().advance(0);
    EXPECT_EQ(log, std::vector<std::string>{"call@0"});
}

TEST_F(DelaySlots, ShowRequestShowsTheDisplayObjectsOfItsListThenNotifies) {
    auto a = hidden();
    auto b = hidden();
    bool visibleAtNotice = false;
    // The string between the two objects is no display object and must not keep b from being
    // shown. Visibility is read inside the notifier, which proves that both objects are shown
    // before it is called.
    Delay::displayObject(rt::Value::list({a, "a text", b}), rt::Callback::from([&] { visibleAtNotice = a->visible() && b->visible(); }));
    // One millisecond short of the default delay of 500; the next advance of 1 completes it.
    rt::Loop::main().advance(499);
    EXPECT_FALSE(a->visible());
    rt::Loop::main().advance(1);
    EXPECT_TRUE(visibleAtNotice);
}

}  // namespace

namespace {

/// A clip of 20 frames on the stage, labelled "half" on 10 and "end" on 20, whose frame 1 has an action
/// of its own; each notifier logs the frame it was called on.
class FrameActions : public ::testing::Test {
protected:
    void SetUp() override { freshClip(); }
    /// Frame actions stay on a clip, so each case takes a new one.
    void freshClip() {
        // The old clip leaves the stage so that its frame action no longer adds to the log.
        if (clip) h.stage().removeChild(clip);
        auto timeline = std::make_shared<rt::Timeline>();
        timeline->totalFrames = 20;
        timeline->labels = {{"half", 10}, {"end", 20}};
        timeline->actions[1] = [this](rt::Clip&) { log.push_back("frame 1"); };
        clip = rt::Clip::fromTimeline(timeline);
        clip->setName("anim");
        clip->stop();
        // Hidden, so that the later check of visible() proves handleClip shows the clip.
        clip->setVisible(false);
        h.stage().addChild(clip);
        // Lets the clip settle on the stage; whatever frame 1 logs meanwhile is dropped, so a
        // "frame 1" in a later log comes from the call being checked.
        h.advanceFrames(1);
        log.clear();
    }
    rt::Callback logs(std::string text) {
        return rt::Callback::from([this, text] { log.push_back(text + "@" + std::to_string(clip->currentFrame())); });
    }

    rt::testing::Harness h;
    rt::Ptr<rt::Clip> clip;
    std::vector<std::string> log;
};

TEST_F(FrameActions, MidAndEndNotifiersOnTheChosenAndTheLastFrame) {
    struct Case {
        const char* name;
        // A frame number, a label, or undefined for no choice.
        rt::Value pointer;
        bool stopIt;
        std::vector<std::string> expected;
        int restsOn;
    };
    // Every pointer that names no frame before the last one, such as 0, 20, "end" or an unknown
    // label, comes to frame 20, where "mid" runs before "end". Stopping at frame 5 keeps the clip
    // from reaching the last frame, so "end" is absent there.
    const Case cases[] = {
        {"frame 5", 5, false, {"frame 1", "mid@5", "end@20"}, 20},
        {"frame 5, stopping there", 5, true, {"frame 1", "mid@5"}, 5},
        {"a label before the last frame", "half", false, {"frame 1", "mid@10", "end@20"}, 20},
        {"no pointer", {}, false, {"frame 1", "mid@20", "end@20"}, 20},
        {"frame 0", 0, false, {"frame 1", "mid@20", "end@20"}, 20},
        {"the last frame", 20, true, {"frame 1", "mid@20", "end@20"}, 20},
        {"a label on the last frame", "end", false, {"frame 1", "mid@20", "end@20"}, 20},
        {"a label the clip lacks", "nowhere", false, {"frame 1", "mid@20", "end@20"}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshClip();
        Delay::handleClip(clip, logs("mid"), c.pointer, c.stopIt, logs("end"));
        EXPECT_TRUE(clip->visible());
        // More than the 20 frames of the clip, so one that failed to stop would show in the log or
        // in the resting frame.
        h.advanceFrames(30);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(clip->currentFrame(), c.restsOn);
        EXPECT_FALSE(clip->isPlaying());
    }
}

TEST_F(FrameActions, TracesTheFramesItActsOn) {
    Delay::handleClip(clip, {}, 5, true);
    EXPECT_TRUE(h.traced("Add scripts to frame (5) on \"anim\" with \"stop()\"."));
    EXPECT_TRUE(h.traced("Add scripts to the last frame (20) on \"anim\"."));
    h.clearTraces();
    // The label is traced as its frame number, 10, and without "stop()" because this call does not
    // ask to stop.
    Delay::handleClip(clip, {}, "half");
    EXPECT_TRUE(h.traced("Add scripts to frame (10) on \"anim\"."));
}

TEST_F(FrameActions, NotifiersRunOnTheFirstPassOnlyAndTheClipStillStops) {
    Delay::handleClip(clip, logs("mid"), 5, false, logs("end"));
    h.advanceFrames(30);
    // The second "frame 1" in the log proves that another pass took place, while neither notifier
    // ran again. The stop on frame 20 does not depend on the notifiers.
    clip->gotoAndPlay(1);
    h.advanceFrames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"frame 1", "mid@5", "end@20", "frame 1"}));
    EXPECT_EQ(clip->currentFrame(), 20);
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(FrameActions, PlayOnlyPlaysOnFromTheNextFrame) {
    // The clip already stands on frame 1, so moving straight to frame 2 leaves that frame's action
    // unrun.
    Delay::handleClip_playOnly(clip, logs("mid"), {}, false, logs("end"));
    EXPECT_EQ(clip->currentFrame(), 2);
    h.advanceFrames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"mid@20", "end@20"}));  // frame 1 is not entered
}

TEST_F(FrameActions, AOneFrameClipNotifiesOnceShown) {
    auto still = rt::Clip::fromTimeline(std::make_shared<rt::Timeline>());
    h.stage().addChild(still);
    std::vector<std::string> notices;
    // The clip already stands on its last frame, yet the notifiers wait for the frames to advance
    // instead of running inside the call.
    Delay::handleClip(still, rt::Callback::from([&] { notices.push_back("mid"); }), {}, false,
                      rt::Callback::from([&] { notices.push_back("end"); }));
    EXPECT_TRUE(notices.empty());
    h.advanceFrames(2);
    EXPECT_EQ(notices, (std::vector<std::string>{"mid", "end"}));
    // Without a clip nothing is scheduled, so the notices stay at two.
    Delay::handleClip(nullptr, rt::Callback::from([&] { notices.push_back("never"); }));
    h.advanceFrames(2);
    EXPECT_EQ(notices.size(), 2u);
}

}  // namespace
