/*
 * Plays a small drag-and-drop game with simulated mouse input and checks where cards land, how
 * each drop is judged and when the game ends. A test normally makes the game, calls isStart, drags
 * cards by their middle and reads the latest verdict, then advances the clock past the panel's
 * counter so that the bout is completed. A placing is recorded on both sides: the spot's aAbove
 * holds the card and the card's finalObject holds the spot, so tests that move a card check or
 * reset both. The input blocker flag, the demonstration flags and the registry of draggable clips
 * are static and outlive a single game.
 */
#include "src/data/games/GameDrag.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/Graphics.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "src/events/GameEvent.hpp"
#include "tests/src/data_games/FixtureDragGame.hpp"
#include "tests/src/data_games/GameFixture.hpp"

namespace lorvane::data::games {
namespace {

using testing::games::ControlPanel;
using testing::games::FixtureDragGame;
using utils::DraggableClip;

/// The fixture drag game on the module root: card 1 at (120, 120) and card 2 at (120, 300), 80 x 80;
/// spot 1 at (540, 80) and spot 2 (painted at alpha 0) at (540, 240), 100 x 100.
class DragGameTest : public testing::games::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        FixtureDragGame::registerCode();
        rt::Files::main().setAppFolder(LORVANE_SOURCE_DIR "/tests/fixtures/games");
        domain = rt::make<rt::ClassDomain>();
        loader = rt::make<rt::PackageLoader>();
        loader->load("DragGame.pkg", domain);
        // The load gets 50 ms of stage time before the class is looked up; if the class is
        // missing, the last trace is printed as the likely reason.
        h.advance(50);
        ASSERT_TRUE(domain->hasDefinition(FixtureDragGame::CLASS)) << "the fixture package loads: " << (h.traces().empty() ? "" : h.traces().back());
    }
    // The game is released first, while stage and panel still exist, then the static registry, and
    // the base fixture last. A test may leave game null, as the gc test does.
    void TearDown() override {
        if (game) game->gc();
        DraggableClip::gc();
        GameTest::TearDown();
    }

    // Question count, name, parent and finish listener are all in place before init() runs, so
    // init() can rely on them and no finish event is missed.
    void makeGame(int numCounter = 2) {
        setNumCounter(numCounter);
        game = std::dynamic_pointer_cast<FixtureDragGame>(domain->instantiate(FixtureDragGame::CLASS));
        ASSERT_TRUE(game);
        game->setName("Fixture_G001");
        root->addChild(game);
        game->addEventListener(events::GameEvent::GAME_FINISH, rt::Callback::from([this] { ++finished; }));
        game->init();
    }
    // Cards are numbered from 1 but stored from 0, so item(1) is items()[0]; at() throws for a
    // number out of range.
    [[nodiscard]] rt::Ptr<DraggableClip> item(int k) const { return game->items().at(static_cast<std::size_t>(k - 1)); }
    [[nodiscard]] rt::Ptr<rt::DisplayObject> spot(int k) const { return game->get("spot" + std::to_string(k)).as<rt::DisplayObject>(); }
    // Gives the card's top left corner in stage coordinates, so positions stay comparable when a
    // press moves the clip to another parent.
    [[nodiscard]] rt::Point at(int k) const { return item(k)->mainMc()->localToGlobal({0, 0}); }

    /// Drags card `k` by its middle so that its middle lands on (x, y).
    void dragCard(int k, double x, double y) {
        // 40 is half of the 80 x 80 card. dragCard(1, 590, 130) presses at (160, 160) and releases
        // on the middle of spot 1, which spans (540, 80) to (640, 180).
        const rt::Point from = at(k);
        h.drag(from.x + 40, from.y + 40, x, y);
    }

    rt::Ptr<rt::ClassDomain> domain;
    rt::Ptr<rt::PackageLoader> loader;
    rt::Ptr<FixtureDragGame> game;
    // Counts finish events instead of keeping a flag, so a game that finished twice would fail the
    // tests expecting 1.
    int finished = 0;
};

TEST_F(DragGameTest, APlayedGameFillsItsSpotsEarnsItsStarsAndFinishes) {
    makeGame();
    game->isStart();
    EXPECT_EQ(game->items().size(), 2u);

    dragCard(1, 590, 290);  // onto spot 2, which does not take card 1
    EXPECT_EQ(game->verdicts.back(), "wrong item1");
    EXPECT_EQ(at(1), (rt::Point{120, 120})) << "home again";
    // Centred on (400, 520) the card covers x 360 to 440, clear of both spots, which begin at x
    // 540. Such a drop is "missed", not "wrong", and neither kind reports a bout.
    dragCard(1, 400, 520);
    EXPECT_EQ(game->verdicts.back(), "missed item1");
    EXPECT_EQ(at(1), (rt::Point{120, 120}));
    EXPECT_TRUE(panel->bouts.empty());

    dragCard(1, 590, 130);
    EXPECT_EQ(game->verdicts.back(), "right item1");
    // Dropped by its middle the card's corner would be at (550, 90); a right drop snaps it to the
    // spot's own corner.
    EXPECT_EQ(at(1), (rt::Point{540, 80}));
    EXPECT_EQ(spot(1)->get("aAbove").as<DraggableClip>(), item(1));
    EXPECT_EQ(item(1)->finalObject(), spot(1));
    // 1150 ms, just past the counter's callback at 1100 ms.
    h.advance(ControlPanel::COUNTER_SECONDS * 1000 + 50);

    dragCard(2, 590, 290);  // spot 2 is painted at alpha 0: still a target
    EXPECT_EQ(game->verdicts.back(), "right item2");
    h.advance(ControlPanel::COUNTER_SECONDS * 1000 + 50);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true}));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(game->allDragsFinished());
    EXPECT_TRUE(h.traced("On drag press...") && h.traced("On drag release..."));
    h.writePng(LORVANE_BINARY_DIR "/drag_game_played.png");
}

TEST_F(DragGameTest, ThePressedCardIsAboveTheBlockerAndGoesBackToItsDepth) {
    makeGame();
    game->isStart();
    auto clip = item(1)->mainMc();
    // The depth is read before the press, because the press takes the clip out of the game and its
    // index there is lost.
    const int depth = game->getChildIndex(clip.get());
    h.press(160, 160);
    EXPECT_EQ(clip->parent(), base);
    // A higher index than the module root in the same container draws the card over everything
    // inside the root.
    EXPECT_GT(base->getChildIndex(clip.get()), base->getChildIndex(root.get()));
    EXPECT_TRUE(utils::Func::addShadeFlag);
    EXPECT_FALSE(GameDrag::teacherEvent);
    h.moveTo(400, 520);
    h.release(400, 520);
    EXPECT_EQ(clip->parent(), game);
    EXPECT_EQ(game->getChildIndex(clip.get()), depth);
    EXPECT_TRUE(GameDrag::teacherEvent);
}

TEST_F(DragGameTest, ATapSendsThePlacedCardHomeAndFreesItsSpot) {
    makeGame();
    game->isStart();
    dragCard(1, 590, 130);
    // The placed card is unlocked by hand so that it can be pressed again.
    item(1)->setIsLocked(false);
    item(1)->setOriginPoint(at(1));  // a tap: released where it was pressed
    // Card 1 now lies at (540, 80), so (580, 120) is its middle.
    h.click(580, 120);
    EXPECT_EQ(game->verdicts.back(), "missed item1");
    EXPECT_FALSE(utils::Func::addShadeFlag);
    EXPECT_TRUE(spot(1)->get("aAbove").isNil());
    EXPECT_FALSE(item(1)->finalObject());
}

TEST_F(DragGameTest, AFreedSpotIsATargetAgainAndAMovedCardFreesItsOldSpot) {
    makeGame();
    game->isStart();
    // Both cards now accept both spots, so a verdict depends on whether a spot is free and not on
    // which card is dropped.
    auto both = rt::Value::list({spot(1), spot(2)});
    item(1)->setFinalObjectArray(both);
    item(2)->setFinalObjectArray(both);
    dragCard(1, 590, 130);
    EXPECT_EQ(game->hitManage->spots().size(), 1u) << "the taken spot is no target";
    // Card 1 leaves its spot: a game clears the spot's aAbove, and the spot is a target again.
    spot(1)->set("aAbove", rt::Value::null);
    item(1)->setIsLocked(false);
    dragCard(1, 590, 290);
    EXPECT_EQ(game->verdicts.back(), "right item1");
    EXPECT_EQ(spot(2)->get("aAbove").as<DraggableClip>(), item(1));
    h.advance(ControlPanel::COUNTER_SECONDS * 1000 + 50);
    dragCard(2, 590, 130);
    EXPECT_EQ(game->verdicts.back(), "right item2") << "spot 1 came back";

    // A placed card dropped right on another free spot frees the one it held.
    auto extra = rt::make<rt::Clip>();
    // The new spot needs a painted area of its own, here 100 x 100 like the others.
    extra->graphics().beginFill(0x999999);
    extra->graphics().drawRect(0, 0, 100, 100);
    extra->setX(300);
    extra->setY(450);
    game->addChild(extra);
    const rt::Value spots = rt::Value::list({spot(1), spot(2), extra});
    game->initSpotBox(spots);
    // Card 2 is put on spot 1 by hand, from both sides, so that the next judgment has an old spot
    // to free.
    spot(1)->set("aAbove", rt::Value(item(2)));
    item(2)->setFinalObject(spot(1));
    item(2)->setFinalObjectArray(spots);
    // A hit result built by hand with extra as the spot that was hit, so the judgment runs without
    // a mouse drag. Judgment1 only returns the action; runFunc carries it out.
    auto hit = rt::Value::list({rt::Value::list({rt::Value(extra)}), rt::Value(extra), rt::Value::null});
    utils::Func::runFunc(game->Judgment1(hit, item(2)));
    EXPECT_TRUE(spot(1)->get("aAbove").isNil());
    EXPECT_EQ(extra->get("aAbove").as<DraggableClip>(), item(2));
}

TEST_F(DragGameTest, TheMostCoveredOfTwoSpotsWinsAndATakenSpotIsAnError) {
    makeGame();
    game->isStart();
    auto both = rt::Value::list({spot(1), spot(2)});
    item(1)->setFinalObjectArray(both);
    item(2)->setFinalObjectArray(both);
    game->rightSpotDisable = false;
    // The card spans y 175 to 255. Spot 1 ends at 180, leaving 5 rows, and spot 2 starts at 240,
    // leaving 15, so spot 2 wins.
    dragCard(1, 590, 215);  // 5 rows on spot 1, 15 on spot 2
    EXPECT_EQ(game->verdicts.back(), "right item1");
    EXPECT_EQ(item(1)->finalObject(), spot(2));
    EXPECT_EQ(game->hitManage->spots().size(), 2u) << "without rightSpotDisable the spot stays a target";
    h.advance(ControlPanel::COUNTER_SECONDS * 1000 + 50);
    dragCard(2, 590, 290);
    EXPECT_EQ(game->verdicts.back(), "wrong item2") << "taken, though it accepts the card";
}

// Does without makeGame, whose init() call would fill the lists before the test can set them.
TEST_F(DragGameTest, InitRefillsTheItemListInPlace) {
    setNumCounter(2);
    game = std::dynamic_pointer_cast<FixtureDragGame>(domain->instantiate(FixtureDragGame::CLASS));
    root->addChild(game);
    auto clips = rt::Value::list({game->get("item1"), game->get("item2")});
    // The deep copy has to be taken before init(), which replaces the entries of the original
    // list.
    const rt::Value copy = clips.deepCopy();
    game->setTopicItems(clips);
    game->setEveryBoutNumber(1);
    game->spotBoxArray = rt::Value::list({game->get("spot1"), game->get("spot2")});
    game->dropBoxArray = clips;
    // The qualified call runs the base class's init() even if the fixture game overrides it, so
    // the lists set above are the ones it works on.
    game->GameDrag::init();
    ASSERT_EQ(game->topicItems().asList().size(), 2u);
    EXPECT_EQ(game->topicItems().asList()[0].as<DraggableClip>()->mainMc(), game->get("item1").as<rt::Clip>());
    EXPECT_EQ(game->topicItems().asList()[1].as<DraggableClip>()->mainMc(), game->get("item2").as<rt::Clip>());
    EXPECT_TRUE(copy.asList()[0].as<rt::Clip>()) << "a copy made before keeps the bare clips";
}

TEST_F(DragGameTest, TheDemonstrationPlaysTheFirstCardWithTheHand) {
    // Both demonstration flags are set before the game is made, and both are cleared at the end
    // because they are static.
    AbstractGameRoot::gameModelling = true;
    Config::gameModelling = true;
    makeGame();
    game->isStart();
    h.advance(400);
    ASSERT_TRUE(game->mcHand->visible());
    // At 400 ms the hand shows, by 1000 ms it has lifted the card, and by 2200 ms the card is
    // placed and the hand gone.
    h.advance(600);
    EXPECT_EQ(item(1)->mainMc()->parent(), base) << "the hand's press lifted the card";
    h.writePng(LORVANE_BINARY_DIR "/drag_game_demonstration.png");
    h.advance(1200);
    EXPECT_EQ(game->verdicts, (std::vector<std::string>{"right item1"}));
    EXPECT_EQ(at(1), (rt::Point{540, 80}));
    EXPECT_FALSE(game->mcHand->visible());
    Config::gameModelling = false;
    AbstractGameRoot::gameModelling = false;
}

TEST_F(DragGameTest, GcReleasesItemsSpotsAndTheEngine) {
    makeGame();
    game->isStart();
    // Keeps hold of the card's list across gc(), to show that gc() empties the list itself and
    // does not just let go of it.
    auto accepted = item(1)->finalObjectArray();
    game->gc();
    EXPECT_TRUE(game->dropBoxArray.asList().empty());
    EXPECT_TRUE(game->spotBoxArray.asList().empty());
    EXPECT_TRUE(accepted.asList().empty());
    EXPECT_TRUE(DraggableClip::registry().empty());
    // With game null, TearDown does not call gc() a second time.
    game.reset();
}

}  // namespace
}  // namespace lorvane::data::games
