// The fixture key-word game as the go slide's game of the lesson fixture (tests/fixtures/lesson),
// played headless by taps on its key words and on the help button.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "runtime/app/InputScript.hpp"
#include "runtime/app/LaunchOptions.hpp"
#include "runtime/backend/headless/HeadlessRunner.hpp"
#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/data/games/TextClick.hpp"
#include "src/display/ButtonControlHelp.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/utils/Tween.hpp"
#include "tests/src/data/ShellFixture.hpp"
#include "tests/src/data_games/FixtureTextClickGame.hpp"

namespace lorvane {
namespace {

using data::games::TextClick;
using testing::games::FixtureTextClickGame;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class TextClickLessonTest : public testing::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        utils::Tween::updateAll();
        FixtureTextClickGame::registerCode();
        std::string package = readFile(LORVANE_SOURCE_DIR "/tests/fixtures/templates27/TextClickGame.pkg");
        package = replaced(package, FixtureTextClickGame::CLASS, "com.lorvane.data.games.LS_01_01_G001");
        package = replaced(package, "<package>", "<package main=\"com.lorvane.data.DataLoadBase\" frameRate=\"30\">");
        write("Data/Games/LS_01_01_G001.pkg", package);
        const std::string lang = readFile(LORVANE_SOURCE_DIR "/tests/fixtures/lesson/Lang/LS_01_01.lang");
        write("Lang/LS_01_01.lang", replaced(lang, "</lang>",
                                             std::string("  <item id=\"") + FixtureTextClickGame::TEXT_ID + "\">" +
                                                 FixtureTextClickGame::TEXT + "</item>\n</lang>"));
    }

    void toTheGoSlide() {
        startTopLevel("LS_01_01.pkg");
        harness.advance(15000);
        // The slides before it may go on by themselves; where one waits, Next.
        for (int tries = 0; tries < 3 && slideName() != "go"; ++tries) {
            Global::slideControl()->gotoNextSlide();
            for (int i = 0; i < 40 && slideName() != "go"; ++i) harness.advance(500);
        }
        harness.advance(3000);
        ASSERT_EQ(slideName(), "go");
        game = std::dynamic_pointer_cast<FixtureTextClickGame>(Global::module()->getChildByName("LS_01_01_G001"));
        ASSERT_TRUE(game);
        help = Global::controlPanel<display::ControlPanel>()->btnHelp();
        harness.clearTraces();
    }

    /// "t down x y" and "t+0.1 up x y" at the centre of `object`.
    static std::string tapLine(double t, const rt::DisplayObject& object) {
        const auto box = object.getBounds(object.stage().get());
        const std::string at = " " + std::to_string(box.x + box.width / 2) + " " + std::to_string(box.y + box.height / 2);
        return std::to_string(t) + " down" + at + "\n" + std::to_string(t + 0.1) + " up" + at + "\n";
    }

    void run(double seconds, const std::string& script, std::vector<rt::ScreenshotRequest> shots = {}) {
        const std::string path = LORVANE_BINARY_DIR "/textclick_play.input";
        std::ofstream(path, std::ios::binary) << script;
        rt::LaunchOptions options;
        options.headless = true;
        options.seconds = seconds;
        options.screenshots = std::move(shots);
        std::string error;
        auto steps = rt::InputScript::load(path, error);
        ASSERT_TRUE(steps) << error;
        rt::HeadlessRunner runner(harness.stagePtr(), options, std::move(*steps));
        EXPECT_EQ(runner.run(), 0);
    }

    [[nodiscard]] int testStars() const {
        auto item = Global::moduleTracker()->getTrackingItem(TrackingDataItem::TEST_STAR_GET);
        return item ? item->value.toInt() : -1;
    }
    [[nodiscard]] int unclicked() const { return TextClick::numUnclicked(game->fields()); }

    rt::Ptr<FixtureTextClickGame> game;
    rt::Ptr<display::ButtonControlHelp> help;
};

TEST_F(TextClickLessonTest, TapsFindTheKeyWordsOnceEachAndTheHelpBlinksTheOneLeft) {
    toTheGoSlide();
    ASSERT_EQ(game->picarr.size(), 3u) << "one hit area per key word";
    EXPECT_EQ(game->wordarr, (std::vector<std::string>{"ten", "ten|2", "five"}));
    EXPECT_EQ(game->count(), 2) << "the module's two stars, one key word each";
    EXPECT_TRUE(help->visible());
    EXPECT_FALSE(help->clickFunc().isNil()) << "the help button blinks a key word";

    // ten (both ten links turn blue), ten again after its sound (counts nothing), help, then five
    // (no sound: counted at once, the game ends).
    // The fixture's panel art draws no Help button: its taps are clicks on the panel's button.
    run(8, tapLine(0.5, *game->picarr[0]) + tapLine(5, *game->picarr[0]));
    EXPECT_EQ(unclicked(), 1);
    EXPECT_EQ(testStars(), 1);
    display::ControlPanelButton::clickOn(help);
    EXPECT_FALSE(help->visible()) << "hidden while the hint blinks";
    run(2, "", {{0.3, LORVANE_BINARY_DIR "/textclick_hint.png"}});
    EXPECT_TRUE(help->visible()) << "back after the hint";
    run(4, tapLine(0.5, *game->picarr[2]));
    EXPECT_EQ(unclicked(), 0);
    EXPECT_EQ(testStars(), 2);
    const auto& pairs = game->topicOptions.asDict().get("t1").asDict().get("clickText").asList();
    EXPECT_EQ(pairs[0].asList().size(), 3u) << "ten found once";
    EXPECT_EQ(pairs[1].asList().size(), 2u) << "ten|2 turned blue with ten but was not found itself";
    EXPECT_EQ(pairs[2].asList().back().toString(), "true");
    EXPECT_GE(find("The number of un-clicked key texts is: 1"), 0) << "the hint found five";
    EXPECT_FALSE(help->visible()) << "hidden once the game has ended";
}

TEST_F(TextClickLessonTest, LeavingTheSlideMidHintTakesTheCoverOffAndHandsTheHelpBack) {
    toTheGoSlide();
    display::ControlPanelButton::clickOn(help);
    run(0.5, "");
    ASSERT_TRUE(TextClick::MASK()->parent()) << "the hint is blinking";
    Global::slideControl()->gotoNextSlide();
    harness.advance(500);
    EXPECT_FALSE(TextClick::MASK()->parent()) << "no invisible cover over the next slide";
    EXPECT_TRUE(help->clickFunc().isNil()) << "the removed game's help action is gone";
}

}  // namespace
}  // namespace lorvane
