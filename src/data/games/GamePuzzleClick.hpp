#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/BitmapFilter.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/geom/Point.hpp"
#include "runtime/text/TextFormat.hpp"
#include "src/data/games/GameRoot.hpp"

namespace lorvane::data::games {

/// The word search ("com.lorvane.data.games.GamePuzzleClick"). A game symbol extends it and sets the
/// word table (`topicOptions`: key -> {txt: the text id of the word}), the word list (`topicItem`),
/// the tile class (`tile`), the grid size and `count` / `everyBoutNumber` before `init`; it builds
/// `map` with `creatMapArray`, or leaves it empty for `init` to build (a symbol without code).
///
/// The generator lays each word straight along one of the listed directions on cells of its own and
/// fills the rest with random letters, drawn again while the filler read along a listed direction
/// spells a word. A tile is a three-frame clip (1 not selected, 2 selected, 3 found) with the letter
/// field `word` and the tap area `hit`; the word-list entries are the symbol's children named by the
/// word keys.
///
/// Play: taps select and unselect tiles; a selection is judged at the word's length (or at
/// `clickHowJudge` tiles); a found word locks its tiles, and by default (`rightDefaultFunc`) the game
/// then plays the word, lifts the shade, empties the selection and counts the question. `helpFuc`
/// (a click listener for the symbol's help button) glows the first tile of a word not found yet.
///
/// Errors (rt::Error): "[GamePuzzleClick] -- \"<name>\" is not a direction of the word search." for a
/// direction outside the eight names (and for an empty list); "[GamePuzzleClick] -- The grid of C x R
/// cells of <symbol> is too small for its words." when no layout with clean filler turns up.
class GamePuzzleClick : public GameRoot {
    RT_OBJECT(GamePuzzleClick, GameRoot)

public:
    static constexpr const char* LR = "leftToRight";
    static constexpr const char* RL = "rightToLeft";
    static constexpr const char* UD = "upToDown";
    static constexpr const char* DU = "downToUp";
    static constexpr const char* LDRU = "leftDownToRightUp";
    static constexpr const char* RULD = "rightUpToLeftDown";
    static constexpr const char* LURD = "leftUpToRightDown";
    static constexpr const char* RDLU = "rightDownToLeftUp";
    /// The most word layouts the generator tries, and the most filler draws on each.
    static constexpr int MAX_LAYOUTS = 100, MAX_FILLER_DRAWS = 100;
    /// The steps of a help glow or of a twinkle, and the time between them.
    static constexpr int TWINKLE_STEPS = 6;
    static constexpr double TWINKLE_SECONDS = 0.4;

    /// A direction's column and row steps.
    struct Direction {
        const char* name;
        int column, row;
    };
    /// The direction of that name; an rt::Error for any other.
    [[nodiscard]] static const Direction& directionNamed(const std::string& name);
    /// The index step of a direction in a grid of `columns` columns.
    [[nodiscard]] static int indexStep(const Direction& d, int columns) { return d.row * columns + d.column; }

    GamePuzzleClick();
    static void describe(rt::ClassBuilder<GamePuzzleClick>& b);
    void onCreate() override;

    /// The generator: the cell array of `columns` x `rows` cells (a filler letter, or a word cell
    /// {chr, str}); writes `word`, `wordLength`, `direction` and `wordIn` into the table's entries.
    rt::Value creatMapArray(const rt::Value& table, int columns, int rows);
    /// The filler letters read along a direction of index step `step`, walk after walk.
    [[nodiscard]] static std::string fillerText(const rt::List& cells, int step);

    // ---- settings
    rt::Value topicOptions = rt::Value::dict();
    rt::Value topicItem = rt::Value::list();
    rt::Value map = rt::Value::list();
    int lineWord = 15, rowWord = 15;
    std::function<rt::Ptr<rt::Clip>()> tile;
    double tileWidth = 30, tileHeight = 30, tileGapX = 0, tileGapY = 0, tileLineWidth = 0.3;
    rt::Point mapPoint{0, 0};
    std::string mapNamePre = "tile_";
    std::vector<std::string> direction{LR, UD, LDRU, LURD};
    std::string caseIs = "a";
    bool debugMode = false;
    int clickHowJudge = -1;
    std::string currentRA;
    bool hmGameEnd = false;
    bool hasWrongEffect = false;
    rt::Value wrongEffectArray = rt::Value::list({"tryAgain"});
    bool hasWrongResetTile = false;
    rt::Ptr<rt::TextFormat> rightWordFormat;
    rt::TextFormat rightButFormat, NormalButFormat;
    rt::FilterList helpFilter, picNormalFilter, picRightFilter;

    // ---- state
    int minWord = 99, maxWord = 0;
    std::vector<rt::Ptr<rt::Clip>> saveList;
    rt::Ptr<rt::Container> map_mc;

    // ---- operations
    void init() override;
    void readerGame() override;
    void gameLogic(const rt::Value& event) override;
    virtual void mapClick(const rt::Ptr<rt::DisplayObject>& target);
    virtual void gameCheck();
    virtual void currentTopicWrong();
    void resetSaveList();
    virtual void currentTopicRight(const std::string& key);
    /// What follows a found word unless a symbol carries on itself: the entry's right look, the word's
    /// sound, then the shade lifted, the selection emptied, help back while words are left and the
    /// question counted.
    virtual void rightDefaultFunc(const std::string& key);
    void gameRightEverTile(const std::string& key, int position);
    /// The help glow on the first tile of the asked word, or of a word not found yet; nothing once
    /// none is left.
    void helpFuc(const rt::Value& event = {});
    using Look = std::function<void(const rt::Ptr<rt::DisplayObject>&)>;
    /// `oddLook` on the odd steps, `evenLook` on the even ones, counting `steps` down to 1 every
    /// 0.4 s; then `then`.
    void twinkle(int steps, const rt::Ptr<rt::DisplayObject>& target, Look oddLook, Look evenLook, std::function<void()> then = {});
    void helpEffect1(const rt::Ptr<rt::DisplayObject>& target);
    void helpEffect2(const rt::Ptr<rt::DisplayObject>& target);
    void helpCall();
    void hasHelp(bool show = true);
    void gameEndDefaultFunc();
    void rightEffect1(const rt::Ptr<rt::DisplayObject>& target);
    void rightEffect2(const rt::Ptr<rt::DisplayObject>& target);
    void gameIsEnd();
    [[nodiscard]] std::string formatWord(const std::string& text) const;
    void setTextStatus();
    [[nodiscard]] int getIndexByPoint(const rt::Point& point) const;
    void gc() override;

    /// The tile of cell `index` (after `init`), else null.
    [[nodiscard]] rt::Ptr<rt::Clip> tileAt(int index) const;
    /// The word's cells, in the order of its letters.
    [[nodiscard]] std::vector<int> cellsOf(const std::string& key) const;
    /// The word-list entry of a word key: the symbol's child of that name, else null.
    [[nodiscard]] rt::Ptr<rt::DisplayObject> listEntry(const std::string& key) const;
    [[nodiscard]] bool wordFound(const std::string& key) const;

private:
    [[nodiscard]] rt::Dict& entry(const std::string& key) const;
    [[nodiscard]] std::vector<std::string> keys() const;
    [[nodiscard]] std::vector<Direction> listedDirections() const;
    [[nodiscard]] bool layWords(rt::List& cells, int columns, int rows, const std::vector<Direction>& directions);
    [[nodiscard]] bool drawFiller(rt::List& cells, int columns, const std::vector<Direction>& directions) const;
    void creatMap();
    void creatTile(const rt::Value& cell, int index);
    void allTile(const rt::Ptr<rt::Clip>& tile, int index);
    [[nodiscard]] rt::Ptr<rt::Clip> tileOfHit(const rt::Ptr<rt::DisplayObject>& target) const;
    void playWrongEffects(std::size_t next);
    [[nodiscard]] std::string symbolName() const;

    rt::Callback _onClick;
};

}  // namespace lorvane::data::games
