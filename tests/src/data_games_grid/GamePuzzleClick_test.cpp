// The word search on a code-made tile symbol: the generator (checked by an independent scan of the
// grid by columns and rows), the tiles, selecting and judging, the default continuation after a
// found word, help and the ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "runtime/core/Error.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Timeline.hpp"
#include "runtime/text/TextField.hpp"
#include "src/data/games/GamePuzzleClick.hpp"
#include "src/data/games/LetterGrid.hpp"
#include "src/events/GameEvent.hpp"
#include "src/utils/Random.hpp"
#include "tests/src/data_games/GameFixture.hpp"
#include "tests/src/media/AudioFixture.hpp"

namespace lorvane::data::games {
namespace {

using testing::games::GameTest;
using G = GamePuzzleClick;

/// The tile symbol: frames 1 to 3, the tap area `hit` (30 x 30) and the letter field `word`.
rt::Ptr<rt::Clip> makeTile() {
    // Built once and shared by the tiles of every game here. The two lambdas make a new hit area
    // and a new field at each call, so tiles share the timeline but not their children.
    static auto timeline = [] {
        auto tl = std::make_shared<rt::Timeline>();
        tl->totalFrames = 3;
        tl->children.push_back({"hit", 1, 3, [] {
                                    auto hit = rt::make<rt::Container>();
                                    hit->graphics().beginFill(0xFFFFFF);
                                    hit->graphics().drawRect(0, 0, 30, 30);
                                    return rt::Ptr<rt::DisplayObject>(hit);
                                }, {}});
        tl->children.push_back({"word", 1, 3, [] {
                                    auto field = rt::make<rt::TextField>();
                                    field->setWidth(30);
                                    field->setHeight(30);
                                    return rt::Ptr<rt::DisplayObject>(field);
                                }, {}});
        return std::shared_ptr<const rt::Timeline>(tl);
    }();
    auto clip = rt::Clip::fromTimeline(timeline);
    // The frame is the tile's state, not an animation: 1 is normal, 2 selected and 3 found. A
    // playing clip would run through these by itself.
    clip->stop();
    return clip;
}

// The empty dict under each word is where the generator writes its results: word, wordLength,
// direction and wordIn. The key keeps the spelling of the list, while "word" holds the form laid
// in the grid.
rt::Value table(std::initializer_list<const char*> words) {
    auto t = rt::Value::dict();
    for (const char* w : words) t.asDict().set(w, rt::Value::dict());
    return t;
}

/// A word-list entry: a holder with the text field `txt`.
rt::Ptr<rt::Container> listEntry(const std::string& name) {
    auto holder = rt::make<rt::Container>();
    // Named after the word itself, so that the entry of a found word can be looked up with
    // getChildByName.
    holder->setName(name);
    auto field = rt::make<rt::TextField>();
    field->setName("txt");
    field->setText(name);
    holder->addChild(field);
    return holder;
}

// Zero-based place in the grid, got from a row-by-row index: with 15 columns, index 31 is column
// 31 % 15 = 1 and row 31 / 15 = 2.
struct Cell {
    int column, row;
};

// Builds, taps and inspects one word search at a time. makeGame returns the new game without
// storing it, while tap, frame, selected and fillerCells work on the member `game`, so a test
// assigns the result before calling them.
class GamePuzzleClickTest : public GameTest {
protected:
    // Several tests seed the shared random source; dropping the generator here keeps a fixed
    // sequence from leaking into the next test.
    void TearDown() override {
        utils::Random::setGenerator({});
        GameTest::TearDown();
    }

    /// The words on a grid of 8 x 8, one question per word, a list entry for each.
    rt::Ptr<G> makeGame(std::initializer_list<const char*> words, std::function<void(G&)> configure = {}) {
        auto made = rt::make<G>();
        made->topicOptions = table(words);
        rt::List items;
        for (const char* w : words) {
            items.emplace_back(w);
            made->addChild(listEntry(w));
        }
        made->topicItem = rt::Value::list(std::move(items));
        made->lineWord = made->rowWord = 8;
        made->tile = makeTile;
        made->setEveryBoutNumber(1);
        made->setCount(static_cast<double>(words.size()));
        // Runs after the defaults and before init, so a test can override the 8 x 8 grid as well
        // as set options, and the game is laid out with the final values.
        if (configure) configure(*made);
        made->addEventListener(events::GameEvent::GAME_FINISH, rt::Callback::from([this] { ++finished; }));
        root->addChild(made);
        made->init();
        made->start();
        h.advanceFrames(1);
        return made;
    }

    // Taps the middle of the 30 x 30 tile. Tiles stand 29.7 apart and so overlap their neighbours
    // by 0.3, which makes a point on the edge ambiguous.
    void tap(int index) {
        const auto at = game->tileAt(index)->localToGlobal({15, 15});
        h.click(at.x, at.y);
    }
    /// A filler cell next to nothing in particular: the first cell of no word.
    [[nodiscard]] std::vector<int> fillerCells() const {
        std::vector<int> out;
        // A tile of a word carries a dict in "obj"; a tile without one is filler. The indices come
        // out in ascending order.
        for (int i = 0; i < game->lineWord * game->rowWord; ++i)
            if (!game->tileAt(i)->get("obj").isDict()) out.push_back(i);
        return out;
    }
    [[nodiscard]] std::vector<int> selected() const {
        std::vector<int> out;
        // The name is "tile_" and the index, so cutting five characters turns "tile_17" into 17.
        // The result follows the order of saveList.
        for (const auto& t : game->saveList) out.push_back(std::stoi(t->name().substr(5)));
        return out;
    }
    [[nodiscard]] int frame(int index) const { return game->tileAt(index)->currentFrame(); }

    rt::Ptr<G> game;
    // Counts the finish events instead of noting that one came, so an expected 1 also rules out a
    // second ending.
    int finished = 0;
};

/// Reads the grid by columns and rows: the letters of `cells` along (dc, dr) from a start, filler only.
std::vector<std::string> fillerRuns(const rt::List& cells, int columns, int rows, int dc, int dr) {
    // Makes one run per start cell, ending before the first word cell or at the edge; a start on a
    // word cell gives an empty run. For a b [word] / d e f read to the right, the runs are "ab",
    // "b", "", "def", "ef" and "f". Unlike G::fillerText it neither wraps nor skips, so it checks
    // the generator by what a player can see in a line.
    std::vector<std::string> runs;
    for (int r0 = 0; r0 < rows; ++r0)
        for (int c0 = 0; c0 < columns; ++c0) {
            std::string run;
            // Both ends of both axes are tested because dc and dr may be negative.
            for (int c = c0, r = r0; c >= 0 && c < columns && r >= 0 && r < rows; c += dc, r += dr) {
                const rt::Value& cell = cells[static_cast<std::size_t>(r * columns + c)];
                if (cell.isDict()) break;
                run += cell.toString();
            }
            runs.push_back(run);
        }
    return runs;
}

TEST_F(GamePuzzleClickTest, TheGeneratorLaysStraightWordsOnCellsOfTheirOwnWithFillerSpellingNone) {
    const std::vector<std::string> words{"CAT", "DOG", "SUN", "FROG"};
    // Twelve fixed seeds give twelve different layouts that can be repeated; the trace names the
    // seed when one fails.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        utils::Random::seed(seed);
        auto generator = rt::make<G>();
        auto t = table({"CAT", "DOG", "SUN", "FROG"});
        const rt::List cells = generator->creatMapArray(t, 15, 15).asList();
        ASSERT_EQ(cells.size(), 225u);
        std::set<int> taken;
        std::set<std::string> used;
        for (const auto& w : words) {
            const rt::Dict& e = t.asDict().get(w).asDict();
            EXPECT_EQ(e.get("word").toString(), LetterGrid::formatWord("a", w)) << "the game's case";
            EXPECT_EQ(e.get("wordLength").toInt(), static_cast<int>(w.size()));
            const std::string name = e.get("direction").toString();
            const auto& d = G::directionNamed(name);
            EXPECT_TRUE(std::find(generator->direction.begin(), generator->direction.end(), name) != generator->direction.end()) << name;
            used.insert(name);
            const rt::List& in = e.get("wordIn").asList();
            ASSERT_EQ(in.size(), w.size());
            // Column and row are compared separately because an index step alone would hide a
            // wrap: from 14 to 15 is a step of 1, yet in a grid 15 wide it jumps from the end of
            // one row to the start of the next.
            const Cell first{in[0].toInt() % 15, in[0].toInt() / 15};
            for (std::size_t i = 0; i < in.size(); ++i) {
                const int at = in[i].toInt();
                const Cell c{at % 15, at / 15};
                EXPECT_EQ(c.column, first.column + static_cast<int>(i) * d.column) << w << " letter " << i << " wraps or bends";
                EXPECT_EQ(c.row, first.row + static_cast<int>(i) * d.row) << w << " letter " << i;
                // insert() reports false for an index already in the set, so two words crossing on
                // a shared letter fail here as well.
                EXPECT_TRUE(taken.insert(at).second) << "cell " << at << " shared";
                const rt::Dict& cell = cells[static_cast<std::size_t>(at)].asDict();
                // A word cell holds the letter in the game's case under "chr" and the untouched
                // list key under "str", here 'c' and "CAT".
                EXPECT_EQ(cell.get("chr").toString(), std::string(1, static_cast<char>(std::tolower(w[i]))));
                EXPECT_EQ(cell.get("str").toString(), w);
            }
        }
        EXPECT_GE(used.size(), 3u) << "four words in four listed directions";
        int filler = 0;
        for (const auto& cell : cells)
            if (!cell.isDict()) {
                ++filler;
                ASSERT_EQ(cell.toString().size(), 1u);
                EXPECT_TRUE(cell.toString()[0] >= 'a' && cell.toString()[0] <= 'z');
            }
        // The four words have 3 + 3 + 3 + 4 = 13 letters and share no cell, which leaves 212 cells
        // for filler.
        EXPECT_EQ(filler, 225 - 13);
        // Searches along the directions the generator may use, as those are the lines in which a
        // second copy of a word would count as a find.
        for (const auto& name : generator->direction) {
            const auto& d = G::directionNamed(name);
            for (const auto& run : fillerRuns(cells, 15, 15, d.column, d.row))
                for (const auto& w : words)
                    EXPECT_EQ(run.find(LetterGrid::formatWord("a", w)), std::string::npos) << w << " hidden in the filler along " << name;
        }
    }
}

TEST_F(GamePuzzleClickTest, FillerWalksRunOnAcrossRowsAndPassOverWordCells) {
    // 3 columns: a b [word] / d e f.
    const rt::List cells{rt::Value("a"), rt::Value("b"), rt::Value::dict({{"chr", "x"}, {"str", "X"}}),
                         rt::Value("d"), rt::Value("e"), rt::Value("f")};
    EXPECT_EQ(G::fillerText(cells, 1), "abdef");
    EXPECT_EQ(G::fillerText(cells, -1), "fedba");
    // Step 3 walks down the columns: 0 and 3 give "ad", 1 and 4 give "be", then 2 is a word cell
    // and is passed over, and 5 gives "f".
    EXPECT_EQ(G::fillerText(cells, 3), "adbe" "f");
    // Step -4 starts at the last cell: 5 and 1 give "fb", 4 and 0 give "ea", and 3 gives "d"
    // because 3 - 4 leaves the grid.
    EXPECT_EQ(G::fillerText(cells, -4), "fbead") << "walks from the last cells backwards";
    // In a grid 15 wide, one row up is -15; one column to the right makes it -14, and one to the
    // left makes it -16.
    EXPECT_EQ(G::indexStep(G::directionNamed(G::LDRU), 15), -14);
    EXPECT_EQ(G::indexStep(G::directionNamed(G::RDLU), 15), -16);
}

TEST_F(GamePuzzleClickTest, BadDirectionsAndGridsTooSmallAreErrorsNamingThem) {
    struct Case {
        std::vector<std::string> directions;
        int columns, rows;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"leftToRight", "diagonal"}, 8, 8, "[GamePuzzleClick] -- \"diagonal\" is not a direction of the word search."},
        {{}, 8, 8, "[GamePuzzleClick] -- \"\" is not a direction of the word search."},
        {{"leftToRight"}, 3, 3, "[GamePuzzleClick] -- The grid of 3 x 3 cells of GamePuzzleClick is too small for its words."},
        {{"upToDown", "leftToRight"}, 2, 2, "[GamePuzzleClick] -- The grid of 2 x 2 cells of GamePuzzleClick is too small for its words."},
    };
    for (const auto& c : cases) {
        auto generator = rt::make<G>();
        generator->direction = c.directions;
        // FROGS needs five cells in a line, so 3 x 3 and 2 x 2 cannot hold it, although AB would
        // fit in both.
        auto t = table({"FROGS", "AB"});
        try {
            (void)generator->creatMapArray(t, c.columns, c.rows);
            // Reached when nothing was thrown; without it such a case would pass unnoticed.
            ADD_FAILURE() << c.message;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST_F(GamePuzzleClickTest, TilesStand29Point7ApartInTheGamesCaseAndDebugModeHidesTheFiller) {
    utils::Random::seed(5);
    game = makeGame({"ICE CREAM  CONE", "SUN"}, [](G& g) {
        // The default 8 x 8 has no straight line for twelve letters, so this game needs a larger
        // grid.
        g.lineWord = g.rowWord = 14;
        g.caseIs = "A";
    });
    // The spaces, the double one included, are dropped from the laid word: 3 + 5 + 4 = 12 letters,
    // which is also maxWord. The table is still looked up by the spelling with spaces.
    EXPECT_EQ(game->topicOptions.asDict().get("ICE CREAM  CONE").asDict().get("word").toString(), "ICECREAMCONE");
    EXPECT_EQ(game->maxWord, 12);
    EXPECT_EQ(game->minWord, 3);
    // Covers the start, the end of the first row, the start of the second and the last cell: 195
    // is column 13 and row 13, so x and y are both 29.7 * 13 = 386.1.
    for (int i : {0, 1, 13, 14, 195}) {
        EXPECT_NEAR(game->tileAt(i)->x(), 29.7 * (i % 14), 1e-9) << i;
        EXPECT_NEAR(game->tileAt(i)->y(), 29.7 * (i / 14), 1e-9) << i;
        EXPECT_EQ(game->tileAt(i)->name(), "tile_" + std::to_string(i));
        EXPECT_EQ(frame(i), 1);
    }
    const auto cone = game->cellsOf("ICE CREAM  CONE");
    std::string laid;
    for (int at : cone) laid += LetterGrid::letterField(game->tileAt(at))->text();
    EXPECT_EQ(laid, "ICECREAMCONE");
    EXPECT_EQ(game->tileAt(cone[3])->get("obj").asDict().get("id").toInt(), cone[3]);
    const auto filler = fillerCells();
    const std::string letter = LetterGrid::letterField(game->tileAt(filler.front()))->text();
    EXPECT_TRUE(letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z') << letter;
    EXPECT_FALSE(LetterGrid::letterField(game->tileAt(0))->mouseEnabled());

    // Built by hand and initialised without being started, since the letters already stand in the
    // tiles after init.
    auto debug = rt::make<G>();
    debug->topicOptions = table({"SUN"});
    debug->lineWord = debug->rowWord = 5;
    debug->tile = makeTile;
    debug->debugMode = true;
    debug->setEveryBoutNumber(1);
    debug->setCount(1);
    root->addChild(debug);
    debug->init();
    int shown = 0;
    for (int i = 0; i < 25; ++i) shown += LetterGrid::letterField(debug->tileAt(i))->text().empty() ? 0 : 1;
    EXPECT_EQ(shown, 3) << "only the word's letters stand in the grid";
}

TEST_F(GamePuzzleClickTest, WordsAreFoundInAnyOrderAndTheGameCarriesOnByDefault) {
    game = makeGame({"FROG", "SUN"});
    const auto frog = game->cellsOf("FROG");
    // Taps letters 2, 0, 0 again, 3, 1 and 0. The repeated tap takes letter 0 back out, so the
    // selection reaches four tiles at the last tap and not before.
    tap(frog[2]);
    tap(frog[0]);
    EXPECT_EQ(frame(frog[0]), 2);
    tap(frog[0]);
    EXPECT_EQ(frame(frog[0]), 1) << "a second tap unselects";
    EXPECT_EQ(selected(), (std::vector<int>{frog[2]}));
    tap(frog[3]);
    tap(frog[1]);
    tap(frog[0]);
    EXPECT_TRUE(game->wordFound("FROG")) << "found at the fourth tile, tapped in any order";
    for (int at : frog) {
        EXPECT_EQ(frame(at), 3);
        EXPECT_TRUE(game->tileAt(at)->get("isLocked").toBool());
        EXPECT_EQ(LetterGrid::letterField(game->tileAt(at))->textColor(), 0x0000FFu);
    }
    EXPECT_FALSE(utils::Func::addShadeFlag) << "the default continuation lifts the shade";
    EXPECT_TRUE(game->saveList.empty()) << "and empties the selection";
    EXPECT_EQ(game->currentIndex(), 0) << "and counts the question";
    EXPECT_EQ(game->getChildByName("FROG")->filters().size(), 2u) << "the list entry in its right look";
    tap(frog[1]);
    EXPECT_TRUE(game->saveList.empty()) << "found tiles take no taps";
    h.advance(1200);  // the star of the bout
    // The index moves from 0 to 1 during the 1200 ms of the star, so the next word is tapped after
    // that wait.
    EXPECT_EQ(game->currentIndex(), 1);
    const auto sun = game->cellsOf("SUN");
    for (int at : {sun[1], sun[2], sun[0]}) tap(at);
    h.advance(1200);
    EXPECT_EQ(finished, 1);
}

TEST_F(GamePuzzleClickTest, AModuleAskingMoreQuestionsThanWordsEndsWithTheLastWord) {
    // Set before makeGame, which initialises and starts the game. Three questions for two words
    // could not be finished, so the game cuts the number to 2, and the star slots with it.
    setNumCounter(3);
    game = makeGame({"FROG", "SUN"}, [](G& g) { g.setName("Search_G001"); });
    EXPECT_TRUE(h.traced("Search_G001: numCounter 3 asks for more questions than the 2 words; the game asks 2"));
    EXPECT_EQ(panel->starSlots, 2);
    for (const char* word : {"SUN", "FROG"}) {
        for (int at : game->cellsOf(word)) tap(at);
        h.advance(1200);
    }
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true}));
    EXPECT_EQ(finished, 1);
}

TEST_F(GamePuzzleClickTest, AccentedWordsLieOneLetterPerTileAndAreFound) {
    game = makeGame({"ÉTÉ", "CAFÉ"});
    // É takes two bytes in UTF-8, so ÉTÉ is five bytes but three letters, and CAFÉ five bytes but
    // four. Cutting by bytes would give five cells for both.
    ASSERT_EQ(game->cellsOf("ÉTÉ").size(), 3u);
    ASSERT_EQ(game->cellsOf("CAFÉ").size(), 4u);
    std::string shown;
    for (int at : game->cellsOf("ÉTÉ")) shown += LetterGrid::letterField(game->tileAt(at))->text();
    EXPECT_EQ(shown, "été") << "whole letters in the case rule, no broken bytes";
    for (int at : game->cellsOf("ÉTÉ")) tap(at);
    EXPECT_TRUE(game->wordFound("ÉTÉ")) << "found at its third tile";
    h.advance(1200);
    for (int at : game->cellsOf("CAFÉ")) tap(at);
    h.advance(1200);
    EXPECT_EQ(finished, 1);
}

// With CAT and PARROT the word lengths run from 3 to 6. A selection that contains filler is left
// alone at three tiles and judged at six, the longest length. hasWrongResetTile then decides
// whether the six tiles stay selected or are cleared.
TEST_F(GamePuzzleClickTest, SelectionsWithFillerAreJudgedAtTheLongestWordAndWrongOnesWait) {
    struct Case {
        bool reset;
        std::size_t kept;
    };
    for (const auto& c : std::vector<Case>{{false, 6}, {true, 0}}) {
        const bool reset = c.reset;
        const std::size_t kept = c.kept;
        game = makeGame({"CAT", "PARROT"}, [reset](G& g) { g.hasWrongResetTile = reset; });
        const auto cat = game->cellsOf("CAT");
        const auto filler = fillerCells();
        tap(cat[0]);
        tap(cat[1]);
        tap(filler[0]);
        EXPECT_EQ(game->saveList.size(), 3u) << "three tiles with a filler one: not judged";
        tap(filler[1]);
        tap(filler[2]);
        tap(filler[3]);
        EXPECT_EQ(game->saveList.size(), kept) << "wrong at six";
        EXPECT_FALSE(utils::Func::addShadeFlag);
        EXPECT_FALSE(game->wordFound("CAT"));
        if (!reset) {
            // The wrong selection stays full, so a further tile is refused until the player
            // unselects one.
            tap(filler[4]);
            EXPECT_EQ(game->saveList.size(), 6u) << "no seventh tile";
        }
        // The loop builds a second game on the same root; the first must be shut down and taken
        // off, or both would lie in the same place and compete for the taps.
        game->gc();
        root->removeChild(game);
    }
}

TEST_F(GamePuzzleClickTest, AWrongTryPlaysItsSoundsOneAfterTheOtherUnderTheShadeThenUnselects) {
    rt::SoundMixer::reset();
    media::Audio::install();
    Global::bank = std::make_shared<load::BankTable>();
    auto bank = rt::make<load::Bank>();
    (*Global::bank)[load::BankType::AUDIO] = bank;
    // The names in wrongEffectArray are keys of the audio bank, so both sounds have to be stored
    // under exactly these names.
    bank->setItem("tryAgain", rt::Value(lorvane::testing::toneSound(300)));
    bank->setItem("oops", rt::Value(lorvane::testing::toneSound(300)));
    game = makeGame({"CAT", "DOG"}, [](G& g) {
        g.hasWrongEffect = true;
        g.hasWrongResetTile = true;
        g.wrongEffectArray = rt::Value::list({"tryAgain", "oops"});
    });
    const auto cat = game->cellsOf("CAT");
    // Both words have three letters, so three tiles are already the longest length and the mixed
    // selection is judged at the third tap.
    for (int at : {cat[0], cat[1], game->cellsOf("DOG")[0]}) tap(at);
    EXPECT_TRUE(utils::Func::addShadeFlag) << "the sounds play under the shade";
    EXPECT_EQ(game->saveList.size(), 3u);
    // The tones last 300 ms each and play in turn: at 450 ms the second is half through, and at
    // 900 ms both have ended, 600 ms after the start.
    h.advance(450);
    EXPECT_TRUE(utils::Func::addShadeFlag) << "the second sound";
    EXPECT_EQ(frame(cat[0]), 2);
    h.advance(450);
    EXPECT_FALSE(utils::Func::addShadeFlag);
    EXPECT_TRUE(game->saveList.empty()) << "unselected when the sounds have ended";
    EXPECT_EQ(frame(cat[0]), 1);
    // The bank and the mixer are global and outlive the game, so they are cleared for the tests
    // that follow.
    Global::audio()->gc();
    Global::bank.reset();
    rt::SoundMixer::reset();
}

TEST_F(GamePuzzleClickTest, ClickHowJudgeAndTheAskedWordDecideWhatIsRight) {
    // With clickHowJudge at 1 a selection is judged from its first tile, which is why minWord is 1
    // although the shortest word has three letters.
    game = makeGame({"CAT", "DOG"}, [](G& g) { g.clickHowJudge = 1; });
    EXPECT_EQ(game->minWord, 1);
    tap(game->cellsOf("CAT")[1]);
    EXPECT_TRUE(game->saveList.size() == 1 && !game->wordFound("CAT")) << "another letter is wrong";
    // A wrong tile stays selected because hasWrongResetTile is off; the second tap removes it, so
    // the next tile is again judged alone.
    tap(game->cellsOf("CAT")[1]);
    tap(fillerCells()[0]);
    EXPECT_FALSE(game->wordFound("CAT")) << "a filler tile is wrong";
    tap(fillerCells()[0]);
    tap(game->cellsOf("CAT")[0]);
    EXPECT_TRUE(game->wordFound("CAT")) << "the first letter finds the word";
    // One tap was enough, yet the whole word is marked as found, including the tiles never
    // selected.
    for (int at : game->cellsOf("CAT")) EXPECT_EQ(frame(at), 3);
    game->gc();
    root->removeChild(game);

    game = makeGame({"CAT", "DOG"}, [](G& g) {
        // With currentRA set, a correctly spelled CAT is still judged wrong, and help chooses DOG
        // instead of some other word that is left.
        g.currentRA = "DOG";
        g.hasWrongResetTile = true;
    });
    for (int at : game->cellsOf("CAT")) tap(at);
    EXPECT_FALSE(game->wordFound("CAT")) << "not the word asked for";
    EXPECT_TRUE(game->saveList.empty());
    game->helpFuc();
    EXPECT_EQ(game->tileAt(game->cellsOf("DOG")[0])->filters().size(), 2u) << "help glows the asked word";
}

TEST_F(GamePuzzleClickTest, HelpGlowsAWordLeftThreeTimesAndDoesNothingOnceAllAreFound) {
    game = makeGame({"CAT"});
    auto first = game->tileAt(game->cellsOf("CAT")[0]);
    auto entry = game->getChildByName("CAT");
    game->helpFuc();
    EXPECT_TRUE(utils::Func::addShadeFlag);
    std::vector<std::size_t> glows;
    // Help runs six steps of 400 ms, glow on and off in turn. Samples at 200, 600, 1000, 1400,
    // 1800 and 2200 ms fall in the middle of the steps, away from the changes; the last advance
    // passes the end at 2400 ms.
    h.advance(200);  // the middle of each step
    for (int step = 0; step < 6; ++step) {
        glows.push_back(first->filters().size());
        EXPECT_EQ(entry->filters().size(), first->filters().size()) << "the entry in step";
        h.advance(400);
    }
    EXPECT_EQ(glows, (std::vector<std::size_t>{2, 0, 2, 0, 2, 0}));
    EXPECT_TRUE(first->filters().empty()) << "the saved filters back";
    EXPECT_FALSE(utils::Func::addShadeFlag) << "help ends after 2.4 s";
    // The first letter's tile has become the top child of the map, so its glow is drawn over the
    // neighbouring tiles.
    EXPECT_EQ(game->map_mc->getChildAt(game->map_mc->numChildren() - 1), first);

    for (int at : game->cellsOf("CAT")) tap(at);
    ASSERT_TRUE(game->wordFound("CAT"));
    game->helpFuc();
    EXPECT_FALSE(utils::Func::addShadeFlag) << "no word is left: help does nothing";
    EXPECT_TRUE(first->filters().empty());
}

TEST_F(GamePuzzleClickTest, TheWaitingEndingTwinklesTheListAndThenEnds) {
    // With hmGameEnd on, the last word stops the play but sends no finish event; that comes after
    // gameEndDefaultFunc is called and its twinkling is over.
    game = makeGame({"CAT", "DOG"}, [](G& g) { g.hmGameEnd = true; });
    for (int at : game->cellsOf("CAT")) tap(at);
    h.advance(1200);
    for (int at : game->cellsOf("DOG")) tap(at);
    h.advance(1200);
    EXPECT_FALSE(game->isRander());
    EXPECT_EQ(finished, 0) << "the game waits";
    game->gameEndDefaultFunc();
    // Counts its steps down from 6. The entry of the word just found loses its two filters at
    // once, as an even step shows the normal look.
    EXPECT_EQ(game->getChildByName("DOG")->filters().size(), 0u) << "even step 6: the normal look";
    h.advance(600);
    EXPECT_EQ(game->getChildByName("DOG")->filters().size(), 2u) << "odd step 5: the right look";
    h.advance(2000);
    EXPECT_EQ(finished, 1);
    auto txt = std::dynamic_pointer_cast<rt::TextField>(std::dynamic_pointer_cast<rt::Container>(game->getChildByName("CAT"))->getChildByName("txt"));
    EXPECT_EQ(txt->textColor(), 0x0000FFu) << "every entry ends in the right look";
}

}  // namespace
}  // namespace lorvane::data::games
