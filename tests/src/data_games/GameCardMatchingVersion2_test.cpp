// The card-matching-by-screens template on its fixture symbol (tests/fixtures/templates25/
// CardScreens.pkg): screen 1 of three pairs, screen 2 of two pairs, cards inside "mcOptions".
#include "src/data/games/GameCardMatchingVersion2.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/data_games/TemplateFixture.hpp"

namespace lorvane::data::games {
namespace {

// Plays the two-screen card fixture through taps and simulated time, then reads the outcome from
// card frames, row positions and the recorded stars and finishes. A test makes the game first,
// since the card lookup goes through it, and then drives it with tapCard and match. match needs a
// pair of the screen in play and waits out its animation, so the next tap meets a settled table.
// The tests cover wrong pairs, the change of screens, a star count above the number of pairs and a
// second screen held back by an intro clip.
class CardScreensTest : public testing::games::TemplateTest<GameCardMatchingVersion2> {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        load("CardScreens.pkg", "com.lorvane.data.games.Screens_G001");
    }
    [[nodiscard]] rt::Ptr<rt::Clip> card(const std::string& name) const {
        return std::dynamic_pointer_cast<rt::Clip>(std::dynamic_pointer_cast<rt::Container>(game->getChildByName("mcOptions"))->getChildByName(name));
    }
    void tapCard(const std::string& name) {
        // The point is taken from the card's present place, so the tap still lands when the layout
        // has put the card in the other row.
        const rt::Point at = card(name)->localToGlobal({50, 40});
        h.click(at.x, at.y);
    }
    /// Finds and matches the pair `key` of the screen in play.
    void match(const std::string& key) {
        tapCard("t" + key);
        tapCard("b" + key);
        h.advance(3 * 600 + 100 + 1200);  // three fades, then the star's flight
    }
};

TEST_F(CardScreensTest, ScreensPlayInTurnWrongPairsCountNothingAndTheGameFinishes) {
    makeGame(5);
    EXPECT_EQ(game->screens(), 2);
    EXPECT_EQ(game->screen(), 0);
    for (const char* name : {"t21", "b22"}) EXPECT_FALSE(card(name)->visible()) << name;
    // Exactly one of the three pairs has its cards in exchanged rows.
    int exchanged = 0;
    // A true comparison adds 1, so this counts the "t" cards that stand in the lower row at y 350.
    for (const char* key : {"11", "12", "13"}) exchanged += card(std::string("t") + key)->y() == 350;
    EXPECT_EQ(exchanged, 1);

    tapCard("t11");
    EXPECT_EQ(card("t11")->currentFrame(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::TextField>(card("t11")->getChildByName("txt"))->text(), "one");
    // t11 and b12 belong to different pairs. Such a try records no bout at all, not even a false
    // one, and leaves the question index at 0.
    tapCard("b12");
    h.advance(500);
    EXPECT_EQ(card("t11")->currentFrame(), 1) << "tryAgain over: closed again";
    EXPECT_TRUE(panel->bouts.empty());
    EXPECT_EQ(game->currentIndex(), 0);

    // The selected card again deselects; another of the row moves the selection.
    tapCard("t12");
    tapCard("t12");
    EXPECT_EQ(card("t12")->currentFrame(), 1);
    for (const char* key : {"11", "12", "13"}) match(key);
    EXPECT_EQ(game->screen(), 1) << "screen 2 after the three pairs";
    EXPECT_TRUE(card("t21")->visible());
    screenshot("card_screens_second.png");
    for (const char* key : {"21", "22"}) match(key);
    // Three pairs on screen 1 and two on screen 2 give the five stars, and the earlier wrong try
    // has left no trace among them.
    EXPECT_EQ(panel->bouts, (std::vector<bool>(5, true)));
    EXPECT_EQ(finished, 1);
}

TEST_F(CardScreensTest, AModuleAskingMoreThanThePairsEndsWithTheLastPair) {
    makeGame(7);
    EXPECT_TRUE(h.traced("Fixture_G001: numCounter 7 asks for more questions than the 5 pairs; the game asks 5"));
    EXPECT_EQ(panel->starSlots, 5);
    for (const char* key : {"11", "12", "13", "21", "22"}) match(key);
    EXPECT_EQ(panel->bouts, (std::vector<bool>(5, true)));
    EXPECT_EQ(finished, 1);
}

TEST_F(CardScreensTest, AScreenWithAnIntroClipWaitsForItsLastFrame) {
    // Entry 0 is null and entry 1 is the clip, the same numbering as screen(), so screen 2 alone
    // has an intro to wait for.
    makeGame(5, [](GameCardMatchingVersion2& g) { g.flaArr = rt::Value::list({rt::Value::null, g.getChildByName("intro2")}); });
    auto intro = clip("intro2");
    EXPECT_TRUE(card("t11")->visible()) << "screen 1 has no intro clip";
    for (const char* key : {"11", "12", "13"}) match(key);
    EXPECT_EQ(game->screen(), 1);
    EXPECT_FALSE(card("t21")->visible()) << "the intro clip has not reached its last frame again";
    int exchanged = 0;
    for (const char* key : {"21", "22"}) exchanged += card(std::string("t") + key)->y() == 350;
    EXPECT_EQ(exchanged, 0) << "two pairs never change rows";
    // Playing the clip again takes it to its last frame within the 200 ms below, and that uncovers
    // the cards.
    intro->gotoAndPlay(1);
    h.advance(200);
    EXPECT_TRUE(card("t21")->visible());
}

}  // namespace
}  // namespace lorvane::data::games
