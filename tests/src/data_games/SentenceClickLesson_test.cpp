// The fixture read-along page (tests/fixtures/templates27/SentenceClickGame.pkg) as the go slide's
// game of the lesson fixture: read at slide build, taps on its sentences, the audio-replay button.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "src/data/games/GameSentenceClick.hpp"
#include "src/display/ButtonControlAudioReplay.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/media/Audio.hpp"
#include "src/text/TextKaraoke.hpp"
#include "tests/src/data_games/ReadingLessonFixture.hpp"

namespace lorvane {
namespace {

using data::games::GameSentenceClick;
using text::TextKaraoke;

constexpr std::uint32_t RED = 0xFF0000;
// The character positions used below count in this string: the sentences start at 0, 18 and 38,
// and the space after each belongs to it.
constexpr const char* TEXT = "We read together. Mr. Fox says hello! Do you see the owl? ";

// Puts the read-along page into a copy of the lesson and offers the probes the tests share:
// tapping a character by index, listing the characters of a colour, and asking whether a karaoke
// or a sound is running.
class SentenceClickLessonTest : public testing::games::ReadingLessonTest<GameSentenceClick> {
protected:
    void SetUp() override {
        // Has to run first, as the calls after it edit the lesson's files under `_root`.
        ReadingLessonTest::SetUp();
        writeGamePackage(LORVANE_SOURCE_DIR "/tests/fixtures/templates27/SentenceClickGame.pkg",
                         "com.lorvane.data.games.Fixture_G028");
        addTexts({{"LS_01_01_R01", "We read together."}, {"LS_01_01_R02", "Mr. Fox says hello!"},
                  {"LS_01_01_R03", "Do you see the owl?"}});
        // A sound has the same id as the text it reads, so a tap on a sentence can be checked by
        // the id of its sound.
        addSounds({{"LS_01_01_R01", "LS_01_01_001"}, {"LS_01_01_R02", "LS_01_01_002"}, {"LS_01_01_R03", "LS_01_01_003"}});
        // The page is the slide's only item: no speech item before it stops its reading.
        setGoSlide("<flow type=\"game\" name=\"LS_01_01_G001\" hideBefore=\"false\"/><flow type=\"func\" name=\"goNextSlide\"/>");
    }

    /// Plays the module up to the frame the go slide is built on.
    void toTheBuiltGoSlide() {
        startTopLevel("LS_01_01.pkg");
        // Waits in steps of 50 ms, for 30 seconds at most, and stops as soon as the page is on the
        // module. The short step matters: the tests want the reading just begun.
        for (int i = 0; i < 600 && !(Global::slideControl() && Global::module() && slideName() == "go" &&
                                     Global::module()->getChildByName(GAME_NAME));
             ++i)
            harness.advance(50);
        ASSERT_EQ(slideName(), "go");
        game = std::dynamic_pointer_cast<GameSentenceClick>(Global::module()->getChildByName(GAME_NAME));
        ASSERT_TRUE(game);
        ASSERT_TRUE(game->field());
    }

    void tapCharacter(int index) {
        // The box is in the field's own coordinates, so its middle is turned into stage
        // coordinates before the mouse goes there. An index without a box makes `value()` throw.
        const auto box = game->field()->getCharBoundaries(index).value();
        const rt::Point p = game->field()->localToGlobal({box.x + box.width / 2, box.y + box.height / 2});
        harness.moveTo(p.x, p.y);
        harness.click(p.x, p.y);
    }

    [[nodiscard]] std::vector<int> inColour(std::uint32_t colour) const {
        std::vector<int> found;
        const auto& field = *game->field();
        // Asks for one character at a time, so the result shows exactly where a colour starts and
        // ends.
        for (int i = 0; i < field.length(); ++i)
            if (field.getTextFormat(i, i + 1).color == colour) found.push_back(i);
        return found;
    }
    /// Whether a karaoke on the page's field colours it now.
    [[nodiscard]] bool reading() const {
        const auto karaokes = TextKaraoke::list(*game->field());
        // A removed karaoke can still be in the list, and one that has not begun colours nothing;
        // neither counts as reading.
        return std::any_of(karaokes.begin(), karaokes.end(), [](const auto& k) { return !k->isRemove() && k->tweenObjStart(); });
    }
    [[nodiscard]] static bool playing(const std::string& id) {
        const auto keys = Global::audio()->keys();
        return std::find(keys.begin(), keys.end(), id) != keys.end();
    }
    [[nodiscard]] static rt::Ptr<display::ButtonControlAudioReplay> replayButton() {
        return Global::controlPanel<display::ControlPanel>()->btnAudioReplay();
    }
};

TEST_F(SentenceClickLessonTest, ReadsAtSlideBuildAndATapColoursExactlyItsSentenceRed) {
    toTheBuiltGoSlide();
    EXPECT_EQ(game->field()->text(), TEXT) << "made from the three texts, each followed by a space";
    // Three and not four: the full stop in "Mr." does not end a sentence.
    ASSERT_EQ(game->highlight()->sentences().size(), 3u);
    EXPECT_TRUE(reading()) << "the karaoke runs from the slide's build";
    EXPECT_TRUE(playing("LS_01_01_R01"));
    EXPECT_FALSE(replayButton()->clickFunc().isNil()) << "the audio-replay button reads the page";
    run(1, "", {{0.8, LORVANE_BINARY_DIR "/sentence_click_reading.png"}});
    EXPECT_TRUE(reading());
    // Clears the log so that the sound found in it next can only come from the tap.
    harness.clearTraces();

    // Sentence two covers 18 to 37, so 25 is well inside it.
    tapCharacter(25);  // in "Mr. Fox says hello!"
    EXPECT_FALSE(reading()) << "the tap stops the karaoke";
    EXPECT_TRUE(harness.traced("Start to play effect: LS_01_01_R02"));
    std::vector<int> second;
    // "Mr. Fox says hello!" has 19 characters, and with its space it fills 18 to 37. Comparing the
    // whole list also proves that no neighbour turned red.
    for (int i = 18; i < 38; ++i) second.push_back(i);
    EXPECT_EQ(inColour(RED), second) << "\"Mr. Fox says hello! \", the space after its \"!\" included";
    run(0.5, "", {{0.2, LORVANE_BINARY_DIR "/sentence_click_red.png"}});

    display::ControlPanelButton::clickOn(replayButton());
    EXPECT_TRUE(inColour(RED).empty()) << "the replay clears the red sentence";
    EXPECT_TRUE(reading());
    EXPECT_TRUE(playing("LS_01_01_R01")) << "read again from the start";

    // Taps and replays never finish the page: its item stays open.
    tapCharacter(45);
    // Eight seconds give the workflow time to move on if a tap or the replay had closed the item;
    // -1 means that the line for item 2 was not logged.
    run(8, "", {});
    EXPECT_EQ(find("[WorkFlow] -- Run item 2 of"), -1);
    EXPECT_EQ(slideName(), "go");
}

TEST_F(SentenceClickLessonTest, LeavingTheSlideGivesTheReplayButtonBackItsAction) {
    toTheBuiltGoSlide();
    // Checked before leaving, because an action that was nil from the start would make the check
    // after the slide change prove nothing.
    const rt::Value before = replayButton()->clickFunc();
    ASSERT_FALSE(before.isNil());
    Global::slideControl()->gotoNextSlide();
    // Gives the slide change time to finish and the old page time to be removed.
    harness.advance(1500);
    ASSERT_NE(slideName(), "go");
    EXPECT_TRUE(replayButton()->clickFunc().isNil()) << "the removed page's replay is gone";
    game.reset();  // cleaned up with its slide
}

TEST_F(SentenceClickLessonTest, APageWithoutItsTextStillReadsItsSounds) {
    std::string package = readFile(LORVANE_SOURCE_DIR "/tests/fixtures/templates27/SentenceClickGame.pkg");
    // Cuts the text child out of the package, from its indent up to and including the line break.
    // This relies on the element standing on one line.
    const auto con = package.find("    <child name=\"con\"");
    package.erase(con, package.find('\n', con) + 1 - con);
    const std::string path = LORVANE_BINARY_DIR "/sentence_click_without_text.pkg";
    std::ofstream(path, std::ios::binary) << package;
    writeGamePackage(path, "com.lorvane.data.games.Fixture_G028");
    startTopLevel("LS_01_01.pkg");
    // Waits here on its own because `toTheBuiltGoSlide()` insists on a text field, which this page
    // lacks.
    for (int i = 0; i < 600 && !(Global::module() && slideName() == "go" && Global::module()->getChildByName(GAME_NAME)); ++i)
        harness.advance(50);
    game = std::dynamic_pointer_cast<GameSentenceClick>(Global::module()->getChildByName(GAME_NAME));
    ASSERT_TRUE(game);
    EXPECT_FALSE(game->field());
    EXPECT_TRUE(game->highlight()->sentences().empty()) << "nothing to tap";
    // The reading does not depend on the field: without text there is no sentence to tap, yet the
    // first sound starts at the slide's build.
    EXPECT_TRUE(playing("LS_01_01_R01")) << "the sounds play all the same";
    harness.clearTraces();
    run(6, "", {});
    // The item stays open here too, so a page without text does not skip to the next slide once
    // its sounds have had six seconds to play.
    EXPECT_EQ(find("[WorkFlow] -- Run item 2 of"), -1);
    EXPECT_EQ(slideName(), "go");
}

}  // namespace
}  // namespace lorvane
