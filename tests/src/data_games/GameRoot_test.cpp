/*
 * Checks how a game works out its question count and bout ends, runs through its questions and
 * cleans up after itself. The counts are set first, and init then turns them into a final count
 * and a list of the question indexes that end a bout. Starting moves the index from -1 to 0, and
 * gameEveryEnd reports an answered question. At a bout end the result goes to the fixture's panel
 * and the next question waits for its counter, except in show mode. The load pattern, numCounter
 * and slides live outside the game, so the tests set them before init runs.
 */
#include "src/data/games/GameRoot.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/core/Error.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/text/TextField.hpp"
#include "src/AppSetup.hpp"
#include "src/events/GameEvent.hpp"
#include "tests/src/data_games/GameFixture.hpp"

namespace lorvane::data::games {
namespace {

using testing::games::ControlPanel;
using testing::games::GameTest;

/// A game of `count` questions in bouts of `perBout`, counting the events it sends.
struct CountingGame {
    explicit CountingGame(double count = 3, double perBout = 1) {
        game = rt::make<GameRoot>();
        game->setName("game1");
        game->setCount(count);
        game->setEveryBoutNumber(perBout);
        // The listeners capture this, so the struct has to stay where it was built: a copy would
        // share the game, whose events would still land in the first object's list.
        for (const char* type : {events::GameEvent::GAME_FINISH, events::GameEvent::GAME_PAUSE})
            game->addEventListener(type, rt::Callback([this, type](const rt::Args&) {
                                       sent.emplace_back(type);
                                       return rt::Value();
                                   }));
    }
    // A game without a list gives an empty vector here, so the failing init cases can be compared
    // with {}.
    [[nodiscard]] std::vector<double> boutEnds() const { return game->everyBoutIndexItem().value_or(std::vector<double>{}); }

    rt::Ptr<GameRoot> game;
    std::vector<std::string> sent;
};

// Turns the outcome of init into text: the message of an rt::Error, or an empty string when
// nothing was thrown. Other exception types pass through and fail the test.
std::string initError(GameRoot& game) {
    try {
        game.init();
    } catch (const rt::Error& e) {
        return e.what();
    }
    return "";
}

// With numCounter above 0 the count becomes numCounter times perBout: 3 bouts of 2 give 6, and the
// ends are the last index of each bout, 1, 3 and 5. A failed init leaves the count as it was, no
// ends and initFinish false.
TEST_F(GameTest, InitCountsAndItsErrors) {
    const double unset = AbstractGameRoot::UNSET;
    struct Case {
        double count, perBout;
        int numCounter;
        std::string error;
        double expectedCount;
        std::vector<double> ends;
    };
    const std::vector<Case> cases{
        {5, 1, 3, "", 3, {0, 1, 2}},  // the module's stars win over the game's own count
        {2, 2, 3, "", 6, {1, 3, 5}},
        {4, 2, 0, "", 4, {1, 3}},     // no numCounter: the game's count stays
        {0, 1, 0, "总次数未设置", 0, {}},
        {3, unset, 0, "everyBoutNumber必须能被count整除，或者直接用回合索引数来设置", 3, {}},
        {3, 0, 0, "每回合几道题未设置", 3, {}},
        {3, 4, 0, "每回合几道题超出的总数", 3, {}},
        {5, 2, 0, "everyBoutNumber必须能被count整除，或者直接用回合索引数来设置", 5, {}},
        {unset, 1, 0, "everyBoutNumber必须能被count整除，或者直接用回合索引数来设置", unset, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " / " + std::to_string(c.perBout) + " x " + std::to_string(c.numCounter));
        // Set for every row, including 0, because the value would otherwise carry over from the
        // row before.
        setNumCounter(c.numCounter);
        CountingGame g(c.count, c.perBout);
        EXPECT_EQ(initError(*g.game), c.error);
        // NaN is not equal to itself, so the unset count needs its own check; EXPECT_EQ would fail
        // even when the count is right.
        if (std::isnan(c.expectedCount)) {
            EXPECT_TRUE(std::isnan(g.game->count()));
        } else {
            EXPECT_EQ(g.game->count(), c.expectedCount);
        }
        EXPECT_EQ(g.boutEnds(), c.ends);
        EXPECT_EQ(g.game->initFinish(), c.error.empty());
        if (c.error.empty()) {
            EXPECT_EQ(g.game->currentIndex(), -1);
        }
    }
}

// Once the count is 0 a later setCount(5) is ignored, while a count of 2 can still be replaced by
// 5.
TEST_F(GameTest, CountSetterKeepsACountBelowOne) {
    CountingGame g(0);
    g.game->setCount(5);
    EXPECT_EQ(g.game->count(), 0);
    CountingGame other(2);
    other.game->setCount(5);
    EXPECT_EQ(other.game->count(), 5);
}

// If numCounter 3 were applied to these games of one question per bout, their count would become
// 3; staying at 2 shows that it was left out.
TEST_F(GameTest, NumCounterIsIgnoredInAGamePackageAndWithoutAModuleRoot) {
    setNumCounter(3);
    Global::clearLoadPattern();
    Global::setLoadPattern(LoadType::GAME);
    CountingGame alone(2);
    alone.game->init();
    EXPECT_EQ(alone.game->count(), 2);

    Global::clearLoadPattern();
    Global::setLoadPattern(LoadType::ACT);
    Global::resetVar();  // the menu's tour game: no module root
    CountingGame tour(2);
    tour.game->init();
    EXPECT_EQ(tour.game->count(), 2);
    EXPECT_EQ(tour.boutEnds(), (std::vector<double>{0, 1}));
}

// The game's own count of 1 gives way to 3 bouts of 1. Slide 1 of 3 is not the last one, which is
// why the next button may appear at the end.
TEST_F(GameTest, ThreeWonBoutsGiveThreeStarsThenGameFinish) {
    setNumCounter(3);
    setSlides(3, 1);
    CountingGame g(1, 1);
    g.game->init();
    g.game->isStart();
    EXPECT_TRUE(panel->inGame);
    EXPECT_TRUE(g.game->gameState());
    EXPECT_EQ(g.game->currentIndex(), 0);
    for (int q = 0; q < 3; ++q) {
        g.game->gameEveryEnd(true);
        EXPECT_EQ(g.game->currentIndex(), q) << "the next question waits for the counter";
        // Time is moved 50 ms past the counter's length, since the next question, or the finish
        // after the third, comes only when the counter has ended.
        h.advance(ControlPanel::COUNTER_SECONDS * 1000 + 50);
    }
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(g.sent, (std::vector<std::string>{"Game_Finish"}));
    EXPECT_FALSE(g.game->isRander());
    EXPECT_FALSE(panel->inGame);
    EXPECT_TRUE(panel->btnNext->visible);
}

// Six questions in bouts of 2 end at indexes 1, 3 and 5. Question 0 moves on at once without a
// report; question 1 reports its own result, so the bout counts as won although question 0 was
// lost.
TEST_F(GameTest, OnlyBoutEndsReachTheCounter) {
    setNumCounter(3);
    CountingGame g(1, 2);
    g.game->init();
    g.game->start();
    g.game->gameEveryEnd(false);
    EXPECT_EQ(g.game->currentIndex(), 1);
    EXPECT_TRUE(panel->bouts.empty());
    g.game->gameEveryEnd(true);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    h.advance(ControlPanel::COUNTER_SECONDS * 1000 + 50);
    EXPECT_EQ(g.game->currentIndex(), 2);
}

// No time is advanced between the two answers: in show mode the game moves on, and finishes,
// inside the gameEveryEnd call itself.
TEST_F(GameTest, ShowModeGoesOnWithoutTheCounter) {
    CountingGame g(2, 1);
    g.game->setShowMode(true);
    g.game->init();
    g.game->start();
    g.game->gameEveryEnd(true);
    g.game->gameEveryEnd(false);
    EXPECT_TRUE(panel->bouts.empty());
    EXPECT_EQ(g.sent, (std::vector<std::string>{"Game_Finish"}));
}

TEST_F(GameTest, NextStaysHiddenOnTheLastSlideAndWithNoAutoShowNext) {
    struct Case {
        int slides, current;
        bool noAutoShowNext, nextShown;
    };
    // Current slides count from 0, so 2 of 3 is the last. The third row has neither obstacle and
    // shows that the button would otherwise appear.
    for (const Case& c : {Case{3, 2, false, false}, Case{3, 0, true, false}, Case{3, 0, false, true}}) {
        setSlides(c.slides, c.current);
        // A fresh button for each row keeps the visibility left by one game from deciding the next
        // row.
        panel->btnNext = rt::make<testing::games::PanelButton>();
        CountingGame g(1, 1);
        g.game->setNoAutoShowNext(c.noAutoShowNext);
        g.game->setShowMode(true);
        g.game->init();
        g.game->start();
        g.game->gameEveryEnd(true);
        EXPECT_EQ(g.sent, (std::vector<std::string>{"Game_Finish"}));
        EXPECT_EQ(panel->btnNext->visible, c.nextShown) << c.current << " " << c.noAutoShowNext;
    }
}

// isStart may come before init here: the request is kept and checked on each frame, and the index
// stays NaN until init has run.
TEST_F(GameTest, StartInAGamePackageWaitsForInit) {
    Global::clearLoadPattern();
    Global::setLoadPattern(LoadType::GAME);
    CountingGame g(2, 1);
    g.game->isStart();
    h.advanceFrames(3);
    EXPECT_FALSE(g.game->gameState());
    EXPECT_TRUE(std::isnan(g.game->currentIndex()));
    g.game->init();
    h.advanceFrames(1);
    EXPECT_TRUE(g.game->gameState());
    EXPECT_EQ(g.game->currentIndex(), 0);
    h.advanceFrames(3);
    EXPECT_EQ(g.game->currentIndex(), 0) << "the frame check ends once it started";
}

// The field sits two levels down, inside a container in the game, so the event arrives only if the
// search goes through nested children. The later frames show that it is sent once.
TEST_F(GameTest, InitSendsChangeToNestedTextFieldsOneFrameLater) {
    CountingGame g(1, 1);
    auto inner = rt::make<rt::Container>();
    auto field = rt::make<rt::TextField>();
    inner->addChild(field);
    g.game->addChild(inner);
    int changes = 0;
    field->addEventListener(rt::Event::CHANGE, rt::Callback::from([&] { ++changes; }));
    g.game->init();
    EXPECT_EQ(changes, 0);
    h.advanceFrames(1);
    EXPECT_EQ(changes, 1);
    h.advanceFrames(2);
    EXPECT_EQ(changes, 1);
}

// A fresh init with 3 bouts of 2 would give the ends 1, 3 and 5. The second init does update the
// count to 6 and puts the index back to -1, but keeps the ends of the first, 0 and 1.
TEST_F(GameTest, SecondInitKeepsTheBoutEnds) {
    setNumCounter(2);
    CountingGame g(1, 1);
    g.game->init();
    g.game->start();
    g.game->setEveryBoutNumber(2);
    setNumCounter(3);
    g.game->init();
    EXPECT_EQ(g.boutEnds(), (std::vector<double>{0, 1}));
    EXPECT_EQ(g.game->currentIndex(), -1);
    EXPECT_EQ(g.game->count(), 6);
}

// The default "go" does not count as a name that was set, so "show" still replaces it; the second
// set is then ignored.
TEST_F(GameTest, ScreenNameKeepsTheFirstName) {
    CountingGame g;
    EXPECT_EQ(g.game->screenName(), "go");
    g.game->set("screenName", "show");
    g.game->set("screenName", "go");
    EXPECT_EQ(g.game->get("screenName").toString(), "show");
}

// The first getHand makes a hidden hand as a child of the game; later calls return the same one,
// moved to the point if one is given.
TEST_F(GameTest, OneHandPerGame) {
    CountingGame g;
    auto hand = g.game->getHand();
    EXPECT_FALSE(hand->visible());
    EXPECT_EQ(hand->parent(), g.game);
    auto again = g.game->getHand(rt::Point{40, 50});
    EXPECT_EQ(again, hand);
    EXPECT_EQ(hand->x(), 40);
    EXPECT_EQ(hand->y(), 50);
    rt::Mouse::hide();
    g.game->gc();
    EXPECT_FALSE(rt::Mouse::hidden()) << "the system pointer comes back";
    EXPECT_EQ(hand->parent(), nullptr);
}

TEST_F(GameTest, GcStoresTheReachedQuestion) {
    setNumCounter(0);
    CountingGame ended(3, 1);
    ended.game->setShowMode(true);
    ended.game->init();
    ended.game->start();
    // Three ended questions leave the index at 3, one past the last question, and gc stores that
    // under the game's name followed by "index". The game left after one answer stores 1.
    for (int q = 0; q < 3; ++q) ended.game->gameEveryEnd(true);
    ended.game->gc();
    EXPECT_EQ(root->data["game1index"], "3");
    EXPECT_TRUE(h.traced("-- Run garbage collection of the game."));
    EXPECT_FALSE(ended.game->everyBoutIndexItem());
    EXPECT_TRUE(ended.game->params().isNull());

    CountingGame left(3, 1);
    left.game->setName("game2");
    left.game->setShowMode(true);
    left.game->init();
    left.game->start();
    left.game->gameEveryEnd(true);
    left.game->gc();
    EXPECT_EQ(root->data["game2index"], "1");
}

TEST_F(GameTest, HelpFlagSwitchesTheHelpButton) {
    CountingGame g;
    g.game->set("helpFlag", false);
    g.game->set("helpFlag", true);
    EXPECT_EQ(panel->btnHelp->calls, (std::vector<std::string>{"errShow", "reset"}));
}

// installApp comes first because the registry is asked for the classes by name. Only the abstract
// class has no screenName, which the last check reads from the end of the name.
TEST_F(GameTest, GamesAreMadeByTheirFullClassNames) {
    installApp();
    for (const char* name : {"com.lorvane.data.games.AbstractGameRoot", "com.lorvane.data.games.GameRoot"}) {
        auto game = rt::ClassRegistry::main().create(name);
        ASSERT_TRUE(game) << name;
        EXPECT_TRUE(game->has("isStart"));
        EXPECT_EQ(game->get("screenName").isUndefined(), std::string(name).ends_with("AbstractGameRoot"));
    }
}

}  // namespace
}  // namespace lorvane::data::games
