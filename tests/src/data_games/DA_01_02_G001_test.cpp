// The game of module DA_01_02 on its own art (content/Data/Games/DA_01_02_G001.pkg): dealing rows, the
// drop rules of the picture graph, Done, and the show screen's demonstration.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "src/data/games/DA_01_02_G001.hpp"
#include "tests/src/data_games/ModuleGameFixture.hpp"

namespace lorvane {
namespace {

using data::games::DA_01_02_G001;

// Drives the game by row and column. The tests read its pictures and cells directly to choose
// their moves, then make them as pointer drags, so they hold for whatever rows were dealt.
class DA_01_02_Test : public testing::games::ModuleGameTest<DA_01_02_G001> {
protected:
    /// The go screen with its first question flown in and read.
    void goScreen() {
        // The wait must outlast the fly-in and the speech, since a drag under the shade would not
        // count; the assertion makes sure of it. The speeches are cleared so that a test sees only
        // those it caused itself.
        makeGame("go");
        game->isStart();
        h.advance(4000);
        ASSERT_FALSE(utils::Func::addShadeFlag);
        speeches.clear();
    }
    /// An unplaced picture of row `row`.
    [[nodiscard]] std::string pictureOfRow(int row) const {
        // Gives the first match, or an empty name when the row has no picture left to place.
        for (const auto& p : game->pictures)
            if (p.row == row && !p.placed) return p.name;
        return "";
    }
    void dropOn(const std::string& picture, int row, int column) {
        // Both ends are points inside the objects, turned into stage coordinates for the pointer.
        const rt::Point from = game->getChildByName(picture)->localToGlobal({28, 28});
        const rt::Point to = game->cell(row, column)->localToGlobal({35, 35});
        h.drag(from.x, from.y, to.x, to.y);
    }
    [[nodiscard]] const DA_01_02_G001::Picture& picture(const std::string& name) const {
        // The result is dereferenced unchecked, so the name must exist. It refers to the game's
        // own entry, so each call shows the present state.
        return *std::ranges::find(game->pictures, name, &DA_01_02_G001::Picture::name);
    }
};

TEST_F(DA_01_02_Test, RowsHoldOneToFivePicturesOfThreeDifferentAnimals) {
    makeGame("go");
    struct Case {
        int total;
        std::vector<int> sortedCounts;  // empty: any
    };
    // Three rows of at most five hold 15, so a total of 14 is one short of full and can only be 4,
    // 5 and 5. A total of 6 has several splits, so just the limits are checked.
    for (const Case& c : {Case{6, {}}, Case{14, {4, 5, 5}}}) {
        // Replaces the total of the first question, which fillTopic(0) then deals anew in each
        // round.
        game->screenTopicNum = {c.total};
        for (int round = 0; round < 30; ++round) {
            game->fillTopic(0);
            // Sorted as a copy, so the game's own rows keep their order.
            std::vector<int> counts(game->topicArr1.begin(), game->topicArr1.end());
            EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), c.total);
            for (int n : counts) EXPECT_TRUE(n >= 1 && n <= 5) << n;
            std::ranges::sort(counts);
            if (!c.sortedCounts.empty()) {
                EXPECT_EQ(counts, c.sortedCounts);
            }
            EXPECT_NE(game->topicArr[0], game->topicArr[1]);
            EXPECT_NE(game->topicArr[1], game->topicArr[2]);
            // The first and third rows need their own check: two unequal neighbours, as in 1, 2,
            // 1, would pass the other two.
            EXPECT_NE(game->topicArr[0], game->topicArr[2]);
            EXPECT_EQ(game->topicNum, c.total);
        }
    }
}

TEST_F(DA_01_02_Test, TheRightRowFillsFromTheLeftAndAWrongRowSendsThePictureBack) {
    goScreen();
    const std::string first = pictureOfRow(0);
    dropOn(first, 0, 0);
    h.advance(800);
    EXPECT_TRUE(picture(first).placed);
    // A cell's alpha tells whether it is filled: 1 once a picture has been placed, 0 while it is
    // free.
    EXPECT_EQ(game->cell(0, 0)->alpha(), 1);
    EXPECT_EQ(game->nextCell[0], 1);

    // The third cell while the second is free: the speech, then the second cell.
    const std::string second = pictureOfRow(0);
    // A row may have been dealt a single picture, and then there is no second one to drop.
    if (!second.empty()) {
        dropOn(second, 0, 2);
        h.advance(2600);
        // The last entry is the go speech, set again without sound after the hint, so the hint is
        // the one before it.
        EXPECT_EQ(speeches.at(speeches.size() - 2), "DA_01_02_009");
        EXPECT_TRUE(picture(second).placed);
        EXPECT_EQ(game->cell(0, 1)->alpha(), 1);
        EXPECT_EQ(game->cell(0, 2)->alpha(), 0);
    }

    // Each row gets at least one picture, so row 1 has one to drop on row 2.
    const std::string stray = pictureOfRow(1);
    // Taken before the drag, as the place the picture has to return to.
    const rt::Point home = game->getChildByName(stray)->localToGlobal({0, 0});
    dropOn(stray, 2, 0);
    h.advance(2600);
    EXPECT_EQ(speeches.at(speeches.size() - 2), "DA_01_02_005");
    EXPECT_EQ(speeches.back(), std::string(DA_01_02_G001::GO_SPEECH) + " (silent)");
    EXPECT_FALSE(picture(stray).placed);
    EXPECT_EQ(game->getChildByName(stray)->localToGlobal({0, 0}).x, home.x) << "back in its place";
    EXPECT_FALSE(utils::Func::addShadeFlag);
}

TEST_F(DA_01_02_Test, DoneCountsThePicturesLeftAndGivesTheStarWhenNoneIs) {
    goScreen();
    struct Case {
        int left;
        const char* speech;
    };
    for (const Case& c : {Case{3, "DA_01_02_011"}, Case{1, "DA_01_02_012"}, Case{0, "wellDone"}}) {
        int unplaced = c.left;
        for (auto& p : game->pictures) {
            // Leaves the first `left` pictures unplaced. With 1, the first compares 1 <= 0 and
            // stays open, the second compares 0 <= 0 and counts as placed, and so do the rest.
            p.placed = unplaced-- <= 0;
            game->getChildByName(p.name)->setVisible(!p.placed);
        }
        speeches.clear();
        game->doneClick();
        h.advance(2600);
        ASSERT_FALSE(speeches.empty());
        EXPECT_EQ(speeches.front(), c.speech);
        // The same game runs through all the cases, so the star count only stays right because the
        // case with none left comes last.
        EXPECT_EQ(panel->bouts.size(), c.left == 0 ? 1u : 0u) << c.left;
    }
}

TEST_F(DA_01_02_Test, TheShowScreenMovesTheFirstPictureIntoAWrongRowThenAllIntoTheirOwn) {
    makeGame("show");
    h.advance(3000);  // the fly-in
    // A copy, so its row is still at hand after the demonstration has moved the picture.
    const auto first = game->pictures.front();
    game->showInit();
    // By now the demonstration has made its wrong move and waits at the speech box, whose button
    // is clicked below to go on.
    h.advance(8000);
    EXPECT_EQ(speeches, (std::vector<std::string>{"DA_01_02_004", "DA_01_02_010"}));
    const auto* cellUnder = game->getChildByName(first.name).get();
    EXPECT_NE(std::abs(cellUnder->y() - game->cell(first.row, 0)->y()), 0) << "the first picture sits in another row";
    auto button = game->getChildByName("showBox")->get("DA_01_02_010").as<rt::Container>()->getChildByName("btnContinue");
    const rt::Point at = button->localToGlobal({0, 0});
    h.click(at.x, at.y);
    h.advance(40000);
    EXPECT_EQ(speeches.back(), "nowYourTurn");
    EXPECT_EQ(finished, 1);
    for (const auto& p : game->pictures) {
        // Looks for a cell of the picture's own row at exactly its position; -1 stays when none
        // matches.
        int column = -1;
        for (int c = 0; c < 5; ++c)
            if (game->getChildByName(p.name)->y() == game->cell(p.row, c)->y() &&
                game->getChildByName(p.name)->x() == game->cell(p.row, c)->x())
                column = c;
        EXPECT_GE(column, 0) << p.name << " lies in its own row";
    }
}

}  // namespace
}  // namespace lorvane
