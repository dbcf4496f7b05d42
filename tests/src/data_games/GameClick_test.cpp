// The tap template on its fixture symbol (tests/fixtures/templates25/Click.pkg): items c1, c2 (two
// frames) and c3 (one frame) at y 100; c1 and c2 open pop1 and pop2, c3 has no pop-up.
#include "src/data/games/GameClick.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/media/Audio.hpp"
#include "tests/src/data_games/TemplateFixture.hpp"

namespace lorvane::data::games {
namespace {

class ClickTest : public testing::games::TemplateTest<GameClick> {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        load("Click.pkg", "com.lorvane.data.games.Click_G001");
    }
    /// A tap on the close button of the open pop-up (both lie on one spot).
    void tapClose() { h.click(570, 230); }
};

TEST_F(ClickTest, EachItemCountsOnceAtItsFirstTapAndTheGameFinishes) {
    makeGame(3);
    EXPECT_EQ(text("c1"), "sun");
    EXPECT_EQ(clip("c1")->currentFrame(), 1);
    for (int i = 0; i < 3; ++i) tap("c1");
    EXPECT_EQ(clip("c1")->currentFrame(), 2);
    tap("c3");
    EXPECT_EQ(clip("c3")->currentFrame(), 1) << "a one-frame item keeps its frame";
    h.advance(2500);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true}));
    EXPECT_EQ(finished, 0);
    tap("c2");
    h.advance(1200);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(finished, 1);
    tap("c2");  // after the end the items still take taps, and count nothing
    h.advance(1200);
    EXPECT_EQ(panel->bouts.size(), 3u);
}

TEST_F(ClickTest, AModuleAskingMoreThanTheItemsEndsAfterTheLastItem) {
    makeGame(5);
    EXPECT_TRUE(h.traced("Fixture_G001: numCounter 5 asks for more questions than the 3 items; the game asks 3"));
    EXPECT_EQ(panel->starSlots, 3);
    for (const char* item : {"c3", "c1", "c2"}) {
        tap(item);
        h.advance(1200);
    }
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(finished, 1);
}

TEST_F(ClickTest, AnAbsentSoundIsTracedAndUnblocksInput) {
    media::Audio::install();
    makeGame(3);
    tap("c1");
    bool named = false;
    for (const auto& line : h.traces()) named = named || line.find("no sound \"word_sun\"") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_FALSE(utils::Func::addShadeFlag) << "input is not left blocked";
    Global::audioSlot().install(nullptr);
    Global::audioSlot().forget();
}

TEST_F(ClickTest, APopUpHoldsTheItemsUntilItsCloseButtonAndReopensWithoutCounting) {
    makeGame(3, [](GameClick& g) { g.gameType = GameClick::CLICK_TO_POPUPBOX; });
    tap("c1");
    h.advance(700);
    EXPECT_TRUE(clip("pop1")->visible());
    screenshot("click_pop_open.png");
    tap("c2");
    EXPECT_FALSE(clip("pop2")->visible()) << "no item takes a tap while a pop-up is open";
    tapClose();
    EXPECT_FALSE(clip("pop1")->visible());
    tap("c1");
    h.advance(700);
    EXPECT_TRUE(clip("pop1")->visible());
    tapClose();
    h.advance(1200);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true})) << "c1 counted once";
    // c3 has no pop-up: it acts as in sound mode and the items stay open to taps.
    tap("c3");
    h.advance(1200);
    tap("c2");
    h.advance(1200);
    EXPECT_TRUE(clip("pop2")->visible());
    EXPECT_EQ(panel->bouts.size(), 3u);
    EXPECT_EQ(finished, 1);
}

TEST_F(ClickTest, PressModeShowsTheTappedLookWhilePressed) {
    makeGame(3, [](GameClick& g) { g.dpFlag = true; });
    const rt::Point at = clip("c2")->localToGlobal({40, 30});
    h.press(at.x, at.y);
    EXPECT_EQ(clip("c2")->currentFrame(), 2);
    EXPECT_TRUE(panel->bouts.empty());
    h.release(at.x, at.y);
    EXPECT_EQ(clip("c2")->currentFrame(), 1);
    h.advance(1200);
    EXPECT_EQ(panel->bouts.size(), 1u);
}

TEST_F(ClickTest, AWholeBoutOfItemsEarnsOneStar) {
    makeGame(1, [](GameClick& g) { g.setEveryBoutNumber(3); });
    for (const char* item : {"c1", "c2", "c3"}) tap(item);
    h.advance(1200);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace lorvane::data::games
