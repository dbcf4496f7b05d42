/*
 * Exercises Spinner on a simulated stage, where h.advanceFrames stands for time passing. The stops
 * and the last resting place belong to the class and not to one spinner, so SetUp brings both back
 * to a known state before each test, and TearDown drops the random generator a test may have put
 * in. The tests start a spin, step frames, then read the pointer's rotation and that shared state.
 */
#include "src/utils/Spinner.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "runtime/display/Shape.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/utils/Random.hpp"

namespace lorvane::testing {
namespace {

using utils::Spinner;

class SpinnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Spinner::setStops({});
        // Making a spinner turns its pointer to the shared last place, so the rotation is set to 0
        // after this, and stop() then records that 0.
        rt::Ptr<Spinner> reset = rt::make<Spinner>(pointer, std::vector<double>{0});
        pointer->setRotation(0);
        reset->stop();  // the shared end place back to 0
        h.stage().addChild(pointer);
    }
    void TearDown() override { utils::Random::setGenerator(nullptr); }
    rt::Ptr<Spinner> spinner() { return rt::make<Spinner>(pointer, std::vector<double>{0, 90, 180, 270}); }

    rt::testing::Harness h;
    rt::Ptr<rt::Shape> pointer = rt::make<rt::Shape>();
};

TEST_F(SpinnerTest, SpinsToTheGivenStopInFiftyFramesThenCallsBackAndNextSpinnersStartThere) {
    auto s = spinner();
    int done = 0;
    // Index 2 of {0, 90, 180, 270} is the stop at 180 degrees.
    s->spinRandomValue(rt::Value(rt::Callback::from([&] { ++done; })), 2);
    h.advanceFrames(25);
    EXPECT_NE(pointer->rotation(), 180);
    EXPECT_EQ(done, 0);
    h.advanceFrames(25);
    EXPECT_EQ(pointer->rotation(), 180);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(s->colour(), 2);
    EXPECT_EQ(s->numColours(), 4);
    h.advanceFrames(5);  // ended: the pointer rests
    EXPECT_EQ(pointer->rotation(), 180);
    EXPECT_EQ(done, 1);

    auto second = rt::make<rt::Shape>();
    auto other = rt::make<Spinner>(second, std::vector<double>{0, 90});
    EXPECT_EQ(second->rotation(), 180);
    EXPECT_EQ(Spinner::lastPosition(), 180);
    EXPECT_EQ(s->numColours(), 2);  // the stops are shared too
}

TEST_F(SpinnerTest, StopMidSpinKeepsThePointerThereAndRunsNoCallback) {
    auto s = spinner();
    int done = 0;
    s->spinRandomValue(rt::Value(rt::Callback::from([&] { ++done; })), 1);
    h.advanceFrames(10);
    s->stop();
    const double at = pointer->rotation();
    h.advanceFrames(60);
    EXPECT_EQ(pointer->rotation(), at);
    EXPECT_EQ(done, 0);
    // The shared place is a whole number, so the fraction of a mid-spin angle is cut off.
    EXPECT_EQ(Spinner::lastPosition(), static_cast<int>(at));
}

TEST_F(SpinnerTest, FreeSpinTurnsTwentyDegreesAFrameUntilThePointerLeavesTheStage) {
    auto s = spinner();
    s->spin();
    h.advanceFrames(3);
    EXPECT_EQ(pointer->rotation(), 60);
    h.stage().removeChild(pointer);
    h.advanceFrames(3);
    EXPECT_EQ(pointer->rotation(), 60);
    EXPECT_EQ(Spinner::lastPosition(), 60);
}

TEST_F(SpinnerTest, RandomStopsFavourTheMiddleOnesAndBadStopsDoNotSpin) {
    auto s = spinner();
    // Draws across [0, 1): rounding x * 3 makes the ends half as likely as the middle stops.
    std::array<int, 4> seen{};
    for (int i = 0; i < 60; ++i) {
        // With draws of (i + 0.5) / 60, times 3 and rounded, i from 0 to 9 gives stop 0, 10 to 29
        // stop 1, 30 to 49 stop 2 and 50 to 59 stop 3: 10, 20, 20 and 10 hits.
        const double draw = (i + 0.5) / 60;
        utils::Random::setGenerator([draw] { return draw; });
        s->spinRandomValue();
        ++seen[static_cast<std::size_t>(s->colour())];
        s->stop();
    }
    EXPECT_EQ(seen, (std::array<int, 4>{10, 20, 20, 10}));

    s->spinRandomValue({}, 4);
    EXPECT_TRUE(h.traced("Spinner: no stop 4 among 4"));
    Spinner::setStops({});
    s->spinRandomValue();
    h.advanceFrames(3);
    EXPECT_EQ(pointer->rotation(), 0);
}

}  // namespace
}  // namespace lorvane::testing
