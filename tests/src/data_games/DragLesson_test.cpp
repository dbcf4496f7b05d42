// The fixture drag game as the go slide's game of the lesson fixture (tests/fixtures/lesson), played
// headless by an input script and, with the configuration's demonstration mode, by the hand.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "runtime/app/InputScript.hpp"
#include "runtime/app/LaunchOptions.hpp"
#include "runtime/backend/headless/HeadlessRunner.hpp"
#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "tests/src/data/ShellFixture.hpp"
#include "tests/src/data_games/FixtureDragGame.hpp"

namespace lorvane {
namespace {

using testing::games::FixtureDragGame;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

class DragLessonTest : public testing::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        utils::Tween::updateAll();  // the tween clock of an earlier test's run would delay this one's
        FixtureDragGame::registerCode();
        // The module's game package: the fixture drag game under the module's game name.
        std::string package = readFile(LORVANE_SOURCE_DIR "/tests/fixtures/games/DragGame.pkg");
        replaceAll(package, FixtureDragGame::CLASS, "com.lorvane.data.games.LS_01_01_G001");
        replaceAll(package, "<package>", "<package main=\"com.lorvane.data.DataLoadBase\" frameRate=\"30\">");
        write("Data/Games/LS_01_01_G001.pkg", package);
    }

    void TearDown() override {
        // Leaving the slide cleans the game up: placed items and their spots hold each other by name.
        if (game) game->gc();
        ShellTest::TearDown();
    }

    /// Plays the module up to its go slide, whose game is the drag game.
    void toTheGoSlide() {
        startTopLevel("LS_01_01.pkg");
        // The slides before it move on by themselves; the game holds the go slide.
        for (int i = 0; i < 60 && !(Global::slideControl() && Global::module() && slideName() == "go"); ++i) harness.advance(500);
        harness.advance(3000);
        ASSERT_EQ(slideName(), "go");
        game = std::dynamic_pointer_cast<FixtureDragGame>(Global::module()->getChildByName("LS_01_01_G001"));
        ASSERT_TRUE(game);
        harness.clearTraces();
    }

    /// A headless run of `seconds` from now, with the input script and screenshots at the given times.
    void run(double seconds, const std::string& script, std::vector<rt::ScreenshotRequest> shots) {
        rt::LaunchOptions options;
        options.headless = true;
        options.seconds = seconds;
        options.screenshots = std::move(shots);
        rt::InputScript steps;
        if (!script.empty()) {
            std::string error;
            auto loaded = rt::InputScript::load(script, error);
            ASSERT_TRUE(loaded) << error;
            steps = std::move(*loaded);
        }
        rt::HeadlessRunner runner(harness.stagePtr(), options, std::move(steps));
        EXPECT_EQ(runner.run(), 0);
    }

    [[nodiscard]] int testStars() const {
        auto item = Global::moduleTracker()->getTrackingItem(TrackingDataItem::TEST_STAR_GET);
        return item ? item->value.toInt() : -1;
    }

    rt::Ptr<FixtureDragGame> game;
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
    EXPECT_EQ(game->verdicts, (std::vector<std::string>{"right item1"}));
    EXPECT_EQ(testStars(), 1);
    Config::gameModelling = false;
    data::games::AbstractGameRoot::gameModelling = false;
}

}  // namespace
}  // namespace lorvane
