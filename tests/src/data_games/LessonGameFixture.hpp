#pragma once
// A fixture game package played as the go slide's game of the lesson fixture (tests/fixtures/lesson):
// the package is written as the module's game under the module's game name, the module is played up
// to its go slide, and headless runs follow with an input script and screenshots.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/app/InputScript.hpp"
#include "runtime/app/LaunchOptions.hpp"
#include "runtime/backend/headless/HeadlessRunner.hpp"
#include "src/utils/Tween.hpp"
#include "tests/src/data/ShellFixture.hpp"

namespace lorvane::testing::games {

template <class Game>
class LessonGameTest : public ShellTest {
protected:
    static constexpr const char* GAME_NAME = "LS_01_01_G001";

    /// Writes the fixture package at `path`, its game symbol `gameClass` renamed to the module's game.
    void writeGamePackage(const std::string& path, const std::string& gameClass) {
        utils::Tween::updateAll();  // the tween clock of an earlier test's run would delay this one's
        std::string package = readFile(path);
        replaceAll(package, gameClass, std::string("com.lorvane.data.games.") + GAME_NAME);
        replaceAll(package, "<package>", "<package main=\"com.lorvane.data.DataLoadBase\" frameRate=\"30\">");
        write(std::string("Data/Games/") + GAME_NAME + ".pkg", package);
    }

    void TearDown() override {
        // Leaving the slide cleans the game up.
        if (game) game->gc();
        ShellTest::TearDown();
    }

    /// Plays the module up to its go slide, whose game is the fixture game.
    void toTheGoSlide() {
        startTopLevel("LS_01_01.pkg");
        // The slides before it move on by themselves; the game holds the go slide.
        for (int i = 0; i < 60 && !(Global::slideControl() && Global::module() && slideName() == "go"); ++i) harness.advance(500);
        harness.advance(3000);
        ASSERT_EQ(slideName(), "go");
        game = std::dynamic_pointer_cast<Game>(Global::module()->getChildByName(GAME_NAME));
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

    rt::Ptr<Game> game;

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void replaceAll(std::string& text, const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
};

}  // namespace lorvane::testing::games
