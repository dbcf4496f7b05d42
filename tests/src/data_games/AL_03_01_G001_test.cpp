/*
 * Plays a two-box sorting game headless and checks its verdicts, star rewards, demonstration and
 * stored boxes. Static draw functions are tested directly over seeded runs. The other game tests
 * go through a fixture that loads the package into its own domain, makes a game with enter(),
 * drives it by drags and simulated time, and cleans it up with leave(). Shade, tweens, random
 * generator and stored texts are reached through static calls, so they outlive a single game and
 * are reset or read on purpose between screens.
 */
#include "src/data/games/AL_03_01_G001.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "src/data/games/ModuleGame.hpp"
#include "src/data/games/ModuleGames.hpp"
#include "src/data/games/XX_00_00_G000.hpp"
#include "runtime/text/TextField.hpp"
#include "runtime/core/Error.hpp"
#include "src/events/GameEvent.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/Random.hpp"
#include "tests/src/data_games/GameFixture.hpp"

namespace lorvane::data::games {
namespace {

using utils::Func;
using utils::Random;

/// The sorting game of tests/fixtures/games/SortGame.pkg on the module root: boxes of 160 x 160 at
/// (100, 380) and (540, 380), pictures of 60 x 60 in a row at y 150 from x 100, 100 apart. No sounds:
/// effects and speeches end at once.
class SortGameTest : public testing::games::GameTest {
protected:
    // A fatal failure here keeps the test body from running, so a package that does not load is
    // reported once, with the last trace, instead of as a null game in each test. The seed comes
    // last, so the draws of a test start from the same point in each run.
    void SetUp() override {
        GameTest::SetUp();
        registerModuleGames(rt::ClassRegistry::main());
        text::TextKaraoke::install();
        rt::Files::main().setAppFolder(LORVANE_SOURCE_DIR "/tests/fixtures/games");
        domain = rt::make<rt::ClassDomain>();
        loader = rt::make<rt::PackageLoader>();
        loader->load("SortGame.pkg", domain);
        h.advance(50);
        ASSERT_TRUE(domain->hasDefinition(CLASS)) << (h.traces().empty() ? "" : h.traces().back());
        Random::seed(20);
    }
    // The game is left first, while the root it sits on is still set up. The empty generator then
    // takes the place of the seeded one before the base class tears down.
    void TearDown() override {
        leave();
        Random::setGenerator({});
        GameTest::TearDown();
    }

    static constexpr const char* CLASS = "com.lorvane.data.games.AL_03_01_G001";

    /// A new game for `screen` (empty: none given), set up as the work flow does.
    void enter(const std::string& screen, int numCounter = 0) {
        // Leaving first lets a test call enter() several times in a row to go from screen to
        // screen.
        leave();
        setNumCounter(numCounter);
        game = std::dynamic_pointer_cast<AL_03_01_G001>(domain->instantiate(CLASS));
        // ASSERT returns from enter() only, not from the test that called it.
        ASSERT_TRUE(game);
        game->setName("AL_03_01_G001");
        if (!screen.empty()) game->setScreenName(screen);
        root->addChild(game);
        // The counters restart and the listeners are attached before init(), so an event sent
        // during the set-up is counted too.
        finished = paused = 0;
        game->addEventListener(events::GameEvent::GAME_FINISH, rt::Callback::from([this] { ++finished; }));
        game->addEventListener(events::GameEvent::GAME_PAUSE, rt::Callback::from([this] { ++paused; }));
        game->init();
    }
    /// The slide is left: the game cleaned up and taken off, as the work item does.
    void leave() {
        // With no game this does nothing, so enter() and tearDown can call it whether or not the
        // test has already left the slide.
        if (!game) return;
        game->gc();
        root->removeChild(game);
        game.reset();
        // Tweens and the shade do not belong to the game object, so dropping the game is not
        // enough. The intro, for one, ends with its shade still up, which would carry over to the
        // next screen.
        utils::Tween::killAll();
        Func::removeShade();
    }
    /// Starts the go screen and lets the first question's pictures come.
    void startGo() {
        game->isStart();
        h.advanceFrames(30);
    }
    [[nodiscard]] rt::Ptr<rt::Clip> child(const std::string& name) const { return game->get(name).as<rt::Clip>(); }
    // Pictures are counted from 0 here but named from 1 in the symbol: picture(0) is "drop1" and
    // picture(5) is "drop6".
    [[nodiscard]] rt::Ptr<rt::Clip> picture(int i) const { return child("drop" + std::to_string(i + 1)); }
    /// The box (0 or 1) showing `frame`, or the other one.
    [[nodiscard]] int boxOf(int frame) const { return game->ansAry().at(0) == frame ? 0 : 1; }
    /// Drags picture `i` by its middle onto the middle of box `k` (or onto (x, y) for k -1).
    void dragPicture(int i, int k, rt::Point to = {}) {
        // Half of 60 in each direction gives the picture's middle, turned into stage coordinates
        // because the pointer works on the stage.
        const rt::Point from = picture(i)->localToGlobal({30, 30});
        // A box number of 0 or 1 overrides `to` with the middle of the 160 x 160 box; for -1 the
        // caller's stage point stays as given.
        if (k >= 0) to = child("spot" + std::to_string(k + 1))->localToGlobal({80, 80});
        h.drag(from.x, from.y, to.x, to.y);
    }
    // The starting place in the row, in the same coordinates as at(): picture 3 belongs at x 100 +
    // 300 = 400, y 150.
    [[nodiscard]] rt::Point home(int i) const { return {100.0 + 100 * i, 150}; }
    [[nodiscard]] rt::Point at(int i) const { return {picture(i)->x(), picture(i)->y()}; }

    rt::Ptr<rt::ClassDomain> domain;
    rt::Ptr<rt::PackageLoader> loader;
    rt::Ptr<AL_03_01_G001> game;
    int finished = 0;
    int paused = 0;
};

TEST(SortGameDraw, BoxesComeFromTwoGroupsAndBoxOneGetsTwoToFivePictures) {
    std::set<int> firstCounts;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        Random::seed(seed);
        // The pool is refilled for each seed because drawBoxes() takes its numbers out of it: six
        // less two groups and two members leaves two.
        std::vector<int> pool{0, 1, 2, 3, 4, 5};
        const std::vector<int> boxes = AL_03_01_G001::drawBoxes(pool);
        ASSERT_EQ(boxes.size(), 2u);
        // Frames count from 1 in groups of six, so one is taken off before dividing. Frame 9 gives
        // 8 / 6 = 1 for the group and 8 % 6 = 2 for the member.
        const int g1 = (boxes[0] - 1) / 6, g2 = (boxes[1] - 1) / 6, m1 = (boxes[0] - 1) % 6, m2 = (boxes[1] - 1) % 6;
        EXPECT_NE(g1, g2) << "seed " << seed;
        EXPECT_NE(m1, m2);
        for (int m : {m1, m2}) EXPECT_TRUE(m != g1 && m != g2) << "a member number is never a group number";
        EXPECT_EQ(pool.size(), 2u) << "four numbers taken out of the one pool";

        const std::vector<int> deal = AL_03_01_G001::randomAns(0, 6, boxes);
        ASSERT_EQ(deal.size(), 6u);
        const auto ones = std::count(deal.begin(), deal.end(), boxes[0]);
        EXPECT_EQ(ones + std::count(deal.begin(), deal.end(), boxes[1]), 6);
        // With six pictures in the deal, two to five for the first box leave four to one for the
        // second, so neither box stays empty.
        EXPECT_GE(ones, 2);
        EXPECT_LE(ones, 5);
        firstCounts.insert(static_cast<int>(ones));
    }
    // A plain TEST has no fixture to do this, so the seeded generator is dropped here.
    Random::setGenerator({});
    // The limits above would also hold if each seed gave the same split; the collected set shows
    // that the draw really varies.
    EXPECT_EQ(firstCounts, (std::set<int>{2, 3, 4, 5})) << "every split comes up";
}

TEST(SortGameDraw, GroupsZeroAndThreeLeaveOnlyMembersOneTwoFourFive) {
    std::vector<int> pool{0, 3, 1, 2, 4, 5};
    const std::vector<int> groups = AL_03_01_G001::randomAry(2, pool);
    EXPECT_EQ(groups.size(), 2u);
    // This pool holds neither 0 nor 3, so whichever two members are drawn, they must be among the
    // four that remain.
    std::vector<int> fixed{1, 2, 4, 5};
    const std::vector<int> members = AL_03_01_G001::randomAry(2, fixed);
    for (int m : members) EXPECT_TRUE(m == 1 || m == 2 || m == 4 || m == 5);
}

TEST_F(SortGameTest, VerdictsOfRightBoxWrongBoxNoBoxAndTap) {
    enter("go");
    startGo();
    ASSERT_EQ(game->ansAry().size(), 2u);
    // A copy of the deal: frames[i] is the frame picture i shows, and boxOf() turns it into the
    // box that accepts it.
    const std::vector<int> frames = game->frameAry();
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(picture(i)->visible());
        EXPECT_EQ(picture(i)->currentFrame(), frames[static_cast<std::size_t>(i)]);
    }
    EXPECT_TRUE(child("AL_03_01_007")->visible());

    // Wrong box: the wrong animation, then home in a second.
    dragPicture(0, 1 - boxOf(frames[0]));
    EXPECT_TRUE(child("rightorwrong")->visible());
    // The same clip serves both verdicts: frame 2 is the wrong animation, frame 1 the right one.
    EXPECT_EQ(child("rightorwrong")->currentFrame(), 2);
    // The clip "a" gives way while the verdict plays and must be back once it has ended.
    EXPECT_FALSE(child("a")->visible());
    h.advance(1300);
    EXPECT_FALSE(child("rightorwrong")->visible());
    EXPECT_TRUE(child("a")->visible());
    EXPECT_EQ(at(0), home(0));
    EXPECT_FALSE(Func::addShadeFlag) << "input comes back once home";
    EXPECT_EQ(game->rightCount(), 0);

    // No box: home again.
    dragPicture(0, -1, {700, 60});
    // The way home takes a second, so 1100 ms see it finished with a little to spare.
    h.advance(1100);
    EXPECT_EQ(at(0), home(0));
    EXPECT_FALSE(Func::addShadeFlag);

    // A tap without a move: home, input back.
    const rt::Point tap = picture(0)->localToGlobal({30, 30});
    // Press and release fall on the same point, so the game gets a drag that never moved and still
    // has to give input back.
    h.click(tap.x, tap.y);
    h.advance(1100);
    EXPECT_EQ(at(0), home(0));
    EXPECT_FALSE(Func::addShadeFlag);

    // Right box: the picture goes, the box takes the next one too.
    dragPicture(0, boxOf(frames[0]));
    EXPECT_FALSE(picture(0)->visible());
    // No time has passed since the drop: a right drop is judged on release. The shade stays down
    // as well, which is what lets pictures be dragged one straight after another.
    EXPECT_EQ(game->rightCount(), 1);
    EXPECT_FALSE(Func::addShadeFlag);
    EXPECT_TRUE(child("spot" + std::to_string(boxOf(frames[0]) + 1))->get("aAbove").isNil());
    EXPECT_TRUE(panel->bouts.empty());
}

TEST_F(SortGameTest, TheSixthRightPictureBringsTheRightAnimationAPraiseAndAStar) {
    enter("go", 2);
    startGo();
    // Five drags follow each other without advancing the clock. This works because a right drop,
    // unlike a wrong one, does not block input.
    for (int i = 0; i < 5; ++i) dragPicture(i, boxOf(game->frameAry()[static_cast<std::size_t>(i)]));
    EXPECT_EQ(game->rightCount(), 5);
    EXPECT_FALSE(child("rightorwrong")->visible()) << "five bring only the drop";
    dragPicture(5, boxOf(game->frameAry()[5]));
    EXPECT_TRUE(child("rightorwrong")->visible());
    EXPECT_EQ(child("rightorwrong")->currentFrame(), 1);
    EXPECT_FALSE(child("AL_03_01_007")->visible());
    EXPECT_TRUE(panel->bouts.empty()) << "the star waits for the animation and the praise";
    std::set<std::string> praised;
    // The praise is visible only for a while and may be any of the clips, so the loop looks after
    // each single frame and stops at the first star. The 90 frames are a limit that keeps a
    // missing star from looping for ever.
    for (int frame = 0; frame < 90 && panel->bouts.empty(); ++frame) {
        h.advanceFrames(1);
        for (const char* name : AL_03_01_G001::PRAISE_CLIPS)
            if (child(name)->visible()) praised.insert(name);
    }
    EXPECT_EQ(praised.size(), 1u) << "one praise, read before the star";
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    // The counter's length is given in seconds and the clock runs in milliseconds. After it, 30
    // frames let the next pictures come in, as in startGo().
    h.advance(testing::games::ControlPanel::COUNTER_SECONDS * 1000 + 100);
    h.advanceFrames(30);
    EXPECT_EQ(game->currentIndex(), 1) << "the star, then the next question";
    EXPECT_EQ(game->rightCount(), 0);
    EXPECT_TRUE(picture(0)->visible());
}

TEST_F(SortGameTest, NumCounterFiveGivesFiveQuestionsAndStars) {
    for (const int numCounter : {0, 5}) {
        enter("go", numCounter);
        // The stars are collected by the panel, which outlives the game. enter() resets only its
        // own two counters, so the stars of the first round would be added to the second.
        panel->bouts.clear();
        startGo();
        // A counter of 0 falls back to the game's own three questions; 5 is taken as it is.
        const int expected = numCounter == 0 ? 3 : 5;
        EXPECT_EQ(game->count(), expected);
        for (int q = 0; q < expected; ++q) {
            for (int i = 0; i < 6; ++i) dragPicture(i, boxOf(game->frameAry()[static_cast<std::size_t>(i)]));
            // Each question needs three waits in this order: the right animation with its praise,
            // the star counter, then the fly-in of the next pictures. Dragging earlier would meet
            // pictures that are not there yet.
            h.advanceFrames(60);
            h.advance(testing::games::ControlPanel::COUNTER_SECONDS * 1000 + 100);
            h.advanceFrames(30);
        }
        EXPECT_EQ(panel->bouts.size(), static_cast<std::size_t>(expected));
        // One finish event for the whole round, not one per question.
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(game->mouseChildren()) << "pointer input off after the last question";
    }
}

TEST_F(SortGameTest, ShowDemonstratesTheBoxesTheIntroOrTheGoScreenLeft) {
    // A show screen reached first draws its own boxes and demonstrates them.
    enter("show");
    const std::vector<int> drawn = game->ansAry();
    ASSERT_EQ(drawn.size(), 2u);
    game->showInit();
    h.advanceFrames(600);
    EXPECT_EQ(game->countNum(), 6) << "the hand carried all six pictures";
    EXPECT_EQ(paused, 1);
    EXPECT_FALSE(game->mcHand->visible());
    // Child indexes start at 0, so the topmost child has the index numChildren() - 1.
    EXPECT_EQ(game->getChildIndex(game->mcHand.get()), game->numChildren() - 1) << "the hand on top, no range error";

    // The intro's boxes go on to the show screen.
    enter("intro");
    // Copied now, because leave() lets go of this game before the show screen's boxes can be
    // compared with them.
    const std::vector<int> intro = game->ansAry();
    game->introInit();
    EXPECT_EQ(paused, 1);
    EXPECT_TRUE(Func::addShadeFlag) << "the intro leaves the shade up";
    leave();
    // Read after the game is gone, so the value comes from the store shared between screens and
    // not from the game.
    EXPECT_EQ(ModuleGame::storedText("leng"), "2");
    EXPECT_EQ(ModuleGame::storedText("AL_03_01_G001index"), "") << "no question index";
    enter("show");
    EXPECT_EQ(game->ansAry(), intro);

    // The go screen's last boxes come back to the show screen.
    enter("go");
    startGo();
    const std::vector<int> go = game->ansAry();
    // enter() leaves the go screen first, and that clean-up comes before the show screen is set
    // up.
    enter("show");
    EXPECT_EQ(game->ansAry(), go);
}

TEST_F(SortGameTest, SpeechesOfTheScreensBoxJoinTheirTextsAndHideTogether) {
    // The hook is global, so the old one is kept and put back at the end; otherwise later tests
    // would get the made-up texts.
    const auto savedHook = Global::fillTextHook;
    Global::fillTextHook = [](const std::string& id) { return "text of " + id; };
    auto skeleton = std::dynamic_pointer_cast<XX_00_00_G000>(domain->instantiate("com.lorvane.data.games.XX_00_00_G000"));
    ASSERT_TRUE(skeleton);
    // This game is not held in `game`, so leave() does not know it and the test has to call gc()
    // itself.
    root->addChild(skeleton);
    skeleton->init();
    EXPECT_EQ(skeleton->screenName(), "show") << "the skeleton's screen without one from the work flow";
    EXPECT_EQ(skeleton->count(), 5);
    auto box = ModuleGame::speechBox(*skeleton);
    ASSERT_TRUE(box);
    // A box name can carry several ids joined by "$". Each id's text is followed by a space, which
    // explains the space at the end of the expected text.
    auto joined = box->get("M_001$M_002").as<rt::Container>();
    auto single = box->get("M_003").as<rt::Container>();
    single->setVisible(true);

    // One counter serves both speeches, so the expected value goes from 1 after the first to 2
    // after the second.
    int thens = 0;
    const auto then = rt::Callback::from([&thens] { ++thens; });
    ModuleGame::showSpeech(*skeleton, "M_001$M_002", {.sound = false, .then = then, .replay = true});
    EXPECT_FALSE(single->visible()) << "hideSpeech at once";
    EXPECT_FALSE(joined->visible());
    h.advance(550);
    EXPECT_TRUE(joined->visible()) << "shown after the half-second wait";
    EXPECT_EQ(joined->get("txt").as<rt::TextField>()->text(), "text of M_001 text of M_002 ");
    EXPECT_EQ(thens, 1) << "without sound the follow-up runs at once";
    EXPECT_TRUE(panel->btnAudioReplay->visible);
    const rt::Value& ids = panel->btnAudioReplay->audioName;
    ASSERT_TRUE(ids.isList());
    ASSERT_EQ(ids.asList().size(), 2u);
    EXPECT_EQ(ids.asList()[0].toString() + " " + ids.asList()[1].toString(), "M_001 M_002") << "the replay reads both";

    // Read with sound, the box hides after it and then the follow-up runs; other ids for the replay.
    ModuleGame::showSpeech2(*skeleton, "M_003", {.sound = true, .then = then, .hideAfter = true, .audio = {"other"}});
    EXPECT_FALSE(panel->btnAudioReplay->visible);
    h.advanceFrames(90);
    EXPECT_EQ(thens, 2);
    EXPECT_FALSE(box->visible());

    ModuleGame::hideSpeech(*skeleton);
    for (const auto& clip : box->children()) EXPECT_FALSE(clip->visible());
    skeleton->setGameState(true);
    skeleton->gameLogic(rt::Value(true));
    // gameLogic() closes the state that was opened just before it, so a second answer would find
    // the game no longer waiting.
    EXPECT_FALSE(skeleton->gameState()) << "one answer taken";
    skeleton->gc();
    Global::fillTextHook = savedHook;
}

TEST(ModuleGameRules, TargetsComeFromMySpotOrTheSetUpFails) {
    auto spot = rt::make<rt::Clip>();
    const rt::Value options = rt::Value::dict({{"list", rt::Value::dict({{"mySpot", rt::Value::list({rt::Value(spot)})}})},
                                               {"one", rt::Value::dict({{"mySpot", rt::Value(spot)}})},
                                               {"text", rt::Value::dict({{"mySpot", "spot1"}})}});
    // A list is taken as it stands, while a single clip comes back wrapped in a list, so callers
    // can treat both alike.
    EXPECT_EQ(ModuleGame::acceptedSpots(options, "list").asList().size(), 1u);
    EXPECT_EQ(ModuleGame::acceptedSpots(options, "one").asList().at(0).as<rt::Clip>(), spot);
    for (const char* bad : {"text", "missing"}) {
        try {
            (void)ModuleGame::acceptedSpots(options, bad);
            // Reached only when nothing was thrown; without it a missing error would let the test
            // pass.
            ADD_FAILURE() << bad;
        } catch (const rt::Error& e) {
            EXPECT_STREQ(e.what(), "setDrag Err");
        }
    }
}

}  // namespace
}  // namespace lorvane::data::games
