// The card-matching template on its fixture symbol (tests/fixtures/templates25/CardMatching.pkg):
// three pairs, top cards at y 100 and bottom cards at y 350, 100 x 80.
#include "src/data/games/GameCardMatching.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/media/Audio.hpp"
#include "src/utils/Delay.hpp"
#include "tests/src/data_games/TemplateFixture.hpp"

namespace lorvane::data::games {
namespace {

// Drives the single-table card game with taps and simulated time, and checks the layout, the open
// cards, the recorded bouts and the finish. Cards are direct children of the game here, so the
// fixture's clip, tap and text helpers reach them by name. Frame 2 is a resting card and frame 1
// an open one. After a right pair a test advances 2200 ms, the flash and then the star's flight,
// before it looks at the table or taps again. Tests that change global audio or demonstration
// settings put them back themselves.
class CardMatchingTest : public testing::games::TemplateTest<GameCardMatching> {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        load("CardMatching.pkg", "com.lorvane.data.games.Cards_G001");
    }
    [[nodiscard]] rt::Ptr<rt::Clip> card(const std::string& name) const { return clip(name); }
};

TEST_F(CardMatchingTest, TheLayoutKeepsPartnersApartAndTheListsFillTheCards) {
    makeGame(3);
    ASSERT_EQ(game->topCards().size(), 3u);
    EXPECT_EQ(game->topCards().front()->name(), "t3") << "the first screen's cards in descending name order";
    bool allInColumn = true;
    for (int k = 1; k <= 3; ++k) {
        auto top = card("t" + std::to_string(k));
        // The flag stays true only while each pair shares an x. One pair standing apart is enough
        // to make it false, so the check holds for whatever arrangement the layout picks.
        allInColumn = allInColumn && top->x() == card("b" + std::to_string(k))->x();
        EXPECT_EQ(top->currentFrame(), 2) << "resting";
        EXPECT_EQ(top->y(), 100);
    }
    EXPECT_FALSE(allInColumn);
    tap("t2");
    EXPECT_EQ(card("t2")->currentFrame(), 1);
    EXPECT_EQ(text("t2"), "two") << "the list of three applies; the list of two does not";
    tap("b3");
    EXPECT_EQ(text("b3"), "3") << "topicOptions supplies bottom_txt";
    screenshot("card_matching_open.png");  // a wrong pair open
}

TEST_F(CardMatchingTest, SameCardClosesSameRowSwitchesNeitherCounts) {
    makeGame(3);
    tap("t1");
    tap("t1");
    EXPECT_EQ(card("t1")->currentFrame(), 2);
    EXPECT_EQ(game->openCards(), 0);
    tap("t1");
    // A second card of the same row replaces the first: t1 closes, t2 opens, and the count of open
    // cards stays 1. No pair has been tried, so no bout is recorded.
    tap("t2");
    EXPECT_EQ(card("t1")->currentFrame(), 2);
    EXPECT_EQ(card("t2")->currentFrame(), 1);
    EXPECT_EQ(game->openCards(), 1);
    EXPECT_TRUE(panel->bouts.empty());
}

TEST_F(CardMatchingTest, AWrongPairAndTwoRightPairsFinishAndTheLastPairStays) {
    makeGame(3);
    tap("t1");
    tap("b2");
    EXPECT_EQ(panel->bouts, (std::vector<bool>{false}));
    // The close after the wrong pair waits delayWrong on the game's own timer: another timed request
    // elsewhere does not take it away.
    utils::Delay::timeInterval(rt::Callback::from([] {}), 100);
    h.advance(1500);
    EXPECT_EQ(card("t1")->currentFrame(), 2);
    EXPECT_EQ(game->openCards(), 0);
    // The wrong try already used one of the three questions, so two right pairs bring the bouts to
    // three. The game therefore ends with pairsFound at 2 and the third pair still on the table.
    for (const char* k : {"1", "2"}) {
        tap(std::string("t") + k);
        tap(std::string("b") + k);
        h.advance(1000 + 1200);  // the flash, then the star's flight
        EXPECT_FALSE(card(std::string("b") + k)->visible()) << k;
    }
    EXPECT_EQ(panel->bouts, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(game->pairsFound(), 2);
    EXPECT_TRUE(card("t3")->visible() && card("b3")->visible()) << "the last pair stays on the table";
}

TEST_F(CardMatchingTest, AModuleAskingMoreThanThePairsPlaysThePairsAndEnds) {
    // Three pairs on the table, a module of five stars: one star slot per pair, and the game ends
    // with the last pair instead of leaving an empty table.
    makeGame(5);
    EXPECT_TRUE(h.traced("Fixture_G001: numCounter 5 asks for more questions than the 3 pairs; the game asks 3"));
    EXPECT_EQ(panel->starSlots, 3);
    // The counter asked for 5 but was cut to 3, so three right pairs must be enough to finish. The
    // order of the pairs does not matter.
    for (const char* k : {"3", "1", "2"}) {
        tap(std::string("t") + k);
        tap(std::string("b") + k);
        h.advance(1000 + 1200);
    }
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(panel->btnNext->visible);
}

TEST_F(CardMatchingTest, AnAbsentSoundCountsAsEndedAndIsTraced) {
    media::Audio::install();
    makeGame(3);
    // Traces written while the game was being made are dropped, so that what is found below comes
    // from the tap.
    h.clearTraces();
    tap("t1");
    EXPECT_NE(h.traces().size(), 0u);
    bool named = false;
    for (const auto& line : h.traces()) named = named || line.find("no sound \"\"") != std::string::npos;
    EXPECT_TRUE(named);
    tap("b1");  // input is not blocked: the second card counts
    h.advance(3000);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    // The audio slot is global and outlives this test, so the player installed above is taken out
    // before another test runs.
    Global::audioSlot().install(nullptr);
    Global::audioSlot().forget();
}

TEST_F(CardMatchingTest, ASplitGameShowsItsSecondScreenAfterTheFirst) {
    // Two screens with s1 at 1 put one of the three pairs on the first screen and leave the other
    // two for the second.
    makeGame(3, [](GameCardMatching& g) { g.splitScreen = rt::Value::dict({{"numScreen", 2}, {"s1", 1}}); });
    // The first screen's single pair lies on the first places in child order; the rest wait hidden.
    EXPECT_EQ(card("t1")->x(), 100);
    EXPECT_EQ(card("b1")->x(), 100);
    for (const char* name : {"t2", "t3", "b2", "b3"}) EXPECT_FALSE(card(name)->visible()) << name;
    EXPECT_EQ(game->topCards().front()->name(), "t1");
    tap("t1");
    tap("b1");
    h.advance(2200);
    for (const char* name : {"t2", "t3", "b2", "b3"}) EXPECT_TRUE(card(name)->visible()) << name;
    EXPECT_FALSE(card("t1")->visible());
    // The bracketed part is true only if both pairs are in column, so the check passes as soon as
    // one of the two is displaced.
    EXPECT_NE(card("t2")->x() == card("b2")->x() && card("t3")->x() == card("b3")->x(), true)
        << "the second screen's partners are not all in one column";
}

TEST_F(CardMatchingTest, HelpShowsWhileCardsAreLeftAndTheCharacterAsksForIt) {
    auto help = rt::make<rt::Clip>();
    makeGame(3, [&](GameCardMatching& g) { g.helpMC = help; });
    EXPECT_TRUE(panel->btnHelp->visible);
    EXPECT_TRUE(panel->get("arrHelpObj").isDict());
    // Three right tries for three questions empty the table. After a wrong try a pair would be
    // left over at the end, and the help button is tied to cards being left.
    for (const char* k : {"1", "2", "3"}) {
        tap(std::string("t") + k);
        tap(std::string("b") + k);
        h.advance(2200);
    }
    EXPECT_FALSE(panel->btnHelp->visible) << "every pair found";
    EXPECT_EQ(finished, 1);
}

TEST_F(CardMatchingTest, TheHandDemonstratesTheFirstPairThenTheLearnerPlays) {
    // The setting has to be on while the game is made. It is switched off straight afterwards so
    // that later games do not start with a demonstration.
    Config::gameModelling = true;
    auto help = rt::make<rt::Clip>();
    makeGame(3, [&](GameCardMatching& g) { g.helpMC = help; });
    Config::gameModelling = false;
    tap("t1");  // the start blocker takes the learner's taps
    EXPECT_EQ(game->openCards(), 0);
    h.advance(6000);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true})) << "the hand found the first screen's highest pair";
    EXPECT_FALSE(card("t3")->visible());
    EXPECT_TRUE(panel->btnHelp->visible) << "after nowYouTry";
    // The hand has used up pair 3, so the learner goes on with another pair and adds a second star
    // to the one the hand earned.
    tap("t1");
    tap("b1");
    h.advance(2200);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true}));
    // The game class holds a flag of its own besides the one in Config, and it too must be cleared
    // for the tests that follow.
    AbstractGameRoot::gameModelling = false;
}

TEST_F(CardMatchingTest, ASingleScreenPairLaysOutWithoutSpinning) {
    // The game is built by hand because the fixture symbol has three pairs. With a single pair
    // there is no other column to move a partner to, so a layout that kept trying for one would
    // never return from init.
    game = rt::make<GameCardMatching>();
    for (const char* name : {"t1", "b1"}) {
        auto c = rt::make<rt::Clip>();
        c->setName(name);
        game->addChild(c);
    }
    // The counter is set before init, which lays out the cards.
    setNumCounter(1);
    root->addChild(game);
    game->init();
    EXPECT_EQ(game->topCards().size(), 1u);
}

}  // namespace
}  // namespace lorvane::data::games
