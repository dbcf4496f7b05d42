// The game of module GE_02_07 on its own art (content/Data/Games/GE_02_07_G001.pkg): the bins' table,
// the right and wrong chains, a bout's six different shapes, the last bout, the show hand-over and the
// shade at the start of the go screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "src/data/games/GE_02_07_G001.hpp"
#include "src/utils/Random.hpp"
#include "tests/src/data_games/ModuleGameFixture.hpp"

namespace lorvane {
namespace {

using data::games::GE_02_07_G001;

// Plays a sorting game in which shapes slide in one after another and each belongs in one of five
// bins, found by binOf from the frame the shape shows. A test builds a screen with makeGame,
// starts it with isStart, showInit or introInit, and then moves the clock, since slides, speeches
// and feedback take time. Speeches, bouts, pauses and finishes are recorded by the fixture. The
// frames shown pass between screens through the root's moduleData.
class GE_02_07_Test : public testing::games::ModuleGameTest<GE_02_07_G001> {
protected:
    [[nodiscard]] rt::Ptr<rt::Clip> shape() const { return game->items().at(0)->mainMc(); }
    /// Drags the waiting shape by its centre into bin `k`.
    void dropInto(int k) {
        const rt::Point from = shape()->localToGlobal({0, 0});
        const auto bin = game->getChildByName("spot" + std::to_string(k));
        const rt::Point to = bin->localToGlobal({60, 65});
        h.drag(from.x, from.y, to.x, to.y);
    }
    /// Drops the waiting shape into its own bin.
    void dropRight() { dropInto(GE_02_07_G001::binOf(shape()->currentFrame())); }
};

TEST(GE_02_07_Bins, EveryShapeHasOneBinAndTheBinsHoldFourTwoFourFourTwo) {
    std::vector<int> sizes;
    std::multiset<int> frames;
    // The sizes add up to 16, and the multiset keeps duplicates, so a frame placed in two bins
    // would count 2 and a forgotten one 0.
    for (const auto& bin : GE_02_07_G001::BIN_FRAMES) {
        sizes.push_back(static_cast<int>(bin.size()));
        frames.insert(bin.begin(), bin.end());
    }
    EXPECT_EQ(sizes, (std::vector<int>{4, 2, 4, 4, 2}));
    for (int f = 1; f <= 16; ++f) EXPECT_EQ(frames.count(f), 1u) << "frame " << f;
    // Bins are numbered from 1, which leaves 0 free to mean that a frame is in no bin.
    EXPECT_EQ(GE_02_07_G001::binOf(6), 4);
    EXPECT_EQ(GE_02_07_G001::binOf(17), 0);
}

TEST_F(GE_02_07_Test, ARightShapeBringsTheNextAndAWrongOneTheFeedbackAndBothSpeeches) {
    makeGame("go");
    game->isStart();
    h.advance(3000);  // the instruction, then the first shape slides in
    ASSERT_FALSE(shadeUp()) << "the waiting shape is the learner's";
    EXPECT_EQ(speeches, (std::vector<std::string>{"GE_02_07_016"}));
    const int first = shape()->currentFrame();
    // Takes the next bin and wraps round, so it is never the right one: bin 2 gives 3, bin 5 gives
    // 5 % 5 + 1 = 1.
    const int wrong = GE_02_07_G001::binOf(first) % 5 + 1;
    dropInto(wrong);
    EXPECT_TRUE(shadeUp());
    h.advance(4000);
    EXPECT_EQ(speeches, (std::vector<std::string>{"GE_02_07_016", "GE_02_07_015", "GE_02_07_016 (silent)"}));
    EXPECT_FALSE(shadeUp());
    EXPECT_TRUE(shape()->visible());
    EXPECT_EQ(shape()->x(), game->getChildByName("endMc")->x()) << "back on the waiting place";
    EXPECT_EQ(game->index, 0);

    dropRight();
    h.advance(1500);
    EXPECT_EQ(game->index, 1);
    // The list already holds the shape now waiting, so one right drop makes two entries while
    // index is 1.
    EXPECT_EQ(game->doFrameArr.size(), 2u);
    EXPECT_NE(game->doFrameArr[1], first);
    EXPECT_FALSE(shadeUp());
}

TEST_F(GE_02_07_Test, ABoutShowsSixDifferentShapesAndTheLastEndsWithTheGoBoxHiddenBeforeItsStar) {
    // A fixed seed makes the draw of shapes the same on each run.
    utils::Random::seed(22);
    makeGame("go", 1);
    game->isStart();
    h.advance(3000);
    for (int k = 0; k < 6; ++k) {
        dropRight();
        h.advance(1500);
    }
    const std::set<int> distinct(game->doFrameArr.begin(), game->doFrameArr.end());
    EXPECT_EQ(distinct.size(), 6u);
    // Waits in steps of 100 ms, at most 10 s, and stops at the first bout, so the go box is
    // examined close to the moment of the star.
    for (int step = 0; step < 100 && panel->bouts.empty(); ++step) h.advance(100);  // the feedback, then the praise
    // The comparison below starts at end() - 2, which is valid only with two speeches or more.
    ASSERT_GE(speeches.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(speeches.end() - 2, speeches.end()),
              (std::vector<std::string>{"GE_02_07_014", "GE_02_07_013"}));
    EXPECT_FALSE(game->getChildByName("goBox")->visible()) << "the go box hides before the last star";
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    h.advance(1500);
    EXPECT_EQ(finished, 1);
}

TEST_F(GE_02_07_Test, TheShowScreenDemonstratesTwoDifferentShapesFromWhatTheGoScreenLeft) {
    struct Case {
        rt::Value stored;
        std::vector<int> kept;
    };
    // An empty dictionary and an empty list both mean that nothing was kept. At most two frames
    // are taken over, in order: {7} keeps 7 and gains a different second one, {3, 12, 5} loses the
    // 5.
    const std::vector<Case> cases{{rt::Value::dict(), {}},
                                  {rt::Value::list(), {}},
                                  {rt::Value::list({7}), {7}},
                                  {rt::Value::list({3, 12, 5}), {3, 12}}};
    for (const auto& c : cases) {
        // The stored frames must be in place before makeGame, because doFrameArr is checked right
        // after it, with no start call.
        root->moduleData = c.stored;
        makeGame("show");
        ASSERT_EQ(game->doFrameArr.size(), 2u);
        EXPECT_NE(game->doFrameArr[0], game->doFrameArr[1]);
        for (std::size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ(game->doFrameArr[i], c.kept[i]);
        game->gc();
        EXPECT_EQ(root->moduleData.asList().size(), 2u) << "the show screen saves what it showed";
        root->removeChild(game);
        game = nullptr;
    }
}

TEST_F(GE_02_07_Test, TheShowAndIntroScreensRunTheirSpeechesAndPause) {
    makeGame("show");
    game->showInit();
    h.advance(30000);
    EXPECT_EQ(speeches, (std::vector<std::string>{"GE_02_07_009", "GE_02_07_010", "GE_02_07_011", "GE_02_07_012", "nowYourTurn"}));
    EXPECT_EQ(paused, 1);
    EXPECT_TRUE(shadeUp()) << "the show screen leaves the shade up";
    game->gc();
    root->removeChild(game);
    // Only the speeches are cleared. The pause count runs on, which is why the intro screen ends
    // with 2.
    speeches.clear();

    makeGame("intro");
    game->introInit();
    h.advance(2000);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(game->getChildByName("mc3"))->currentFrame(), 1);
    h.advance(1500);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(game->getChildByName("mc3"))->currentFrame(), 2);
    h.advance(20000);
    EXPECT_EQ(speeches.size(), 8u);
    EXPECT_EQ(speeches.back(), "GE_02_07_008");
    EXPECT_EQ(paused, 2);
}

TEST_F(GE_02_07_Test, AStartAfterTheShapeHasArrivedLeavesInputOpen) {
    makeGame("go");
    h.advance(3000);  // the shape waits before the game's item starts it
    // With the shade taken down here, one that is up at the end could only come from the start.
    utils::Func::removeShade();
    game->isStart();
    h.advance(100);
    EXPECT_FALSE(shadeUp());
}

}  // namespace
}  // namespace lorvane
