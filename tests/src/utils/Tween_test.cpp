/*
 * Drives the Tween engine on a virtual clock and checks when it renders, what values it writes and
 * in which order it calls back. The fixture's frame handler runs Global::enterFrameList, where the
 * engine puts itself when a tween or delayed call is made, so nothing moves until a test advances
 * the loop. With 50 ms frames, expected times can be counted in whole frames. Callbacks append to
 * log and trace output goes to traces, which the tests compare at the end. The clock, the
 * per-frame list and the tweens are global, so SetUp and TearDown clear away what a test could
 * leave to the next.
 */
#include "src/utils/Tween.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/core/Error.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/display/DisplayObject.hpp"
#include "runtime/time/Loop.hpp"
#include "src/Global.hpp"
#include "src/utils/Delay.hpp"
#include "src/utils/Func.hpp"

using lorvane::Global;
using lorvane::utils::Delay;
using lorvane::utils::Func;
using lorvane::utils::Tween;

namespace {

/// An object with a numeric member of its own, as a progress bar has its `loadProgress`.
class Gauge : public rt::Object {
    RT_OBJECT(Gauge, rt::Object)

public:
    // Registering the getter and setter under a name is what lets a tween reach this member
    // through the key "loadProgress".
    static void describe(rt::ClassBuilder<Gauge>& b) {
        b.property("loadProgress", &Gauge::loadProgress, &Gauge::setLoadProgress);
    }
    [[nodiscard]] double loadProgress() const { return _progress; }
    void setLoadProgress(double v) { _progress = v; }

private:
    double _progress = 0;
};

/// The virtual clock at 20 frames a second (frames every 50 ms), each frame running the per-frame list
/// as the shell does while the app is active.
class TweenEngine : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink refers to this fixture, so the previous one is kept and put back in TearDown
        // before the fixture goes.
        _previousSink = rt::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
        auto& loop = rt::Loop::main();
        loop.reset();
        loop.setFrameRate(20);
        Global::disableTime = 0;
        Tween::killAll();
        loop.setFrameHandler([this] {
            // The clock keeps moving while the app is inactive; just the per-frame entries are
            // skipped.
            if (!appActive) return;
            // The loop walks the local list and not the global one, because an entry that runs may
            // start a tween, and that joins the global list.
            const rt::Dict list = Global::enterFrameList;
            for (const auto& [key, entry] : list) Func::runFunc(entry);
        });
        loop.advanceFrames(1);  // the frame at 0 ms: the engine samples the fresh clock
        // Drops anything killAll or the first frame traced, so a test can count its own messages
        // from 0.
        traces.clear();
    }
    void TearDown() override {
        // Pending tweens go first, while the log and the sink they may write to still belong to
        // this fixture.
        Tween::killAll();
        rt::Loop::main().reset();
        rt::setTraceSink(_previousSink);
    }

    static rt::Ptr<rt::DisplayObject> object(double x = 0) {
        auto o = rt::make<rt::DisplayObject>();
        o->setX(x);
        return o;
    }
    /// A function that appends `text` to the log.
    rt::Callback logs(std::string text) {
        return rt::Callback::from([this, text] { log.push_back(text); });
    }

    std::vector<std::string> log;
    std::vector<std::string> traces;
    bool appActive = true;

private:
    rt::TraceSink _previousSink;
};

TEST_F(TweenEngine, TimesInSecondsAndFramesOnTheVirtualClock) {
    struct Case {
        const char* name;
        double duration;
        rt::Value delay;  // undefined: no `delay` key
        bool useFrames;
        int firstRenderFrame;  // frames after creation; 0 = inside the call that made it
        int completeFrame;
    };
    // A frame is 50 ms. A delay of 0.5 s is 10 frames and 1 s more is 20, so the first case ends
    // at frame 30. 0.12 s is 2.4 frames and ends at the next whole one, 3. With useFrames the
    // numbers are frames already: 2, then 2 + 10 = 12.
    const Case cases[] = {
        {"seconds with a delay", 1, 0.5, false, 10, 30},
        {"seconds, no delay", 0.12, {}, false, 1, 3},
        {"frames with a delay", 10, 2, true, 2, 12},
        {"zero length without a delay key", 0, {}, false, 1, 1},
        {"zero length with a delay of 0", 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = object(0);
        const std::uint64_t frame0 = rt::Loop::main().frameCount();
        // -1 means not called yet, which keeps it apart from 0, a call made inside Tween::to
        // itself.
        int firstRender = -1, completed = -1, completions = 0;
        auto frames = [&] { return static_cast<int>(rt::Loop::main().frameCount() - frame0); };
        auto vars = rt::Value::dict({{"x", 100},
                                     {"useFrames", c.useFrames},
                                     {"onUpdate", rt::Callback::from([&] {
                                          // Just the first update is kept; later ones must not
                                          // move the recorded frame.
                                          if (firstRender < 0) firstRender = frames();
                                      })},
                                     {"onComplete", rt::Callback::from([&] {
                                          completed = frames();
                                          ++completions;
                                      })}});
        // The key is added only when the case has one, since a missing delay and a delay of 0
        // behave differently: a zero-length tween waits for the next step in the first case and
        // finishes inside the call in the second.
        if (!c.delay.isUndefined()) vars.asDict().set("delay", c.delay);
        Tween::to(target, c.duration, vars);
        // 40 frames is past the longest case, which ends at 30, so a second completion would show
        // up in the count.
        rt::Loop::main().advanceFrames(40);
        EXPECT_EQ(firstRender, c.firstRenderFrame);
        EXPECT_EQ(completed, c.completeFrame);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(target->x(), 100);  // the exact end value
    }
}

TEST_F(TweenEngine, EasesAtKnownPoints) {
    struct Case {
        const char* name;
        rt::Value ease;  // undefined: the default
        double t, expected;
    };
    // An ease gets time, start, change and duration, in that order. This one uses a[0] and a[3]
    // and returns the square of the elapsed fraction: 0.5 gives 0.25.
    const auto square = rt::Callback([](const rt::Args& a) -> rt::Value {
        const double r = a[0].toNumber() / a[3].toNumber();
        return r * r;
    });
    // The default is 1 - (1 - t)^2: at 0.25 that is 1 - 0.5625 = 0.4375. The circular one is
    // sqrt(1 - (t - 1)^2): at 0.5, sqrt(0.75).
    const Case cases[] = {
        {"default quadratic ease-out at a quarter", {}, 0.25, 0.4375},
        {"default at half", {}, 0.5, 0.75},
        {"linear", Tween::easeNormal(), 0.25, 0.25},
        {"circular ease-out at half", Tween::easeOut_Circ(), 0.5, std::sqrt(0.75)},
        {"a caller's own ease", square, 0.5, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = object(0);
        auto vars = rt::Value::dict({{"x", 100}});
        if (!c.ease.isUndefined()) vars.asDict().set("ease", c.ease);
        auto tween = Tween::to(target, 1, vars);
        // Renders the tween at a given time without moving the clock. The duration is 1 s, so the
        // time is also the elapsed fraction.
        tween->renderTime(c.t);
        EXPECT_DOUBLE_EQ(tween->ratio(), c.expected);
        EXPECT_DOUBLE_EQ(target->x(), 100 * c.expected);
    }
    // The named eases take b and c as given.
    EXPECT_DOUBLE_EQ(Tween::easeOut_Circ()({0.5, 10, 2, 1}).toNumber(), 10 + 2 * std::sqrt(0.75));
    // Time 3 of 4 with start 0 and change 1 gives 0 + 1 * 3 / 4.
    EXPECT_DOUBLE_EQ(Tween::easeNormal()({3, 0, 1, 4}).toNumber(), 0.75);
}

TEST_F(TweenEngine, FromShowsTheGivenValueAtOnceAndEndsOnTheCurrentOne) {
    auto target = object();
    target->setAlpha(1);
    auto vars = rt::Value::dict({{"alpha", 0.2}});
    Tween::from(target, 1, vars);
    // No frame has run yet, so the 0.2 was written inside from().
    EXPECT_DOUBLE_EQ(target->alpha(), 0.2);
    EXPECT_TRUE(vars.asDict().get("runBackwards").toBool());  // the caller's record is changed
    EXPECT_TRUE(vars.asDict().get("immediateRender").toBool());
    rt::Loop::main().advance(1000);
    EXPECT_DOUBLE_EQ(target->alpha(), 1);
}

TEST_F(TweenEngine, TextValueIsAChangeFromTheValueAtTheFirstRender) {
    auto target = object(100);
    std::vector<std::string> updates;
    auto onUpdate = rt::Callback([&](const rt::Args& a) -> rt::Value {
        updates.push_back(a.at(0).toString() + " " + rt::numberToString(target->x()));
        return {};
    });
    // "-30" is text and so is added to the start value, where the number -30 would be the end
    // value itself.
    Tween::to(target, 0.5, rt::Value::dict({{"x", "-30"}, {"delay", 0.2}, {"ease", Tween::easeNormal()},
                                            {"onUpdate", onUpdate}, {"onUpdateParams", rt::Value::list({"hand"})}}));
    target->setX(200);  // before the first render: the start value is read then
    rt::Loop::main().advance(1000);
    EXPECT_DOUBLE_EQ(target->x(), 170);
    // From 0.2 s to 0.7 s in steps of 0.05 s, both ends included, makes 11 updates. Index 5 falls
    // at 0.45 s, halfway, where 200 - 15 = 185.
    ASSERT_EQ(updates.size(), 11u);  // at 0.2 s, then every 50 ms to the end at 0.7 s
    EXPECT_EQ(updates.front(), "hand 200");
    EXPECT_EQ(updates[5], "hand 185");
    EXPECT_EQ(updates.back(), "hand 170");
}

TEST_F(TweenEngine, AnimatesMembersDynamicFieldsAndRecordsByName) {
    // Three kinds of target take the same call: a registered property, a field set on the object
    // at run time and a plain record with no object behind it.
    auto gauge = rt::make<Gauge>();
    auto clip = object();
    clip->set("glow", 10);  // a dynamic field of the object
    auto record = rt::Value::dict({{"volume", 1}});
    Tween::to(gauge, 0.5, rt::Value::dict({{"loadProgress", 1}}));
    Tween::to(clip, 0.5, rt::Value::dict({{"glow", 0}, {"scaleX", 2}}));
    Tween::to(record, 0.5, rt::Value::dict({{"volume", 0}}));
    // 250 ms is inside the 0.5 s tween; the 500 ms below then carry it past the end.
    rt::Loop::main().advance(250);
    EXPECT_GT(gauge->loadProgress(), 0);
    EXPECT_LT(gauge->loadProgress(), 1);
    rt::Loop::main().advance(500);
    EXPECT_DOUBLE_EQ(gauge->loadProgress(), 1);
    EXPECT_DOUBLE_EQ(clip->get("glow").toNumber(), 0);
    EXPECT_DOUBLE_EQ(clip->scaleX(), 2);
    EXPECT_DOUBLE_EQ(record.asDict().get("volume").toNumber(), 0);
}

TEST_F(TweenEngine, OverwriteRule) {
    struct Case {
        const char* name;
        rt::Value overwrite;  // of the second tween; undefined: no key
        bool firstRuns;
    };
    // With no key, with null or with an integer part of 1, the new tween replaces the target's
    // older ones, even though the two animate different properties. With 0 or 2 both run.
    const Case cases[] = {
        {"no overwrite key", {}, false},
        {"null", rt::Value::null, false},
        {"integer part 1", 1.7, false},
        {"0 joins", 0, true},
        {"2 joins", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto target = object(0);
        auto first = Tween::to(target, 0.5, rt::Value::dict({{"y", 50}, {"onComplete", logs("first")}}));
        auto vars = rt::Value::dict({{"x", 100}, {"onComplete", logs("second")}});
        if (!c.overwrite.isUndefined()) vars.asDict().set("overwrite", c.overwrite);
        Tween::to(target, 0.5, vars);
        rt::Loop::main().advance(1000);
        EXPECT_EQ(target->x(), 100);
        // A replaced tween is gone before its first render, so y never leaves 0.
        EXPECT_EQ(target->y(), c.firstRuns ? 50 : 0);
        // Both tweens end in the same step, and the newer one is rendered first, so "second" is
        // logged before "first".
        const std::vector<std::string> expected =
            c.firstRuns ? std::vector<std::string>{"second", "first"} : std::vector<std::string>{"second"};
        EXPECT_EQ(log, expected);
        // This holds in either case: the first tween is either replaced or has finished by now.
        EXPECT_TRUE(first->gc());
    }
}

TEST_F(TweenEngine, OfTwoJoinedTweensOfOnePropertyTheOlderValueShows) {
    auto target = object(0);
    Tween::to(target, 1, rt::Value::dict({{"x", 100}, {"ease", Tween::easeNormal()}}));
    Tween::to(target, 1, rt::Value::dict({{"x", 200}, {"ease", Tween::easeNormal()}, {"overwrite", 0}}));
    // At the first step (0.05 s) the newer one renders first, from 0 to 10; the older one then starts
    // from those 10. At 0.5 s the older one's value stands: 10 + 90 * 0.5.
    rt::Loop::main().advance(500);
    // In this step the newer tween writes 200 * 0.5 = 100, and the older one then writes 55 over
    // it.
    EXPECT_DOUBLE_EQ(target->x(), 55);
}

TEST_F(TweenEngine, DelayedCalls) {
    auto call = logs("called");
    // One frame step of delay with frames: the next step.
    Tween::delayedCall(1, call, {}, true);
    // The last argument of true counted the delay in frames, and nothing may run inside the call
    // itself.
    EXPECT_TRUE(log.empty());
    rt::Loop::main().advanceFrames(1);
    EXPECT_EQ(log.size(), 1u);

    // A delay of 0 calls inside delayedCall, with the params as arguments.
    std::vector<double> args;
    auto sum = rt::Callback([&](const rt::Args& a) -> rt::Value {
        for (const auto& v : a) args.push_back(v.toNumber());
        return {};
    });
    Tween::delayedCall(0, sum, rt::Value::list({1, 2}));
    // No frame was advanced, so the function ran before delayedCall returned.
    EXPECT_EQ(args, (std::vector<double>{1, 2}));

    // Calls of one function wait beside each other; killTweensOf cancels all of them.
    log.clear();
    Tween::delayedCall(0.5, call);
    Tween::delayedCall(1, call);
    rt::Loop::main().advance(1000);
    // The second call did not replace the first although both have the same function as target:
    // one fires at 0.5 s, the other at 1 s.
    EXPECT_EQ(log.size(), 2u);
    log.clear();
    Tween::delayedCall(1, call, {}, true);
    Tween::delayedCall(0.5, call);
    // One call counts frames and the other seconds; both have to go.
    Tween::killTweensOf(call);
    rt::Loop::main().advance(1000);
    EXPECT_TRUE(log.empty());

    // kill on the returned tween cancels that one only.
    auto other = logs("other");
    Tween::delayedCall(0.5, call)->kill();
    Tween::delayedCall(0.5, other);
    rt::Loop::main().advance(1000);
    EXPECT_EQ(log, std::vector<std::string>{"other"});
}

TEST_F(TweenEngine, KillTweensOfWithCompleteEndsEachNewestFirst) {
    auto target = object(0);
    Tween::to(target, 1, rt::Value::dict({{"x", 100}, {"onComplete", logs("older")}}));
    Tween::to(target, 1, rt::Value::dict({{"y", 40}, {"onComplete", logs("newer")}, {"overwrite", 0}}));
    rt::Loop::main().advance(200);
    // At 200 ms of 1 s neither tween is near its end. The true makes each one jump to its end
    // value and run its onComplete before it is removed.
    Tween::killTweensOf(target, true);
    EXPECT_EQ(target->x(), 100);
    EXPECT_EQ(target->y(), 40);
    EXPECT_EQ(log, (std::vector<std::string>{"newer", "older"}));

    // Without complete nothing more is rendered or called.
    log.clear();
    Tween::to(target, 1, rt::Value::dict({{"x", 0}, {"onComplete", logs("dropped")}}));
    rt::Loop::main().advance(200);
    // The value is taken partway, since a plain kill must leave it there and not jump to either
    // end.
    const double stopped = target->x();
    Tween::killTweensOf(target);
    rt::Loop::main().advance(2000);
    EXPECT_EQ(target->x(), stopped);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenEngine, KillAllTracesEachTargetAndCancelsDelayedCalls) {
    auto target = object();
    target->setName("star");
    Tween::to(target, 1, rt::Value::dict({{"x", 10}}));
    // Overwrite 0 lets this tween join the first one; by default it would replace it and the
    // traced length would be 1.
    Tween::to(target, 1, rt::Value::dict({{"y", 10}, {"overwrite", 0}}));
    Tween::delayedCall(1, logs("pause over"));
    Tween::killAll();
    // One message for each target, not for each tween. A delayed call has its function as target,
    // which is why the second message names a function.
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0], "Kill the object: [object DisplayObject] the Tween's length: 2");
    EXPECT_EQ(traces[1], "Kill the object: function Function() {} the Tween's length: 1");
    rt::Loop::main().advance(2000);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(target->x(), 0);
}

TEST_F(TweenEngine, RenderFunctionsMayTweenAndKillDuringTheStep) {
    auto target = object(0);
    auto other = object(0);
    // A chain: the completion of one tween starts the next of the same target.
    auto second = rt::Callback::from([&] { Tween::to(target, 0.2, rt::Value::dict({{"x", 0}, {"onComplete", logs("back")}})); });
    // The two parts of the chain take 0.2 s each, so "back" is logged by 0.4 s, before the other
    // tween's delay of 0.6 s is over.
    Tween::to(target, 0.2, rt::Value::dict({{"x", 50}, {"onComplete", second}}));
    // An update that kills everything, its own tween included, and tweens something new.
    Tween::to(other, 1, rt::Value::dict({{"y", 10}, {"delay", 0.6}, {"onComplete", logs("never")},
                                         {"onUpdate", rt::Callback::from([&] {
                                              // Were this tween still alive after the kill, its
                                              // next update, 50 ms later, would cancel the 0.1 s
                                              // call again and "after kill" would never be logged.
                                              Tween::killAll();
                                              Tween::delayedCall(0.1, logs("after kill"));
                                          })}}));
    rt::Loop::main().advance(500);
    EXPECT_EQ(log, std::vector<std::string>{"back"});
    EXPECT_EQ(target->x(), 0);
    rt::Loop::main().advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"back", "after kill"}));
}

TEST_F(TweenEngine, JoinsThePerFrameListUnderTween) {
    Tween::delayedCall(1, logs("pause over"));
    EXPECT_TRUE(Global::enterFrameList.get("Tween").isCallback());
}

TEST_F(TweenEngine, RejoiningThePerFrameListReadsTheClockAgain) {
    // A hub reset empties the per-frame list; the clock goes on meanwhile without the engine.
    Global::enterFrameList.clear();
    rt::Loop::main().advance(3000);
    // Making the call puts the engine back on the list. Had it kept the time of its last frame,
    // the call would count as 3 s old and fire at the first step; instead it fires between 900 and
    // 1100 ms from here.
    Tween::delayedCall(1, logs("pause over"));
    rt::Loop::main().advance(900);
    EXPECT_TRUE(log.empty()) << "the pause counts from now, not from the last frame the engine saw";
    rt::Loop::main().advance(200);
    EXPECT_EQ(log, std::vector<std::string>{"pause over"});
}

TEST_F(TweenEngine, PausesStandStillWhileTheAppIsInactiveWhileDelaysRunOn) {
    Tween::delayedCall(1, logs("pause over"));
    Delay::timeInterval(logs("delay"), 1000);
    rt::Loop::main().advance(500);
    // Deactivated for 10 s: the per-frame list stops and the shell adds the time to disableTime.
    appActive = false;
    // The delay of 1000 ms still fires during this stretch because it does not depend on the
    // per-frame list.
    rt::Loop::main().advance(10000);
    // Both values change before the clock moves again, so the engine's next step already leaves
    // out the 10 s.
    Global::disableTime += 10000;
    appActive = true;
    EXPECT_EQ(log, std::vector<std::string>{"delay"});
    // The pause had 500 ms behind it before the break: 500 + 450 = 950 is still short of 1 s, and
    // 50 more reaches it.
    rt::Loop::main().advance(450);
    EXPECT_EQ(log, std::vector<std::string>{"delay"});
    rt::Loop::main().advance(50);
    EXPECT_EQ(log, (std::vector<std::string>{"delay", "pause over"}));
    Delay::clearAllDelay();
}

TEST_F(TweenEngine, BadArgumentsAreErrors) {
    EXPECT_THROW(Tween::to(object(), 1, rt::Value::null), rt::Error);
    // The empty options are valid here, so it is the number as target that causes the error.
    EXPECT_THROW(Tween::to(rt::Value(3), 1, rt::Value::dict()), rt::Error);
    EXPECT_NO_THROW(Tween::killTweensOf(rt::Value::null));
}

}  // namespace
