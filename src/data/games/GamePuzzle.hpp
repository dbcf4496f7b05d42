#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/BitmapFilter.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/geom/Point.hpp"
#include "runtime/text/TextField.hpp"
#include "runtime/text/TextFormat.hpp"
#include "src/data/games/GameRoot.hpp"

namespace lorvane::data::games {

/// The crossword template ("com.lorvane.data.games.GamePuzzle"). A game symbol extends it, fills the
/// word table (`topicOptions`), builds `map` with the class-wide `creatMapArray`, sets `lineWord`, the
/// tile class (`tile`), `count` / `everyBoutNumber` and the check button before `init`. A symbol made
/// without code sets the table, `lineWord` and `rowWord` as editor fields and leaves `map` empty: `init`
/// then builds it with `creatMapArray`.
///
/// The word table: key -> {txt (text id: the answer, and the clue sound), wordIn (start cell: "col,row",
/// [col, row] from 1, or an index from 0), direction ("left" across, "down"), id (clue number from 1),
/// cluesPic (holder whose `mc` glows)}. The map builder adds `text` and turns `wordIn` into an index;
/// `init` turns it into the word's cell indices and adds `isLocked`, `isRight`, `isReward`.
///
/// A tile is a three-frame clip (1 gap, 2 letter, 3 revealed) with the children `word` (the one-letter
/// input field) and `NO` (the clue number). Each letter tile carries `tag`, its word pair (the word that
/// starts on it or runs across it first, the other word through it second, "" where none), and
/// `originalTag`, the pair as built. The current pair (`currentTopicArr`) is the current tile's `tag`
/// list itself, so swapping one swaps the other.
///
/// Play: a press selects a word (a second press on the same tile toggles the two words through it);
/// a typed letter moves on to the next unlocked tile of the word, Backspace back, the arrows between
/// letter tiles. Each of the three checks locks the right words (blue), marks the wrong letters (red);
/// the last reveals the missing answers (green on frame 3). The question index is the end counter:
/// it reaches `count` when every word is right or no check is left, and the game ends with its stars
/// (one slot per clue number) on the bottom star counter.
///
/// Errors (rt::Error): "[GamePuzzle] -- The word <key> has the direction \"<value>\"; only \"left\" and
/// \"down\" are directions." from the map builder and `init`.
class GamePuzzle : public GameRoot {
    RT_OBJECT(GamePuzzle, GameRoot)

public:
    static constexpr const char* LEFT = "left";
    static constexpr const char* DOWN = "down";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* UP = "up";
    static constexpr unsigned KEY_BACKSPACE = 8, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40;

    /// The marker of a cell outside every word, set when a crossword is constructed.
    static inline std::string gapWord = "|";

    GamePuzzle();
    static void describe(rt::ClassBuilder<GamePuzzle>& b);
    void onCreate() override;

    /// Builds the cell array of `columns` x `rows` cells; writes `text` and the start index into each
    /// entry of `table`.
    static rt::Value creatMapArray(const rt::Value& table, int columns, int rows);

    // ---- grid settings
    rt::Value topicOptions = rt::Value::dict();
    rt::Value map = rt::Value::list();
    int lineWord = 0;
    int rowWord = 0;
    /// Makes one tile; set by name as a class name, made in the game's class domain.
    std::function<rt::Ptr<rt::Clip>()> tile;
    double tileWidth = 30, tileHeight = 30, tileGapX = 0, tileGapY = 0, tileLineWidth = 0.3;
    rt::Point mapPoint{0, 0};
    rt::Point tileNOPoint{-0.5, -3.5};
    std::string mapNamePre;
    std::string restrictText;
    std::string caseIs = "a";
    bool debugMode = false;
    rt::FilterList tileNOFilter;
    rt::FilterList picNormalFilter;
    rt::Ptr<rt::Container> tick = rt::make<rt::Container>();
    bool howStartComplete = false;
    [[nodiscard]] const rt::FilterList& highlightSquareFilter() const { return _highlightFilter; }
    /// Also puts the filters on the bar at once.
    void setHighlightSquareFilter(const rt::FilterList& list);

    // ---- play settings
    int canClickCheckNo = 3;
    bool wrongSetFormatToWord = false;
    bool gameendIncreaseBottomCounter = true;
    int defaultTwinkleNO = 5;
    double defaultTwinkleTime = 0.5;
    rt::TextFormat textNormalFormat, textRightFormat, textWrongFormat, textWrongAndGameEndFormat;
    rt::FilterList textNormalFilter, textRightFilter, textWrongFilter, textWrongAndGameEndFilter;
    rt::FilterList picRightFilter, picWrongFilter;
    rt::Value checkSoundList = rt::Value::list({"correctAnswers", "tryOneMore", "tryAgain"});

    // ---- state
    rt::Ptr<rt::Shape> highlightSquare;
    rt::Ptr<rt::Container> map_mc;
    std::vector<std::string> idList, acrossList, downList;
    rt::Ptr<rt::Clip> currentGap;
    rt::Value currentTopicArr = rt::Value::list({"", ""});
    /// [0] star slots, [1] slots found right by the last check, [2] one entry per wrong word.
    rt::Value result = rt::Value::list({rt::Value::list(), rt::Value::list(), rt::Value::list()});
    bool allRight = false;

    /// The button set, else a new unplaced `Done_btn` each time.
    [[nodiscard]] rt::Ptr<rt::Clip> checkButton() const;
    void setCheckButton(const rt::Ptr<rt::Clip>& button);

    // ---- operations
    void init() override;
    void start() override;
    void gc() override;
    /// The first key when both are set, else the one set; "" when neither.
    [[nodiscard]] std::string getCurrentTopic(const rt::Value& pair) const;
    [[nodiscard]] std::string getCurrentTopic() const { return getCurrentTopic(currentTopicArr); }
    virtual void mapClick(const rt::Ptr<rt::DisplayObject>& target);
    virtual void showHighlightSquare(const std::string& word);
    virtual void hideHighlightSquare();
    virtual void setCluesPicFilters(const std::string& word = "");
    [[nodiscard]] std::string formatWord(const std::string& text) const;
    void hasHelp(bool show = true);
    void showHelp();
    void creatMap();
    void isGap(const rt::Ptr<rt::Clip>& tile, int index);
    void isWord(const rt::Ptr<rt::Clip>& tile, const std::string& cell, int index);
    void allWordTile();
    void firstWordTile(const rt::Ptr<rt::Clip>& tile, const std::string& key);
    void otherWordTile(const rt::Ptr<rt::Clip>& tile, const std::string& key, bool across);

    void gameLogic(const rt::Value& event) override;
    virtual void checkButtonClick();
    virtual void gameCheck();
    virtual void gameRight(const std::string& key);
    virtual void gameWrong(const std::string& key);
    void gameComplete(const std::string& key);
    void gameEveryEnd(bool right = true) override;
    void gameEveryBoutEnd(bool right = true) override;
    void readerGame() override;
    void gameEveryWrong() { gameEveryEnd(false); }
    void gameEveryRight() { gameEveryEnd(true); }
    void twinkleInitialWord();
    void twinkleText(const rt::Ptr<rt::Clip>& tile, const rt::Ptr<rt::TextField>& next, int steps = 5);
    void testIsNormal(const rt::Ptr<rt::TextField>& field);
    void testIsRight(const rt::Ptr<rt::TextField>& field);
    void testIsWrong(const rt::Ptr<rt::TextField>& field);
    static void setTextFormat(const rt::Ptr<rt::TextField>& field, const rt::TextFormat& format);
    void setTextStatus(bool on = true);
    void setFocus(const rt::Ptr<rt::TextField>& field);

    /// The tile of cell `index`, null for an index outside the grid or before `init`.
    [[nodiscard]] rt::Ptr<rt::Clip> tileAt(int index) const;
    [[nodiscard]] static rt::Ptr<rt::TextField> letterField(const rt::Ptr<rt::Clip>& tile);
    /// The cell indices of a word (after `init`).
    [[nodiscard]] std::vector<int> cellsOf(const std::string& key) const;

private:
    [[nodiscard]] rt::Dict& entry(const std::string& key) const;
    [[nodiscard]] rt::Ptr<rt::Clip> tileOf(const rt::Ptr<rt::DisplayObject>& target) const;
    void onTextChange(const rt::Ptr<rt::TextField>& field);
    void onKeyDown(const rt::Ptr<rt::TextField>& field, unsigned keyCode);
    void onKeyUp(const rt::Ptr<rt::TextField>& field, unsigned keyCode);
    void backspaceRule(const rt::Ptr<rt::TextField>& field);
    void arrowMove(int index, unsigned keyCode);
    /// A press and release on the tile's letter field, as the learner's.
    void pressTile(const rt::Ptr<rt::Clip>& tile);
    /// The nearest unlocked tile after (`forward`) or before the field's tile in the current word.
    [[nodiscard]] rt::Ptr<rt::Clip> neighbourInWord(const rt::Ptr<rt::TextField>& field, bool forward) const;
    [[nodiscard]] rt::Ptr<rt::DisplayObject> cluePicture(const std::string& key) const;
    void setPictureFilters(const std::string& key, const rt::FilterList& filters) const;
    void fillStars(const rt::Value& then);
    void wireInput(bool on);
    [[nodiscard]] bool helpSetUp() const;
    void bringTilesToTop();
    void dropFocus();
    [[nodiscard]] std::vector<std::string> keys() const;

    rt::FilterList _highlightFilter;
    rt::Ptr<rt::Clip> _checkButton;
    bool _keysStopped = false;
    bool _pointerHeld = false;
    std::string _rememberedLetter;
    bool _letterSelected = false;
    rt::Callback _onInput;
};

}  // namespace lorvane::data::games
