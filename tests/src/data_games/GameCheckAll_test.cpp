// The tick-all template on its fixture symbol (tests/fixtures/templates25/CheckAll.pkg): three
// answers at x 200, y 100 / 200 / 300.
#include "src/data/games/GameCheckAll.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/data/games/ButtonMultiChoice.hpp"
#include "src/utils/Random.hpp"
#include "tests/src/data_games/TemplateFixture.hpp"

namespace lorvane::data::games {
namespace {

// Ticks and unticks the answers' check boxes, and checks the tick marks, the question index, the
// stars and the places of the controls. An answer, its check box, its tick and its speaker are
// tied together by name: "answer1" goes with "click_answer1", "tick_answer1" and
// "speaker_answer1". Stars are counted per answer, while the question index follows the ticks up
// and down. Bouts are read after simulated time has passed.
class CheckAllTest : public testing::games::TemplateTest<GameCheckAll> {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        load("CheckAll.pkg", "com.lorvane.data.games.Check_G001");
    }
    // The tick lies inside the check box container, not directly in the game, hence the two
    // lookups. Its visibility is what shows whether the answer is ticked.
    [[nodiscard]] rt::Ptr<rt::DisplayObject> tick(const std::string& answer) const {
        return std::dynamic_pointer_cast<rt::Container>(game->getChildByName("click_" + answer))->getChildByName("tick_" + answer);
    }
    /// A learner's tap on the answer's check box.
    void press(const std::string& answer) { tap("click_" + answer, 12, 12); }
};

TEST_F(CheckAllTest, TickingEveryAnswerEarnsAStarEachEndsTheGameAndLocks) {
    makeGame(3, [](GameCheckAll& g) { g.answerRandom = false; });
    for (int k = 1; k <= 3; ++k) {
        const std::string answer = "answer" + std::to_string(k);
        EXPECT_EQ(clip(answer)->y(), 100 * k) << "answerRandom false keeps every place";
        auto check = game->getChildByName("click_" + answer);
        // The box is placed relative to its answer, 32 to the left and 6.2 down. For answer2 at
        // (200, 200) that gives (168, 206.2).
        EXPECT_EQ(check->x(), 200 - 32);
        EXPECT_DOUBLE_EQ(check->y(), 100 * k + 6.2);
        EXPECT_FALSE(tick(answer)->visible());
        // The speaker's place depends on the measured width of the check box, so the two cannot
        // overlap if the box is drawn wider.
        EXPECT_EQ(game->getChildByName("speaker_" + answer)->x(), 200 - 2 - check->width() - 36);
    }
    EXPECT_EQ(text("answer2"), "moon");
    press("answer1");
    EXPECT_TRUE(tick("answer1")->visible());
    screenshot("check_all_one_ticked.png");
    press("answer2");
    press("answer3");
    h.advance(3600);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(finished, 1);
    // Before the end a press on a ticked box would untick it, so a tick that is still visible
    // shows that the press was ignored.
    press("answer3");
    EXPECT_TRUE(tick("answer3")->visible()) << "the check boxes are locked";
}

TEST_F(CheckAllTest, AnUntickTakesTheQuestionBackAndATickCountsOncePerAnswer) {
    makeGame(3);
    // The index runs 1, 0, 1, 0, 1 over the rounds. The last round stops after its tick, so
    // answer1 stays ticked for the rest of the test, and three ticks of it have still earned one
    // star.
    for (int round = 0; round < 3; ++round) {
        press("answer1");
        h.advance(1200);
        EXPECT_EQ(game->currentIndex(), 1) << round;
        if (round == 2) break;
        press("answer1");
        EXPECT_FALSE(tick("answer1")->visible());
        EXPECT_EQ(game->currentIndex(), 0) << round;
    }
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true})) << "one answer ticked, one star";
    EXPECT_EQ(finished, 0);
    press("answer2");
    press("answer3");
    h.advance(2400);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(finished, 1);
}

TEST_F(CheckAllTest, TheAnswersAreShuffledOverThePlacesWithTheirControls) {
    // A constant generator makes the shuffle the same on each run. It must be in place before
    // makeGame, where the shuffle happens, and the default is restored right after it.
    utils::Random::setGenerator([] { return 0.0; });
    makeGame(3);
    utils::Random::setGenerator({});
    std::vector<double> ys;
    for (int k = 1; k <= 3; ++k) {
        const std::string answer = "answer" + std::to_string(k);
        ys.push_back(clip(answer)->y());
        // The same 6.2 offset as in the unshuffled layout shows that the check box moved along
        // with its answer.
        EXPECT_DOUBLE_EQ(game->getChildByName("click_" + answer)->y(), clip(answer)->y() + 6.2);
    }
    // Sorting discards who stands where, so the comparison asks just whether the three places are
    // each used once.
    std::ranges::sort(ys);
    EXPECT_EQ(ys, (std::vector<double>{100, 200, 300})) << "every place taken once";
}

}  // namespace
}  // namespace lorvane::data::games
