// The fixture word search (tests/fixtures/templates26/WordSearch.pkg, a symbol without code of its own)
// as the go slide's game of the lesson fixture, played headless to its end: a wrong try, the words
// found in scrambled order and help on the symbol's own button. The lesson's draws are its own, so the
// taps are written from where the generator laid the words.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/event/MouseEvent.hpp"
#include "src/Global.hpp"
#include "src/data/games/GamePuzzleClick.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/display/Counter.hpp"
#include "src/utils/Func.hpp"
#include "tests/src/data_games/LessonGameFixture.hpp"

namespace lorvane {
namespace {

using data::games::GamePuzzleClick;

class WordSearchLessonTest : public testing::games::LessonGameTest<GamePuzzleClick> {
protected:
    void SetUp() override {
        LessonGameTest::SetUp();
        writeGamePackage(LORVANE_SOURCE_DIR "/tests/fixtures/templates26/WordSearch.pkg", "com.lorvane.data.games.WordSearch_G001");
    }

    /// "click x y" at the middle of the word's letter `position`.
    void tap(double at, const std::string& word, int position) {
        const auto point = game->tileAt(game->cellsOf(word)[static_cast<std::size_t>(position)])->localToGlobal({20, 20});
        script << at << " click " << point.x << " " << point.y << "\n";
    }

    std::ostringstream script;
};

TEST_F(WordSearchLessonTest, AWrongTryScrambledFindsAndHelpPlayTheWordSearchToTheEnd) {
    toTheGoSlide();
    EXPECT_EQ(game->count(), 4) << "the module's two stars, two words to a bout";
    auto help = game->getChildByName("helpBtn");
    ASSERT_TRUE(help);
    help->addEventListener(rt::MouseEvent::CLICK, rt::Callback::from([g = game.get()] { g->helpFuc(); }));

    // A wrong try: the first letters of three words.
    tap(0.5, "CAT", 0);
    tap(0.6, "DOG", 0);
    tap(0.7, "SUN", 0);
    // FROG tapped out of order.
    tap(2.0, "FROG", 2);
    tap(2.1, "FROG", 0);
    tap(2.2, "FROG", 3);
    tap(2.3, "FROG", 1);
    const auto helpAt = help->localToGlobal({60, 25});
    script << 2.8 << " click " << helpAt.x << " " << helpAt.y << "\n";
    tap(5.6, "SUN", 2);
    tap(5.7, "SUN", 1);
    tap(5.8, "SUN", 0);
    tap(8.0, "CAT", 1);
    tap(8.1, "CAT", 2);
    tap(8.2, "CAT", 0);
    tap(8.5, "DOG", 2);
    tap(8.6, "DOG", 0);
    tap(8.7, "DOG", 1);
    const std::string path = LORVANE_BINARY_DIR "/wordsearch.input";
    std::ofstream(path) << script.str();

    run(11, path, {{0.65, LORVANE_BINARY_DIR "/wordsearch_lesson_picked.png"}, {2.95, LORVANE_BINARY_DIR "/wordsearch_lesson_help.png"},
                   {6.5, LORVANE_BINARY_DIR "/wordsearch_lesson_mid.png"}});
    for (const char* word : {"CAT", "DOG", "SUN", "FROG"}) {
        EXPECT_TRUE(game->wordFound(word)) << word;
        for (int at : game->cellsOf(word)) EXPECT_EQ(game->tileAt(at)->currentFrame(), 3) << word;
    }
    EXPECT_GE(find("\"tryAgain\""), 0) << "the wrong try asked for its sound (the lesson fixture has none: taken as ended)";
    EXPECT_FALSE(utils::Func::addShadeFlag);
    EXPECT_TRUE(game->saveList.empty());
    EXPECT_GE(find("[WorkFlow] -- Run item 3 of 6: [func] hideSpeech"), 0) << "Game_Finish completed the game item";
}

TEST_F(WordSearchLessonTest, AModuleAskingMoreWordsThanTheGridHoldsHasAStarSlotPerBoutAndEnds) {
    // Three stars of two words each ask for six words; the grid hides four.
    std::string lesson = readFile(LORVANE_SOURCE_DIR "/tests/fixtures/lesson/Script/LS_01_01.xml");
    replaceAll(lesson, "numCounter=\"2\"", "numCounter=\"3\"");
    write("Script/LS_01_01.xml", lesson);
    toTheGoSlide();
    EXPECT_EQ(game->count(), 4) << "the four words";
    const auto& panel = Global::controlPanel<display::ControlPanel>();
    EXPECT_EQ(panel->counterMc()->Total, 2) << "two bouts of two words: two star slots, not three";
    double at = 0.5;
    for (const char* word : {"CAT", "DOG", "SUN", "FROG"}) {
        for (int position = 0; position < static_cast<int>(game->cellsOf(word).size()); ++position) tap(at + 0.1 * position, word, position);
        at += 2.5;
    }
    const std::string path = LORVANE_BINARY_DIR "/wordsearch_more.input";
    std::ofstream(path) << script.str();
    run(12, path, {});
    for (const char* word : {"CAT", "DOG", "SUN", "FROG"}) EXPECT_TRUE(game->wordFound(word)) << word;
    EXPECT_GE(find("[WorkFlow] -- Run item 3 of 6: [func] hideSpeech"), 0) << "Game_Finish completed the game item";
    EXPECT_NE(slideName(), "go") << "and the lesson went on";
}

TEST_F(WordSearchLessonTest, AGridTooSmallForItsWordsIsATracedErrorNamingTheSymbol) {
    std::string package = readFile(LORVANE_SOURCE_DIR "/tests/fixtures/templates26/WordSearch.pkg");
    replaceAll(package, "<field name=\"lineWord\">8</field>", "<field name=\"lineWord\">3</field>");
    replaceAll(package, "<field name=\"rowWord\">8</field>", "<field name=\"rowWord\">3</field>");
    const std::string path = LORVANE_BINARY_DIR "/WordSearchTooSmall.pkg";
    std::ofstream(path) << package;
    writeGamePackage(path, "com.lorvane.data.games.WordSearch_G001");
    startTopLevel("LS_01_01.pkg");
    for (int i = 0; i < 60 && find("is too small for its words") < 0; ++i) harness.advance(500);
    EXPECT_GE(find("Error: [GamePuzzleClick] -- The grid of 3 x 3 cells of com.lorvane.data.games.LS_01_01_G001 is too small for its words."), 0)
        << "FROG fits in no row, column or diagonal of three";
}

}  // namespace
}  // namespace lorvane
