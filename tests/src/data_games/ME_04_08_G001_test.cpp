// The game of module ME_04_08 on its own art (content/Data/Games/ME_04_08_G001.pkg): the stick drops,
// the two Done checks and their speeches, the counter held on the virtual clock, a 12 x 8 picture, the
// show screen's demonstration on the picture the go screen left, the question count kept within the
// pictures, and the intro.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "src/data/games/ME_04_08_G001.hpp"
#include "runtime/text/TextField.hpp"
#include "tests/src/data_games/ModuleGameFixture.hpp"

namespace lorvane {
namespace {

using data::games::ME_04_08_G001;

/// Frames of the pictures used here.
constexpr int PIC_8x4 = 2;
constexpr int PIC_8x8 = 5;
constexpr int PIC_12x8 = 6;

// A stick's name joins a side letter and a length: t8 is the top's stick of 8. The helpers turn
// such a name or a letter into the clips of the art, and drags and presses go through the pointer
// at points computed from the live clips.
class ME_04_08_Test : public testing::games::ModuleGameTest<ME_04_08_G001> {
protected:
    /// The go screen started on the picture at `frame`, its first speech said.
    void goOn(int frame, int numCounter = 5) {
        makeGame("go", numCounter);
        game->isStart();
        // Chosen after the start, so it replaces the picture the start has dealt.
        game->choosePicture(frame);
        h.advance(2000);
        // The opening speech is dropped, so that a test lists just what its own steps cause.
        speeches.clear();
    }
    [[nodiscard]] rt::Ptr<rt::Clip> mc(const std::string& name) const { return game->stick(name)->mainMc(); }
    [[nodiscard]] rt::Ptr<rt::DisplayObject> rule(char side) const {
        return std::dynamic_pointer_cast<rt::Container>(game->getChildByName("picture"))->getChildByName(std::string("rule") + side);
    }
    [[nodiscard]] rt::Ptr<rt::DisplayObject> spot(char side) const {
        return game->getChildByName(side == 't' ? "topSpot" : side == 'b' ? "botSpot" : side == 'l' ? "leftSpot" : "rightSpot");
    }
    /// Drags the stick by its centre onto the middle of the rule of `side`.
    void drop(const std::string& name, char side) {
        const auto s = mc(name);
        const rt::Point from = s->localToGlobal({s->width() / 2, s->height() / 2});
        const auto r = rule(side);
        const rt::Point to = r->localToGlobal({r->width() / 2, r->height() / 2});
        h.drag(from.x, from.y, to.x, to.y);
        // A refused stick has to be home again within this tenth of a second, because its place is
        // checked right after the drop.
        h.advance(100);
    }
    [[nodiscard]] bool atHome(const std::string& name) const {
        const auto item = game->stick(name);
        // Also true for a placed stick: it returns home hidden, and the rule on the picture stands
        // in for it.
        return item->mainMc()->localToGlobal({0, 0}) == item->originPoint();
    }
    // Gives "?" when there is no text field, so a missing clip cannot pass for an empty text.
    [[nodiscard]] static std::string text(const rt::Ptr<rt::DisplayObject>& clip) {
        auto box = std::dynamic_pointer_cast<rt::Container>(clip);
        auto txt = box ? std::dynamic_pointer_cast<rt::TextField>(box->getChildByName("txt")) : nullptr;
        return txt ? txt->text() : "?";
    }
    [[nodiscard]] rt::Ptr<rt::Container> panelClip() const {
        return std::dynamic_pointer_cast<rt::Container>(game->getChildByName("perimeter"));
    }
    /// Presses a counter button with the pointer.
    void press(bool up) {
        const auto b = game->counterButton(up);
        const rt::Point at = b->localToGlobal({b->width() / 2, b->height() / 2});
        // The pointer stays down, and the counter goes on stepping until release is called for the
        // same button.
        h.press(at.x, at.y);
    }
    void release(bool up) {
        const auto b = game->counterButton(up);
        const rt::Point at = b->localToGlobal({b->width() / 2, b->height() / 2});
        h.release(at.x, at.y);
    }
    /// The counter phase of the picture shown, the counter at `value`.
    void counterPhase(int value) {
        // Four dropped sticks are only claimed here, which lets stickCheck open the counter
        // without any drag. The value is written after the wait, when the change to the counter is
        // over.
        game->dropNum = 4;
        game->stickCheck();
        h.advance(4000);
        game->currentNum = value;
        speeches.clear();
    }
};

TEST_F(ME_04_08_Test, OnlyAStickOfItsSidesLengthStaysOnItsSide) {
    goOn(PIC_8x4);
    ASSERT_EQ(game->picWid, "8");
    ASSERT_EQ(game->picHei, "4");
    struct Case {
        const char* stick;
        char side;
        bool stays;
    };
    // In order, on one 8 x 4 picture.
    const std::vector<Case> cases{{"t4", 't', false},   // the wrong length: home, the spot free
                                  {"l8", 't', false},   // another side's stick
                                  {"t8", 't', true},    // the top's own length
                                  {"t12", 't', false},  // the top is taken
                                  {"l8", 'l', false},   // the left needs its own length, 4
                                  {"l4", 'l', true},
                                  {"r4", 'b', false},
                                  {"b8", 'b', true}};
    int placed = 0;
    // The eight drops build on each other, so their order matters: dropNum must go to 1 with t8, 2
    // with l4 and 3 with b8, and stay unchanged after a refusal.
    for (const auto& c : cases) {
        drop(c.stick, c.side);
        placed += c.stays ? 1 : 0;
        SCOPED_TRACE(std::string(c.stick) + " on " + c.side);
        EXPECT_EQ(game->dropNum, placed);
        EXPECT_EQ(mc(c.stick)->visible(), !c.stays);
        EXPECT_TRUE(atHome(c.stick));
        EXPECT_FALSE(shadeUp());
        if (c.stays) {
            EXPECT_TRUE(rule(c.side)->visible());
            EXPECT_EQ(spot(c.side)->get("aAbove").as<data::games::DraggableClip>(), game->stick(c.stick)) << "the spot keeps its stick";
        }
    }
    EXPECT_TRUE(spot('r')->get("aAbove").isNil());
    EXPECT_FALSE(rule('r')->visible());
}

TEST_F(ME_04_08_Test, DoneWithThreeSticksIsWrongAndTheThirdTimeAddsTheHintThenFourAreFantastic) {
    goOn(PIC_8x4);
    drop("t8", 't');
    drop("r4", 'r');
    drop("b8", 'b');
    // Checks one to three run with the left side still open. wrongNum counts them, and the third
    // puts ME_04_08_002 between the two speeches of the earlier rounds, which makes seven entries
    // in the list below.
    for (int k = 1; k <= 3; ++k) {
        game->stickCheck();
        h.advance(5000);
        EXPECT_EQ(game->wrongNum, k);
        EXPECT_FALSE(shadeUp());
    }
    EXPECT_EQ(speeches, (std::vector<std::string>{"ME_04_08_006", "ME_04_08_007$clickBtnDone (silent)",
                                                  "ME_04_08_006", "ME_04_08_007$clickBtnDone (silent)",
                                                  "ME_04_08_006", "ME_04_08_002", "ME_04_08_007$clickBtnDone (silent)"}));
    EXPECT_EQ(game->dropNum, 3) << "placed sticks stay placed";
    speeches.clear();

    drop("l4", 'l');
    game->stickCheck();
    h.advance(4000);
    EXPECT_EQ(speeches, (std::vector<std::string>{"fantastic", "ME_04_08_008$clickBtnDone"}));
    EXPECT_EQ(game->wrongNum, 0);
    EXPECT_TRUE(panelClip()->visible());
    EXPECT_FALSE(mc("t4")->visible()) << "the sticks go away for the counter";
    std::vector<std::string> sides;
    // The panel lists width and height in turn, 8, 4, 8, 4, while the sum is left at 0 for the
    // learner to count up to 24.
    for (int k = 1; k <= 4; ++k) sides.push_back(text(panelClip()->getChildByName("add" + std::to_string(k))));
    EXPECT_EQ(sides, (std::vector<std::string>{"8", "4", "8", "4"}));
    EXPECT_EQ(text(panelClip()->getChildByName("sum")), "0");
}

TEST_F(ME_04_08_Test, AHeldCounterButtonStepsByOneThenByFiveWithinZeroAndFifty) {
    struct Case {
        int from;
        bool up;
        std::vector<int> every; ///< the value at the press and after each half second
    };
    // While the steps are single, two of them fall between reads, so 0 goes 1, 3, 5; then each
    // half second adds five. From 12 down, 10 is passed by ones and the fives begin only at 5.
    // Steps past 0 or 50 stop at the limit, so 48 goes 49, 50, 50.
    const std::vector<Case> cases{
        {0, true, {1, 3, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 50}},
        {2, false, {1, 0, 0, 0}},
        {12, false, {11, 9, 7, 5, 0, 0}},
        {48, true, {49, 50, 50}},
    };
    goOn(PIC_8x4);
    counterPhase(0);
    for (const auto& c : cases) {
        game->currentNum = c.from;
        press(c.up);
        h.advance(250);
        std::vector<int> seen;
        for (std::size_t k = 0; k < c.every.size(); ++k) {
            seen.push_back(game->currentNum);
            h.advance(500);
        }
        release(c.up);
        EXPECT_EQ(seen, c.every) << "from " << c.from << (c.up ? " up" : " down");
        // The clock has run half a second past the last read, so each row ends at a limit where a
        // further step changes nothing.
        EXPECT_EQ(text(panelClip()->getChildByName("sum")), std::to_string(seen.back()));
        EXPECT_EQ(game->counterButton(c.up)->currentFrame(), 1);
    }
    // A release stops it, and a click is one step.
    game->currentNum = 0;
    press(true);
    EXPECT_EQ(game->counterButton(true)->currentFrame(), 2);
    // Held for 0.7 seconds: 1 at the press, then two more single steps, so 3.
    h.advance(700);
    release(true);
    h.advance(2000);
    EXPECT_EQ(game->currentNum, 3);
    const auto up = game->counterButton(true);
    const rt::Point at = up->localToGlobal({up->width() / 2, up->height() / 2});
    h.click(at.x, at.y);
    h.advance(2000);
    EXPECT_EQ(game->currentNum, 4);
}

TEST_F(ME_04_08_Test, TwelveByEightIsFortyNotThirtyNineAndFortyWinsAStarAndANewPicture) {
    goOn(PIC_12x8, 3);
    for (const auto& [name, side] : std::vector<std::pair<const char*, char>>{{"t12", 't'}, {"r8", 'r'}, {"b12", 'b'}, {"l8", 'l'}})
        drop(name, side);
    ASSERT_EQ(game->dropNum, 4);
    // 2 * 12 + 2 * 8 is 40, so 39 is the nearest wrong value below and shows that the check allows
    // no margin.
    counterPhase(39);
    game->perimeterCheck();
    h.advance(4000);
    EXPECT_EQ(game->correctNum, 40);
    EXPECT_EQ(game->currentNum, 39) << "the counter keeps its value";
    EXPECT_EQ(speeches, (std::vector<std::string>{"ME_04_08_006", "ME_04_08_008$clickBtnDone (silent)"}));
    EXPECT_TRUE(panel->bouts.empty());
    speeches.clear();

    // Press and release without a move of the clock give exactly one step, 39 to 40.
    press(true);
    release(true);
    EXPECT_EQ(game->currentNum, 40);
    game->perimeterCheck();
    h.advance(4000);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    ASSERT_GE(speeches.size(), 2u);
    EXPECT_EQ(speeches[0], "ME_04_08_005");
    EXPECT_EQ(speeches[1], "ME_04_08_007$clickBtnDone");
    // A new question with a picture from the bag (this test set 12 x 8 by hand, so the bag still holds it;
    // each picture once over a game is ACountAboveTheNinePicturesIsClampedAndEachPictureComesOnce).
    EXPECT_TRUE(game->picCurrentFrame >= 1 && game->picCurrentFrame <= ME_04_08_G001::PICTURES);
    EXPECT_EQ(game->currentNum, 0);
    EXPECT_EQ(game->dropNum, 0);
    EXPECT_TRUE(mc("t12")->visible() && atHome("t12"));
    EXPECT_FALSE(panelClip()->visible());
}

TEST_F(ME_04_08_Test, TheShowLaysTheFourSticksOfThePictureTheGoScreenLeftAndPressesUpTwiceItsSides) {
    goOn(PIC_8x8);
    // The go screen is taken away before the show is made, so its picture has to reach the new
    // game through something that outlives the old object.
    game->gc();
    root->removeChild(game);
    speeches.clear();

    makeGame("show");
    game->showInit();
    // Checked before the clock moves, so showInit itself must pick up the picture.
    EXPECT_EQ(game->picCurrentFrame, PIC_8x8);
    h.advance(1600);
    EXPECT_EQ(speeches, (std::vector<std::string>{"ME_04_08_003"}));
    h.advance(8400);  // four sides, two seconds each
    for (char side : ME_04_08_G001::SIDES) EXPECT_TRUE(rule(side)->visible()) << side;
    auto continueButton = [this](const char* speech) {
        return std::dynamic_pointer_cast<rt::Container>(
                   std::dynamic_pointer_cast<rt::Container>(game->getChildByName("showBox"))->getChildByName(speech))
            ->getChildByName("btnContinue");
    };
    auto clickOn = [this](const rt::Ptr<rt::DisplayObject>& button) {
        const rt::Rectangle r = button->getBounds(&h.stage());
        h.click(r.x + r.width / 2, r.y + r.height / 2);
    };
    ASSERT_TRUE(continueButton("ME_04_08_003")->visible());
    clickOn(continueButton("ME_04_08_003"));
    h.advance(1600);
    EXPECT_EQ(speeches.back(), "ME_04_08_004");
    EXPECT_TRUE(panelClip()->visible());
    clickOn(continueButton("ME_04_08_004"));

    std::vector<double> pressedAt;
    const auto up = game->counterButton(true);
    int last = up->currentFrame();
    // Ends at the pause or after 20 virtual seconds, so a demonstration that does not pause fails
    // instead of hanging. 32 presses 0.4 seconds apart span about 12.4 seconds.
    for (int ms = 0; ms < 20000 && paused == 0; ms += 20) {
        h.advance(20);
        // Only the change from frame 1 to frame 2 counts as a press; a button held down over
        // several samples is counted once.
        if (up->currentFrame() == 2 && last == 1) pressedAt.push_back(ms / 1000.0);
        last = up->currentFrame();
    }
    EXPECT_EQ(paused, 1);
    // 2 * 8 + 2 * 8 = 32 presses, one for each unit of the perimeter.
    EXPECT_EQ(pressedAt.size(), 32u);
    EXPECT_EQ(game->currentNum, 32);
    EXPECT_EQ(game->showCurrentClickNum, 32);
    // The margin of 0.05 takes in the 20 ms sampling.
    for (std::size_t k = 1; k < pressedAt.size(); ++k) EXPECT_NEAR(pressedAt[k] - pressedAt[k - 1], 0.4, 0.05) << k;
}

TEST_F(ME_04_08_Test, ACountAboveTheNinePicturesIsClampedAndEachPictureComesOnce) {
    makeGame("go", 12);
    EXPECT_NE(std::ranges::find(h.traces(), "ME_04_08_G001: numCounter 12 asks for more questions than the 9 pictures; the go screen asks 9"),
              h.traces().end());
    EXPECT_EQ(game->count(), 9);
    game->isStart();
    EXPECT_EQ(panel->starSlots, 9) << "one star slot for each picture asked";
    std::set<int> shown;
    for (int q = 0; q < 9; ++q) {
        h.advance(1000);
        shown.insert(game->picCurrentFrame);
        // The sticks are skipped and the perimeter is worked out from the picture shown, so the
        // loop answers right whatever order the pictures come in; 8 x 4 gives 24.
        counterPhase(2 * std::stoi(game->picWid) + 2 * std::stoi(game->picHei));
        game->perimeterCheck();
        h.advance(4000);
    }
    EXPECT_EQ(shown.size(), 9u);
    EXPECT_EQ(*shown.begin(), 1);
    EXPECT_EQ(panel->bouts.size(), 9u);
    EXPECT_EQ(finished, 1);
}

TEST_F(ME_04_08_Test, TheCountersTitleAndItsUnitsAreInTheLearnersLanguage) {
    // The hook is global, so the old one is kept and put back for the tests that follow. It is
    // back before the texts are read, which means makeGame must have filled them.
    const auto savedHook = Global::fillTextHook;
    Global::fillTextHook = [](const std::string& id) { return "text of " + id; };
    makeGame("go");
    Global::fillTextHook = savedHook;
    EXPECT_EQ(text(panelClip()), "text of ME_04_08_009");
    EXPECT_EQ(text(panelClip()->getChildByName("units")), "text of ME_04_08_012");
}

TEST_F(ME_04_08_Test, TheIntroShowsTheSticksWithoutPictureOrCharacterAndPausesAtOnce) {
    makeGame("intro");
    game->introInit();
    EXPECT_EQ(paused, 1);
    EXPECT_FALSE(game->getChildByName("picture")->visible());
    EXPECT_FALSE(game->avatar()->visible());
    EXPECT_TRUE(mc("t8")->visible());
    EXPECT_TRUE(game->stick("t8")->isLocked());
}

}  // namespace
}  // namespace lorvane
