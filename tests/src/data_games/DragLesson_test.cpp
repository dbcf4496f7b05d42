// The fixture drag game as the go slide's game of the lesson fixture (tests/fixtures/lesson), played
// headless by an input script and, with the configuration's demonstration mode, by the hand.
#include <gtest/gtest.h>

#include <string>

#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "tests/src/data_games/FixtureDragGame.hpp"
#include "tests/src/data_games/LessonGameFixture.hpp"

namespace lorvane {
namespace {

using testing::games::FixtureDragGame;

// Plays the fixture drag game inside a whole lesson. SetUp registers the game's code and writes
// its package under the game's class name, a test then walks to the go slide, and run lets time
// pass while it takes pictures. One test feeds an input script, the other gives no input and lets
// the game's hand play. Both judge by the game's own verdicts and the stars in the module tracker.
class DragLessonTest : public testing::games::LessonGameTest<FixtureDragGame> {
protected:
    void SetUp() override {
        LessonGameTest::SetUp();
        FixtureDragGame::registerCode();
        writeGamePackage(LORVANE_SOURCE_DIR "/tests/fixtures/games/DragGame.pkg", FixtureDragGame::CLASS);
    }

    [[nodiscard]] int testStars() const {
        auto item = Global::moduleTracker()->getTrackingItem(TrackingDataItem::TEST_STAR_GET);
        // A missing tracking item gives -1, so it can't pass for a count of 0 stars.
        return item ? item->value.toInt() : -1;
    }
};

TEST_F(DragLessonTest, TheInputScriptPlaysTheGameToItsEndAndTheFlowGoesOn) {
    toTheGoSlide();
    EXPECT_EQ(game->count(), 2) << "the module's two stars, one question each";
    run(7, LORVANE_SOURCE_DIR "/tests/fixtures/games/play.input",
        {{1.0, LORVANE_BINARY_DIR "/drag_lesson_wrong.png"}, {6.5, LORVANE_BINARY_DIR "/drag_lesson_done.png"}});
    EXPECT_EQ(game->verdicts,
              (std::vector<std::string>{"wrong item1", "missed item1", "right item1", "right item2"}));
    EXPECT_EQ(testStars(), 2) << "both stars flew into the counter";

    EXPECT_GE(find("[WorkFlow] -- Run item 3 of 6: [func] hideSpeech"), 0) << "Game_Finish completed the game item";
}

TEST_F(DragLessonTest, InDemonstrationModeTheHandPlaysTheFirstCard) {
    std::string config = readFile(LORVANE_SOURCE_DIR "/tests/fixtures/lesson/Config.ssf");
    replaceAll(config, "</config>", "  <item id=\"gameModelling\">true</item>\n  </config>");
    write("Config.ssf", config);
    toTheGoSlide();
    run(3, "", {{1.0, LORVANE_BINARY_DIR "/drag_lesson_hand.png"}});
    // The hand takes 0.5 s to reach the card and 1 s to carry it, which fits the 3 s run.
    EXPECT_EQ(game->verdicts, (std::vector<std::string>{"right item1"}));
    EXPECT_EQ(testStars(), 1);
    // Both flags are static and outlive the test, so tests run later would otherwise start with
    // the hand.
    Config::gameModelling = false;
    data::games::AbstractGameRoot::gameModelling = false;
}

}  // namespace
}  // namespace lorvane
