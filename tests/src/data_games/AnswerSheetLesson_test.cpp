// The fixture fill-the-gap screen (tests/fixtures/templates27/GapGame.pkg) as the go slide's game of
// the lesson fixture, played headless to its end: a tap on its text, a wrong drop, two right drops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/utils/Func.hpp"
#include "tests/src/data_games/FixtureGapGame.hpp"
#include "tests/src/data_games/ReadingLessonFixture.hpp"

namespace lorvane {
namespace {

using testing::games::FixtureGapGame;

const std::string GAP(9, '_');

class AnswerSheetLessonTest : public testing::games::ReadingLessonTest<FixtureGapGame> {
protected:
    void SetUp() override {
        ReadingLessonTest::SetUp();
        FixtureGapGame::registerCode();
        writeGamePackage(LORVANE_SOURCE_DIR "/tests/fixtures/templates27/GapGame.pkg", FixtureGapGame::CLASS);
        addTexts({{FixtureGapGame::TEXT_ID, FixtureGapGame::TEXT}});
    }

    [[nodiscard]] int testStars() const {
        auto item = Global::moduleTracker()->getTrackingItem(TrackingDataItem::TEST_STAR_GET);
        return item ? item->value.toInt() : -1;
    }
    [[nodiscard]] rt::Ptr<rt::DisplayObject> child(const std::string& name) const { return game->getChildByName(name); }
};

TEST_F(AnswerSheetLessonTest, TheGapsAreFilledByDropsUntilTheGameFinishesWithItsStars) {
    toTheGoSlide();
    auto field = game->field();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "The cat " + GAP + " on the " + GAP + ".");
    EXPECT_EQ(game->count(), 2) << "the module's two stars, one gap each";
    auto box1 = child("box1"), box2 = child("box2"), sat = child("item1"), mat = child("item2");

    // The text has no sound: its tap reads nothing and leaves input open. "mat" dropped on the first
    // gap is wrong; "sat" is right.
    runSteps(4, tapLine(0.3, *field) + dragLine(1, *mat, *box1) + dragLine(2.2, *sat, *box1),
             {{1.15, LORVANE_BINARY_DIR "/answer_sheet_dragging.png"}, {3.5, LORVANE_BINARY_DIR "/answer_sheet_sat.png"}});
    EXPECT_TRUE(traced("[AnswerSheet] Warning: no sound \"LS_01_01_G01\", taken as ended"));
    EXPECT_EQ(game->verdicts, (std::vector<std::string>{"wrong item2", "right item1"}));
    EXPECT_EQ(field->text(), "The cat sat on the " + GAP + ".");
    EXPECT_EQ(field->getTextFormat(8, 11).color, utils::AnswerSheet::DEFAULT_COLOR) << "\"sat\" in the answer colour";
    EXPECT_EQ(box1->y(), 1000);
    EXPECT_EQ(testStars(), 1);

    // The second box has moved to where its gap now is: "mat" goes there.
    runSteps(4, dragLine(0.3, *mat, *box2), {{0.7, LORVANE_BINARY_DIR "/answer_sheet_done.png"}});
    EXPECT_EQ(game->verdicts.back(), "right item2");
    EXPECT_EQ(field->text(), "The cat sat on the mat.");
    EXPECT_EQ(testStars(), 2);
    EXPECT_GE(find("[WorkFlow] -- Run item 3 of"), 0) << "Game_Finish completed the game item";
    EXPECT_FALSE(utils::Func::addShadeFlag);
}

}  // namespace
}  // namespace lorvane
