/*
 * Keeps the board as an array from spot to tile, with null at the gap and `_emptyID` naming that
 * spot. Moves change this array first and then let the single `_mover` animate the tile, so the
 * order is already the new one while the tile still travels. The completion callback given to
 * `_mover` decides what follows: the next shuffle move, the end of a solution step, or the check
 * for a solved board after a tap. The recorded shuffle steps are what the solution plays in
 * reverse, starting from the order saved when the shuffle ended.
 */
#include "src/data/games/gameComponent/SlidingTiles.hpp"

#include <algorithm>

#include "runtime/core/Error.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "src/data/games/gameComponent/FuncLib.hpp"

namespace lorvane::data::games::gameComponent {
namespace {

/// The spots that may move into a gap on each spot: its neighbours across an edge.
const std::array<std::vector<int>, SlidingTiles::numSpot> NEIGHBOURS{{
    {1, 3}, {0, 2, 4}, {1, 5}, {0, 4, 6}, {1, 3, 5, 7}, {2, 4, 8}, {3, 7}, {4, 6, 8}, {5, 7},
}};

// Looks the spot up in the gap's row: with the gap on 8, only spots 5 and 7 pass.
bool isNeighbour(int spot, int gap) {
    const auto& row = NEIGHBOURS[static_cast<std::size_t>(gap)];
    return std::find(row.begin(), row.end(), spot) != row.end();
}

}  // namespace

void SlidingTiles::describe(rt::ClassBuilder<SlidingTiles>& b) {
    b.property(
         "tileValues", [](SlidingTiles&) { return rt::Value(); },
         [](SlidingTiles& board, const rt::Value& v) {
             std::vector<std::string> values;
             // A value that is no list leaves `values` empty, and setTileValues then throws.
             if (v.isList())
                 for (const auto& item : v.asList()) values.push_back(item.toString());
             board.setTileValues(values);
         })
        .property("step", &SlidingTiles::step)
        .property("stepCoord",
                  [](SlidingTiles& board) {
                      const rt::Point p = board.stepCoord();
                      auto point = std::make_shared<rt::Dict>();
                      point->set("x", p.x);
                      point->set("y", p.y);
                      return rt::Value(point);
                  })
        .property("active", &SlidingTiles::active, &SlidingTiles::setActive)
        .property("shuffleSteps",
                  [](SlidingTiles& board) {
                      auto steps = std::make_shared<rt::List>();
                      for (const Step& s : board.shuffleSteps()) {
                          auto step = std::make_shared<rt::Dict>();
                          step->set("locus", s.locus);
                          step->set("dest", s.dest);
                          steps->push_back(rt::Value(step));
                      }
                      return rt::Value(steps);
                  })
        .method("shuffle", [](SlidingTiles& board, const rt::Args&) { return board.shuffle(), rt::Value(); })
        .method("prepareSolution",
                [](SlidingTiles& board, const rt::Args&) { return board.prepareSolution(), rt::Value(); })
        .method("solveStep", [](SlidingTiles& board, const rt::Args&) { return board.solveStep(), rt::Value(); })
        .method("abortSliding",
                [](SlidingTiles& board, const rt::Args&) { return board.abortSliding(), rt::Value(); })
        .method("resetTiles", [](SlidingTiles& board, const rt::Args&) { return board.resetTiles(), rt::Value(); })
        .method("resetInitialOrder",
                [](SlidingTiles& board, const rt::Args&) { return board.resetInitialOrder(), rt::Value(); })
        .method("findTile",
                [](SlidingTiles& board, const rt::Args& a) {
                    // A call without an argument searches for id 0, which lies outside the ids 1
                    // to 9 given in onCreate.
                    return rt::Value(board.findTile(a.empty() ? 0u : static_cast<unsigned>(a[0].toInt())));
                })
        .method("pickRangeValue", [](SlidingTiles&, const rt::Args& a) {
            const double step = a.size() > 2 ? a[2].toNumber() : 1;
            return rt::Value(FuncLib::pickRangeValue(a.at(0).toNumber(), a.at(1).toNumber(), step));
        });
}

void SlidingTiles::onCreate() {
    setActive(false);
    for (unsigned k = 1; k <= numSpot; ++k) {
        const std::string name = prefix + std::to_string(k);
        auto tile = std::dynamic_pointer_cast<NumberTile>(getChildByName(name));
        if (!tile) throw rt::Error("SlidingTiles: no tile " + name);
        // All nine tiles are needed here, as the ninth supplies the place of spot 8 before it
        // leaves the board.
        _spot[k - 1] = {tile->x(), tile->y()};
        tile->setTileID(k);
        // Clicks on the label then arrive with the tile itself as their target.
        tile->setMouseChildren(false);
        _order[k - 1] = tile;
    }
    removeChild(_order[8]);
    _order[8] = nullptr;
    // Until the first shuffle the order to go back to is the solved board.
    _initOrder = _order;
    _emptyID = 8;
    // No spot is -1, so the first shuffle move has no previous gap to avoid.
    _oldEmptyID = -1;
}

void SlidingTiles::setTileValues(const std::vector<std::string>& values) {
    if (values.size() < 8)
        throw rt::Error("SlidingTiles: tileValues needs 8 texts, not " + std::to_string(values.size()));
    // Tiles are found by name and not through `_order`, so text k - 1 reaches tile k even on a
    // shuffled board. Texts after the eighth are ignored.
    for (unsigned k = 1; k <= 8; ++k)
        if (auto tile = std::dynamic_pointer_cast<NumberTile>(getChildByName(prefix + std::to_string(k))))
            tile->setText(values[k - 1]);
}

rt::Point SlidingTiles::stepCoord() const {
    if (_stepNum < 0 || _stepNum >= static_cast<int>(_shuffleSteps.size()))
        throw rt::Error("SlidingTiles: no solution move remains");
    // The shuffle moved this tile from `dest` to `locus`, so before the undo it stands on `locus`.
    return localToGlobal(spot(_shuffleSteps[static_cast<std::size_t>(_stepNum)].locus));
}

void SlidingTiles::setActive(bool on) {
    setMouseEnabled(on);
    setMouseChildren(on);
    if (!on) {
        stopListening();
        return;
    }
    // Turning on an active board must not add a second listener, or one tap would run onTap twice.
    if (_listening) return;
    _listening = true;
    std::weak_ptr<rt::Object> weak = weak_from_this();
    _tapListener = addEventListener(rt::MouseEvent::CLICK, rt::listener<rt::MouseEvent>([weak](rt::MouseEvent& e) {
                                        auto self = std::static_pointer_cast<SlidingTiles>(weak.lock());
                                        if (self)
                                            self->onTap(dynamic_cast<rt::DisplayObject*>(e.target().get()));
                                    }));
}

void SlidingTiles::stopListening() {
    // Replacing the connection drops the tap listener, and clearing the flag lets setActive(true)
    // add a new one.
    _tapListener = rt::ScopedConnection();
    _listening = false;
}

void SlidingTiles::onTap(rt::DisplayObject* target) {
    // Drops taps that arrive while a tapped tile is still sliding.
    if (!_bActive) return;
    _bActive = false;
    // The tapped tile is the child of the board that holds the target.
    while (target && target->parent().get() != this) target = target->parent().get();
    // A tap on the board itself climbs past it until `target` is null. The test for a non-null
    // tile keeps that null from matching the gap, so `from` becomes -1.
    const auto found = std::find_if(_order.begin(), _order.end(),
                                    [target](const rt::Ptr<NumberTile>& tile) { return tile && tile.get() == target; });
    const int from = found == _order.end() ? -1 : static_cast<int>(found - _order.begin());
    if (from < 0 || !isNeighbour(from, _emptyID)) {
        _bActive = true;
        return;
    }
    _mover.setOnDone([this] {
        if (!solved()) {
            _bActive = true;
            return;
        }
        stopListening();
        send(SOLVED);
    });
    slide(from, _emptyID);
}

void SlidingTiles::slide(int from, int to) {
    // Held in a local because the slot is cleared below. With the gap on 8 and `from` 7, the tile
    // goes into slot 8, slot 7 becomes null, `_emptyID` turns 7 and `_oldEmptyID` 8.
    auto tile = _order[static_cast<std::size_t>(from)];
    _order[static_cast<std::size_t>(to)] = tile;
    _order[static_cast<std::size_t>(from)] = nullptr;
    _oldEmptyID = _emptyID;
    _emptyID = from;
    _mover.setObject(tile);
    _mover.setEndPoint(spot(to).x, spot(to).y);
    _mover.moveObject();
}

bool SlidingTiles::solved() const {
    unsigned last = 0;
    for (const auto& tile : _order) {
        // The gap may lie anywhere: tiles 1 to 6, the gap on spot 6, then 7 and 8 also count as
        // solved.
        if (!tile) continue;
        if (tile->tileID() < last) return false;
        last = tile->tileID();
    }
    return true;
}

// Starts from the board as it stands. The first move is made directly, and each finished move
// calls shuffleMove for the next.
void SlidingTiles::shuffle() {
    _shuffleSteps.clear();
    _mover.setOnDone([this] { shuffleMove(); });
    shuffleMove();
}

void SlidingTiles::shuffleMove() {
    // The call after the 15th move ends the chain. The callback is cleared and the order saved
    // before the event goes out, so a listener can start a new move or reset the board at once.
    if (static_cast<int>(_shuffleSteps.size()) == SHUFFLE_MOVES) {
        _mover.setOnDone(nullptr);
        _initOrder = _order;
        send(FINISHED_SHUFFLE);
        return;
    }
    const int pick = pickShuffleSpot();
    // Recorded before slide changes `_emptyID`: a tile moving from spot 7 into a gap on 8 gives
    // locus 8, dest 7.
    _shuffleSteps.push_back({_emptyID, pick});
    slide(pick, _emptyID);
}

int SlidingTiles::pickShuffleSpot() const {
    const auto& row = NEIGHBOURS[static_cast<std::size_t>(_emptyID)];
    // Going back to the previous gap would undo the last move. A corner has just one other way: a
    // gap that came from 7 to 8 goes on to 5.
    if (row.size() == 2) return row[1] == _oldEmptyID ? row[0] : row[1];
    const double last = static_cast<double>(row.size() - 1);
    int pick;
    // Three or four neighbours leave at least two choices besides the previous gap, so drawing
    // again can succeed.
    do pick = row[static_cast<std::size_t>(FuncLib::pickRangeValue(last, 0))];
    while (pick == _oldEmptyID);
    return pick;
}

void SlidingTiles::prepareSolution() {
    resetInitialOrder();
    // The last shuffle move is undone first: 15 steps start at index 14. Without a shuffle the
    // index is -1 and solveStep does nothing.
    _stepNum = static_cast<int>(_shuffleSteps.size()) - 1;
}

void SlidingTiles::solveStep() {
    if (_stepNum < 0 || _stepNum >= static_cast<int>(_shuffleSteps.size())) return;
    const Step& undo = _shuffleSteps[static_cast<std::size_t>(_stepNum)];
    auto tile = tileAt(undo.locus);
    // A board moved on since the shuffle holds no tile there: nothing to undo.
    if (!tile) return;
    // Reverses the recorded move: for locus 8 and dest 7 the tile on 8 returns to 7 and the gap to
    // 8.
    _order[static_cast<std::size_t>(undo.dest)] = tile;
    _order[static_cast<std::size_t>(undo.locus)] = nullptr;
    _emptyID = undo.locus;
    _mover.setOnDone([this] {
        // The index drops and the callback is cleared before the event, so a listener can call
        // solveStep right away and its new callback stays in place.
        --_stepNum;
        _mover.setOnDone(nullptr);
        send(STEP_DONE);
    });
    _mover.setObject(tile);
    _mover.setEndPoint(spot(undo.dest).x, spot(undo.dest).y);
    _mover.moveObject();
}

void SlidingTiles::resetTiles() {
    Order solvedBoard{};
    for (unsigned k = 1; k <= 8; ++k)
        solvedBoard[k - 1] = std::dynamic_pointer_cast<NumberTile>(getChildByName(prefix + std::to_string(k)));
    placeAll(solvedBoard);
    // Spot 8 is not its own neighbour, so the next shuffle may leave the corner either way.
    _oldEmptyID = 8;
}

void SlidingTiles::resetInitialOrder() { placeAll(_initOrder); }

// Takes the gap from the empty slot of `order` and sets the tiles in place without animation.
void SlidingTiles::placeAll(const Order& order) {
    _order = order;
    for (unsigned s = 0; s < numSpot; ++s) {
        if (!_order[s]) {
            _emptyID = static_cast<int>(s);
            continue;
        }
        _order[s]->setX(_spot[s].x);
        _order[s]->setY(_spot[s].y);
    }
}

int SlidingTiles::findTile(unsigned id) const {
    for (unsigned s = 0; s < numSpot; ++s)
        if (static_cast<int>(s) != _emptyID && _order[s] && _order[s]->tileID() == id) return static_cast<int>(s);
    return -1;
}

void SlidingTiles::send(const char* type) { dispatchEvent(rt::make<rt::Event>(type, true)); }

}  // namespace lorvane::data::games::gameComponent
