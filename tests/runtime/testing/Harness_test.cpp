/*
 * Runs the runtime under a harness whose clock moves only when a test advances it, so timers,
 * frames and scheduled callbacks fire at exact, repeatable times. Traces are collected for
 * checking, and the stage can be sampled or saved as a picture.
 */
#include "runtime/testing/Harness.hpp"

#include <gtest/gtest.h>

#include "runtime/core/Error.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/time/Loop.hpp"
#include "runtime/time/Timer.hpp"

namespace {

TEST(Harness, RunsTheAppOnTheVirtualClockAndCapturesTraces) {
    rt::testing::Harness h;
    int frames = 0;
    h.stage().addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([&] { ++frames; }));
    auto timer = rt::make<rt::Timer>(250, 1);
    timer->addEventListener(rt::TimerEvent::TIMER, rt::Callback::from([] { rt::trace("tick"); }));
    timer->start();
    // The error thrown at 100 ms must end up in the traces without stopping the loop: frames go on
    // being counted after it.
    rt::Loop::main().schedule(100, [] { throw rt::Error("Wrong type."); });

    h.advance(200);
    EXPECT_EQ(h.now(), 200);
    EXPECT_EQ(frames, 7) << "frames at 0, 33.3, ... 200 ms";
    EXPECT_FALSE(h.traced("tick"));
    // Three more frames carry the clock from 200 to 300 ms, past the timer's single tick at 250.
    h.advanceFrames(3);
    EXPECT_EQ(frames, 10);
    EXPECT_TRUE(h.traced("tick"));
    EXPECT_TRUE(h.traced("Error: Wrong type."));
}

TEST(Harness, EachHarnessStartsAtTimeZero) {
    {
        rt::testing::Harness h;
        h.advance(1000);
        // Scheduled at 1000 ms for 500 ms later, this callback is still pending when its harness
        // is destroyed, and it must not leave a trace under the next one.
        rt::Loop::main().schedule(500, [] { rt::trace("late"); });
    }
    rt::testing::Harness h;
    EXPECT_EQ(h.now(), 0);
    h.advance(1000);
    EXPECT_TRUE(h.traces().empty());
}

TEST(Harness, ShowsTheStage) {
    rt::testing::Harness h;
    auto s = rt::make<rt::Shape>();
    s->graphics().beginFill(0x3366cc);
    s->graphics().drawCircle(400, 300, 50);
    h.stage().addChild(s);
    EXPECT_EQ(h.colorAt(400, 300), 0x3366ccu);
    EXPECT_EQ(h.colorAt(10, 10), 0xffffffu);
    const std::string path = std::string(LORVANE_BINARY_DIR) + "/harness_test.png";
    EXPECT_TRUE(h.writePng(path));
    std::remove(path.c_str());
}

}  // namespace
