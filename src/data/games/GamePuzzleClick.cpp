/*
 * Runs a word search: it lays the words of a table in random directions, fills the other cells
 * with random letters, turns each cell into a clickable tile and judges the tiles the player
 * picks. `map` first holds cell data and, once `init` has run, the tile clips themselves, while
 * each word's `wordIn` holds its cell indices, so grid and table meet by index. A click goes
 * through `gameLogic` and `mapClick` into `saveList`, and `gameCheck` sends the selection to the
 * right or the wrong path. Both paths put up a shade first and take it off when their sounds are
 * done. Help and the ending share one step-by-step blinking routine, `twinkle`.
 */
#include "src/data/games/GamePuzzleClick.hpp"

#include <algorithm>

#include "runtime/core/Error.hpp"
#include "runtime/display/GlowFilter.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/data/games/LetterGrid.hpp"
#include "src/data/games/TemplateSound.hpp"
#include "src/text/Letters.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Random.hpp"
#include "src/utils/Tween.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

namespace {

// Marks a cell that no word has taken yet. `layWords` accepts only cells with this value, and
// `drawFiller` replaces the ones left over, so it does not remain in a finished grid.
constexpr const char* EMPTY = "*";

// Each direction is a name with its column and row step per letter; rows count downwards. A word
// laid as LURD from column 2, row 1 takes (2,1), (3,2), (4,3), while DU keeps the column and
// lowers the row by one each time.
constexpr GamePuzzleClick::Direction DIRECTIONS[] = {
    {GamePuzzleClick::LR, 1, 0},    {GamePuzzleClick::RL, -1, 0},   {GamePuzzleClick::UD, 0, 1},
    {GamePuzzleClick::DU, 0, -1},   {GamePuzzleClick::LDRU, 1, -1}, {GamePuzzleClick::RULD, -1, 1},
    {GamePuzzleClick::LURD, 1, 1},  {GamePuzzleClick::RDLU, -1, -1}};

// Gives an empty string for a value that is not a string, so an absent or differently typed field
// reads as not set.
std::string str(const rt::Value& v) { return v.isString() ? v.asString() : std::string(); }

// A laid letter is a dict with `chr` and `str`, and a filler is a plain string. This type
// difference is the only thing that tells them apart, both while generating and when judging a
// selection.
bool isWordCell(const rt::Value& cell) { return cell.isDict(); }

// Null when the target is no container or has no text field named `txt`; the effects then change
// the filters alone.
rt::Ptr<rt::TextField> textOf(const rt::Ptr<rt::DisplayObject>& target) {
    auto container = std::dynamic_pointer_cast<rt::Container>(target);
    return container ? std::dynamic_pointer_cast<rt::TextField>(container->getChildByName("txt")) : nullptr;
}

}  // namespace

// Compares the exact name, so a misspelt or differently cased direction throws here and does not
// end up as a default.
const GamePuzzleClick::Direction& GamePuzzleClick::directionNamed(const std::string& name) {
    for (const auto& d : DIRECTIONS)
        if (name == d.name) return d;
    throw rt::Error("[GamePuzzleClick] -- \"" + name + "\" is not a direction of the word search.");
}

// The word's tiles and its list entry both turn blue when found; the list entry's normal colour is
// black. `rightWordFormat` is a pointer because it may be null, which leaves the tile letters as
// they are, whereas the two list formats always have a value.
GamePuzzleClick::GamePuzzleClick() {
    rightWordFormat = rt::make<rt::TextFormat>();
    rightWordFormat->color = 0x0000FF;
    rightButFormat.color = 0x0000FF;
    NormalButFormat.color = 0x000000;
    helpFilter = {rt::make<rt::GlowFilter>(0x0066FF, 1, 3, 3, 3), rt::make<rt::GlowFilter>(0x00CCFF, 1, 5, 5, 2.5)};
    picRightFilter = {rt::make<rt::GlowFilter>(0x0077FF, 1, 6, 6, 2), rt::make<rt::GlowFilter>(0x00CCFF, 1, 4, 4, 0.5)};
}

void GamePuzzleClick::onCreate() {
    GameRoot::onCreate();
    map_mc = rt::make<rt::Container>();
    map_mc->setName("map_mc");
    // Kept as a member because `gc` has to hand the same callback to `removeEventListener` that
    // `init` added.
    _onClick = utils::weakCallback(*this, [](GamePuzzleClick& g, const rt::Args& a) {
        if (!a.empty()) g.gameLogic(a[0]);
    });
}

// Used for the error text: the class name, or the instance name when there is no class name.
std::string GamePuzzleClick::symbolName() const {
    const std::string cls = className();
    return cls.empty() ? name() : cls;
}

// Returns a reference into the table itself, so a `set` through it changes the word for all later
// readers. `cellsOf` and `wordFound` test that the key exists before they call it.
rt::Dict& GamePuzzleClick::entry(const std::string& key) const { return topicOptions.asDict()[key].asDict(); }

std::vector<std::string> GamePuzzleClick::keys() const {
    std::vector<std::string> out;
    if (topicOptions.isDict())
        for (const auto& [key, value] : topicOptions.asDict()) out.push_back(key);
    return out;
}

// Resolves the names anew on each call and throws on an empty list or an unknown name. `init`
// calls it even when the grid was built beforehand, so a bad setting shows up before any tile is
// made.
std::vector<GamePuzzleClick::Direction> GamePuzzleClick::listedDirections() const {
    if (direction.empty()) throw rt::Error("[GamePuzzleClick] -- \"\" is not a direction of the word search.");
    std::vector<Direction> out;
    for (const auto& name : direction) out.push_back(directionNamed(name));
    return out;
}

// Answers, filler letters and tile texts all pass through this, which keeps them in the same case;
// the search for stray words in `drawFiller` compares exact characters and depends on it.
std::string GamePuzzleClick::formatWord(const std::string& text) const { return LetterGrid::formatWord(caseIs, text); }

// ---- the generator ----------------------------------------------------------------------------

rt::Value GamePuzzleClick::creatMapArray(const rt::Value& table, int columns, int rows) {
    // Resolved before the table is stored, so a bad direction throws without having changed
    // anything.
    const auto directions = listedDirections();
    topicOptions = table;
    // `layWords` and `drawFiller` read the formatted `word` from the table, so it has to be
    // written for every key before the first layout.
    for (const auto& key : keys()) {
        rt::Dict& word = entry(key);
        const std::string text = formatWord(LetterGrid::answerText(word, key));
        word.set("word", text);
        word.set("wordLength", text::Letters::count(text));
    }
    // A negative size counts as zero. With no cells and at least one word, `layWords` has no tries
    // to spend and fails at once, so the call ends in the error below.
    const std::size_t size = static_cast<std::size_t>(std::max(0, columns) * std::max(0, rows));
    // Two nested limits keep the search finite. Each layout starts from an empty grid, and a
    // successful one gets several filler draws before it is given up; a later layout overwrites
    // the `wordIn` and `direction` of the earlier one.
    for (int layout = 0; layout < MAX_LAYOUTS; ++layout) {
        rt::List cells(size, rt::Value(EMPTY));
        if (!layWords(cells, columns, rows, directions)) continue;
        for (int draw = 0; draw < MAX_FILLER_DRAWS; ++draw) {
            // The draw works on a copy, so a rejected filler leaves the laid words in `cells`
            // ready for the next draw.
            rt::List filled = cells;
            if (drawFiller(filled, columns, directions)) return rt::Value::list(std::move(filled));
        }
    }
    throw rt::Error("[GamePuzzleClick] -- The grid of " + std::to_string(columns) + " x " + std::to_string(rows) + " cells of " +
                    symbolName() + " is too small for its words.");
}

// Places the words in random order by trial: each try picks a random direction and start cell for
// the word at the front, and a word that does not fit stays there for the next try. Returns false
// when the tries run out or when the words use too few of the directions.
bool GamePuzzleClick::layWords(rt::List& cells, int columns, int rows, const std::vector<Direction>& directions) {
    std::vector<std::string> left = utils::Random::disorder(keys());
    std::vector<std::string> used;
    // One try is spent per loop turn, whether it fits or not, and all words share the total: 100
    // cells and 8 words give 800 tries.
    long budget = static_cast<long>(cells.size()) * static_cast<long>(left.size());
    while (!left.empty() && budget-- > 0) {
        rt::Dict& word = entry(left.front());
        const std::vector<std::string> letters = text::Letters::split(str(word.get("word")));
        const int length = static_cast<int>(letters.size());
        const Direction& d = directions[static_cast<std::size_t>(utils::Random::integer(static_cast<int>(directions.size())))];
        const int column = utils::Random::integer(columns), row = utils::Random::integer(rows);
        bool fits = true;
        // Every cell has to lie inside the grid and still be free, so words never cross or share a
        // letter. The bounds are tested first because the index is only valid after that.
        for (int i = 0; fits && i < length; ++i) {
            const int c = column + i * d.column, r = row + i * d.row;
            fits = c >= 0 && c < columns && r >= 0 && r < rows && cells[static_cast<std::size_t>(r * columns + c)] == rt::Value(EMPTY);
        }
        if (!fits) continue;
        // The cells are stored in reading order, first letter first, whatever the direction.
        // `gameCheck` relies on this when it cuts the list to the first few letters, and `helpFuc`
        // when it blinks the front cell.
        rt::List wordIn;
        for (int i = 0; i < length; ++i) {
            const int at = (row + i * d.row) * columns + column + i * d.column;
            cells[static_cast<std::size_t>(at)] = rt::Value::dict({{"chr", letters[static_cast<std::size_t>(i)]}, {"str", left.front()}});
            wordIn.emplace_back(at);
        }
        word.set("wordIn", rt::Value::list(std::move(wordIn)));
        word.set("direction", d.name);
        if (std::find(used.begin(), used.end(), d.name) == used.end()) used.emplace_back(d.name);
        left.erase(left.begin());
    }
    if (!left.empty()) return false;
    // With at least as many words as listed directions, no more than one direction may stay
    // unused. For 8 directions and 10 words, 7 used ones pass and 6 fail; with 5 words the rule
    // does not apply.
    const std::size_t listed = directions.size();
    return !(keys().size() >= listed && used.size() + 1 < listed);
}

// Joins the filler letters met when walking the grid index by `step`, with one walk for each
// possible start. For 9 cells and step 3 the order is 0, 3, 6, then 1, 4, 7, then 2, 5, 8; a
// negative step starts from the last cell and goes down. Word cells add nothing, so letters on
// both sides of a laid word become neighbours in the text, as do the end of one walk and the start
// of the next.
std::string GamePuzzleClick::fillerText(const rt::List& cells, int step) {
    std::string text;
    const int n = static_cast<int>(cells.size());
    const int walks = std::min(std::abs(step), n);
    for (int w = 0; w < walks; ++w)
        for (int at = step > 0 ? w : n - 1 - w; at >= 0 && at < n; at += step) {
            const rt::Value& cell = cells[static_cast<std::size_t>(at)];
            if (!isWordCell(cell)) text += str(cell);
            if (step == 0) break;
        }
    return text;
}

// Fills the free cells with random letters and returns false if an answer can be read in the
// filler text along one of the listed directions. Because that text also runs on past line ends,
// it can turn down a draw in which the letters do not form a straight line on the grid. The caller
// then draws again.
bool GamePuzzleClick::drawFiller(rt::List& cells, int columns, const std::vector<Direction>& directions) const {
    for (auto& cell : cells)
        if (!isWordCell(cell)) cell = formatWord(std::string(1, static_cast<char>('A' + utils::Random::integer(26))));
    for (const auto& d : directions) {
        const std::string text = fillerText(cells, indexStep(d, columns));
        for (const auto& key : keys()) {
            const std::string word = str(entry(key).get("word"));
            if (!word.empty() && text.find(word) != std::string::npos) return false;
        }
    }
    return true;
}

// ---- the grid ---------------------------------------------------------------------------------

rt::Ptr<rt::Clip> GamePuzzleClick::tileAt(int index) const { return LetterGrid::tileAt(map, index); }

// Empty for an unknown key or a word without a cell list, so callers can loop over the result
// without further tests.
std::vector<int> GamePuzzleClick::cellsOf(const std::string& key) const {
    std::vector<int> out;
    if (!topicOptions.isDict() || !topicOptions.asDict().has(key)) return out;
    const rt::Value& cells = entry(key).get("wordIn");
    if (cells.isList())
        for (const auto& c : cells.asList()) out.push_back(c.toInt());
    return out;
}

// The word list is made of children of the game that are named by the word's key. A word without
// such a child gives null, which the effect methods accept.
rt::Ptr<rt::DisplayObject> GamePuzzleClick::listEntry(const std::string& key) const { return key.empty() ? nullptr : getChildByName(key); }

bool GamePuzzleClick::wordFound(const std::string& key) const {
    return topicOptions.isDict() && topicOptions.asDict().has(key) && entry(key).get("isLocked").toBool();
}

// Column and row count from 0 and fractions are cut off: with `lineWord` 10, the point (2, 1)
// gives 12.
int GamePuzzleClick::getIndexByPoint(const rt::Point& point) const {
    return static_cast<int>(point.y) * lineWord + static_cast<int>(point.x);
}

void GamePuzzleClick::init() {
    (void)listedDirections();
    // A symbol made without code gives only the table and the size: the generator lays the grid.
    if (!map.isList() || map.asList().empty()) map = creatMapArray(topicOptions, lineWord, rowWord);
    // A fresh container replaces the one made in `onCreate`, so the tiles and the click listener
    // belong to this one.
    map_mc = rt::make<rt::Container>();
    map_mc->setName("map_mc");
    // The start values lie outside the expected lengths so that the first word replaces them.
    // Words of 4 and 7 letters give 4 and 7: checking starts at 4 picked tiles and an eighth pick
    // is refused.
    minWord = 99;
    maxWord = 0;
    for (const auto& key : keys()) {
        rt::Dict& word = entry(key);
        const std::string text = formatWord(LetterGrid::answerText(word, key));
        word.set("word", text);
        // A value already in the table is kept, so a word given as locked counts as found for help
        // and for the test whether words are left.
        if (!word.has("isLocked")) word.set("isLocked", false);
        minWord = std::min(minWord, text::Letters::count(text));
        maxWord = std::max(maxWord, text::Letters::count(text));
    }
    creatMap();
    map_mc->setX(mapPoint.x);
    map_mc->setY(mapPoint.y);
    setTabChildren(false);
    map_mc->setTabChildren(false);
    saveList.clear();
    // Looks the tiles up through `map`, so it has to follow `creatMap`.
    setTextStatus();
    addChild(map_mc);
    LetterGrid::hideHelpButton();
    map_mc->addEventListener(rt::MouseEvent::CLICK, _onClick);
    // A value other than -1 fixes the number of picks for all words. With 3, each selection is
    // judged at exactly three tiles, whatever the word lengths.
    if (clickHowJudge != -1) minWord = maxWord = clickHowJudge;
    GameRoot::init();
    limitQuestions(keys().size(), "words");
}

void GamePuzzleClick::creatMap() {
    // Works on a copy because `creatTile` replaces the entries of `map` with clips while the loop
    // still needs the cell data.
    const rt::List cells = map.asList();
    for (std::size_t i = 0; i < cells.size(); ++i) creatTile(cells[i], static_cast<int>(i));
}

// Makes the clip for one cell, stores the cell data on it as `obj` and puts the clip in the cell's
// place in `map`. From then on the data is reached through the tile.
void GamePuzzleClick::creatTile(const rt::Value& cell, int index) {
    auto clip = tile ? tile() : nullptr;
    if (!clip) throw rt::Error("[GamePuzzleClick] -- No tile class is set.");
    rt::Value obj = cell;
    std::string letter;
    if (isWordCell(obj)) {
        // The grid index becomes the letter's `id`, which `gameCheck` compares with the word's
        // `wordIn`.
        obj.asDict().set("id", index);
        // In debug mode the filler letters stay blank, so only the laid words can be read in the
        // grid.
        letter = str(obj.asDict().get("chr"));
    } else if (!debugMode) {
        letter = str(obj);
    }
    clip->set("obj", obj);
    clip->setName(mapNamePre + std::to_string(index));
    clip->setWidth(tileWidth);
    clip->setHeight(tileHeight);
    if (auto field = LetterGrid::letterField(clip)) field->setText(letter);
    map.asList()[static_cast<std::size_t>(index)] = rt::Value(clip);
    allTile(clip, index);
}

// Frame 1 is unpicked, 2 picked and 3 found; `mapClick` decides by the current frame, so every
// tile has to start on 1.
void GamePuzzleClick::allTile(const rt::Ptr<rt::Clip>& clip, int index) {
    clip->gotoAndStop(1);
    if (auto field = LetterGrid::letterField(clip)) {
        field->setText(formatWord(field->text()));
        field->setVisible(true);
        // Keeps the letter from becoming the click target, because `tileOfHit` accepts only clicks
        // that come from the `hit` child.
        field->setMouseEnabled(false);
    }
    clip->setMouseEnabled(true);
    clip->setMouseChildren(true);
    if (auto hit = std::dynamic_pointer_cast<rt::Container>(clip->getChildByName("hit"))) {
        hit->setButtonMode(true);
        hit->setUseHandCursor(true);
    }
    clip->setX((tileWidth + tileGapX - tileLineWidth) * (index % lineWord));
    clip->setY((tileHeight + tileGapY - tileLineWidth) * (index / lineWord));
    map_mc->addChild(clip);
}

// Makes the letters of the laid words plain text that can be neither typed into nor selected.
// Filler tiles are not touched.
void GamePuzzleClick::setTextStatus() {
    for (const auto& key : keys())
        for (int index : cellsOf(key))
            if (auto field = LetterGrid::letterField(tileAt(index))) {
                field->setType(rt::TextField::Type::Dynamic);
                field->setSelectable(false);
            }
}

// ---- play -------------------------------------------------------------------------------------

void GamePuzzleClick::gameLogic(const rt::Value& value) {
    auto event = value.as<rt::Event>();
    if (event && event->type() == rt::MouseEvent::CLICK) mapClick(std::dynamic_pointer_cast<rt::DisplayObject>(event->target()));
}

// Climbs from the clicked object to an ancestor named `hit` and returns its parent, provided that
// this is a clip directly in `map_mc`. A click on another part of a tile gives null and is
// ignored.
rt::Ptr<rt::Clip> GamePuzzleClick::tileOfHit(const rt::Ptr<rt::DisplayObject>& target) const {
    for (auto at = target; at && at != map_mc; at = at->parent())
        if (at->name() == "hit") {
            auto clip = std::dynamic_pointer_cast<rt::Clip>(at->parent());
            return clip && clip->parent() == map_mc ? clip : nullptr;
        }
    return nullptr;
}

// Toggles a tile between unpicked and picked and keeps `saveList` in step with its frame, so a
// tile is never in the list twice.
void GamePuzzleClick::mapClick(const rt::Ptr<rt::DisplayObject>& target) {
    auto clip = tileOfHit(target);
    if (!clip || clip->get("isLocked").toBool()) return;
    if (clip->currentFrame() == 1) {
        if (static_cast<int>(saveList.size()) >= maxWord) return;
        saveList.push_back(clip);
        clip->gotoAndStop(2);
    } else if (clip->currentFrame() == 2) {
        saveList.erase(std::remove(saveList.begin(), saveList.end(), clip), saveList.end());
        clip->gotoAndStop(1);
    } else {
        return;
    }
    // Runs after an unpick too: going from 6 to 5 tiles can leave exactly a word of 5.
    if (static_cast<int>(saveList.size()) >= minWord) gameCheck();
}

// Judges the selection as a set; the order of the picks does not matter. While the selection may
// still grow into a word it returns without a verdict and the player goes on picking.
void GamePuzzleClick::gameCheck() {
    if (saveList.empty()) return;
    const auto size = static_cast<int>(saveList.size());
    // A filler letter among the picks makes a match impossible, but it counts as wrong only once
    // the selection is full, at `maxWord` tiles. Until then the player can still take it back.
    if (std::any_of(saveList.begin(), saveList.end(), [](const auto& t) { return !isWordCell(t->get("obj")); })) {
        if (size == maxWord) currentTopicWrong();
        return;
    }
    // When `currentRA` is set, only that word is accepted; otherwise the first picked tile names
    // the word.
    const std::string key = currentRA.empty() ? str(saveList.front()->get("obj").asDict().get("str")) : currentRA;
    auto cells = cellsOf(key);
    if (clickHowJudge == -1 && size != static_cast<int>(cells.size())) return;
    // With a fixed number of picks only the word's first letters count. For `clickHowJudge` 3, a
    // word in cells 4, 5, 6, 7, 8 is right when 4, 5 and 6 are picked.
    if (static_cast<int>(cells.size()) > size) cells.resize(static_cast<std::size_t>(size));
    // The picks are distinct and as many as the cells compared, so it is enough that each one is
    // in the list. If the word has fewer cells than there are picks, at least one pick fails.
    const bool right = std::all_of(saveList.begin(), saveList.end(), [&](const auto& t) {
        const rt::Dict& obj = t->get("obj").asDict();
        return str(obj.get("str")) == key && std::find(cells.begin(), cells.end(), obj.get("id").toInt()) != cells.end();
    });
    if (right)
        currentTopicRight(key);
    else
        currentTopicWrong();
}

void GamePuzzleClick::currentTopicWrong() {
    // Stays up through the wrong sounds; `resetSaveList` takes it off at the end of both branches.
    utils::Func::addShade();
    if (hasWrongEffect)
        playWrongEffects(0);
    else
        resetSaveList();
    setHelpFlag(false);
}

// Plays the sounds one after another, each starting the next from its end callback. With two
// sounds it runs for 0 and 1, and the call with 2 resets the selection. A value that is not a list
// counts as a single sound, and an empty list resets at once.
void GamePuzzleClick::playWrongEffects(std::size_t next) {
    const rt::List sounds = wrongEffectArray.isList() ? wrongEffectArray.asList() : rt::List{wrongEffectArray};
    if (next >= sounds.size()) return resetSaveList();
    TemplateSound::effect(name(), sounds[next].toString(), later(*this, [next](GamePuzzleClick& g) { g.playWrongEffects(next + 1); }));
}

void GamePuzzleClick::resetSaveList() {
    // Without this setting the picked tiles stay on frame 2 and in `saveList`, and the player
    // unpicks them one by one. The shade goes in either case.
    if (hasWrongResetTile) {
        for (const auto& clip : saveList) clip->gotoAndStop(1);
        saveList.clear();
    }
    utils::Func::removeShade();
}

void GamePuzzleClick::currentTopicRight(const std::string& key) {
    utils::Func::addShade();
    hasHelp(false);
    entry(key).set("isLocked", true);
    // Covers all cells of the word, not just the picked ones: with `clickHowJudge` 3 and a word of
    // 5 letters, all 5 tiles are marked and locked.
    for (int position = 0; position < static_cast<int>(cellsOf(key).size()); ++position) gameRightEverTile(key, position);
    setHelpFlag(true);
    rightDefaultFunc(key);
}

// Marks the letter at `position` in the word, counted from 0; a position outside the word or a
// missing tile is ignored. The lock set here makes `mapClick` refuse the tile from now on.
void GamePuzzleClick::gameRightEverTile(const std::string& key, int position) {
    const auto cells = cellsOf(key);
    if (position < 0 || position >= static_cast<int>(cells.size())) return;
    auto clip = tileAt(cells[static_cast<std::size_t>(position)]);
    if (!clip) return;
    clip->gotoAndStop(3);
    clip->setMouseEnabled(false);
    clip->setMouseChildren(false);
    auto field = LetterGrid::letterField(clip);
    if (field && rightWordFormat) LetterGrid::setTextFormat(field, *rightWordFormat);
    clip->set("isLocked", true);
    if (field) field->setSelection(0, 0);
}

void GamePuzzleClick::rightDefaultFunc(const std::string& key) {
    rightEffect1(listEntry(key));
    // Runs after the word's sound, or at once when it has none. `saveList` is emptied without
    // touching the frames, since the found tiles have to stay on 3, and help comes back only while
    // a word is still open.
    auto carryOn = later(*this, [](GamePuzzleClick& g) {
        utils::Func::removeShade();
        g.saveList.clear();
        const auto ks = g.keys();
        if (std::any_of(ks.begin(), ks.end(), [&](const auto& k) { return !g.wordFound(k); })) g.hasHelp(true);
        g.gameEveryEnd(true);
    });
    const std::string sound = str(entry(key).get("txt"));
    if (sound.empty()) return carryOn();
    TemplateSound::effect(name(), sound, std::move(carryOn));
}

// Counts one question as done and ends the game at `count`: with 10 questions the tenth call does
// it. With `hmGameEnd` set, `gameEnd` is left to `gameIsEnd`, after the closing effect.
void GamePuzzleClick::readerGame() {
    setCurrentIndex(currentIndex() + 1);
    if (currentIndex() < count()) return;
    setIsRander(false);
    if (!hmGameEnd) gameEnd();
}

// ---- help -------------------------------------------------------------------------------------

void GamePuzzleClick::hasHelp(bool show) { LetterGrid::hasHelp(show, avatar()); }

// Blinks the first letter of a word and its list entry. The word is `currentRA` or, if that is
// empty, a random one of the unfound words in `topicItem`. Nothing happens, and no shade is put
// up, when no such word or tile exists.
void GamePuzzleClick::helpFuc(const rt::Value&) {
    std::string key = currentRA;
    if (key.empty()) {
        std::vector<std::string> left;
        if (topicItem.isList())
            for (const auto& k : topicItem.asList())
                if (topicOptions.asDict().has(k.toString()) && !wordFound(k.toString())) left.push_back(k.toString());
        if (!left.empty()) key = utils::Random::disorder(left).front();
    }
    const auto cells = cellsOf(key);
    auto first = cells.empty() || wordFound(key) ? nullptr : tileAt(cells.front());
    if (!first) return;
    utils::Func::addShade();
    hasHelp(false);
    // Brings the tile to the front so that its neighbours do not cover the glow. Its index in
    // `map` is not affected.
    map_mc->setChildIndex(first, map_mc->numChildren() - 1);
    auto listed = listEntry(key);
    // Saved before the blinking because `helpEffect1` clears the filters; the final callback puts
    // them back.
    const rt::FilterList tileFilters = first->filters();
    const rt::FilterList listFilters = listed ? listed->filters() : rt::FilterList{};
    auto on = [this, listed](const rt::Ptr<rt::DisplayObject>& t) {
        helpEffect2(t);
        if (listed) helpEffect2(listed);
    };
    auto off = [this, listed](const rt::Ptr<rt::DisplayObject>& t) {
        helpEffect1(t);
        if (listed) helpEffect1(listed);
    };
    std::weak_ptr<rt::DisplayObject> weakTile = first, weakListed = listed;
    twinkle(TWINKLE_STEPS, first, off, on, later(*this, [weakTile, weakListed, tileFilters, listFilters](GamePuzzleClick& g) {
                if (auto t = weakTile.lock()) t->setFilters(tileFilters);
                if (auto l = weakListed.lock()) l->setFilters(listFilters);
                g.helpCall();
            }));
}

void GamePuzzleClick::helpCall() {
    hasHelp(true);
    utils::Func::removeShade();
}

// Applies one look per step and calls itself after a delay with one step less, then runs `then` at
// zero. Three steps show odd, even, odd, so the last look is always `oddLook`: callers pass the
// state they want to end on there. Between steps the target is held weakly, and the blinking stops
// if it is gone.
void GamePuzzleClick::twinkle(int steps, const rt::Ptr<rt::DisplayObject>& target, Look oddLook, Look evenLook, std::function<void()> then) {
    if (steps <= 0) {
        if (then) then();
        return;
    }
    (steps % 2 == 1 ? oddLook : evenLook)(target);
    std::weak_ptr<rt::DisplayObject> weak = target;
    utils::Tween::delayedCall(TWINKLE_SECONDS, rt::Callback::from(later(*this, [=](GamePuzzleClick& g) {
                                  if (auto t = weak.lock()) g.twinkle(steps - 1, t, oddLook, evenLook, then);
                              })));
}

void GamePuzzleClick::helpEffect1(const rt::Ptr<rt::DisplayObject>& target) {
    if (target) target->setFilters({});
}

void GamePuzzleClick::helpEffect2(const rt::Ptr<rt::DisplayObject>& target) {
    if (target) target->setFilters(helpFilter);
}

// ---- the ending -------------------------------------------------------------------------------

void GamePuzzleClick::gameEndDefaultFunc() {
    if (!hmGameEnd) return;
    const rt::List items = topicItem.isList() ? topicItem.asList() : rt::List{};
    // Without a first list entry there is nothing whose blinking could lead to the end, so the end
    // comes directly.
    if (items.empty() || !listEntry(items.front().toString())) return gameIsEnd();
    // The index already counts the finished question: at 5 the entry at position 4 is set back to
    // the normal look before the blinking starts.
    const int last = static_cast<int>(currentIndex()) - 1;
    if (last >= 0 && last < static_cast<int>(items.size()))
        rightEffect2(listEntry(items[static_cast<std::size_t>(last)].toString()));
    auto right = [this](const rt::Ptr<rt::DisplayObject>& t) { rightEffect1(t); };
    auto normal = [this](const rt::Ptr<rt::DisplayObject>& t) { rightEffect2(t); };
    for (std::size_t i = 1; i < items.size(); ++i)
        if (auto listed = listEntry(items[i].toString())) twinkle(TWINKLE_STEPS, listed, right, normal);
    // Only the first entry carries the end callback, so the game ends once and not once per word.
    // The found look is passed as the odd one, which leaves the entries in it.
    twinkle(TWINKLE_STEPS, listEntry(items.front().toString()), right, normal, later(*this, [](GamePuzzleClick& g) { g.gameIsEnd(); }));
}

void GamePuzzleClick::gameIsEnd() {
    for (const auto& key : keys()) rightEffect1(listEntry(key));
    gameEnd();
}

// Gives a list entry the found look, and `rightEffect2` the normal one; the two alternate in the
// closing blink. Null is ignored, so entries need not exist for every word.
void GamePuzzleClick::rightEffect1(const rt::Ptr<rt::DisplayObject>& target) {
    if (!target) return;
    target->setFilters(picRightFilter);
    if (auto field = textOf(target)) LetterGrid::setTextFormat(field, rightButFormat);
}

void GamePuzzleClick::rightEffect2(const rt::Ptr<rt::DisplayObject>& target) {
    if (!target) return;
    target->setFilters(picNormalFilter);
    if (auto field = textOf(target)) LetterGrid::setTextFormat(field, NormalButFormat);
}

void GamePuzzleClick::gc() {
    if (map_mc) map_mc->removeEventListener(rt::MouseEvent::CLICK, _onClick);
    GameRoot::gc();
}

// ---- members by name --------------------------------------------------------------------------

void GamePuzzleClick::describe(rt::ClassBuilder<GamePuzzleClick>& b) {
    using G = GamePuzzleClick;
    using V = rt::Value;
    // The format setters below test the result for null where a format is required.
    auto format = [](const rt::Value& v) { return v.as<rt::TextFormat>(); };
    // Setting `tile` takes a class name and turns it into the function that makes tiles; reading
    // it back gives an empty value.
    b.property("topicOptions", [](G& g) { return g.topicOptions; }, [](G& g, const V& v) { g.topicOptions = v; })
        .property("topicItem", [](G& g) { return g.topicItem; }, [](G& g, const V& v) { g.topicItem = v; })
        .property("map", [](G& g) { return g.map; }, [](G& g, const V& v) { g.map = v; })
        .property("lineWord", [](G& g) { return V(g.lineWord); }, [](G& g, const V& v) { g.lineWord = v.toInt(); })
        .property("rowWord", [](G& g) { return V(g.rowWord); }, [](G& g, const V& v) { g.rowWord = v.toInt(); })
        .property("tile", [](G&) { return V(); }, [](G& g, const V& v) { g.tile = LetterGrid::tileClass(v.toString(), g); })
        .property("tileWidth", [](G& g) { return V(g.tileWidth); }, [](G& g, const V& v) { g.tileWidth = v.toNumber(); })
        .property("tileHeight", [](G& g) { return V(g.tileHeight); }, [](G& g, const V& v) { g.tileHeight = v.toNumber(); })
        .property("tileGapX", [](G& g) { return V(g.tileGapX); }, [](G& g, const V& v) { g.tileGapX = v.toNumber(); })
        .property("tileGapY", [](G& g) { return V(g.tileGapY); }, [](G& g, const V& v) { g.tileGapY = v.toNumber(); })
        .property("tileLineWidth", [](G& g) { return V(g.tileLineWidth); }, [](G& g, const V& v) { g.tileLineWidth = v.toNumber(); })
        .property("mapPoint", [](G& g) { return LetterGrid::pointValue(g.mapPoint); }, [](G& g, const V& v) { g.mapPoint = LetterGrid::pointOf(v); })
        .property("mapNamePre", [](G& g) { return V(g.mapNamePre); }, [](G& g, const V& v) { g.mapNamePre = v.toString(); })
        .property("direction",
                  [](G& g) {
                      rt::List names;
                      for (const auto& n : g.direction) names.emplace_back(n);
                      return V::list(std::move(names));
                  },
                  [](G& g, const V& v) {
                      // Replaces the whole list and accepts either a list of names or a single
                      // one. The names are not tested here but when the grid is built or `init`
                      // runs.
                      g.direction.clear();
                      if (v.isList())
                          for (const auto& n : v.asList()) g.direction.push_back(n.toString());
                      else
                          g.direction.push_back(v.toString());
                  })
        .property("caseIs", [](G& g) { return V(g.caseIs); }, [](G& g, const V& v) { g.caseIs = v.toString(); })
        .property("debugMode", [](G& g) { return V(g.debugMode); }, [](G& g, const V& v) { g.debugMode = v.toBool(); })
        .property("clickHowJudge", [](G& g) { return V(g.clickHowJudge); }, [](G& g, const V& v) { g.clickHowJudge = v.toInt(); })
        .property("currentRA", [](G& g) { return V(g.currentRA); }, [](G& g, const V& v) { g.currentRA = v.isNil() ? "" : v.toString(); })
        .property("hmGameEnd", [](G& g) { return V(g.hmGameEnd); }, [](G& g, const V& v) { g.hmGameEnd = v.toBool(); })
        .property("hasWrongEffect", [](G& g) { return V(g.hasWrongEffect); }, [](G& g, const V& v) { g.hasWrongEffect = v.toBool(); })
        .property("wrongEffectArray", [](G& g) { return g.wrongEffectArray; }, [](G& g, const V& v) { g.wrongEffectArray = v; })
        .property("hasWrongResetTile", [](G& g) { return V(g.hasWrongResetTile); }, [](G& g, const V& v) { g.hasWrongResetTile = v.toBool(); })
        .property("rightWordFormat", [](G& g) { return g.rightWordFormat ? V(g.rightWordFormat) : V(V::null); },
                  [format](G& g, const V& v) { g.rightWordFormat = format(v); })
        .property("rightButFormat", [](G& g) { return V(rt::make<rt::TextFormat>(g.rightButFormat)); },
                  [format](G& g, const V& v) {
                      // A value that is no text format leaves the old one in place. The getter
                      // hands out a copy, so changes to it count only once it is set again.
                      if (auto f = format(v)) g.rightButFormat = *f;
                  })
        .property("NormalButFormat", [](G& g) { return V(rt::make<rt::TextFormat>(g.NormalButFormat)); },
                  [format](G& g, const V& v) {
                      if (auto f = format(v)) g.NormalButFormat = *f;
                  })
        .property("helpFilter", [](G& g) { return LetterGrid::filtersValue(g.helpFilter); }, [](G& g, const V& v) { g.helpFilter = LetterGrid::filtersOf(v); })
        .property("picNormalFilter", [](G& g) { return LetterGrid::filtersValue(g.picNormalFilter); },
                  [](G& g, const V& v) { g.picNormalFilter = LetterGrid::filtersOf(v); })
        .property("picRightFilter", [](G& g) { return LetterGrid::filtersValue(g.picRightFilter); },
                  [](G& g, const V& v) { g.picRightFilter = LetterGrid::filtersOf(v); })
        .property("minWord", [](G& g) { return V(g.minWord); })
        .property("maxWord", [](G& g) { return V(g.maxWord); })
        .property("map_mc", [](G& g) { return V(g.map_mc); })
        .property("saveList",
                  [](G& g) {
                      // Builds a new list on each read, so a change to the returned list does not
                      // change the selection.
                      rt::List tiles;
                      for (const auto& t : g.saveList) tiles.emplace_back(t);
                      return V::list(std::move(tiles));
                  })
        .method("creatMapArray", [](G& g, const rt::Args& a) { return g.creatMapArray(a.at(0), a.at(1).toInt(), a.at(2).toInt()); })
        .method("helpFuc", [](G& g, const rt::Args& a) { return g.helpFuc(a.empty() ? V() : a[0]), V(); })
        .method("gameEndDefaultFunc", [](G& g, const rt::Args&) { return g.gameEndDefaultFunc(), V(); })
        .method("resetSaveList", [](G& g, const rt::Args&) { return g.resetSaveList(), V(); })
        .method("gameIsEnd", [](G& g, const rt::Args&) { return g.gameIsEnd(), V(); })
        .method("hasHelp", [](G& g, const rt::Args& a) { return g.hasHelp(a.empty() || a[0].toBool()), V(); })
        .method("formatWord", [](G& g, const rt::Args& a) { return V(g.formatWord(a.at(0).toString())); })
        .method("setTextStatus", [](G& g, const rt::Args&) { return g.setTextStatus(), V(); })
        .method("getIndexByPoint", [](G& g, const rt::Args& a) { return V(g.getIndexByPoint(LetterGrid::pointOf(a.at(0)))); });
}

}  // namespace lorvane::data::games
