// The fixture crossword (tests/fixtures/templates26/Crossword.pkg, a symbol without code of its own)
// as the go slide's game of the lesson fixture, played headless by an input script to its end.
#include <gtest/gtest.h>

#include <string>

#include "runtime/text/TextField.hpp"
#include "src/data/games/GamePuzzle.hpp"
#include "tests/src/data_games/LessonGameFixture.hpp"

namespace lorvane {
namespace {

using data::games::GamePuzzle;

class CrosswordLessonTest : public testing::games::LessonGameTest<GamePuzzle> {
protected:
    void SetUp() override {
        LessonGameTest::SetUp();
        writeGamePackage(LORVANE_SOURCE_DIR "/tests/fixtures/templates26/Crossword.pkg", "com.lorvane.data.games.Puzzle_G001");
    }

    [[nodiscard]] std::string letter(int index) const { return GamePuzzle::letterField(game->tileAt(index))->text(); }

};

TEST_F(CrosswordLessonTest, TheInputScriptPlaysTheCrosswordThroughItsThreeChecksToTheEnd) {
    toTheGoSlide();
    EXPECT_EQ(game->count(), 2) << "the module's two stars, one per clue";
    run(5, LORVANE_SOURCE_DIR "/tests/fixtures/templates26/crossword.input",
        {{2.3, LORVANE_BINARY_DIR "/crossword_lesson_mid.png"}, {3.5, LORVANE_BINARY_DIR "/crossword_lesson_revealed.png"}});
    EXPECT_EQ(letter(0) + letter(1) + letter(2), "cat");
    EXPECT_EQ(GamePuzzle::letterField(game->tileAt(2))->textColor(), 0x0000FFu) << "CAT found right at the first check";
    EXPECT_EQ(letter(7) + letter(12), "op") << "TOP revealed after the third check";
    EXPECT_EQ(game->tileAt(7)->currentFrame(), 3);
    EXPECT_EQ(game->canClickCheckNo, 0);
    EXPECT_GE(find("[WorkFlow] -- Run item 3 of 6: [func] hideSpeech"), 0) << "Game_Finish completed the game item";
}

}  // namespace
}  // namespace lorvane
