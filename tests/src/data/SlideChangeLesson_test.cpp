// Slide changes in the lesson fixture (tests/fixtures/lesson) while the slide left still has work
// pending.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "src/utils/Tween.hpp"
#include "tests/src/data/ShellFixture.hpp"

namespace lorvane {
namespace {

class SlideChangeLessonTest : public testing::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        utils::Tween::updateAll();
    }
};

TEST_F(SlideChangeLessonTest, BackWhileTheLeftSlideWaitsDoesNotLetItsFlowGoOn) {
    // The act slide's speech ends 2 s after it is shown; then the slide goes on to the end.
    editScript("<flow type=\"speech\" name=\"LS_01_01_004\" play=\"false\" hideAfter=\"false\"/>",
               "<flow type=\"speech\" name=\"LS_01_01_004\" play=\"false\" hideAfter=\"false\" hideAfterDelay=\"2000\"/>");
    startTopLevel("LS_01_01.pkg");
    advanceUntil("[game] LS_01_01_G001");
    Global::slideControl()->gotoNextSlide();
    advanceUntil("[speech] LS_01_01_004");
    ASSERT_EQ(slideName(), "act");

    // Back just before the speech's end: that end falls in the transition to the go slide.
    harness.advance(1700);
    const int back = static_cast<int>(harness.traces().size());
    Global::slideControl()->gotoBackSlide();
    harness.advance(1000);
    EXPECT_EQ(slideName(), "go");
    const int first = find("[WorkFlow] -- Run item", back);
    ASSERT_GE(first, 0);
    EXPECT_NE(harness.traces()[static_cast<std::size_t>(first)].find("[speech] LS_01_01_003"), std::string::npos)
        << "the first item to run after Back is the go slide's own, not the act slide's next: "
        << harness.traces()[static_cast<std::size_t>(first)];
    EXPECT_EQ(find("sNext", back), -1) << "nothing more of the act slide ran";
    EXPECT_GE(find("[game] LS_01_01_G001", back), 0) << "the go slide runs its game";
}

}  // namespace
}  // namespace lorvane
