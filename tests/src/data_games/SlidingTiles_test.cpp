/*
 * Drives the sliding board and its mover with simulated clicks and a simulated clock. A fixture
 * builds the board from nine tiles, puts it on a stage and counts the events it sends; the tests
 * then read the board back as tile ids spot by spot. A slide takes 100 ms, so the clock advances
 * choose whether a check falls during a move or after it. The board takes taps only once it has
 * been made active, while shuffling and playing the solution run without that.
 */
#include "src/data/games/gameComponent/SlidingTiles.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/core/Error.hpp"
#include "runtime/display/Graphics.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/testing/Harness.hpp"
#include "runtime/text/TextField.hpp"
#include "src/utils/Random.hpp"

namespace lorvane::data::games::gameComponent {
namespace {

constexpr double CELL = 50;
constexpr double BOARD_X = 100;
constexpr double BOARD_Y = 40;

/// A board on the stage at (100, 40) with the editor's children: a background and the nine tiles of
/// 48 x 48 on a grid of 50, each with its label. Counts the events the board sends.
struct BoardFixture {
    BoardFixture() {
        board = std::make_shared<SlidingTiles>();
        auto background = rt::make<rt::Shape>();
        background->graphics().beginFill(0xdddddd);
        background->graphics().drawRect(0, 0, 3 * CELL, 3 * CELL);
        board->addChild(background);
        for (int k = 1; k <= 9; ++k) {
            auto tile = rt::make<NumberTile>();
            tile->setName("tile" + std::to_string(k));
            // Spots run row by row from 0, and the integer division comes before the scaling. Tile
            // 6 gives 5 % 3 = 2 and 5 / 3 = 1, so it stands at (100, 50).
            tile->setX((k - 1) % 3 * CELL);
            tile->setY((k - 1) / 3 * CELL);
            tile->graphics().beginFill(0x336699);
            tile->graphics().drawRect(0, 0, CELL - 2, CELL - 2);
            auto label = rt::make<rt::TextField>();
            label->setName("tNum");
            label->setWidth(CELL - 10);
            label->setHeight(20);
            tile->addChild(label);
            board->addChild(tile);
        }
        // Runs after all ten children have been added and named, because the board finds its tiles
        // among them. Afterwards tile9 is gone and its spot is the gap.
        board->onCreate();
        board->setX(BOARD_X);
        board->setY(BOARD_Y);
        h.stage().addChild(board);
        for (const char* type : {SlidingTiles::FINISHED_SHUFFLE, SlidingTiles::STEP_DONE, SlidingTiles::SOLVED})
            board->addEventListener(type, rt::Callback([this, type](const rt::Args&) {
                                        ++sent[type];
                                        return rt::Value();
                                    }));
    }

    /// Taps the middle of `spot`.
    void tap(int spot) { h.click(BOARD_X + spot % 3 * CELL + CELL / 2, BOARD_Y + spot / 3 * CELL + CELL / 2); }
    /// The tile ids spot by spot, 0 for the gap.
    std::vector<unsigned> ids() const {
        std::vector<unsigned> out;
        for (int s = 0; s < 9; ++s) out.push_back(board->tileAt(s) ? board->tileAt(s)->tileID() : 0);
        return out;
    }
    /// True when every tile stands on its spot.
    bool tilesOnTheirSpots() const {
        // Positions are compared exactly, so a tile halfway through a slide counts as off its
        // spot. The gap has no tile and is skipped.
        for (int s = 0; s < 9; ++s)
            if (auto tile = board->tileAt(s); tile && (tile->x() != board->spot(s).x || tile->y() != board->spot(s).y))
                return false;
        return true;
    }

    rt::testing::Harness h;
    rt::Ptr<SlidingTiles> board;
    std::map<std::string, int> sent;
};

const std::vector<unsigned> SOLVED_BOARD{1, 2, 3, 4, 5, 6, 7, 8, 0};

TEST(SlidingTiles, MadeSolvedWithTheGapOnSpotEightAndNoInput) {
    BoardFixture f;
    EXPECT_EQ(f.ids(), SOLVED_BOARD);
    EXPECT_EQ(f.board->getChildByName("tile9"), nullptr);
    EXPECT_EQ(f.board->emptyID(), 8);
    EXPECT_EQ(f.board->oldEmptyID(), -1);
    EXPECT_FALSE(f.board->active());
    EXPECT_FALSE(f.board->tileAt(0)->mouseChildren());
    // Spot 7 is next to the gap, so the tap is ignored only because the board is not active.
    f.tap(7);
    f.h.advance(200);
    EXPECT_EQ(f.ids(), SOLVED_BOARD);
    // Takes a tile id and gives its spot: tile 8 stands on spot 7, and the removed tile 9 gives
    // -1.
    EXPECT_EQ(f.board->findTile(8), 7);
    EXPECT_EQ(f.board->findTile(9), -1);

    // One value for each of the eight tiles, in id order, so the last lands on tile 8. A list of
    // two is refused below.
    f.board->set("tileValues", rt::Value(std::make_shared<rt::List>(
                                   rt::List{"a", "b", "c", "d", "e", "f", "g", "h"})));
    auto label = std::dynamic_pointer_cast<rt::TextField>(f.board->tileAt(7)->getChildByName("tNum"));
    EXPECT_EQ(label->text(), "h");
    EXPECT_THROW(f.board->setTileValues({"a", "b"}), rt::Error);
}

TEST(SlidingTiles, TapSlidesATileNextToTheGapInTwoSteps) {
    BoardFixture f;
    f.board->setActive(true);
    // Spot 4 touches the gap on 8 only at a corner, which does not count as next to it.
    for (int away : {0, 4}) f.tap(away);  // not next to the gap
    f.h.click(BOARD_X + 2.5 * CELL, BOARD_Y + 2.5 * CELL);  // the gap: the board, no tile
    f.h.advance(200);
    EXPECT_EQ(f.ids(), SOLVED_BOARD);

    f.tap(5);
    f.tap(7);  // during the move: ignored
    // The board's record changes when the slide starts: the gap is already on 5 and tile 6 on spot
    // 8 while the tile is still being drawn on its way.
    EXPECT_EQ(f.board->emptyID(), 5);
    auto tile = f.board->tileAt(8);
    ASSERT_EQ(tile->tileID(), 6u);
    // Halfway in time is halfway in distance: from y 50 to y 100, the tile is at 75 after 50 ms.
    f.h.advance(50);
    EXPECT_EQ(tile->y(), 1.5 * CELL);
    f.h.advance(50);
    EXPECT_EQ(tile->y(), 2 * CELL);
    EXPECT_EQ(f.ids(), (std::vector<unsigned>{1, 2, 3, 4, 5, 0, 7, 8, 6}));
    EXPECT_EQ(f.sent["solved"], 0);

    f.tap(8);  // back up: solved again
    f.h.advance(100);
    EXPECT_EQ(f.ids(), SOLVED_BOARD);
    EXPECT_EQ(f.sent["solved"], 1);
    f.tap(7);  // a solved board takes no more moves
    f.h.advance(200);
    EXPECT_EQ(f.ids(), SOLVED_BOARD);
}

TEST(SlidingTiles, SolvedSkipsTheGapWherever) {
    BoardFixture f;
    f.board->setActive(true);
    f.tap(7);  // tile 8 into spot 8, gap on 7: still 1 to 8 row by row
    f.h.advance(100);
    EXPECT_EQ(f.ids(), (std::vector<unsigned>{1, 2, 3, 4, 5, 6, 7, 0, 8}));
    EXPECT_EQ(f.sent["solved"], 1);
}

TEST(SlidingTiles, ShuffleThenSolutionPlaysItBackwards) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        utils::Random::seed(seed);
        BoardFixture f;
        f.board->shuffle();
        // Fifteen moves of 100 ms each, with 200 ms to spare.
        f.h.advance(15 * 100 + 200);
        EXPECT_EQ(f.sent["FinishedShuffle"], 1);
        const auto& steps = f.board->shuffleSteps();
        ASSERT_EQ(steps.size(), 15u);
        // A step describes the gap, not the tile: the gap goes from locus to dest, and the tile
        // goes the other way. Here tile 8 slides from spot 7 to spot 8.
        EXPECT_EQ(steps[0].locus, 8);
        EXPECT_EQ(steps[0].dest, 7);
        for (std::size_t i = 1; i < steps.size(); ++i) {
            // The moves form a chain, each starting where the gap was left, which is what makes
            // the list playable backwards.
            EXPECT_EQ(steps[i].locus, steps[i - 1].dest);
            EXPECT_NE(steps[i].dest, steps[i - 1].locus) << "move " << i << " takes back the one before";
        }
        EXPECT_TRUE(f.tilesOnTheirSpots());
        const auto shuffled = f.ids();

        f.board->setActive(true);  // the learner moves one tile away from the shuffled board
        const int gap = f.board->emptyID();
        // Picks a spot next to the gap wherever the shuffle left it: 1 for the centre, the left
        // neighbour in the right column, otherwise the right neighbour. A gap on 8 gives 7 and a
        // gap on 3 gives 4.
        f.tap(gap == 4 ? 1 : (gap % 3 == 2 ? gap - 1 : gap + 1));
        f.h.advance(100);
        f.board->setActive(false);

        f.board->prepareSolution();
        // The learner's move is undone, because the recorded steps lead back only from the board
        // as it was shuffled.
        EXPECT_EQ(f.ids(), shuffled);
        // Index of the step to take back next: 14 for the last of fifteen, counting down to -1
        // when none is left.
        EXPECT_EQ(f.board->step(), 14);
        const rt::Point coord = f.board->stepCoord();
        // The point is in stage coordinates and marks the tile to move: the last shuffle move put
        // that tile on its step's locus.
        EXPECT_EQ(coord.x, BOARD_X + f.board->spot(steps[14].locus).x);
        EXPECT_EQ(coord.y, BOARD_Y + f.board->spot(steps[14].locus).y);
        for (int i = 0; i < 15; ++i) {
            f.board->solveStep();
            // Each step must finish sliding before the next one is asked for.
            f.h.advance(100);
        }
        EXPECT_EQ(f.sent["stepDone"], 15);
        EXPECT_EQ(f.ids(), SOLVED_BOARD);
        EXPECT_TRUE(f.tilesOnTheirSpots());
        EXPECT_EQ(f.board->step(), -1);
        EXPECT_THROW((void)f.board->stepCoord(), rt::Error);
        // With no step left this does nothing, so the event count stays at 15.
        f.board->solveStep();
        f.h.advance(200);
        EXPECT_EQ(f.sent["stepDone"], 15);

        // Making the board active again opens it for moves, although it is solved.
        f.board->setActive(true);
        f.tap(5);
        f.h.advance(100);
        EXPECT_EQ(f.board->emptyID(), 5);
    }
}

TEST(SlidingTiles, TakingTheMovingTileOffStopsTheShuffle) {
    BoardFixture f;
    f.board->shuffle();
    // Stops halfway through the first move, in which tile 8 slides from x 50 to x 100. Once
    // removed it stays at 75, and no second step is recorded.
    f.h.advance(50);
    auto moving = f.board->tileAt(8);
    ASSERT_EQ(moving->tileID(), 8u);
    f.board->removeChild(moving);
    f.h.advance(2000);
    EXPECT_EQ(f.board->shuffleSteps().size(), 1u);
    EXPECT_EQ(f.sent["FinishedShuffle"], 0);
    EXPECT_EQ(moving->x(), 1.5 * CELL);
}

TEST(SlidingTiles, AbortThenResetGivesTheSolvedBoard) {
    BoardFixture g;
    g.board->shuffle();
    // Four moves are over and the fifth is half done, so the abort falls in the middle of a slide.
    g.h.advance(450);
    g.board->abortSliding();
    g.h.advance(2000);
    EXPECT_EQ(g.sent["FinishedShuffle"], 0);
    g.board->resetTiles();
    EXPECT_EQ(g.ids(), SOLVED_BOARD);
    EXPECT_TRUE(g.tilesOnTheirSpots());
    // A reset leaves 8 here, where a newly made board has -1; the next shuffle still starts with
    // the gap going to 7.
    EXPECT_EQ(g.board->oldEmptyID(), 8);
    g.board->shuffle();
    EXPECT_EQ(g.board->shuffleSteps().front().dest, 7);
}

TEST(Motion, NeedsAStepAndCompletesAtOnceOnTheEndPoint) {
    EXPECT_THROW(Motion(0.02), rt::Error);
    Motion mover(0.025);
    auto clip = rt::make<rt::Container>();
    clip->setX(10);
    int done = 0;
    mover.setObject(clip);
    mover.setOnDone([&done] { ++done; });
    // The clip already stands at (10, 0), so the callback runs inside moveObject without any
    // clock. It therefore has to be set beforehand.
    mover.setEndPoint(10, 0);
    mover.moveObject();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(mover.moving());
}

}  // namespace
}  // namespace lorvane::data::games::gameComponent
