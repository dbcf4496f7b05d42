// The explore template on its fixture symbol (tests/fixtures/templates25/ClickToHear.pkg): items m1..m3
// at y 100 (placed out of order in the art), text cards t1..t3 at y 250, item 2 with a karaoke "once".
#include "src/data/games/GameClickToHear.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/data_games/TemplateFixture.hpp"

namespace lorvane::data::games {
namespace {

// Runs each test on a freshly loaded symbol Explore_G001. A test taps clips by name (m1 to m3 for
// items, t1 to t3 for their text cards), lets stage time pass with h.advance, then reads what the
// panel recorded.
class ExploreTest : public testing::games::TemplateTest<GameClickToHear> {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        load("ClickToHear.pkg", "com.lorvane.data.games.Explore_G001");
    }
    // Card k is the clip t<k>, and its text field has to be the clip's first child.
    [[nodiscard]] std::string cardText(int k) const {
        return std::dynamic_pointer_cast<rt::TextField>(clip("t" + std::to_string(k))->children().front())->text();
    }
};

TEST_F(ExploreTest, EachItemCountsOnceThroughEitherClipAndTheGameFinishes) {
    makeGame(3);
    ASSERT_EQ(game->items().size(), 3u);
    EXPECT_EQ(game->items().front()->name(), "m1") << "items in number order";
    EXPECT_TRUE(game->fillMode()) << "three text cards";
    EXPECT_FALSE(game->animationMode());
    EXPECT_EQ(cardText(1), "sun");
    EXPECT_FALSE(clip("m1")->getChildByName("checkMark")->visible());
    tap("m1");
    EXPECT_EQ(clip("m1")->currentFrame(), 2);
    EXPECT_EQ(clip("t1")->currentFrame(), 2);
    EXPECT_TRUE(clip("m1")->getChildByName("checkMark")->visible());
    // 1200 ms outlasts the 1.1 s after which ControlPanel calls back from its bottom counter.
    h.advance(1200);
    tap("t1");  // the same item through its text card: replayed, not counted
    h.advance(1200);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    tap("m2");
    screenshot("explore_karaoke.png");
    h.advance(4000);  // the karaoke, heard once
    EXPECT_EQ(panel->bouts.size(), 2u);
    // Item 3 is tapped only through its card, never through m3, and still earns its bout.
    tap("t3");
    h.advance(1200);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(panel->btnHelp->visible);
}

// The module asks for 4 but the symbol has 3 items, so 3 star slots are laid out and the third
// bout finishes the game.
TEST_F(ExploreTest, AModuleAskingMoreThanTheItemsEndsAfterTheLastItem) {
    makeGame(4);
    EXPECT_TRUE(h.traced("Fixture_G001: numCounter 4 asks for more questions than the 3 items; the game asks 3"));
    EXPECT_EQ(panel->starSlots, 3);
    for (const char* item : {"m1", "m2", "m3"}) {
        tap(item);
        h.advance(5000);
    }
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(finished, 1);
}

TEST_F(ExploreTest, HelpFlashesTheFirstUntappedItemAndNothingOnceAllAreTapped) {
    makeGame(3);
    tap("m1");
    h.advance(1200);
    game->help();
    EXPECT_FALSE(panel->btnHelp->visible);
    h.advance(100);
    EXPECT_LT(clip("m2")->alpha(), 0.5);
    EXPECT_LT(clip("t2")->alpha(), 0.5);
    EXPECT_EQ(clip("m3")->alpha(), 1);
    // With the 100 ms already passed this makes 2000 ms since help() was called, by which time the
    // flashing is over.
    h.advance(3 * 600 + 100);
    EXPECT_EQ(clip("m2")->alpha(), 1);
    EXPECT_TRUE(panel->btnHelp->visible) << "help over";
    tap("m2");
    h.advance(4000);
    tap("m3");
    h.advance(1200);
    game->help();  // every item tapped: nothing to flash, input stays open
    EXPECT_FALSE(utils::Func::addShadeFlag);
}

TEST_F(ExploreTest, LeavingTheGameHandsTheHelpButtonItsFormerHook) {
    // The former hook is a plain string, so isCallback turns true only once the game has put in
    // its own.
    auto before = rt::Value("former hook");
    panel->btnHelp->set("onClickFunc", before);
    makeGame(3);
    EXPECT_TRUE(panel->btnHelp->get("onClickFunc").isCallback()) << "the template's help";
    game->gc();
    game = nullptr;
    EXPECT_EQ(panel->btnHelp->get("onClickFunc"), before);
}

TEST_F(ExploreTest, TheHandTapsTheFirstItemInDemonstrationMode) {
    Config::gameModelling = true;
    makeGame(3);
    // The flag has to be set only while the game is made; the demonstration still plays
    // afterwards.
    Config::gameModelling = false;
    h.advance(1600);
    EXPECT_EQ(clip("m1")->currentFrame(), 2);
    h.advance(1500);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    // This second flag is static too, and is cleared here so that the next test does not start in
    // demonstration mode.
    AbstractGameRoot::gameModelling = false;
}

}  // namespace
}  // namespace lorvane::data::games
