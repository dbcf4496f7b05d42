/*
 * Runs the headless backend on the harness's simulated clock and checks what ends a run and what
 * it returns: 0 for a plain end, 1 after a reported failure, exhausted memory, an unwritable
 * screenshot or a call to fail. Work is queued on the shared main loop first, and run then turns
 * that loop itself. Options and scripts give times in seconds, while the loop's clock counts
 * milliseconds. The last test drives Application without a runner.
 */
#include "runtime/backend/headless/HeadlessRunner.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <new>

#include "runtime/app/Application.hpp"
#include "runtime/core/Failures.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/event/KeyboardEvent.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/event/TextEvent.hpp"
#include "runtime/testing/Harness.hpp"
#include "runtime/time/Loop.hpp"

namespace {

struct HeadlessRun : ::testing::Test {
    rt::testing::Harness h;
    std::vector<std::string> log;
    // Builds a listener that logs the given word, the event's payload and the loop time: a press
    // at 5,6 after 0.1 s becomes "down 5,6 at 100". A cast to another event type gives null, so an
    // event without a payload logs just the word and time.
    rt::Callback note(std::string what) {
        return rt::Callback::from([this, what](const rt::Args& a) {
            std::string extra;
            if (auto m = a[0].as<rt::MouseEvent>())
                extra = " " + rt::numberToString(m->stageX) + "," + rt::numberToString(m->stageY);
            if (auto k = a[0].as<rt::KeyboardEvent>()) extra = " " + std::to_string(k->keyCode);
            if (auto t = a[0].as<rt::TextEvent>()) extra = " " + t->text;
            log.push_back(what + extra + " at " + rt::numberToString(rt::Loop::main().now()));
        });
    }
    // ASSERT can not be used in a function that returns a value, so a bad script marks the test
    // failed and an empty script is played instead.
    rt::InputScript script(const char* text) {
        std::string error;
        auto s = rt::InputScript::parse(text, error);
        EXPECT_TRUE(s) << error;
        return s ? *s : rt::InputScript{};
    }
    std::string file(const char* name) { return std::string(LORVANE_BINARY_DIR) + "/" + name; }
};

TEST_F(HeadlessRun, PlaysTheInputStepsAtTheirTimes) {
    auto& stage = h.stage();
    stage.addEventListener(rt::MouseEvent::MOUSE_DOWN, note("down"));
    stage.addEventListener(rt::MouseEvent::CLICK, note("click"));
    stage.addEventListener(rt::KeyboardEvent::KEY_DOWN, note("key"));
    stage.addEventListener(rt::TextEvent::TEXT_INPUT, note("text"));
    rt::Application::current().addEventListener(rt::Event::DEACTIVATE, note("deactivate"));
    rt::Application::current().addEventListener(rt::Event::ACTIVATE, note("activate"));

    rt::LaunchOptions o;
    o.headless = true;
    o.seconds = 10;
    rt::HeadlessRunner runner(h.stagePtr(), o,
                              script("0.1 down 5 6\n0.2 click 7 8\n0.3 key Escape\n0.4 text hi\n"
                                     "0.5 deactivate\n0.6 deactivate\n0.7 activate\n1 quit\n"));
    EXPECT_EQ(runner.run(), 0);
    // The click step sends a press and then a click at the same time and place, hence two entries
    // at 200. The second deactivate at 0.6 s leaves no entry, because the application is already
    // inactive.
    const std::vector<std::string> expected = {"down 5,6 at 100", "down 7,8 at 200", "click 7,8 at 200",
                                               "key 27 at 300",   "text hi at 400",  "deactivate at 500",
                                               "activate at 700"};
    EXPECT_EQ(log, expected);
    EXPECT_LT(h.now(), 1100) << "the quit step ended the run";
}

TEST_F(HeadlessRun, AReportedFailureFailsTheRunAndMemoryThatRanOutEndsIt) {
    rt::LaunchOptions o;
    o.headless = true;
    o.seconds = 10;
    struct Case {
        const char* what;
        std::function<void()> step;
        const char* said;
        // In milliseconds from the start of the case. A reported failure may let the run last its
        // full 10 seconds; running out of memory at 1000 ms has to stop it by 1100.
        double endsBy;
    } cases[] = {
        {"a load error box", [] { rt::reportFailure("Cannot load the module [ÉT_01_01]."); },
         "lorvane: Cannot load the module [ÉT_01_01].\n", 10000},
        {"memory ran out", [] { throw std::bad_alloc(); }, "lorvane: Error: out of memory (std::bad_alloc)\n", 1100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Failures outlast a runner, so without this the first case's report could make the second
        // case return 1 by itself. The traces are cleared for the same reason.
        rt::clearFailures();
        h.clearTraces();
        const double start = h.now();
        rt::Loop::main().schedule(1000, c.step);
        rt::HeadlessRunner runner(h.stagePtr(), o, {});
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runner.run(), 1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
        EXPECT_LE(h.now() - start, c.endsBy);
        std::string line = c.said;
        // Cuts the 9 characters of "lorvane: " and the final newline, 10 in all: a 13-character
        // "lorvane: abc\n" leaves substr(9, 3), which is "abc".
        line = line.substr(9, line.size() - 10);
        EXPECT_TRUE(h.traced(line)) << "traced as well";
    }
    // A run of its own after a loop reset starts without them.
    rt::Loop::main().reset();
    // The loop reset has to clear the failure record too, or the run below would return 1 for the
    // failures of the cases above.
    EXPECT_EQ(rt::failures().count, 0u);
    EXPECT_FALSE(rt::failures().fatal);
    rt::HeadlessRunner runner(h.stagePtr(), o, {});
    EXPECT_EQ(runner.run(), 0);
}

TEST_F(HeadlessRun, RunsTheGivenFramesOrSecondsAndWritesScreenshots) {
    auto dot = rt::make<rt::Shape>();
    dot->graphics().beginFill(0xcc0000);
    dot->graphics().drawCircle(400, 300, 100);
    h.stage().addChild(dot);

    rt::LaunchOptions o;
    o.headless = true;
    o.frames = 30;
    // The second shot is due at 5 seconds, after the thirty frames have ended, so it tests the
    // shots still waiting when a run stops.
    o.screenshots = {{0.5, file("runner_half.png")}, {5, file("runner_late.png")}};
    {
        rt::HeadlessRunner runner(h.stagePtr(), o, {});
        EXPECT_EQ(runner.run(), 0);
    }
    EXPECT_EQ(rt::Loop::main().frameCount(), 30u);
    EXPECT_TRUE(std::filesystem::exists(file("runner_half.png")));
    EXPECT_TRUE(std::filesystem::exists(file("runner_late.png"))) << "one past the end is written at the end";
    // Removed so that files left from this run can not satisfy the existence checks of the next
    // one.
    std::remove(file("runner_half.png").c_str());
    std::remove(file("runner_late.png").c_str());

    rt::LaunchOptions s;
    s.headless = true;
    s.seconds = 2;
    s.screenshots = {{1, "/nonexistent-folder/shot.png"}};
    // The first run has already moved the clock, so the length is measured from here. The failed
    // screenshot changes the result but does not cut the 2 seconds short.
    const double start = h.now();
    rt::HeadlessRunner runner(h.stagePtr(), s, {});
    EXPECT_EQ(runner.run(), 1) << "a screenshot that can not be written fails the run";
    EXPECT_DOUBLE_EQ(h.now() - start, 2000);
}

TEST_F(HeadlessRun, EndsWhenTheAppAsksToClose) {
    rt::Loop::main().schedule(300, [] { rt::Application::current().requestClose(); });
    // With neither frames nor seconds set, the close request at 300 ms is what ends this run.
    rt::LaunchOptions o;
    o.headless = true;
    rt::HeadlessRunner runner(h.stagePtr(), o, {});
    EXPECT_EQ(runner.run(), 0);
    EXPECT_LT(h.now(), 400);
}

TEST_F(HeadlessRun, AFailureEndsTheRunAtOnceWithItsMessage) {
    rt::LaunchOptions o;
    o.headless = true;  // no end of its own
    rt::HeadlessRunner runner(h.stagePtr(), o, {});
    rt::Loop::main().schedule(300, [&] { runner.fail("Cannot load \"MobileLoader.pkg\": no such file."); });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runner.run(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "lorvane: Cannot load \"MobileLoader.pkg\": no such file.\n");
    EXPECT_LT(h.now(), 400);
}

TEST(Application, SendsActivateAndDeactivateOnlyOnChange) {
    // The application is shared by the whole process, and the listeners below hold references to
    // this test's local counters, hence a reset before and after.
    rt::Application::reset();
    auto& app = rt::Application::current();
    int activations = 0, deactivations = 0;
    app.addEventListener(rt::Event::ACTIVATE, rt::Callback::from([&] { ++activations; }));
    app.addEventListener(rt::Event::DEACTIVATE, rt::Callback::from([&] { ++deactivations; }));
    // A fresh application counts as active, so this call sends nothing. Of the four calls, only
    // the first deactivate and the last activate change the state, which gives one event of each
    // kind.
    app.activate();
    app.deactivate();
    app.deactivate();
    EXPECT_FALSE(app.active());
    app.activate();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(deactivations, 1);
    EXPECT_FALSE(app.osName().empty());
    EXPECT_EQ(app.touchscreenType(), rt::TouchscreenType::None);
    EXPECT_FALSE(app.closeRequested());
    rt::Application::reset();
}

}  // namespace
