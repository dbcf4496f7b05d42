#pragma once
#include <array>
#include <string>
#include <vector>

#include "runtime/display/Clip.hpp"
#include "runtime/event/Connection.hpp"
#include "runtime/geom/Point.hpp"
#include "src/data/games/gameComponent/Motion.hpp"
#include "src/data/games/gameComponent/NumberTile.hpp"

namespace lorvane::data::games::gameComponent {

/// The eight-tile sliding puzzle on a 3 x 3 board ("com.lorvane.data.games.gameComponent.SlidingTiles").
/// Spots 0 to 8 run row by row; the editor-made board holds the tiles "tile1" to "tile9", whose places at
/// creation are the spots. Tile 9 leaves the board, so the gap starts on spot 8. The board shuffles
/// itself with 15 animated moves, lets the learner slide a tile next to the gap into it and can play
/// the shuffle backwards one move at a time. Sends the bubbling events "FinishedShuffle", "stepDone"
/// and "solved".
///
///     board->shuffle();                       // "FinishedShuffle" after 15 moves of 0.1 s
///     board->setActive(true);                 // the learner plays until "solved"
///     board->prepareSolution();               // then one solveStep() per "stepDone"
class SlidingTiles : public rt::Clip {
    RT_OBJECT(SlidingTiles, rt::Clip)

public:
    static constexpr unsigned numSpot = 9;
    static constexpr int SHUFFLE_MOVES = 15;
    static constexpr const char* prefix = "tile";
    static constexpr const char* FINISHED_SHUFFLE = "FinishedShuffle";
    static constexpr const char* STEP_DONE = "stepDone";
    static constexpr const char* SOLVED = "solved";

    /// One shuffle move: the gap's spot before it (`locus`) and the spot whose tile moved into it (`dest`).
    struct Step {
        int locus;
        int dest;
    };

    static void describe(rt::ClassBuilder<SlidingTiles>& b);
    /// Reads the spots from the tiles; throws an rt::Error naming a missing tile.
    void onCreate() override;

    /// Labels tile k with entry k - 1; eight texts are needed (an rt::Error otherwise).
    void setTileValues(const std::vector<std::string>& values);
    /// The index in shuffleSteps of the next solution move.
    [[nodiscard]] int step() const { return _stepNum; }
    /// The stage point of the tile the next solution move takes; an rt::Error when none remains.
    [[nodiscard]] rt::Point stepCoord() const;
    [[nodiscard]] bool active() const { return mouseEnabled(); }
    /// On: the board and its tiles take input and a tap on a tile next to the gap slides it.
    void setActive(bool on);

    void shuffle();
    /// The board back to its order at the end of the last shuffle, ready to play that shuffle backwards.
    void prepareSolution();
    /// Undoes the next shuffle move; nothing when none remains.
    void solveStep();
    /// Stops the running move where it stands, without its completion.
    void abortSliding() { _mover.abort(); }
    /// Tiles 1 to 8 on spots 0 to 7 at once, the gap on spot 8.
    void resetTiles();
    /// Every tile back on its spot of the order at the end of the last shuffle, at once.
    void resetInitialOrder();
    /// The spot of the tile with `id`; -1 when no tile has it.
    [[nodiscard]] int findTile(unsigned id) const;
    /// True when the tiles, read row by row and skipping the gap, rise from 1 to 8.
    [[nodiscard]] bool solved() const;

    [[nodiscard]] const std::vector<Step>& shuffleSteps() const { return _shuffleSteps; }
    [[nodiscard]] int emptyID() const { return _emptyID; }
    [[nodiscard]] int oldEmptyID() const { return _oldEmptyID; }
    /// The tile on `spot`, none for the gap.
    [[nodiscard]] const rt::Ptr<NumberTile>& tileAt(int spot) const { return _order[static_cast<std::size_t>(spot)]; }
    [[nodiscard]] const rt::Point& spot(int index) const { return _spot[static_cast<std::size_t>(index)]; }

private:
    using Order = std::array<rt::Ptr<NumberTile>, numSpot>;

    void onTap(rt::DisplayObject* target);
    void stopListening();
    void shuffleMove();
    [[nodiscard]] int pickShuffleSpot() const;
    /// Puts the tile of `from` on the gap `to` in the order and slides it there.
    void slide(int from, int to);
    void placeAll(const Order& order);
    void send(const char* type);

    std::array<rt::Point, numSpot> _spot{};
    Order _order{};
    Order _initOrder{};
    int _emptyID = 8;
    int _oldEmptyID = -1;
    std::vector<Step> _shuffleSteps;
    int _stepNum = -1;
    bool _bActive = true;
    Motion _mover{0.1};
    rt::ScopedConnection _tapListener;
    bool _listening = false;
};

}  // namespace lorvane::data::games::gameComponent
