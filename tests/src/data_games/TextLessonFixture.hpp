#pragma once
// A text game of tests/fixtures/templates27 as the go slide's game of the lesson fixture
// (tests/fixtures/lesson): its package becomes the module's game package LS_01_01_G001 and its texts join
// the module's language file; the lesson is played headless up to the go slide, then by input scripts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/app/InputScript.hpp"
#include "runtime/app/LaunchOptions.hpp"
#include "runtime/backend/headless/HeadlessRunner.hpp"
#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/utils/Tween.hpp"
#include "tests/src/data/ShellFixture.hpp"

namespace lorvane::testing {

class TextLessonTest : public ShellTest {
protected:
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string replaced(std::string text, const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }

    /// The fixture package `package` (under templates27) as the module's game, its symbol `symbolClass`
    /// named as the go slide's game, with the language items (id, text) added.
    void useGame(const std::string& package, const std::string& symbolClass,
                 const std::vector<std::pair<std::string, std::string>>& texts) {
        utils::Tween::updateAll();
        std::string pkg = readFile(LORVANE_SOURCE_DIR "/tests/fixtures/templates27/" + package);
        pkg = replaced(pkg, symbolClass, "com.lorvane.data.games.LS_01_01_G001");
        pkg = replaced(pkg, "<package>", "<package main=\"com.lorvane.data.DataLoadBase\" frameRate=\"30\">");
        write("Data/Games/LS_01_01_G001.pkg", pkg);
        std::string items;
        for (const auto& [id, text] : texts) items += "  <item id=\"" + id + "\">" + text + "</item>\n";
        const std::string lang = readFile(LORVANE_SOURCE_DIR "/tests/fixtures/lesson/Lang/LS_01_01.lang");
        write("Lang/LS_01_01.lang", replaced(lang, "</lang>", items + "</lang>"));
    }

    /// Starts the lesson and plays it up to its go slide; the game on it, or null.
    template <class Game>
    rt::Ptr<Game> toTheGoSlide() {
        startTopLevel("LS_01_01.pkg");
        harness.advance(15000);
        // The slides before it may go on by themselves; where one waits, Next.
        for (int tries = 0; tries < 3 && slideName() != "go"; ++tries) {
            Global::slideControl()->gotoNextSlide();
            for (int i = 0; i < 40 && slideName() != "go"; ++i) harness.advance(500);
        }
        harness.advance(3000);
        EXPECT_EQ(slideName(), "go");
        harness.clearTraces();
        return std::dynamic_pointer_cast<Game>(Global::module()->getChildByName("LS_01_01_G001"));
    }

    /// "t down x y" and "t+0.1 up x y" at the centre of `object`.
    static std::string tapLine(double t, const rt::DisplayObject& object) {
        const auto box = object.getBounds(object.stage().get());
        const std::string at = " " + std::to_string(box.x + box.width / 2) + " " + std::to_string(box.y + box.height / 2);
        return std::to_string(t) + " down" + at + "\n" + std::to_string(t + 0.1) + " up" + at + "\n";
    }

    /// Runs the stage headless for `seconds` with the input `script` (in this test's own app folder).
    void run(double seconds, const std::string& script, std::vector<rt::ScreenshotRequest> shots = {}) {
        const std::string path = (_root / "play.input").string();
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

    /// The stars won in the module so far; -1 before any.
    [[nodiscard]] int testStars() const {
        auto item = Global::moduleTracker()->getTrackingItem(TrackingDataItem::TEST_STAR_GET);
        return item ? item->value.toInt() : -1;
    }
};

}  // namespace lorvane::testing
