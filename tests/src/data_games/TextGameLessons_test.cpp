// The proofreading and tap-and-type fixture games (tests/fixtures/templates27) as the go slide's game of
// the lesson fixture (tests/fixtures/lesson), played headless by the learner's taps and typing.
#include <gtest/gtest.h>

#include <string>

#include "src/data/games/GameClickEnterText.hpp"
#include "src/data/games/GameSelectError.hpp"
#include "src/display/ButtonControlNext.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/display/OKButton.hpp"
#include "tests/src/data_games/TextLessonFixture.hpp"

namespace lorvane {
namespace {

using data::games::GameClickEnterText;
using data::games::GameSelectError;
using data::games::TextLinkGame;

// Plays the two text games inside a whole lesson instead of on a bare stage. A fixture's SetUp
// first writes the game package and its marked-up text into the app folder through useGame, and
// toTheGoSlide then starts the lesson, so changes to those files must come before that call. From
// there the tests drive the game with timed input scripts and compare its fields, the module's
// star count and the current slide. A game that has ended shows itself by the lesson leaving the
// go slide.
class TextGameLessonTest : public testing::TextLessonTest {
protected:
    // Gives an empty string for a missing clip, a clip without a field and an empty field alike,
    // so it can prove a text but not tell these cases apart.
    [[nodiscard]] static std::string fieldText(const rt::Container& game, const char* clip) {
        auto c = std::dynamic_pointer_cast<rt::Clip>(game.getChildByName(clip));
        auto field = c ? TextLinkGame::fieldOf(*c) : nullptr;
        return field ? field->text() : "";
    }
};

class ProofreadingLessonTest : public TextGameLessonTest {
protected:
    void SetUp() override {
        TextGameLessonTest::SetUp();
        useGame("Proofreading.pkg", "com.lorvane.data.games.Fixture_G113",
                {{"LS_01_01_P01", "[event=Teh]Teh[/event] sun is hot and [event=hte]hte[/event] sky is blue."}});
        // The ASSERT below makes a null game fatal in SetUp, and gtest then skips the test body,
        // so the tests use the pointer unchecked.
        game = toTheGoSlide<GameSelectError>();
        ASSERT_TRUE(game);
    }
    rt::Ptr<GameSelectError> game;
};

TEST_F(ProofreadingLessonTest, DoneAfterOneOfTheModulesTwoErrorsScoresWithoutEnding) {
    EXPECT_EQ(game->count(), 2) << "the module's two stars, one error each";
    ASSERT_EQ(game->picarr.size(), 2u);
    // The second tap at 2.5 s hits the error already found at 0.5 s; count and stars staying at 1
    // show that it scores once.
    run(4, tapLine(0.5, *game->picarr[0]) + tapLine(2.5, *game->picarr[0]), {{1.0, LORVANE_BINARY_DIR "/proofreading_lesson.png"}});
    EXPECT_EQ(game->rightNum, 1);
    EXPECT_EQ(testStars(), 1);
    run(2, tapLine(0.5, *game->getChildByName("mcDone")));
    EXPECT_EQ(fieldText(*game, "mcScore"), "You found 1/2 errors.");
    run(3, tapLine(0.5, *game->picarr[1]), {{1.5, LORVANE_BINARY_DIR "/proofreading_lesson_done.png"}});
    EXPECT_EQ(game->rightNum, 1) << "no taps on errors after Done";
    EXPECT_EQ(slideName(), "go") << "Done does not end the game";
}

TEST_F(ProofreadingLessonTest, FindingBothErrorsWinsTwoStarsAndTheLessonGoesOn) {
    // Tapped in reverse, second error first, so the win does not hang on the order in the text.
    run(6, tapLine(0.5, *game->picarr[1]) + tapLine(3, *game->picarr[0]));
    EXPECT_EQ(testStars(), 2);
    harness.advance(3000);
    EXPECT_NE(slideName(), "go") << "the game finished, the go slide's flow went on";
}

class TapTypeLessonTest : public TextGameLessonTest {
protected:
    void SetUp() override {
        TextGameLessonTest::SetUp();
        useGame("TapType.pkg", "com.lorvane.data.games.Fixture_G114",
                {{"LS_01_01_T01", "I have [event=n]three[/event] red apples and [event=m]two[/event] pears."}});
        // The text stays open for typing: the go slide waits for Next after its game.
        const std::string script = readFile(LORVANE_SOURCE_DIR "/tests/fixtures/lesson/Script/LS_01_01.xml");
        // Must match the lesson script to the newline and the six spaces. replaced() returns the
        // text unchanged when nothing matches, so without the ASSERT the slide would keep its flow
        // and the test would fail far from the cause.
        const std::string go = "<flow type=\"func\" name=\"hideSpeech\" param=\"LS_01_01_003\"/>\n      <flow type=\"func\" name=\"goNextSlide\"/>\n";
        ASSERT_NE(script.find(go), std::string::npos);
        write("Script/LS_01_01.xml", replaced(script, go, ""));
    }
};

TEST_F(TapTypeLessonTest, NextShowsAtOnceAndTheTypedWordOutlivesTheSlide) {
    auto game = toTheGoSlide<GameClickEnterText>();
    ASSERT_TRUE(game);
    auto next = Global::controlPanel<display::ControlPanel>()->btnNext();
    EXPECT_TRUE(next->visible()) << "the game finished as it started";
    ASSERT_EQ(game->picarr.size(), 2u);
    run(1, tapLine(0.3, *game->picarr[0]));
    ASSERT_TRUE(game->dialog()->visible());
    const auto ok = game->dialog()->btOK()->getBounds(&harness.stage());
    const std::string at = " " + std::to_string(ok.x + ok.width / 2) + " " + std::to_string(ok.y + ok.height / 2);
    // Typing at 0.2 s, the picture at 0.6 s and OK at 1.0 s: the picture catches the dialog with
    // the word in it, before OK closes it.
    run(2, "0.2 text four\n1.0 down" + at + "\n1.1 up" + at + "\n", {{0.6, LORVANE_BINARY_DIR "/tap_type_lesson_typing.png"}});
    EXPECT_FALSE(game->dialog()->visible());
    EXPECT_EQ(fieldText(*game, "t1"), "I have four red apples and two pears.");

    // On to the act slide and back: the game is made anew with the word typed.
    Global::slideControl()->gotoNextSlide();
    harness.advance(2000);
    ASSERT_NE(slideName(), "go");
    Global::slideControl()->gotoSlideByName("go");
    harness.advance(3000);
    ASSERT_EQ(slideName(), "go");
    // Fetched again by name, because the old pointer still holds the game from before the slide
    // change.
    game = std::dynamic_pointer_cast<GameClickEnterText>(Global::module()->getChildByName("LS_01_01_G001"));
    ASSERT_TRUE(game);
    EXPECT_EQ(fieldText(*game, "t1"), "I have four red apples and two pears.");
    // Tapping the word again opens the dialog with the kept answer already in it.
    run(1, tapLine(0.3, *game->picarr[0]));
    EXPECT_EQ(game->dialog()->text(), "four");
}

}  // namespace
}  // namespace lorvane
