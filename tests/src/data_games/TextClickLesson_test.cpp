// The fixture key-word game as the go slide's game of the lesson fixture (tests/fixtures/lesson),
// played headless by taps on its key words and on the help button.
#include <gtest/gtest.h>

#include <string>

#include "src/data/games/TextClick.hpp"
#include "src/display/ButtonControlHelp.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/display/Counter.hpp"
#include "tests/src/data_games/FixtureTextClickGame.hpp"
#include "tests/src/data_games/TextLessonFixture.hpp"

namespace lorvane {
namespace {

using data::games::TextClick;
using testing::games::FixtureTextClickGame;

// Plays the key-word game inside a whole lesson, so the checks also reach the star counter, the
// panel's help button and the change of slides.
class TextClickLessonTest : public testing::TextLessonTest {
protected:
    void SetUp() override {
        TextLessonTest::SetUp();
        FixtureTextClickGame::registerCode();
        useGame("TextClickGame.pkg", FixtureTextClickGame::CLASS, {{FixtureTextClickGame::TEXT_ID, FixtureTextClickGame::TEXT}});
    }

    void toTheGoSlide() {
        // Game and help button exist only once the lesson has reached this slide, so each test
        // calls this before using either member.
        game = TextLessonTest::toTheGoSlide<FixtureTextClickGame>();
        ASSERT_TRUE(game);
        help = Global::controlPanel<display::ControlPanel>()->btnHelp();
    }

    // Counted from the links in the game's text fields, independently of the stars, so the two can
    // differ.
    [[nodiscard]] int unclicked() const { return TextClick::numUnclicked(game->fields()); }

    rt::Ptr<FixtureTextClickGame> game;
    rt::Ptr<display::ButtonControlHelp> help;
};

TEST_F(TextClickLessonTest, TapsFindTheKeyWordsOnceEachAndTheHelpBlinksTheOneLeft) {
    toTheGoSlide();
    // Stops the test here on a mismatch, since the taps below index this list up to 2.
    ASSERT_EQ(game->picarr.size(), 3u) << "one hit area per key word";
    EXPECT_EQ(game->wordarr, (std::vector<std::string>{"ten", "ten|2", "five"}));
    EXPECT_EQ(game->count(), 2) << "the module's two stars, one key word each";
    EXPECT_TRUE(help->visible());
    EXPECT_FALSE(help->clickFunc().isNil()) << "the help button blinks a key word";

    // ten (both ten links turn blue), ten again after its sound (counts nothing), help, then five
    // (no sound: counted at once, the game ends).
    // The fixture's panel art draws no Help button: its taps are clicks on the panel's button.
    run(8, tapLine(0.5, *game->picarr[0]) + tapLine(5, *game->picarr[0]));
    // The tap on ten marked two of the three links, yet it earned a single star.
    EXPECT_EQ(unclicked(), 1);
    EXPECT_EQ(testStars(), 1);
    display::ControlPanelButton::clickOn(help);
    EXPECT_FALSE(help->visible()) << "hidden while the hint blinks";
    // Runs long enough for the hint to end, with the picture taken while it is still blinking.
    run(2, "", {{0.3, LORVANE_BINARY_DIR "/textclick_hint.png"}});
    EXPECT_TRUE(help->visible()) << "back after the hint";
    run(4, tapLine(0.5, *game->picarr[2]));
    EXPECT_EQ(unclicked(), 0);
    EXPECT_EQ(testStars(), 2);
    const auto& pairs = game->topicOptions.asDict().get("t1").asDict().get("clickText").asList();
    // An entry grows from two elements to three when its own key word is found. Turning blue along
    // with another link does not add the third.
    EXPECT_EQ(pairs[0].asList().size(), 3u) << "ten found once";
    EXPECT_EQ(pairs[1].asList().size(), 2u) << "ten|2 turned blue with ten but was not found itself";
    EXPECT_EQ(pairs[2].asList().back().toString(), "true");
    EXPECT_GE(find("The number of un-clicked key texts is: 1"), 0) << "the hint found five";
    EXPECT_FALSE(help->visible()) << "hidden once the game has ended";
}

TEST_F(TextClickLessonTest, AModuleAskingMoreThanTheKeyWordsHasAStarSlotPerKeyWordAndEnds) {
    // The changed script has to be written before the lesson gets to the slide that uses it.
    write("Script/LS_01_01.xml", replaced(readFile(LORVANE_SOURCE_DIR "/tests/fixtures/lesson/Script/LS_01_01.xml"),
                                          "numCounter=\"2\"", "numCounter=\"5\""));
    toTheGoSlide();
    // The smaller number wins: 5 asked for and 3 key words in the text give 3 slots.
    EXPECT_EQ(game->count(), 3) << "the text's three key words";
    const auto& panel = Global::controlPanel<display::ControlPanel>();
    EXPECT_EQ(panel->counterMc()->Total, 3);
    // The second link is already blue from the first tap, but a tap of its own still earns its
    // star. The seconds left after the last tap give the lesson time to move on.
    run(12, tapLine(0.5, *game->picarr[0]) + tapLine(4, *game->picarr[1]) + tapLine(8, *game->picarr[2]));
    EXPECT_EQ(testStars(), 3);
    EXPECT_NE(slideName(), "go") << "the game ended and the lesson went on";
}

TEST_F(TextClickLessonTest, LeavingTheSlideMidHintTakesTheCoverOffAndHandsTheHelpBack) {
    toTheGoSlide();
    display::ControlPanelButton::clickOn(help);
    run(0.5, "");
    // Makes sure the cover is up, as its absence after the slide change would otherwise prove
    // nothing.
    ASSERT_TRUE(TextClick::MASK()->parent()) << "the hint is blinking";
    Global::slideControl()->gotoNextSlide();
    harness.advance(500);
    EXPECT_FALSE(TextClick::MASK()->parent()) << "no invisible cover over the next slide";
    // The button belongs to the panel and outlives the game, so the action must be taken off it
    // when the slide goes.
    EXPECT_TRUE(help->clickFunc().isNil()) << "the removed game's help action is gone";
}

}  // namespace
}  // namespace lorvane
