/*
 * Drives timers, scheduled tasks and frames on a virtual clock that the tests move with advance
 * and advanceFrames. Callbacks append lines to log, mostly with the clock's reading, so one
 * comparison checks both order and time. The loop is shared by the whole process, which is why the
 * fixture resets it before and after each test.
 */
#include "runtime/time/Timer.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "runtime/core/Error.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/time/Loop.hpp"

namespace {

struct VirtualClock : ::testing::Test {
    VirtualClock() { rt::Loop::main().reset(); }
    // The loop outlives the fixture while callbacks given to it capture this, so none of them may
    // run after this point.
    ~VirtualClock() override { rt::Loop::main().reset(); }
    std::vector<std::string> log;
    // The text is captured by copy, as the argument is usually a temporary that is gone before the
    // tick. The clock is read when the callback runs, not when it is made.
    rt::Callback note(const std::string& what) {
        return rt::Callback::from(
            [this, what] { log.push_back(what + " at " + rt::numberToString(rt::Loop::main().now())); });
    }
};

TEST_F(VirtualClock, TimerTicksAtItsDelayAndCompletes) {
    auto t = rt::make<rt::Timer>(250, 3);
    t->addEventListener(rt::TimerEvent::TIMER, note("timer"));
    t->addEventListener(rt::TimerEvent::TIMER_COMPLETE, note("complete"));
    t->start();
    EXPECT_TRUE(t->running());
    // Four delays of 250 fit into 1000 ms, but the count of 3 ends the timer at 750. The
    // completion follows the last tick at the same clock time.
    rt::Loop::main().advance(1000);
    EXPECT_EQ(log,
              (std::vector<std::string>{"timer at 250", "timer at 500", "timer at 750", "complete at 750"}));
    EXPECT_EQ(t->currentCount(), 3);
    EXPECT_FALSE(t->running());
}

TEST_F(VirtualClock, StopResetAndRestart) {
    auto t = rt::make<rt::Timer>(100);
    t->addEventListener(rt::TimerEvent::TIMER, note("timer"));
    t->start();
    rt::Loop::main().advance(250);
    t->stop();
    // Moves the clock from 250 to 750 with the timer stopped, so the count stays at 2 and the
    // later restart counts its delay from 750.
    rt::Loop::main().advance(500);
    EXPECT_EQ(t->currentCount(), 2);
    t->reset();
    EXPECT_EQ(t->currentCount(), 0);
    t->start();
    t->start();  // a running timer is not started twice
    // One tick is expected at 850. Had the second start set up another run, the log would hold
    // that line twice.
    rt::Loop::main().advance(100);
    EXPECT_EQ(log, (std::vector<std::string>{"timer at 100", "timer at 200", "timer at 850"}));
}

TEST_F(VirtualClock, ZeroDelayTicksOnTheNextTurnNeverInsideStart) {
    auto t = rt::make<rt::Timer>(0, 1);
    t->addEventListener(rt::TimerEvent::TIMER, note("timer"));
    t->start();
    EXPECT_TRUE(log.empty());
    // Runs what is due now without moving the clock, so the tick still reads 0.
    rt::Loop::main().advance(0);
    EXPECT_EQ(log, (std::vector<std::string>{"timer at 0"}));
}

TEST_F(VirtualClock, RunningTimerHeldByNobodyStillFires) {
    {
        // The end of this block drops the test's only pointer, so a running timer has to be kept
        // alive elsewhere until its tick at 50.
        auto t = rt::make<rt::Timer>(50, 1);
        t->addEventListener(rt::TimerEvent::TIMER, note("timer"));
        t->start();
    }
    rt::Loop::main().advance(100);
    EXPECT_EQ(log, (std::vector<std::string>{"timer at 50"}));
}

TEST_F(VirtualClock, TasksAndFramesInTimeOrder) {
    auto& loop = rt::Loop::main();
    loop.setFrameHandler([this] { log.push_back("frame at " + rt::numberToString(rt::Loop::main().now())); });
    // Ten frames a second puts them 100 ms apart, at 0, 100 and 200. Where a task and a frame are
    // both due at 100, the task goes first.
    loop.setFrameRate(10);
    loop.schedule(100, [this] { log.push_back("task at 100"); });
    loop.schedule(150, [this] { log.push_back("task at 150"); });
    const auto cancelled = loop.schedule(120, [this] { log.push_back("cancelled"); });
    loop.cancel(cancelled);
    loop.advance(200);
    EXPECT_EQ(log, (std::vector<std::string>{"frame at 0", "task at 100", "frame at 100", "task at 150",
                                             "frame at 200"}));
    log.clear();
    loop.advanceFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"frame at 300", "frame at 400"}));
}

TEST_F(VirtualClock, ErrorBoundaryTracesAndTheLoopGoesOn) {
    std::vector<std::string> traces;
    // The sink writes to a local vector by reference, so the previous one must be put back before
    // this test returns.
    auto previous = rt::setTraceSink([&](std::string_view t) { traces.emplace_back(t); });
    auto& loop = rt::Loop::main();
    int before = 0;
    loop.schedule(10, [&] {
        ++before;
        throw rt::Error("Can not find script of [NO_01].");
    });
    // An exception that is not an rt::Error is caught as well and traced with the same "Error: "
    // prefix, and the task at 30 still runs.
    loop.schedule(20, [] { throw std::runtime_error("bad"); });
    loop.schedule(30, [this] { log.push_back("next"); });
    loop.advance(50);
    // guard reports by its result whether the function ended without a throw, and traces the error
    // itself.
    EXPECT_FALSE(rt::guard([] { throw rt::Error("No runnable object added."); }));
    EXPECT_TRUE(rt::guard([] {}));
    rt::setTraceSink(previous);
    EXPECT_EQ(before, 1) << "what the handler did before the throw stays";
    EXPECT_EQ(log, (std::vector<std::string>{"next"}));
    EXPECT_EQ(traces, (std::vector<std::string>{"Error: Can not find script of [NO_01].", "Error: bad",
                                                "Error: No runnable object added."}));
}

}  // namespace

// The window sleeps this long before its next frame or task: never shorter, or it wakes early, finds nothing
// to run and polls until the time comes (a spin before every frame).
TEST_F(VirtualClock, AWaitForTheNextFrameNeverEndsBeforeIt) {
    auto& loop = rt::Loop::main();
    loop.advance(100);
    // With the clock at 100, a frame due at 133.3 is 33.3 ms away and rounds up to 34, while one
    // due at 50 is past and gives 0. Waits are capped at 1000, which also covers an infinite due
    // time.
    const struct {
        double due;
        int ms;
    } cases[] = {{100, 0}, {50, 0}, {100.3, 1}, {133.3, 34}, {133, 33}, {1099.5, 1000}, {5000, 1000},
                 {std::numeric_limits<double>::infinity(), 1000}};
    for (const auto& c : cases) EXPECT_EQ(loop.waitMsUntil(c.due), c.ms) << "due at " << c.due;
}
