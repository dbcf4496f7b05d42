/*
 * Runs a crossword: it lays a word table out as letter tiles, follows typing and presses inside
 * the chosen word, checks answers and hands stars to the control panel. `init` turns `map` from
 * cell strings into tile clips and each word's `wordIn` from a start cell into a list of cell
 * indices, and the later methods rely on both. While input is wired, events on `map_mc` reach
 * `gameLogic`, which passes them to the press, key and text handlers. The selection lives in
 * `currentGap`, `currentTopicArr` and each tile's two-slot `tag`. `checkButtonClick` judges the
 * words and locks the solved ones, and `gameEveryEnd`, `fillStars` and `readerGame` carry the
 * round on to `gameEnd`.
 */
#include "src/data/games/GamePuzzle.hpp"

#include <algorithm>

#include "runtime/core/Error.hpp"
#include "runtime/display/DropShadowFilter.hpp"
#include "runtime/display/GlowFilter.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/event/KeyboardEvent.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/event/TextEvent.hpp"
#include "src/Global.hpp"
#include "src/data/games/Done_btn.hpp"
#include "src/data/games/LetterGrid.hpp"
#include "src/text/Letters.hpp"
#include "src/utils/Tween.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

namespace {

// `wireInput` walks this one table both to add and to remove listeners, so an event type added
// here is taken off again as well.
constexpr const char* INPUT_EVENTS[] = {rt::TextEvent::TEXT_INPUT, rt::Event::CHANGE,        rt::KeyboardEvent::KEY_DOWN,
                                        rt::KeyboardEvent::KEY_UP,  rt::MouseEvent::CLICK,    rt::MouseEvent::MOUSE_DOWN,
                                        rt::MouseEvent::MOUSE_UP};

/// Text and key events are taken on the way down, before the letter field edits.
bool capturedOnTheWayDown(std::string_view type) {
    // `type` is a string_view, so these comparisons go by content and not by pointer. `wireInput`
    // asks here for the capture flag on adding and on removing, and the two answers have to agree.
    return type == rt::TextEvent::TEXT_INPUT || type == rt::KeyboardEvent::KEY_DOWN;
}

// Both `creatMapArray` and `init` call this, because a map that is already filled skips
// `creatMapArray`. Throwing here stops the setup before a wrong direction could be taken for a
// step through the grid.
void checkDirection(const std::string& key, const std::string& direction) {
    if (direction != GamePuzzle::LEFT && direction != GamePuzzle::DOWN)
        throw rt::Error("[GamePuzzle] -- The word " + key + " has the direction \"" + direction +
                        "\"; only \"left\" and \"down\" are directions.");
}

/// The start cell of `wordIn`: "column,row" or [column, row] counted from 1, or an index from 0.
int startIndex(const rt::Value& wordIn, int columns) {
    // A number is taken as it stands. This also lets `creatMapArray` run again on a table whose
    // `wordIn` it has already turned into an index.
    if (wordIn.isNumber()) return wordIn.toInt();
    double column = 0, row = 0;
    if (wordIn.isList() && wordIn.asList().size() >= 2) {
        column = wordIn.asList()[0].toNumber();
        row = wordIn.asList()[1].toNumber();
    } else {
        const std::string text = wordIn.toString();
        const auto comma = text.find(',');
        // Text without a comma is read as an index from 0, so "12" means the same as the number
        // 12.
        if (comma == std::string::npos) return static_cast<int>(wordIn.toNumber());
        column = rt::Value(text.substr(0, comma)).toNumber();
        row = rt::Value(text.substr(comma + 1)).toNumber();
    }
    // Turns the 1-based column and row into a row-major index. With 10 columns, "3,2" gives (3 -
    // 1) + (2 - 1) * 10 = 12.
    return static_cast<int>((column - 1) + (row - 1) * columns);
}

// Anything that is not a string reads as empty text, so a missing direction or an unset tag slot
// needs no test of its own.
std::string str(const rt::Value& v) { return v.isString() ? v.asString() : std::string(); }

void place(rt::DisplayObject& object, double x, double y) {
    object.setX(x);
    object.setY(y);
}

// Builds a new list on each call, which gives each tile its own `tag` to swap and overwrite.
rt::Value pair(const std::string& first = "", const std::string& second = "") { return rt::Value::list({first, second}); }

}  // namespace

GamePuzzle::GamePuzzle() {
    // The gap mark is the same character that `init` puts between a start letter and its word
    // number. The two stay apart because `creatMap` takes a cell for a gap only when its whole
    // text equals `gapWord`, whereas a start cell reads like "a|3".
    gapWord = "|";
    mapNamePre = "tile_";
    restrictText = "a-zA-Z";
    textNormalFormat.color = 0x000000;
    textRightFormat.color = 0x0000FF;
    textWrongFormat.color = 0xFF0000;
    textWrongAndGameEndFormat.color = 0x00FF00;
    textRightFilter = {rt::make<rt::GlowFilter>(0xFFFFFF, 1, 5, 5, 5)};
    tileNOFilter = {rt::make<rt::GlowFilter>(0xFFFFFF, 1, 3, 3, 5)};
    picWrongFilter = {rt::make<rt::GlowFilter>(0xFF0000, 1, 6, 6, 2), rt::make<rt::GlowFilter>(0xFFCC00, 1, 4, 4, 0.5)};
}

void GamePuzzle::onCreate() {
    GameRoot::onCreate();
    map_mc = rt::make<rt::Container>();
    map_mc->setName("map_mc");
    // The drawn size is only a base for scaling: `showHighlightSquare` sets the width and height
    // to fit the chosen word. The square is a child of `map_mc` beside the tiles, so `tileOf` has
    // to tell it apart from them.
    highlightSquare = rt::make<rt::Shape>();
    highlightSquare->graphics().beginFill(0x0066FF, 0.8);
    highlightSquare->graphics().drawRect(0, 0, 10, 10);
    highlightSquare->setVisible(false);
    map_mc->addChild(highlightSquare);
    setHighlightSquareFilter({rt::make<rt::GlowFilter>(0x0066FF, 1, 3, 3, 3), rt::make<rt::GlowFilter>(0x00CCFF, 1, 5, 5, 2.5),
                              rt::make<rt::DropShadowFilter>(3, 45, 0x333333, 1, 5, 5, 0.6)});
    getHand(Global::HAND_START_LEFT);
    // The callback is made once and kept, because `wireInput` must name the same one when it
    // removes the listeners.
    _onInput = utils::weakCallback(*this, [](GamePuzzle& g, const rt::Args& a) {
        if (!a.empty()) g.gameLogic(a[0]);
    });
}

// The list is kept as well as applied, since `setCluesPicFilters` and `checkButtonClick` put the
// same filters on clue pictures. `onCreate` passes its own pair, which replaces a list set before
// it.
void GamePuzzle::setHighlightSquareFilter(const rt::FilterList& list) {
    _highlightFilter = list;
    if (highlightSquare) highlightSquare->setFilters(list);
}

// ---- map builder ------------------------------------------------------------------------------

rt::Value GamePuzzle::creatMapArray(const rt::Value& table, int columns, int rows) {
    // The grid is one flat row-major list that starts out as gaps only. A negative size counts as
    // zero and gives an empty list.
    rt::List cells(static_cast<std::size_t>(std::max(0, columns * rows)), rt::Value(gapWord));
    for (auto& [key, value] : table.asDict()) {
        rt::Dict& word = value.asDict();
        const std::string text = LetterGrid::answerText(word, key);
        // The answer text and the numeric start are written back into the caller's table, because
        // `init` later reads `text` and `wordIn` from there.
        word.set("text", text);
        const int start = startIndex(word.get("wordIn"), columns);
        word.set("wordIn", start);
        const std::string direction = str(word.get("direction"));
        checkDirection(key, direction);
        // A down word moves on by a whole row per letter. With 10 columns, a three-letter down
        // word from index 12 fills 12, 22 and 32, while a word in the other direction fills 12, 13
        // and 14.
        const int step = direction == DOWN ? columns : 1;
        const std::vector<std::string> letters = text::Letters::split(text);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            // Letters that fall before or after the list are dropped. Where two words cross, the
            // word handled later writes the shared cell.
            const long at = start + static_cast<long>(i) * step;
            if (at >= 0 && at < static_cast<long>(cells.size())) cells[static_cast<std::size_t>(at)] = letters[i];
        }
    }
    return rt::Value::list(std::move(cells));
}

// ---- grid -------------------------------------------------------------------------------------

rt::Dict& GamePuzzle::entry(const std::string& key) const { return topicOptions.asDict()[key].asDict(); }

// Returns copies of the keys in the table's own order, so callers can change entries while they
// walk the result.
std::vector<std::string> GamePuzzle::keys() const {
    std::vector<std::string> out;
    for (const auto& [key, value] : topicOptions.asDict()) out.push_back(key);
    return out;
}

// Gives the word's cells in reading order. Before `init` has replaced the start index with a list,
// the result is empty.
std::vector<int> GamePuzzle::cellsOf(const std::string& key) const {
    std::vector<int> out;
    const rt::Value& cells = entry(key).get("wordIn");
    if (cells.isList())
        for (const auto& c : cells.asList()) out.push_back(c.toInt());
    return out;
}

rt::Ptr<rt::Clip> GamePuzzle::tileAt(int index) const { return LetterGrid::tileAt(map, index); }

rt::Ptr<rt::TextField> GamePuzzle::letterField(const rt::Ptr<rt::Clip>& tile) { return LetterGrid::letterField(tile); }

void GamePuzzle::init() {
    // A description left in `arrHelpObj` would keep `hideHighlightSquare` from switching the help
    // off, since it does so only while this member is null.
    if (auto panel = Global::controlPanelSlot().get(); panel && panel->has("arrHelpObj")) panel->set("arrHelpObj", rt::Value::null);
    // A symbol made without code gives only the table and the size: the cells follow from them.
    if (!map.isList() || map.asList().empty()) map = creatMapArray(topicOptions, lineWord, rowWord);
    idList.assign(topicOptions.asDict().size(), "");
    acrossList.clear();
    downList.clear();
    rt::List& cells = map.asList();
    for (const auto& key : keys()) {
        rt::Dict& word = entry(key);
        // Both flags start fresh: `isLocked` marks a finished word, and `isRight` holds the last
        // verdict of `gameCheck`.
        word.set("isLocked", false);
        word.set("isRight", false);
        const std::string direction = str(word.get("direction"));
        checkDirection(key, direction);
        const int step = direction == LEFT ? 1 : lineWord;
        (direction == LEFT ? acrossList : downList).push_back(key);
        // Word ids count from 1 and slots from 0, so id 3 goes to slot 2. An id outside the table
        // leaves its slot empty, and `gameEveryEnd` passes over empty slots when it gathers stars.
        const int slot = word.get("id").toInt() - 1;
        if (slot >= 0 && slot < static_cast<int>(idList.size())) idList[static_cast<std::size_t>(slot)] = key;
        // `wordIn` must still be a single start index here. The lines below replace it with the
        // full list of cells, the form `cellsOf` reads.
        const int start = word.get("wordIn").toInt();
        rt::List indices;
        for (int i = 0; i < text::Letters::count(str(word.get("text"))); ++i) indices.emplace_back(start + i * step);
        word.set("wordIn", rt::Value::list(std::move(indices)));
        // Appends the word number to the start cell, so "a" becomes "a|3". If a second word starts
        // in the same cell it becomes "a|3|5", and `isWord` then shows only the first number.
        if (start >= 0 && start < static_cast<int>(cells.size()))
            cells[static_cast<std::size_t>(start)] = cells[static_cast<std::size_t>(start)].toString() + "|" + word.get("id").toString();
    }
    creatMap();
    allWordTile();
    if (auto button = checkButton()) button->setVisible(true);
    tick->setVisible(false);
    place(*map_mc, mapPoint.x, mapPoint.y);
    map_mc->setTabChildren(false);
    addChild(map_mc);
    setCluesPicFilters();
    if (auto character = avatar()) {
        character->gotoAndStop("normal");
        character->setMouseChildren(false);
        if (auto normal = std::dynamic_pointer_cast<rt::Clip>(character->getChildByName("normal"))) normal->gotoAndPlay(1);
    }
    LetterGrid::hideHelpButton();
    setTabChildren(false);
    setMouseChildren(false);
    GameRoot::init();
}

void GamePuzzle::creatMap() {
    rt::List& cells = map.asList();
    // Each string in `map` is used once and then replaced by the clip built from it. From here on
    // the grid is a list of tiles, which is what `tileAt` looks up.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int index = static_cast<int>(i);
        auto clip = tile ? tile() : nullptr;
        if (!clip) throw rt::Error("[GamePuzzle] -- No tile class is set.");
        clip->set("id", index);
        clip->setName(mapNamePre + std::to_string(index));
        clip->setWidth(tileWidth);
        clip->setHeight(tileHeight);
        const std::string cell = cells[i].toString();
        if (cell == gapWord)
            isGap(clip, index);
        else
            isWord(clip, cell, index);
        place(*clip, (tileWidth + tileGapX - 1 - tileLineWidth) * (index % lineWord),
                          (tileHeight + tileGapY - 1 - tileLineWidth) * (index / lineWord));
        cells[i] = rt::Value(clip);
        map_mc->addChild(clip);
    }
}

// A gap stays in the grid as a real tile, so indices keep matching cells. It is hidden from the
// mouse, and `arrowMove` stops at it by its `isGap` flag.
void GamePuzzle::isGap(const rt::Ptr<rt::Clip>& clip, int) {
    clip->gotoAndStop(1);
    clip->set("isGap", true);
    clip->set("isWord", false);
    if (auto no = clip->getChildByName("NO")) no->setVisible(false);
    if (auto word = letterField(clip)) word->setVisible(false);
    clip->setMouseEnabled(false);
    clip->setMouseChildren(false);
}

void GamePuzzle::isWord(const rt::Ptr<rt::Clip>& clip, const std::string& cell, int) {
    // `tag` holds the keys of up to two words that run through this tile, and the first non-empty
    // slot is the selected one. `originalTag` keeps the resting order and is filled in by
    // `allWordTile`.
    clip->set("tag", pair());
    clip->set("originalTag", rt::Value::null);
    clip->set("isGap", false);
    clip->set("isWord", true);
    clip->set("isLocked", false);
    // The frame is chosen before the children are looked up, since a frame can bring its own
    // letter field.
    clip->gotoAndStop(2);
    auto word = letterField(clip);
    auto no = std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("NO"));
    if (word) {
        word->setType(rt::TextField::Type::Input);
        word->setMaxChars(1);
        word->setRestrict(restrictText);
    }
    // A bar marks the start cell of a word. For "a|3|5" the letter is "a", and the number shown is
    // the text between the first and second bar, "3".
    const auto bar = cell.find('|');
    if (bar == std::string::npos) {
        if (no) no->setVisible(false);
        if (word) word->setText(cell);
    } else {
        if (no) {
            place(*no, tileNOPoint.x, tileNOPoint.y);
            const auto second = cell.find('|', bar + 1);
            no->setText(cell.substr(bar + 1, second == std::string::npos ? std::string::npos : second - bar - 1));
            no->setFilters(tileNOFilter);
            no->setVisible(true);
        }
        if (word) word->setText(cell.substr(0, bar));
    }
    // `item` is the expected letter in the form that `caseIs` asks for. It is read from the field,
    // so it has to be stored before the next line empties it; in `debugMode` the answers stay
    // visible.
    clip->set("item", formatWord(word ? word->text() : cell.substr(0, bar)));
    if (word && !debugMode) word->setText("");
}

// A word that starts here claims the first slot and is therefore what the first press selects. A
// key already there moves to the second slot.
void GamePuzzle::firstWordTile(const rt::Ptr<rt::Clip>& clip, const std::string& key) {
    rt::List& tag = clip->get("tag").asList();
    if (!str(tag[0]).empty()) tag[1] = tag[0];
    tag[0] = key;
}

// Away from the start, an across word prefers slot 0 and a down word slot 1, and each takes the
// other slot if its own is filled. A tile crossed by across word A and down word B ends as {A, B},
// and one that only B uses as {"", B}.
void GamePuzzle::otherWordTile(const rt::Ptr<rt::Clip>& clip, const std::string& key, bool across) {
    rt::List& tag = clip->get("tag").asList();
    if (across)
        tag[str(tag[0]).empty() ? 0 : 1] = key;
    else
        tag[str(tag[1]).empty() ? 1 : 0] = key;
}

void GamePuzzle::allWordTile() {
    for (const auto& key : keys()) {
        rt::Dict& word = entry(key);
        const bool across = str(word.get("direction")) == LEFT;
        const auto cells = cellsOf(key);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            auto clip = tileAt(cells[i]);
            if (!clip || !clip->get("isWord").toBool()) continue;
            if (i == 0)
                firstWordTile(clip, key);
            else
                otherWordTile(clip, key, across);
            // The copy is renewed after each word, so the last one holds the finished order. It
            // must be deep, because presses later swap the entries of `tag` in place.
            clip->set("originalTag", clip->get("tag").deepCopy());
            word.set("isReward", false);
        }
    }
}

// ---- selection --------------------------------------------------------------------------------

std::string GamePuzzle::getCurrentTopic(const rt::Value& topic) const {
    // The selected word is the first non-empty slot, so {"", B} gives B and {B, A} gives B too. An
    // empty result means that no word is selected.
    if (!topic.isList() || topic.asList().size() < 2) return "";
    const std::string first = str(topic.asList()[0]);
    return first.empty() ? str(topic.asList()[1]) : first;
}

// Climbs from whatever was hit, such as the letter field inside a tile, to the direct child of
// `map_mc`. The highlight square is also such a child but counts as no tile, and neither does
// `map_mc` itself.
rt::Ptr<rt::Clip> GamePuzzle::tileOf(const rt::Ptr<rt::DisplayObject>& target) const {
    for (auto at = target; at && at != map_mc; at = at->parent())
        if (at->parent() == map_mc) return at == highlightSquare ? nullptr : std::dynamic_pointer_cast<rt::Clip>(at);
    return nullptr;
}

// Selects a word from a press. A press beside the tiles clears the selection, while one on a
// locked tile or a gap leaves it as it is.
void GamePuzzle::mapClick(const rt::Ptr<rt::DisplayObject>& target) {
    auto pressed = tileOf(target);
    if (!pressed) return hideHighlightSquare();
    if (pressed->get("isLocked").toBool() || !pressed->get("isWord").toBool()) return;
    setFocus(letterField(pressed));
    rt::List& tag = pressed->get("tag").asList();
    if (pressed != currentGap) {
        if (currentGap) {
            // Keeps the current word when the player moves on to a crossing. Coming from a tile of
            // B to one tagged {A, B}, the swap gives {B, A}, so B stays selected instead of
            // jumping to A.
            if (str(tag[1]) == getCurrentTopic(currentGap->get("tag")) && !str(tag[1]).empty()) std::swap(tag[0], tag[1]);
            // The tile being left gets its resting order back, so its next visit starts from
            // `originalTag`. This has to follow the comparison above, which still needs the old
            // tile's current order.
            const rt::Value original = currentGap->get("originalTag");
            currentGap->get("tag").asList() = original.asList();
        }
    } else {
        // A second press on the same tile turns to the other word through it. With one word only,
        // {A, ""} becomes {"", A} and A remains selected.
        std::swap(tag[0], tag[1]);
    }
    currentGap = pressed;
    currentTopicArr = pressed->get("tag");
    const std::string current = getCurrentTopic();
    auto picture = cluePicture(current);
    // `isShow` is already set when this word's picture is lit, so moving along the same word needs
    // no new highlight. Touch devices draw it afresh on each press, and so does a word without a
    // picture.
    const bool shown = picture && picture->get("isShow").toBool();
    if (Global::touchType() || !shown) showHighlightSquare(current);
}

void GamePuzzle::bringTilesToTop() {
    for (const auto& cell : map.asList())
        if (auto clip = cell.as<rt::Clip>()) map_mc->setChildIndex(clip, map_mc->numChildren() - 1);
}

void GamePuzzle::showHighlightSquare(const std::string& word) {
    if (!topicOptions.asDict().has(word)) return;
    const auto cells = cellsOf(word);
    if (cells.empty()) return;
    // While the game is being modelled there may have been no press, so the selection is taken
    // from the word's first tile. Otherwise the help is switched on.
    if (!howStartComplete && gameModelling) {
        if (auto first = tileAt(cells.front())) currentTopicArr = first->get("tag");
    } else {
        hasHelp(true);
    }
    auto first = tileAt(cells.front()), last = tileAt(cells.back());
    highlightSquare->setVisible(true);
    // Scale is reset before the size is set, so the size left from the previous word does not
    // carry over.
    highlightSquare->setScaleX(1);
    highlightSquare->setScaleY(1);
    if (str(entry(word).get("direction")) == LEFT) {
        // Measures from tile positions, because tiles are not spaced by their plain width. Five
        // tiles of width 40 set 38 apart need 4 * 38 + 40 = 192.
        highlightSquare->setWidth(last->x() - first->x() + tileWidth);
        highlightSquare->setHeight(tileHeight);
    } else {
        highlightSquare->setWidth(tileWidth);
        highlightSquare->setHeight(last->y() - first->y() + tileHeight);
    }
    // The stacking is built in three steps: the tiles go up, the square goes above them, then the
    // word's own tiles go above the square. The square thus covers its neighbours' borders but not
    // the word's letters.
    bringTilesToTop();
    map_mc->setChildIndex(highlightSquare, map_mc->numChildren() - 1);
    for (int index : cells)
        if (auto clip = tileAt(index)) map_mc->setChildIndex(clip, map_mc->numChildren() - 1);
    place(*highlightSquare, first->x(), first->y());
    setCluesPicFilters(word);
}

void GamePuzzle::hideHighlightSquare() {
    // Undoes any swap that presses made in the tile's tag, so the clue order is the resting one
    // again.
    if (currentGap) currentGap->get("tag").asList() = currentGap->get("originalTag").asList();
    currentTopicArr = pair();
    dropFocus();
    highlightSquare->setVisible(false);
    highlightSquare->setScaleX(1);
    highlightSquare->setScaleY(1);
    bringTilesToTop();
    // A help description in the panel means that help is still wanted without a selected word.
    // Without a panel the help is left as it is.
    if (auto panel = Global::controlPanelSlot().get(); panel && panel->get("arrHelpObj").isNil()) hasHelp(false);
    setCluesPicFilters();
}

// The picture is the `mc` member inside `cluesPic`, and filters and `isShow` belong to it.
// Visibility is set on the holder instead, as `gameRight` and `gameWrong` do.
rt::Ptr<rt::DisplayObject> GamePuzzle::cluePicture(const std::string& key) const {
    if (!topicOptions.asDict().has(key)) return nullptr;
    auto holder = entry(key).get("cluesPic").as<rt::Object>();
    return holder ? holder->get("mc").as<rt::DisplayObject>() : nullptr;
}

void GamePuzzle::setPictureFilters(const std::string& key, const rt::FilterList& filters) const {
    if (auto picture = cluePicture(key)) picture->setFilters(filters);
}

void GamePuzzle::setCluesPicFilters(const std::string& word) {
    for (const auto& key : keys()) {
        // Finished words are passed over, so the filters that showed their result stay in place
        // when the selection changes or is cleared.
        if (entry(key).get("isLocked").toBool()) continue;
        auto picture = cluePicture(key);
        if (key == word) {
            // The clue sound plays only as `isShow` turns on, so it does not repeat while the word
            // stays selected. A word without a picture never gets this far and plays nothing.
            if (picture && !picture->get("isShow").toBool()) {
                // A word without a text id has no clue sound.
                const rt::Value id = entry(key).get("txt");
                if (auto audio = Global::audioSlot().get(); audio && !id.isNil() && !id.toString().empty())
                    audio->call("playEffect", {id});
                picture->set("isShow", true);
            }
            setPictureFilters(key, _highlightFilter);
        } else {
            if (picture) picture->set("isShow", false);
            setPictureFilters(key, picNormalFilter);
        }
    }
}

std::string GamePuzzle::formatWord(const std::string& text) const { return LetterGrid::formatWord(caseIs, text); }

bool GamePuzzle::helpSetUp() const { return LetterGrid::helpSetUp(); }

void GamePuzzle::hasHelp(bool show) { LetterGrid::hasHelp(show, avatar()); }

void GamePuzzle::showHelp() {
    auto panel = Global::controlPanelSlot().get();
    if (auto help = panel ? panel->get("btnHelp").as<rt::DisplayObject>() : nullptr)
        help->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK, true));
}

// ---- play -------------------------------------------------------------------------------------

rt::Ptr<rt::Clip> GamePuzzle::checkButton() const {
    // Until `setCheckButton` has stored a button, each call makes a new one that is wired to the
    // check but not kept here, as this method is const.
    if (_checkButton) return _checkButton;
    auto made = rt::make<Done_btn>();
    made->setClickFunc(utils::weakCallback(const_cast<GamePuzzle&>(*this), [](GamePuzzle& g, const rt::Args&) { g.checkButtonClick(); }));
    return made;
}

void GamePuzzle::setCheckButton(const rt::Ptr<rt::Clip>& button) {
    // Null keeps the button already stored or, if there is none, takes a newly made one.
    _checkButton = button ? button : checkButton();
    auto run = utils::weakCallback(*this, [](GamePuzzle& g, const rt::Args&) { g.checkButtonClick(); });
    if (auto done = std::dynamic_pointer_cast<Done_btn>(_checkButton))
        done->setClickFunc(run);
    else
        _checkButton->addEventListener(rt::MouseEvent::CLICK, utils::weakCallback(*this, [](GamePuzzle& g, const rt::Args& a) {
            // The listener stays on a button that is later replaced, so the click counts only when
            // it comes from the button stored now.
            auto e = a.empty() ? nullptr : a[0].as<rt::Event>();
            if (e && e->currentTarget() == g._checkButton) g.checkButtonClick();
        }));
}

// Removal must give the same callback and the same capture flag as adding, because a listener for
// the way down is registered apart from one for the way up.
void GamePuzzle::wireInput(bool on) {
    for (const char* type : INPUT_EVENTS) {
        if (on)
            map_mc->addEventListener(type, _onInput, capturedOnTheWayDown(type));
        else
            map_mc->removeEventListener(type, _onInput, capturedOnTheWayDown(type));
    }
}

void GamePuzzle::start() {
    if (auto character = avatar(); character && helpSetUp()) {
        character->setButtonMode(true);
        character->addEventListener(rt::MouseEvent::CLICK, utils::weakCallback(*this, [](GamePuzzle& g, const rt::Args&) { g.showHelp(); }));
    }
    wireInput(true);
    howStartComplete = false;
    GameRoot::start();
}

void GamePuzzle::gameLogic(const rt::Value& value) {
    auto event = value.as<rt::Event>();
    if (!event) return;
    const std::string type = event->type();
    auto field = std::dynamic_pointer_cast<rt::TextField>(event->target());
    if (type == rt::MouseEvent::MOUSE_DOWN) {
        // While the pointer is held, `onKeyDown` and `onTextChange` do nothing, so typing cannot
        // move the selection in the middle of a press.
        _pointerHeld = true;
        mapClick(std::dynamic_pointer_cast<rt::DisplayObject>(event->target()));
    } else if (type == rt::MouseEvent::MOUSE_UP) {
        _pointerHeld = false;
    } else if (type == rt::KeyboardEvent::KEY_DOWN) {
        if (auto key = std::dynamic_pointer_cast<rt::KeyboardEvent>(event); key && field) onKeyDown(field, key->keyCode);
    } else if (type == rt::KeyboardEvent::KEY_UP) {
        if (auto key = std::dynamic_pointer_cast<rt::KeyboardEvent>(event); key && field) onKeyUp(field, key->keyCode);
    } else if (type == rt::TextEvent::TEXT_INPUT) {
        // The letter that already stands there, typed where the full field takes nothing: it sends no
        // change itself. Over a selection it takes the letter and sends its own.
        if (auto text = std::dynamic_pointer_cast<rt::TextEvent>(event); text && field && !text->text.empty() &&
                                                                         field->text() == text->text &&
                                                                         field->selectionEndIndex() == field->selectionBeginIndex())
            field->dispatchEvent(rt::make<rt::Event>(rt::Event::CHANGE, true));
    } else if (type == rt::Event::CHANGE) {
        if (field) onTextChange(field);
    }
}

void GamePuzzle::onTextChange(const rt::Ptr<rt::TextField>& field) {
    // An emptied field is a deletion and must not move the player forward; going back is the task
    // of `backspaceRule`.
    if (_keysStopped || _pointerHeld || getCurrentTopic().empty() || field->text().empty()) return;
    // The next tile is pressed rather than only focused, so `mapClick` moves `currentGap` along
    // and keeps the same word at a crossing. At the end of the word there is no next tile and the
    // focus stays.
    if (auto next = neighbourInWord(field, true)) {
        pressTile(next);
        setFocus(letterField(next));
    }
    if (auto done = std::dynamic_pointer_cast<Done_btn>(checkButton())) done->checkButtonEnable();
}

// Walks the selected word until it has passed the field's own tile, then returns the first tile
// that is not locked. With cells 1, 2, 3 and 2 already solved, forward from 1 gives 3. Null means
// there is no open tile on that side.
rt::Ptr<rt::Clip> GamePuzzle::neighbourInWord(const rt::Ptr<rt::TextField>& field, bool forward) const {
    const std::string current = getCurrentTopic();
    if (current.empty() || !field) return nullptr;
    auto cells = cellsOf(current);
    if (!forward) std::reverse(cells.begin(), cells.end());
    auto own = std::dynamic_pointer_cast<rt::Clip>(field->parent());
    bool passed = false;
    for (int index : cells) {
        auto clip = tileAt(index);
        if (passed && clip && !clip->get("isLocked").toBool()) return clip;
        if (clip == own) passed = true;
    }
    return nullptr;
}

// Sends a press through the usual path, so `gameLogic` handles it like a real one. Both events are
// needed: without the release `_pointerHeld` would stay true and block the keys.
void GamePuzzle::pressTile(const rt::Ptr<rt::Clip>& clip) {
    auto field = letterField(clip);
    if (!field) return;
    field->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::MOUSE_DOWN, true));
    field->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::MOUSE_UP, true));
}

void GamePuzzle::onKeyDown(const rt::Ptr<rt::TextField>& field, unsigned keyCode) {
    if (_keysStopped || _pointerHeld) return;
    // Any key clears the colour left by a wrong check before the key itself is handled.
    testIsNormal(field);
    if (keyCode == KEY_BACKSPACE) return backspaceRule(field);
    // The range test takes the arrow codes as one unbroken run from `KEY_LEFT` to `KEY_DOWN`.
    if (keyCode >= KEY_LEFT && keyCode <= KEY_DOWN)
        if (auto clip = std::dynamic_pointer_cast<rt::Clip>(field->parent())) arrowMove(clip->get("id").toInt(), keyCode);
}

void GamePuzzle::onKeyUp(const rt::Ptr<rt::TextField>& field, unsigned keyCode) {
    if (_keysStopped) return;
    if (keyCode == KEY_BACKSPACE) return backspaceRule(field);
    if (keyCode >= KEY_LEFT && keyCode <= KEY_DOWN) {
        auto stage = field->stage();
        // The key down may have moved the focus, so the field that has it now is selected again,
        // not the one that sent this event.
        auto focused = stage ? std::dynamic_pointer_cast<rt::TextField>(stage->focus()) : nullptr;
        auto clip = focused ? std::dynamic_pointer_cast<rt::Clip>(focused->parent()) : nullptr;
        if (clip && !clip->get("isLocked").toBool()) setFocus(focused);
    }
}

// Runs on key down and again on key up, so that one press first deletes and then steps back. On a
// tile holding "a", key down clears the remembered letter and returns, and the field deletes its
// selected text. Key up then finds the field empty and goes to the open tile before it.
void GamePuzzle::backspaceRule(const rt::Ptr<rt::TextField>& field) {
    if (!_rememberedLetter.empty()) {
        _rememberedLetter.clear();
        if (_letterSelected) return;
    }
    if (field->text().empty())
        if (auto before = neighbourInWord(field, false)) setFocus(letterField(before));
}

void GamePuzzle::arrowMove(int index, unsigned keyCode) {
    // Up is what remains when the key is none of left, right or down, so callers must pass arrow
    // codes only.
    const int step = keyCode == KEY_LEFT ? -1 : keyCode == KEY_RIGHT ? 1 : keyCode == KEY_DOWN ? lineWord : -lineWord;
    int lockedPassed = 0;
    for (int at = index + step;; at += step) {
        auto clip = tileAt(at);
        if (!clip) return;
        // Stops a sideways move from wrapping into another row. In rows of 10, left from 10
        // reaches 9, and 9 % 10 is 9, the last column; right from 19 reaches 20, and 20 % 10 is 0.
        if (keyCode == KEY_LEFT && at % lineWord == lineWord - 1) return;
        if (keyCode == KEY_RIGHT && at % lineWord == 0) return;
        if (clip->get("isGap").toBool()) return;
        // Solved tiles are jumped over on the way to an open one, up to `lineWord` of them in one
        // move.
        if (clip->get("isLocked").toBool()) {
            if (++lockedPassed > lineWord) return;
            continue;
        }
        return pressTile(clip);
    }
}

void GamePuzzle::setFocus(const rt::Ptr<rt::TextField>& field) {
    if (!field) return;
    if (auto stage = field->stage()) stage->setFocus(field);
    // The field takes one character, so the letter in it is selected for the next key to replace
    // it.
    field->setSelection(0, field->length());
    // Records what stood here on arrival, which is how `backspaceRule` tells a first backspace on
    // a filled tile from one on an empty tile.
    _rememberedLetter = field->text();
    _letterSelected = field->length() > 0;
}

void GamePuzzle::dropFocus() {
    if (auto s = stage()) s->setFocus(nullptr);
}

void GamePuzzle::setTextFormat(const rt::Ptr<rt::TextField>& field, const rt::TextFormat& format) {
    LetterGrid::setTextFormat(field, format);
}

void GamePuzzle::testIsNormal(const rt::Ptr<rt::TextField>& field) {
    setTextFormat(field, textNormalFormat);
    field->setFilters(textNormalFilter);
}

// Writes the expected letter over the typed one, so a right answer appears in the form of `item`
// even if the case differed. `twinkleText` also uses this to bring the letter back.
void GamePuzzle::testIsRight(const rt::Ptr<rt::TextField>& field) {
    if (auto clip = std::dynamic_pointer_cast<rt::Clip>(field->parent())) field->setText(clip->get("item").toString());
    setTextFormat(field, textRightFormat);
    field->setFilters(textRightFilter);
}

void GamePuzzle::testIsWrong(const rt::Ptr<rt::TextField>& field) {
    setTextFormat(field, textWrongFormat);
    field->setFilters(textWrongFilter);
}

void GamePuzzle::checkButtonClick() {
    // Counts the check before judging, so 0 means that this is the last one. Starting from 2, the
    // first click leaves 1 and wrong words can be tried again; the second leaves 0 and they are
    // solved and locked. Further clicks return here.
    if (--canClickCheckNo < 0) return;
    // The verdicts are settled before the loop changes any tile. On the last check `gameWrong`
    // fills in answers, and a crossing word judged after that could pass with a letter the player
    // never typed.
    gameCheck();
    // The three lists are the star slots filled by `gameEveryEnd`, the slots of words found right
    // in this check, and the keys of words that are wrong or unfinished.
    result = rt::Value::list({rt::Value::list(), rt::Value::list(), rt::Value::list()});
    for (const auto& key : keys()) {
        rt::Dict& word = entry(key);
        if (auto holder = word.get("cluesPic").as<rt::DisplayObject>()) holder->setVisible(true);
        setPictureFilters(key, canClickCheckNo == 0 && word.get("isRight") == rt::Value(true) ? _highlightFilter : picNormalFilter);
        if (word.get("isLocked").toBool()) continue;
        if (word.get("isRight") == rt::Value(true)) {
            gameRight(key);
            result.asList()[1].asList().emplace_back(word.get("id").toInt() - 1);
        } else {
            gameWrong(key);
            result.asList()[2].asList().emplace_back(key);
        }
    }
    // Clearing the selection resets the pictures of open words only, so it can follow the marking
    // without wiping the results of words just locked.
    hideHighlightSquare();
    // One wrong or unfinished word makes the whole check a wrong one. If both lists are empty,
    // because the words were locked already, neither ending runs.
    if (!result.asList()[2].asList().empty()) {
        gameEveryWrong();
        if (canClickCheckNo == 0) checkButton()->setVisible(false);
    } else if (!result.asList()[1].asList().empty()) {
        gameEveryRight();
    }
    // The button stays disabled until `onTextChange` sees a new letter.
    if (auto done = std::dynamic_pointer_cast<Done_btn>(checkButton())) done->checkButtonDisable();
}

void GamePuzzle::gameCheck() {
    for (const auto& key : keys()) {
        rt::Dict& word = entry(key);
        if (word.get("isLocked").toBool()) continue;
        // The verdict has three values: true, false, and null for an unfinished word. An empty
        // cell ends the search and overrides an earlier mistake, so "c", "x" and a blank for "cat"
        // give null. Callers compare with true, so null counts as not right.
        rt::Value verdict = true;
        for (int index : cellsOf(key)) {
            auto clip = tileAt(index);
            auto field = letterField(clip);
            if (!field || field->text().empty()) {
                verdict = rt::Value::null;
                break;
            }
            // Both sides go through `formatWord`, so the letters are compared under the `caseIs`
            // rule.
            if (formatWord(field->text()) != formatWord(clip->get("item").toString())) verdict = false;
        }
        word.set("isRight", verdict);
    }
}

void GamePuzzle::gameRight(const std::string& key) {
    setHelpFlag(true);
    rt::Dict& word = entry(key);
    word.set("isRight", true);
    for (int index : cellsOf(key)) {
        auto clip = tileAt(index);
        // Locking is per tile, so a letter shared with an unsolved word is fixed there too, and
        // moving along that word skips it.
        clip->set("isLocked", true);
        clip->setMouseEnabled(false);
        clip->setMouseChildren(false);
        if (auto field = letterField(clip)) {
            field->setSelection(0, 0);
            testIsRight(field);
        }
        clip->gotoAndStop(2);
    }
    gameComplete(key);
    if (auto holder = word.get("cluesPic").as<rt::DisplayObject>()) holder->setVisible(true);
    // On the last check `checkButtonClick` has already given the picture the highlight filters,
    // which must not be replaced here.
    if (canClickCheckNo != 0) setPictureFilters(key, picRightFilter);
}

void GamePuzzle::gameWrong(const std::string& key) {
    setHelpFlag(false);
    rt::Dict& word = entry(key);
    // No checks are left, so the word is closed and its answer shown. A null verdict becomes false
    // here, which records an unfinished word as wrong.
    if (canClickCheckNo == 0) {
        word.set("isRight", false);
        gameComplete(key);
        for (int index : cellsOf(key)) {
            auto clip = tileAt(index);
            // A tile already locked by another word keeps the look that word gave it.
            if (!clip || clip->get("isLocked").toBool()) continue;
            clip->set("isLocked", true);
            clip->setMouseEnabled(false);
            clip->setMouseChildren(false);
            clip->gotoAndStop(3);
            auto field = letterField(clip);  // frame 3 may hold its own field
            if (!field) continue;
            field->setText(formatWord(clip->get("item").toString()));
            setTextFormat(field, textWrongAndGameEndFormat);
            field->setFilters(textWrongAndGameEndFilter);
            field->setSelection(0, 0);
        }
        if (auto holder = word.get("cluesPic").as<rt::DisplayObject>()) holder->setVisible(true);
        setPictureFilters(key, picWrongFilter);
        return;
    }
    for (int index : cellsOf(key)) {
        auto clip = tileAt(index);
        auto field = letterField(clip);
        // With checks remaining, only filled and open letters are marked. The tiles stay editable,
        // and the next key in a field clears its mark.
        if (!field || clip->get("isLocked").toBool() || field->text().empty()) continue;
        field->setSelection(0, 0);
        // `wrongSetFormatToWord` marks each such letter of the word; otherwise only the letters
        // that differ from `item` are marked.
        if (wrongSetFormatToWord || formatWord(field->text()) != formatWord(clip->get("item").toString())) testIsWrong(field);
    }
}

// Closes a word whether it was solved or given up. Once no open word is left, the input listeners
// come off.
void GamePuzzle::gameComplete(const std::string& key) {
    entry(key).set("isLocked", true);
    for (int index : cellsOf(key))
        if (auto field = letterField(tileAt(index))) {
            field->setType(rt::TextField::Type::Dynamic);
            field->setSelectable(false);
        }
    dropFocus();
    for (const auto& other : keys())
        if (!entry(other).get("isLocked").toBool()) return;
    wireInput(false);
}

void GamePuzzle::gameEveryEnd(bool right) {
    rt::List& stars = result.asList()[0].asList();
    stars.clear();
    bool all = true;
    // Goes by slot and not by table order, so the stars are listed in the order of the word ids.
    for (std::size_t slot = 0; slot < idList.size(); ++slot) {
        if (idList[slot].empty()) continue;
        rt::Dict& word = entry(idList[slot]);
        if (word.get("isRight") != rt::Value(true)) {
            all = false;
            continue;
        }
        // When stars are given at the end of the game, the list holds each word that is right so
        // far. Otherwise it holds only words not yet rewarded, and `isReward` keeps a later check
        // from giving them a star twice.
        if (gameendIncreaseBottomCounter) {
            stars.emplace_back(static_cast<int>(slot));
        } else if (!word.get("isReward").toBool()) {
            stars.emplace_back(static_cast<int>(slot));
            word.set("isReward", true);
        }
    }
    // Setting the index to `count()` makes `readerGame` end the game. The order of these three
    // steps matters: a wrong check sets the index back to 0, and the last check then puts it at
    // `count()` again, so the game ends even with wrong words.
    if (all) {
        allRight = true;
        setCurrentIndex(count());
    }
    if (!right) setCurrentIndex(0);
    if (canClickCheckNo == 0) setCurrentIndex(count());
    gameEveryBoutEnd(right);
}

void GamePuzzle::fillStars(const rt::Value& then) {
    // Hands the star slots to the panel along with the step to take afterwards. Without a panel
    // that can do this, `then` runs at once, so the game still goes on. The panel gets a copy, as
    // `gameEveryEnd` clears and refills the original list.
    auto panel = Global::controlPanelSlot().get();
    if (panel && panel->has("batIncreaseBottomCounter"))
        panel->call("batIncreaseBottomCounter", {result.asList()[0].deepCopy(), then});
    else if (then.isCallback())
        then.asCallback()();
}

void GamePuzzle::gameEveryBoutEnd(bool) {
    auto next = utils::weakCallback(*this, [](GamePuzzle& g, const rt::Args&) { g.readerGame(); });
    // Stars saved for the end are not shown after each check. Otherwise they are filled first, and
    // `readerGame` waits for the panel to finish.
    if (gameendIncreaseBottomCounter) return readerGame();
    fillStars(rt::Value(next));
}

void GamePuzzle::readerGame() {
    // Steps on from the index that `gameEveryEnd` set. Below `count()` the round stays open for
    // another try; from there on the game closes, with any saved stars filled before `gameEnd`.
    setCurrentIndex(currentIndex() + 1);
    if (currentIndex() < count()) return;
    setIsRander(false);
    checkButton()->setVisible(false);
    LetterGrid::hideHelpButton();
    if (gameendIncreaseBottomCounter)
        fillStars(rt::Value(utils::weakCallback(*this, [](GamePuzzle& g, const rt::Args&) { g.gameEnd(); })));
    else
        gameEnd();
}

void GamePuzzle::twinkleInitialWord() {
    const std::string current = getCurrentTopic();
    if (current.empty()) return;
    // The mouse, focus and help are off while the letter blinks, and the last step of
    // `twinkleText` brings them back.
    setMouseChildren(false);
    dropFocus();
    hasHelp(false);
    const auto cells = cellsOf(current);
    auto first = tileAt(cells.front());
    // After the first letter is given away the player goes on at the second, or stays on the first
    // in a one-letter word.
    auto next = cells.size() > 1 ? letterField(tileAt(cells[1])) : letterField(first);
    twinkleText(first, next, defaultTwinkleNO);
}

void GamePuzzle::twinkleText(const rt::Ptr<rt::Clip>& clip, const rt::Ptr<rt::TextField>& next, int steps) {
    auto field = letterField(clip);
    if (!field) return;
    if (steps > 0) {
        // Odd steps show the letter and even ones empty the field. From 4 the order is empty,
        // letter, empty, letter, and then step 0 leaves the letter in its normal look.
        if (steps % 2 == 1)
            testIsRight(field);
        else
            field->setText("");
        // The waiting call holds the tile and the next field weakly, so it does not keep them
        // alive. If the tile is gone the blinking ends; if only the next field is gone, `setFocus`
        // is given null and does nothing.
        std::weak_ptr<rt::Clip> weakTile = clip;
        std::weak_ptr<rt::TextField> weakNext = next;
        utils::Tween::delayedCall(defaultTwinkleTime, utils::weakCallback(*this, [weakTile, weakNext, steps](GamePuzzle& g, const rt::Args&) {
                                      if (auto t = weakTile.lock()) g.twinkleText(t, weakNext.lock(), steps - 1);
                                  }));
        return;
    }
    field->setText(clip->get("item").toString());
    testIsNormal(field);
    setFocus(next);
    setMouseChildren(true);
    hasHelp(true);
}

void GamePuzzle::setTextStatus(bool on) {
    // The flag makes the text and key handlers return early, while presses still reach `mapClick`.
    _keysStopped = !on;
    for (const auto& key : keys())
        for (int index : cellsOf(key))
            if (auto field = letterField(tileAt(index))) {
                field->setType(on ? rt::TextField::Type::Input : rt::TextField::Type::Dynamic);
                field->setSelectable(on);
            }
}

void GamePuzzle::gc() {
    // `map_mc` exists only after `onCreate`, so a game that was never created has nothing to
    // unwire. The listeners come off before the base class cleans up.
    if (map_mc) wireInput(false);
    GameRoot::gc();
}

// ---- members by name --------------------------------------------------------------------------

void GamePuzzle::describe(rt::ClassBuilder<GamePuzzle>& b) {
    // Setting `tile` turns a class name into the factory that `creatMap` calls, and reading it
    // gives an empty value. Properties with a getter alone, such as `result` and `allRight`,
    // cannot be set by name. `hasHelp` and `setTextStatus` mean true when called without an
    // argument, and methods without a result return an empty value.
    b.property("topicOptions", [](GamePuzzle& g) { return g.topicOptions; }, [](GamePuzzle& g, const rt::Value& v) { g.topicOptions = v; })
        .property("map", [](GamePuzzle& g) { return g.map; }, [](GamePuzzle& g, const rt::Value& v) { g.map = v; })
        .property("lineWord", [](GamePuzzle& g) { return rt::Value(g.lineWord); }, [](GamePuzzle& g, const rt::Value& v) { g.lineWord = v.toInt(); })
        .property("rowWord", [](GamePuzzle& g) { return rt::Value(g.rowWord); }, [](GamePuzzle& g, const rt::Value& v) { g.rowWord = v.toInt(); })
        .property("tile", [](GamePuzzle&) { return rt::Value(); },
                  [](GamePuzzle& g, const rt::Value& v) { g.tile = LetterGrid::tileClass(v.toString(), g); })
        .property("tileWidth", [](GamePuzzle& g) { return rt::Value(g.tileWidth); }, [](GamePuzzle& g, const rt::Value& v) { g.tileWidth = v.toNumber(); })
        .property("tileHeight", [](GamePuzzle& g) { return rt::Value(g.tileHeight); }, [](GamePuzzle& g, const rt::Value& v) { g.tileHeight = v.toNumber(); })
        .property("tileGapX", [](GamePuzzle& g) { return rt::Value(g.tileGapX); }, [](GamePuzzle& g, const rt::Value& v) { g.tileGapX = v.toNumber(); })
        .property("tileGapY", [](GamePuzzle& g) { return rt::Value(g.tileGapY); }, [](GamePuzzle& g, const rt::Value& v) { g.tileGapY = v.toNumber(); })
        .property("tileLineWidth", [](GamePuzzle& g) { return rt::Value(g.tileLineWidth); }, [](GamePuzzle& g, const rt::Value& v) { g.tileLineWidth = v.toNumber(); })
        .property("mapPoint", [](GamePuzzle& g) { return LetterGrid::pointValue(g.mapPoint); }, [](GamePuzzle& g, const rt::Value& v) { g.mapPoint = LetterGrid::pointOf(v); })
        .property("tileNOPoint", [](GamePuzzle& g) { return LetterGrid::pointValue(g.tileNOPoint); }, [](GamePuzzle& g, const rt::Value& v) { g.tileNOPoint = LetterGrid::pointOf(v); })
        .property("mapNamePre", [](GamePuzzle& g) { return rt::Value(g.mapNamePre); }, [](GamePuzzle& g, const rt::Value& v) { g.mapNamePre = v.toString(); })
        .property("restrictText", [](GamePuzzle& g) { return rt::Value(g.restrictText); }, [](GamePuzzle& g, const rt::Value& v) { g.restrictText = v.toString(); })
        .property("caseIs", [](GamePuzzle& g) { return rt::Value(g.caseIs); }, [](GamePuzzle& g, const rt::Value& v) { g.caseIs = v.toString(); })
        .property("debugMode", [](GamePuzzle& g) { return rt::Value(g.debugMode); }, [](GamePuzzle& g, const rt::Value& v) { g.debugMode = v.toBool(); })
        .property("howStartComplete", [](GamePuzzle& g) { return rt::Value(g.howStartComplete); }, [](GamePuzzle& g, const rt::Value& v) { g.howStartComplete = v.toBool(); })
        .property("canClickCheckNo", [](GamePuzzle& g) { return rt::Value(g.canClickCheckNo); }, [](GamePuzzle& g, const rt::Value& v) { g.canClickCheckNo = v.toInt(); })
        .property("wrongSetFormatToWord", [](GamePuzzle& g) { return rt::Value(g.wrongSetFormatToWord); }, [](GamePuzzle& g, const rt::Value& v) { g.wrongSetFormatToWord = v.toBool(); })
        .property("gameendIncreaseBottomCounter", [](GamePuzzle& g) { return rt::Value(g.gameendIncreaseBottomCounter); }, [](GamePuzzle& g, const rt::Value& v) { g.gameendIncreaseBottomCounter = v.toBool(); })
        .property("defaultTwinkleNO", [](GamePuzzle& g) { return rt::Value(g.defaultTwinkleNO); }, [](GamePuzzle& g, const rt::Value& v) { g.defaultTwinkleNO = v.toInt(); })
        .property("defaultTwinkleTime", [](GamePuzzle& g) { return rt::Value(g.defaultTwinkleTime); }, [](GamePuzzle& g, const rt::Value& v) { g.defaultTwinkleTime = v.toNumber(); })
        .property("checkSoundList", [](GamePuzzle& g) { return g.checkSoundList; }, [](GamePuzzle& g, const rt::Value& v) { g.checkSoundList = v; })
        .property("checkButton", [](GamePuzzle& g) { return rt::Value(g.checkButton()); }, [](GamePuzzle& g, const rt::Value& v) { g.setCheckButton(v.as<rt::Clip>()); })
        .property("currentTopicArr", [](GamePuzzle& g) { return g.currentTopicArr; })
        .property("result", [](GamePuzzle& g) { return g.result; })
        .property("allRight", [](GamePuzzle& g) { return rt::Value(g.allRight); })
        .property("map_mc", [](GamePuzzle& g) { return rt::Value(g.map_mc); })
        .property("highlightSquare", [](GamePuzzle& g) { return rt::Value(g.highlightSquare); })
        .method("creatMapArray", [](GamePuzzle&, const rt::Args& a) { return creatMapArray(a.at(0), a.at(1).toInt(), a.at(2).toInt()); })
        .method("getCurrentTopic", [](GamePuzzle& g, const rt::Args& a) { return rt::Value(a.empty() ? g.getCurrentTopic() : g.getCurrentTopic(a[0])); })
        .method("showHighlightSquare", [](GamePuzzle& g, const rt::Args& a) { return g.showHighlightSquare(a.at(0).toString()), rt::Value(); })
        .method("hideHighlightSquare", [](GamePuzzle& g, const rt::Args&) { return g.hideHighlightSquare(), rt::Value(); })
        .method("setCluesPicFilters", [](GamePuzzle& g, const rt::Args& a) { return g.setCluesPicFilters(a.empty() ? "" : a[0].toString()), rt::Value(); })
        .method("formatWord", [](GamePuzzle& g, const rt::Args& a) { return rt::Value(g.formatWord(a.at(0).toString())); })
        .method("hasHelp", [](GamePuzzle& g, const rt::Args& a) { return g.hasHelp(a.empty() || a[0].toBool()), rt::Value(); })
        .method("showHelp", [](GamePuzzle& g, const rt::Args&) { return g.showHelp(), rt::Value(); })
        .method("checkButtonClick", [](GamePuzzle& g, const rt::Args&) { return g.checkButtonClick(), rt::Value(); })
        .method("twinkleInitialWord", [](GamePuzzle& g, const rt::Args&) { return g.twinkleInitialWord(), rt::Value(); })
        .method("setTextStatus", [](GamePuzzle& g, const rt::Args& a) { return g.setTextStatus(a.empty() || a[0].toBool()), rt::Value(); })
        .method("gameEveryWrong", [](GamePuzzle& g, const rt::Args&) { return g.gameEveryWrong(), rt::Value(); })
        .method("gameEveryRight", [](GamePuzzle& g, const rt::Args&) { return g.gameEveryRight(), rt::Value(); });
}

}  // namespace lorvane::data::games
