// The crossword template on a code-made tile symbol: the example grid (CAT across, TOP down through
// its T), selection by pointer, typing, Backspace and arrows through the learner's input, the three
// checks and the stars.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Error.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Timeline.hpp"
#include "runtime/event/Keyboard.hpp"
#include "runtime/event/KeyboardEvent.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/TextField.hpp"
#include "src/data/games/GamePuzzle.hpp"
#include "src/data/games/Done_btn.hpp"
#include "src/events/GameEvent.hpp"
#include "src/text/Letters.hpp"
#include "tests/src/data_games/GameFixture.hpp"

namespace lorvane::data::games {
namespace {

using testing::games::GameTest;

/// The control panel with the star counter's batch fill: the slots of each call; the callback 0.5 s
/// later, as after the ding.
class PuzzlePanel : public testing::games::ControlPanel {
    RT_OBJECT(PuzzlePanel, testing::games::ControlPanel)

public:
    // The members are registered by name, so code holding the panel as a plain object can reach
    // them by the strings given here; a changed string breaks that link without a compile error.
    static void describe(rt::ClassBuilder<PuzzlePanel>& b) {
        b.method("batIncreaseBottomCounter", [](PuzzlePanel& p, const rt::Args& a) {
             std::vector<int> slots;
             for (const auto& s : a.at(0).asList()) slots.push_back(s.toInt());
             p.fills.push_back(slots);
             // The callback is optional. The delay lets a test look at the moment between the fill
             // and the end of the game: `finished` is still 0 after the last check and becomes 1
             // once 600 ms have passed.
             if (a.size() > 1 && a[1].isCallback()) utils::Tween::delayedCall(0.5, a[1].asCallback());
             return rt::Value();
         }).property("arrHelpObj", [](PuzzlePanel& p) { return p.help; }, [](PuzzlePanel& p, const rt::Value& v) { p.help = v; });
    }
    // One inner list per call, so {{0}, {1}} (two calls) and {{0, 1}} (one call with both slots)
    // stay distinct.
    std::vector<std::vector<int>> fills;
    rt::Value help = rt::Value::null;
};

/// Records the effects played.
class EffectRecorder : public rt::Object {
    RT_OBJECT(EffectRecorder, rt::Object)

public:
    static void describe(rt::ClassBuilder<EffectRecorder>& b) {
        // `push_back` gives no value, so the comma operator runs it first and then hands back an
        // empty `Value`, which the method has to return.
        b.method("playEffect", [](EffectRecorder& r, const rt::Args& a) { return r.played.push_back(a.at(0).toString()), rt::Value(); });
    }
    std::vector<std::string> played;
};

/// The tile symbol: frames 1 to 3, a 30 x 30 square, the letter field `word` and the number `NO`.
rt::Ptr<rt::Clip> makeTile() {
    // Built once, on the first call, and shared by the tiles. The children are factories that make
    // a new object on each run, so no two tiles share a letter field.
    static auto timeline = [] {
        auto tl = std::make_shared<rt::Timeline>();
        // The tests read the frame as the tile's state: 1 for a gap, 2 for a letter tile, 3 for a
        // letter shown by the reveal.
        tl->totalFrames = 3;
        tl->children.push_back({"", 1, 3, [] {
                                    auto square = rt::make<rt::Shape>();
                                    square->graphics().beginFill(0xFFFFFF);
                                    square->graphics().drawRect(0, 0, 30, 30);
                                    return rt::Ptr<rt::DisplayObject>(square);
                                }, {}});
        // Both fields span all three frames, so a tile that changes frame, as in the reveal, still
        // has its letter and its number.
        for (const char* name : {"word", "NO"})
            tl->children.push_back({name, 1, 3, [] {
                                        auto field = rt::make<rt::TextField>();
                                        field->setWidth(30);
                                        field->setHeight(30);
                                        return rt::Ptr<rt::DisplayObject>(field);
                                    }, {}});
        return std::shared_ptr<const rt::Timeline>(tl);
    }();
    auto clip = rt::Clip::fromTimeline(timeline);
    // A clip with several frames plays by itself; stopped, it changes frame only when told to,
    // which the `currentFrame` checks rely on.
    clip->stop();
    return clip;
}

// Makes one entry of `topicOptions`. `start` is "column,row", both counted from 1: "3,1" in a grid
// of 5 columns is cell (1 - 1) * 5 + (3 - 1) = 2.
rt::Value clue(const char* start, const char* direction, int id) {
    auto picture = rt::make<rt::Shape>();
    auto holder = rt::make<rt::Container>();
    holder->set("mc", rt::Value(picture));
    return rt::Value::dict({{"wordIn", start}, {"direction", direction}, {"id", id}, {"cluesPic", rt::Value(holder)}});
}

class GamePuzzleTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        puzzlePanel = rt::make<PuzzlePanel>();
        // The lambda holds a copy of the pointer, so the slot gives out the very panel whose
        // `fills` the tests read.
        Global::controlPanelSlot().install([p = puzzlePanel] { return rt::Ptr<rt::Object>(p); });
        Global::controlPanelSlot().forget();
        // `effects` is made by its member initialiser, so it already exists when this lambda
        // copies it.
        Global::audioSlot().install([r = effects] { return rt::Ptr<rt::Object>(r); });
        Global::audioSlot().forget();
    }

    void TearDown() override {
        // The installed lambda co-owns this test's recorder; replacing it lets the recorder go and
        // keeps later tests from playing into it.
        Global::audioSlot().install(nullptr);
        Global::audioSlot().forget();
        GameTest::TearDown();
    }

    /// CAT across from column 1, row 1 (clue 1); TOP down from column 3, row 1 (clue 2); 5 x 3 cells;
    /// `configure` may give other words and sizes before the cells are built.
    rt::Ptr<GamePuzzle> makeGame(int count = 2, const std::function<void(GamePuzzle&)>& configure = {}) {
        auto made = rt::make<GamePuzzle>();
        made->topicOptions = rt::Value::dict({{"CAT", clue("1,1", "left", 1)}, {"TOP", clue("3,1", "down", 2)}});
        made->lineWord = 5;
        made->rowWord = 3;
        // This must run before the map is built and before `init`: words or sizes changed later
        // would not match the cells already laid out.
        if (configure) configure(*made);
        // The call also writes into `topicOptions`: `wordIn` goes from "3,1" to the cell index 2,
        // and `text` is added. The map and the options therefore belong together and come from the
        // same table.
        made->map = GamePuzzle::creatMapArray(made->topicOptions, made->lineWord, made->rowWord);
        made->tile = makeTile;
        made->setEveryBoutNumber(1);
        made->setCount(count);
        done = rt::make<Done_btn>();
        made->setCheckButton(done);
        // Counts the events instead of setting a flag, so a game that ended twice would show up as
        // 2.
        made->addEventListener(events::GameEvent::GAME_FINISH, rt::Callback::from([this] { ++finished; }));
        root->addChild(made);
        // After `init` the tiles can be read, as the grid tests do without ever calling `start`.
        made->init();
        return made;
    }

    void startGame() {
        game->start();
        h.advanceFrames(1);
    }

    /// The learner presses cell `index` (its middle) and lets go.
    void pressCell(int index) {
        const auto tile = game->tileAt(index);
        // Tiles are 30 wide but stand 28.7 apart, so neighbours overlap by 1.3 and a press near an
        // edge could land on the wrong one. The middle is clear of that: for cell 12 it is 57.4 +
        // 15 = 72.4 both ways, in the game's own coordinates.
        const auto at = tile->localToGlobal({15, 15});
        h.click(at.x, at.y);
    }

    [[nodiscard]] std::string letter(int index) const { return GamePuzzle::letterField(game->tileAt(index))->text(); }
    [[nodiscard]] rt::Ptr<rt::DisplayObject> focus() { return h.stage().focus(); }
    [[nodiscard]] rt::Ptr<rt::TextField> field(int index) const { return GamePuzzle::letterField(game->tileAt(index)); }
    // The order of the pair matters: tile 2 holds {"TOP", "CAT"}, and its first press selects TOP,
    // its second CAT.
    [[nodiscard]] std::vector<std::string> tag(int index) const {
        std::vector<std::string> out;
        for (const auto& k : game->tileAt(index)->get("tag").asList()) out.push_back(k.toString());
        return out;
    }
    void typeWord(int first, const std::string& letters) {
        // Only the first tile is pressed; after that the game itself moves the focus along the
        // selected word, so the helper depends on the typing rules under test.
        pressCell(first);
        // Split by letter and not by byte: É takes two bytes in UTF-8 and must reach the field as
        // one key.
        for (const auto& letter : text::Letters::split(letters)) h.type(letter);
    }

    rt::Ptr<PuzzlePanel> puzzlePanel;
    rt::Ptr<EffectRecorder> effects = rt::make<EffectRecorder>();
    rt::Ptr<Done_btn> done;
    rt::Ptr<GamePuzzle> game;
    int finished = 0;
};

TEST_F(GamePuzzleTest, TheExampleGridHasItsCellsNumbersPairsAndPositions) {
    auto table = rt::Value::dict({{"CAT", clue("1,1", "left", 1)}, {"TOP", clue("3,1", "down", 2)}});
    const auto cells = GamePuzzle::creatMapArray(table, 5, 3).asList();
    // Row by row, 5 cells to a row, with "|" for a gap. TOP starts at cell 2 and goes down by
    // adding 5: cells 2, 7 and 12.
    const std::vector<std::string> expected{"C", "A", "T", "|", "|", "|", "|", "O", "|", "|", "|", "|", "P", "|", "|"};
    // An assertion that stops the test, because the loop below indexes `expected` by the size of
    // `cells`.
    ASSERT_EQ(cells.size(), expected.size());
    for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i].toString(), expected[i]) << "cell " << i;
    EXPECT_EQ(table.asDict().get("TOP").asDict().get("wordIn").toInt(), 2);
    EXPECT_EQ(table.asDict().get("CAT").asDict().get("text").toString(), "CAT");

    game = makeGame();
    auto number = [&](int i) { return std::dynamic_pointer_cast<rt::TextField>(game->tileAt(i)->getChildByName("NO")); };
    EXPECT_EQ(number(0)->text(), "1");
    EXPECT_TRUE(number(0)->visible());
    EXPECT_EQ(number(2)->text(), "2");
    EXPECT_FALSE(number(1)->visible());
    EXPECT_EQ(tag(0), (std::vector<std::string>{"CAT", ""}));
    EXPECT_EQ(tag(1), (std::vector<std::string>{"CAT", ""}));
    EXPECT_EQ(tag(2), (std::vector<std::string>{"TOP", "CAT"}));
    EXPECT_EQ(tag(7), (std::vector<std::string>{"", "TOP"}));
    EXPECT_EQ(tag(12), (std::vector<std::string>{"", "TOP"}));
    EXPECT_EQ(game->idList, (std::vector<std::string>{"CAT", "TOP"}));
    // The column is i % 5 and the row i / 5 in whole numbers: cell 14 stands at (4 * 28.7, 2 *
    // 28.7) = (114.8, 57.4). It is a gap, yet it has a tile and a name like the others.
    for (int i : {0, 1, 2, 7, 12, 14}) {
        EXPECT_NEAR(game->tileAt(i)->x(), 28.7 * (i % 5), 1e-9) << i;
        EXPECT_NEAR(game->tileAt(i)->y(), 28.7 * (i / 5), 1e-9) << i;
        EXPECT_EQ(game->tileAt(i)->name(), "tile_" + std::to_string(i));
    }
    EXPECT_EQ(game->tileAt(3)->currentFrame(), 1) << "a gap";
    EXPECT_EQ(game->tileAt(0)->currentFrame(), 2);
    EXPECT_EQ(game->tileAt(0)->get("item").toString(), "c") << "the default case rule is lower case";
    EXPECT_EQ(letter(0), "") << "the answers are hidden without debugMode";
    EXPECT_EQ(field(0)->maxChars(), 1);
    EXPECT_EQ(field(0)->restrict(), "a-zA-Z");
}

TEST_F(GamePuzzleTest, StartCellsAnswerWordsAndDirectionsOfTheMapBuilder) {
    struct Case {
        rt::Value start;
        int index;
    };
    // Three ways to give the same start. Column 2, row 3 in 10 columns is (3 - 1) * 10 + (2 - 1) =
    // 21, and a plain number is taken as the index itself.
    for (const auto& [start, index] : std::vector<Case>{{rt::Value("2,3"), 21}, {rt::Value::list({2, 3}), 21}, {rt::Value(21), 21}}) {
        // A new table for each case, because the builder overwrites `wordIn` with the index.
        auto table = rt::Value::dict({{"ICE CREAM", rt::Value::dict({{"wordIn", start}, {"direction", "left"}})}});
        const auto cells = GamePuzzle::creatMapArray(table, 10, 4).asList();
        EXPECT_EQ(table.asDict().get("ICE CREAM").asDict().get("wordIn").toInt(), index);
        EXPECT_EQ(table.asDict().get("ICE CREAM").asDict().get("text").toString(), "ICECREAM") << "white space removed";
        EXPECT_EQ(cells[21].toString(), "I");
        // ICECREAM has 8 letters without the space, so it fills cells 21 to 28; a space that was
        // kept would push the M to 29.
        EXPECT_EQ(cells[28].toString(), "M");
    }
    auto table = rt::Value::dict({{"UP", rt::Value::dict({{"wordIn", 0}, {"direction", "up"}})}});
    try {
        (void)GamePuzzle::creatMapArray(table, 3, 3);
        ADD_FAILURE() << "an unknown direction is an error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.message(), "[GamePuzzle] -- The word UP has the direction \"up\"; only \"left\" and \"down\" are directions.");
    }
}

TEST_F(GamePuzzleTest, PressesSelectTheWordAndPlayTheClueSoundOnlyWhenTheWordChanges) {
    game = makeGame();
    // The text ids are added after `init`, so the sounds expected below depend on the game reading
    // them at the press and not while building.
    game->topicOptions.asDict()["CAT"].asDict().set("txt", "clueCat");
    game->topicOptions.asDict()["TOP"].asDict().set("txt", "clueTop");
    startGame();
    pressCell(2);
    EXPECT_EQ(game->getCurrentTopic(), "TOP") << "the word that starts on the tile";
    EXPECT_EQ(effects->played, (std::vector<std::string>{"clueTop"}));
    EXPECT_TRUE(game->highlightSquare->visible());
    // Three tiles: two steps of 28.7 plus one full tile of 30 make 87.4.
    EXPECT_NEAR(game->highlightSquare->height(), 28.7 * 2 + 30, 1e-6);
    pressCell(2);
    EXPECT_EQ(game->getCurrentTopic(), "CAT") << "a second press toggles the words through the tile";
    EXPECT_EQ(effects->played.back(), "clueCat");
    // Tile 1 belongs to CAT alone, so this moves the focus without changing the word. It also
    // leaves the crossing tile, whose toggled pair has to return to its first order.
    pressCell(1);
    EXPECT_EQ(game->getCurrentTopic(), "CAT") << "moving inside the word keeps it";
    EXPECT_EQ(effects->played.size(), 2u) << "and plays nothing";
    EXPECT_EQ(tag(2), (std::vector<std::string>{"TOP", "CAT"})) << "the pair left behind is restored";
    EXPECT_EQ(focus(), field(1));
    pressCell(3);
    EXPECT_EQ(game->getCurrentTopic(), "CAT") << "a gap takes no press";
    game->mapClick(nullptr);
    EXPECT_EQ(game->getCurrentTopic(), "") << "a press on no tile clears the selection";
    EXPECT_FALSE(game->highlightSquare->visible());
}

TEST_F(GamePuzzleTest, AWordWithoutATextIdPlaysNoClueSound) {
    game = makeGame();
    game->topicOptions.asDict()["CAT"].asDict().set("txt", "clueCat");
    startGame();
    pressCell(2);
    EXPECT_EQ(game->getCurrentTopic(), "TOP");
    EXPECT_TRUE(effects->played.empty()) << "TOP has no text id";
    // The second press changes the word to CAT, which has an id. This shows that the silence
    // before came from TOP's missing id and not from a recorder that hears nothing.
    pressCell(2);
    EXPECT_EQ(effects->played, (std::vector<std::string>{"clueCat"}));
}

TEST_F(GamePuzzleTest, TypingRunsForwardBackspaceBackAndTheArrowsBetweenLetterTiles) {
    game = makeGame();
    startGame();
    typeWord(0, "ca");
    EXPECT_EQ(letter(0) + letter(1), "ca");
    EXPECT_EQ(focus(), field(2)) << "each letter moves on to the next tile";
    h.type("t");
    EXPECT_EQ(focus(), field(2)) << "the last tile keeps the focus";
    // One call covers the press and the release: the letter goes on the press, the focus moves on
    // the release.
    h.key(rt::Keyboard::BACKSPACE);
    EXPECT_EQ(letter(2), "") << "Backspace deletes the selected letter";
    EXPECT_EQ(focus(), field(1)) << "and on the release moves back";
    h.key(rt::Keyboard::BACKSPACE);
    EXPECT_EQ(letter(1), "");
    pressCell(0);
    h.type("c");
    EXPECT_EQ(focus(), field(1));
    // Tile 1 was emptied above, so there is nothing to delete and only the move is left to see.
    h.key(rt::Keyboard::BACKSPACE);
    EXPECT_EQ(focus(), field(0)) << "an empty tile moves back at once";
    pressCell(0);
    h.type("c");
    EXPECT_EQ(focus(), field(1)) << "typing the letter that stands there moves on too";
    h.type("a");
    pressCell(1);
    h.type("a");
    // Tile 2 ends CAT, so the focus alone could not reveal a double move. Tile 2 is also where the
    // words cross, which is why the selected word is checked next.
    EXPECT_EQ(focus(), field(2)) << "the same letter over the selected one moves on once";
    EXPECT_EQ(game->getCurrentTopic(), "CAT") << "and keeps the word at the crossing tile";
    pressCell(1);
    // Puts the caret behind the letter with nothing selected. The field is full at `maxChars` 1
    // and refuses the key, so its text does not change and the move cannot come from a text
    // change.
    field(1)->setSelection(1, 1);
    h.type("a");
    EXPECT_EQ(focus(), field(2)) << "the same letter after the caret, which the tile does not take, moves on too";
    EXPECT_EQ(game->getCurrentTopic(), "CAT");

    pressCell(0);
    h.key(rt::Keyboard::LEFT);
    EXPECT_EQ(game->currentGap, game->tileAt(0)) << "no move out of the row";
    h.key(rt::Keyboard::DOWN);
    EXPECT_EQ(game->currentGap, game->tileAt(0)) << "no move onto a gap";
    pressCell(2);
    h.key(rt::Keyboard::DOWN);
    // Down adds one row: 2 + 5 = 7, a letter of TOP. Cell 8 to its right is a gap.
    EXPECT_EQ(game->currentGap, game->tileAt(7));
    EXPECT_EQ(focus(), field(7));
    h.key(rt::Keyboard::RIGHT);
    EXPECT_EQ(game->currentGap, game->tileAt(7)) << "the gap beside stops the move";
}

TEST_F(GamePuzzleTest, ThreeWrongChecksRevealTheAnswersAndEndTheGameWithTheRightWordsStars) {
    game = makeGame();
    startGame();
    typeWord(0, "cat");
    // Tile 2 already holds CAT's t, so TOP now reads t, a wrong letter at 7 and nothing at 12.
    typeWord(7, "X");  // TOP: an empty first tile, a wrong second
    // The first check goes through the button's click, which proves that `setCheckButton`
    // connected it; the later ones call `checkButtonClick` directly.
    done->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK, true));
    EXPECT_TRUE(game->tileAt(0)->get("isLocked").toBool()) << "CAT was right";
    EXPECT_EQ(field(0)->textColor(), 0x0000FFu);
    EXPECT_EQ(field(7)->textColor(), 0xFF0000u) << "the wrong letter is red";
    EXPECT_EQ(game->currentIndex(), 1) << "a wrong check: the index back to 0, then the next question";
    EXPECT_EQ(game->getCurrentTopic(), "") << "a check clears the selection";
    EXPECT_FALSE(done->mouseEnabled()) << "a check disables the button";
    EXPECT_EQ(finished, 0);

    pressCell(12);
    // A right letter, but tile 7 is still wrong, so the two checks that follow fail as well and
    // use up the three.
    h.type("p");
    EXPECT_TRUE(done->mouseEnabled()) << "a typed letter enables the check";
    game->checkButtonClick();
    EXPECT_EQ(finished, 0);
    game->checkButtonClick();
    EXPECT_FALSE(done->visible()) << "no check is left";
    EXPECT_EQ(game->tileAt(7)->currentFrame(), 3);
    EXPECT_EQ(letter(7), "o");
    EXPECT_EQ(field(7)->textColor(), 0x00FF00u) << "revealed in green";
    EXPECT_EQ(field(2)->textColor(), 0x0000FFu) << "the crossing right letter stays blue";
    EXPECT_EQ(game->currentIndex(), 3) << "pushed to the count, then one past it by the next question";
    // Slot 0 is CAT's place in the word order. TOP, shown by the reveal and not solved, earns no
    // star.
    EXPECT_EQ(puzzlePanel->fills, (std::vector<std::vector<int>>{{0}})) << "CAT's star at the end";
    EXPECT_EQ(finished, 0) << "the game ends after the ding";
    h.advance(600);
    EXPECT_EQ(finished, 1);
    // A fourth check after the end must do nothing; a second fill would give the star twice.
    game->checkButtonClick();
    EXPECT_EQ(puzzlePanel->fills.size(), 1u) << "no further check";
}

TEST_F(GamePuzzleTest, AccentedWordsTakeATilePerLetterTypedAccentsAreRightAndTheRevealShowsThem) {
    // CAFÉ across from column 1, ÉTÉ down from column 4, crossing on their É; 4 x 3 cells.
    game = makeGame(2, [](GamePuzzle& g) {
        // In 4 columns "4,1" is cell 3, the last letter of CAFÉ, and ÉTÉ goes on down to 7 and 11.
        g.topicOptions = rt::Value::dict({{"CAFÉ", clue("1,1", "left", 1)}, {"ÉTÉ", clue("4,1", "down", 2)}});
        g.lineWord = 4;
        // The default "a-zA-Z" would refuse É and è at the keyboard, so the typed words below need
        // the wider range.
        g.restrictText = "a-zA-ZÀ-ÿ";
    });
    EXPECT_EQ(game->cellsOf("CAFÉ"), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(game->cellsOf("ÉTÉ"), (std::vector<int>{3, 7, 11}));
    EXPECT_EQ(game->tileAt(3)->get("item").toString(), "é") << "one letter, in the case rule";
    startGame();
    typeWord(0, "cafÉ");
    typeWord(7, "tè");
    game->checkButtonClick();
    EXPECT_TRUE(game->tileAt(0)->get("isLocked").toBool()) << "CAFÉ is right with a typed upper-case É";
    EXPECT_EQ(field(11)->textColor(), 0xFF0000u) << "è is not é";
    pressCell(11);
    // A plain e is wrong too, so the next two checks bring the count to three and start the
    // reveal.
    h.type("e");
    game->checkButtonClick();
    game->checkButtonClick();
    EXPECT_EQ(letter(11), "é") << "the reveal shows the letter whole";
    // Saves a picture of the stage for a person to look at; the test compares nothing with it.
    h.writePng(LORVANE_BINARY_DIR "/crossword_accented_reveal.png");
    EXPECT_EQ(field(11)->textColor(), 0x00FF00u);
    EXPECT_EQ(letter(3), "é");
}

TEST_F(GamePuzzleTest, StarsPerCheckGoToNewlyRightWordsOnly) {
    game = makeGame();
    // With this off, stars are given at each check and not gathered until the end of the game.
    game->gameendIncreaseBottomCounter = false;
    startGame();
    typeWord(0, "cat");
    game->checkButtonClick();
    EXPECT_EQ(puzzlePanel->fills, (std::vector<std::vector<int>>{{0}}));
    // Lets the first fill's delayed callback run before the next check, so the two do not overlap.
    h.advance(600);
    // Tile 2 keeps its t from CAT, so these two letters complete TOP.
    typeWord(7, "op");
    pressCell(7);
    game->checkButtonClick();
    EXPECT_EQ(puzzlePanel->fills, (std::vector<std::vector<int>>{{0}, {1}})) << "CAT's star is not given twice";
    EXPECT_TRUE(game->allRight);
    h.advance(600);
    EXPECT_EQ(finished, 1);
}

TEST_F(GamePuzzleTest, EveryWordRightAtTheFirstCheckFillsAllSlotsTogether) {
    game = makeGame();
    startGame();
    typeWord(0, "CAT");
    typeWord(7, "OP");
    game->checkButtonClick();
    // One call with both slots, not one call for each word.
    EXPECT_EQ(puzzlePanel->fills, (std::vector<std::vector<int>>{{0, 1}}));
    EXPECT_EQ(letter(0), "c") << "right letters show the answer in the case rule";
    h.advance(600);
    EXPECT_EQ(finished, 1);
}

TEST_F(GamePuzzleTest, TheHelpTwinkleLeavesTheFirstLetterAndFocusesTheSecondTile) {
    game = makeGame();
    startGame();
    game->twinkleInitialWord();
    EXPECT_EQ(letter(0), "") << "nothing without a selected word";
    pressCell(0);
    game->twinkleInitialWord();
    EXPECT_EQ(letter(0), "c");
    // The letter shows at once, is gone at 500 ms and is back for good by 2600 ms; the checks
    // sample the twinkle at those moments.
    h.advance(500);
    EXPECT_EQ(letter(0), "");
    h.advance(2100);
    EXPECT_EQ(letter(0), "c");
    EXPECT_EQ(field(0)->textColor(), 0x000000u);
    EXPECT_EQ(focus(), field(1));
}

}  // namespace
}  // namespace lorvane::data::games
