// The sequencing template played on its fixture symbol (tests/fixtures/templates/Sequencing.pkg):
// three cards asked for in goal order, wrong, missed and right drops, to "Game_Finish".
#include <gtest/gtest.h>

#include "runtime/display/Graphics.hpp"
#include "src/data/games/GameSequencing.hpp"
#include "src/media/Audio.hpp"
#include "tests/src/data_games/ChoiceTemplateFixture.hpp"

namespace lorvane::data::games {
namespace {

using testing::games::ChoiceTemplateTest;

// Plays the game by pointer drags and reads the outcome from the panel's bouts, the audio and the
// count of finishes. The package and its language texts are loaded before each test, so a test can
// make the symbol's class straight away.
class SequencingTest : public ChoiceTemplateTest {
protected:
    void SetUp() override {
        ChoiceTemplateTest::SetUp();
        load("Sequencing.pkg", "Sequencing.lang");
        installAudio();
    }

    // Takes the bounds in the child's own coordinates and converts their middle to stage
    // coordinates, so the result follows the child wherever it now stands. The name must be that
    // of a direct child of the game, because the pointer is used unchecked.
    [[nodiscard]] rt::Point middleOf(const GameSequencing& g, const std::string& name) const {
        auto child = g.getChildByName(name);
        const rt::Rectangle b = child->getBounds(nullptr);
        return child->localToGlobal({b.x + b.width / 2, b.y + b.height / 2});
    }
    // Looks the start point up at the moment of the drag, since an earlier drop may have moved the
    // item. The one frame run here does not cover the game's reaction; callers advance the clock
    // for that.
    void drop(const GameSequencing& g, const std::string& item, rt::Point to) {
        const rt::Point from = middleOf(g, item);
        h.drag(from.x, from.y, to.x, to.y);
        h.advanceFrames(1);
    }
};

TEST_F(SequencingTest, ItemsAreAskedForInGoalOrderAndTheGameFinishes) {
    auto g = play<GameSequencing>("com.lorvane.data.games.Sequencing_G001", 3);
    ASSERT_TRUE(g);
    h.advance(1500);  // the question is spoken
    EXPECT_EQ(g->currentAudio(), rt::Value("SEQ_Q1"));

    drop(*g, "item2", middleOf(*g, "goal1"));  // another item on the current goal: the slot is passed
    h.advance(3000);
    // A wrong drop is recorded as a bout and uses up its question: the next check already finds
    // the second one being asked.
    EXPECT_EQ(panel->bouts, (std::vector<bool>{false}));
    EXPECT_EQ(g->currentAudio(), rt::Value("SEQ_Q2"));

    // Read before the drag, as the point to compare with afterwards.
    const rt::Point home3 = middleOf(*g, "item3");
    drop(*g, "item3", {400, 320});  // on no goal: home again, the question stays
    EXPECT_EQ(middleOf(*g, "item3").x, home3.x);
    EXPECT_EQ(audio->repeatNames(), rt::Value("SEQ_Q2")) << "the prompt asks for the current item, not the released one";
    EXPECT_EQ(panel->bouts.size(), 1u);

    // The item that was wrong on goal1 can still be dragged and is the right answer here.
    drop(*g, "item2", middleOf(*g, "goal2"));
    h.writePng(LORVANE_BINARY_DIR "/sequencing_blink.png");
    // Has to be checked before the clock moves on to the next question.
    EXPECT_FALSE(g->getChildByName("goal2")->visible()) << "the placed item covers its goal";
    h.advance(3000);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{false, true}));

    drop(*g, "item3", middleOf(*g, "goal3"));
    h.advance(3000);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{false, true, true}));
    // Three bouts end the game even though the first was wrong: questions are counted, not right
    // answers.
    EXPECT_EQ(finished, 1);
}

TEST_F(SequencingTest, InDemonstrationModeTheHandPlaysTheFirstQuestion) {
    Config::gameModelling = true;  // the game copies it when it is made
    auto g = play<GameSequencing>("com.lorvane.data.games.Sequencing_G001", 3);
    // Put back at once so that a game made later in the same process does not start in
    // demonstration mode.
    Config::gameModelling = false;
    ASSERT_TRUE(g);
    h.advance(8000);
    h.writePng(LORVANE_BINARY_DIR "/sequencing_demonstrated.png");
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true})) << "the demonstrated drop counts like a learner's";
    EXPECT_EQ(g->currentAudio(), rt::Value("SEQ_Q2"));
    h.advance(3000);  // "nowYouTry"

    // The learner's drag after the demonstration: one press handling, and the item back in the game.
    h.clearTraces();
    drop(*g, "item2", middleOf(*g, "goal2"));
    // The traces were cleared just before the drag, so a count of 1 means the demonstration left
    // no second press handler on the item.
    EXPECT_EQ(std::ranges::count(h.traces(), std::string("On drag press...")), 1);
    EXPECT_TRUE(g->getChildByName("item2")) << "the dropped item leaves the top layer";
    h.advance(3000);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true}));
    // This flag is static and would otherwise carry over into the next test.
    AbstractGameRoot::gameModelling = false;
}

TEST_F(SequencingTest, AfterFewerQuestionsThanItemsNothingMoreIsAsked) {
    auto g = play<GameSequencing>("com.lorvane.data.games.Sequencing_G001", 1);
    ASSERT_TRUE(g);
    h.advance(1500);
    drop(*g, "item1", middleOf(*g, "goal1"));
    h.advance(3000);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(audio->repeatNames().isNil()) << "no prompt for the item after the count";
    EXPECT_TRUE(g->currentAudio().isNil());
}

TEST_F(SequencingTest, MoreQuestionsThanItemsIsAContentErrorNamingTheSymbol) {
    // Made by hand instead of through play, so that init runs inside EXPECT_THROW.
    auto made = std::dynamic_pointer_cast<GameSequencing>(rt::ClassDomain::main()->instantiate("com.lorvane.data.games.Sequencing_G001"));
    ASSERT_TRUE(made);
    made->setName("Sequencing_G001");
    root->addChild(made);
    setNumCounter(4);
    EXPECT_THROW(
        {
            try {
                made->init();
            } catch (const rt::Error& e) {
                // The inner catch checks the message and throws again, which leaves the type check
                // to the outer macro.
                EXPECT_EQ(std::string(e.what()), "Sequencing_G001: 4 questions asked for, but only 3 items in \"dragList\"");
                throw;
            }
        },
        rt::Error);
    made->gc();
}

TEST_F(SequencingTest, ASingleItemNamedLikeItsGoalStillSetsUp) {
    auto g = rt::make<GameSequencing>();
    auto item = rt::make<rt::Clip>();
    item->setName("card");
    item->graphics().beginFill(0x888888);
    item->graphics().drawRect(0, 0, 40, 40);
    auto shelf = rt::make<rt::Clip>();
    auto goal = rt::make<rt::Clip>();
    goal->setName("card");
    // Item and goal share the name "card", so the goal sits inside the shelf to keep the two apart
    // as children.
    shelf->addChild(goal);
    g->addChild(shelf);
    g->addChild(item);
    // With one entry in each list, index 0 is the only place the item can take, and it is also its
    // goal's index.
    g->dragList = rt::Value::list({rt::Value(item)});
    g->goalList = rt::Value::list({rt::Value(goal)});
    g->qustionList = rt::Value::list({"Q"});
    root->addChild(g);
    setNumCounter(1);
    g->init();  // the shuffle can never move the item off its goal's index: it must give up
    EXPECT_EQ(g->topicItems().asList().size(), 1u);
    g->gc();
}

}  // namespace
}  // namespace lorvane::data::games
