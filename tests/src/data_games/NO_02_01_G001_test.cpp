/*
 * Checks the number sentence game from the deal to the praise, mostly by dragging cards with the
 * pointer and reading back the slots, speeches and stars. deal feeds the random draws so that the
 * numbers are known, sentence puts cards into the three slots, and doneClick gives the verdict,
 * whose clips are read before the clock moves on. Cards are found by the number they show, so a
 * search holds only for the present deal. DraggableClip has state outside the game, so a test with
 * more than one game calls its gc between them.
 */
#include "src/data/games/NO_02_01_G001.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/text/TextField.hpp"
#include "src/data/games/Games.hpp"
#include "src/text/TextKaraoke.hpp"
#include "tests/src/data_games/GameFixture.hpp"
#include "tests/src/data_games/ScriptedRandom.hpp"

namespace lorvane::data::games {
namespace {

using gameComponent::drawFor;
using gameComponent::ScriptedRandom;


/// The game of NO_02_01 on its fixture clip: cards a, b, c at (215|355|495, 420), 90 x 90; the slots
/// A, B, C of the sentence at (160|340|520, 200), 100 x 100.
class NumberSentenceTest : public testing::games::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        registerClasses(rt::ClassRegistry::main());
        text::TextKaraoke::install();
        // This game is loaded from the test fixtures, not the content folder, so its positions are
        // fixed ones that the helpers can count on.
        rt::Files::main().setAppFolder(LORVANE_SOURCE_DIR "/tests/fixtures/games");
        domain = rt::make<rt::ClassDomain>();
        loader = rt::make<rt::PackageLoader>();
        loader->load("NO_02_01_G001.pkg", domain);
        h.advance(50);
        ASSERT_TRUE(domain->hasDefinition(NO_02_01_G001::CLASS)) << (h.traces().empty() ? "" : h.traces().back());
    }
    void TearDown() override {
        if (game) game->gc();
        DraggableClip::gc();
        GameTest::TearDown();
    }

    void makeGame(const std::string& screen = "go", int numCounter = 0) {
        setNumCounter(numCounter);
        game = std::dynamic_pointer_cast<NO_02_01_G001>(domain->instantiate(NO_02_01_G001::CLASS));
        ASSERT_TRUE(game);
        game->setName("NO_02_01_G001");
        game->setScreenName(screen);
        root->addChild(game);
        game->init();
    }
    /// A new deal of `first` and `second`, addition or subtraction, the cards keeping their roles.
    void deal(int first, int second, bool subtraction) {
        // The scripted draws are used up in order: the two numbers, the sign (1 for subtraction, 2
        // for addition), then zeros for the draws that follow. deal(4, 7, true) thus gives cards
        // 4, 7 and 11 with a minus.
        ScriptedRandom draws({drawFor(first, 1, 9), drawFor(second, 1, 9), drawFor(subtraction ? 1 : 2, 1, 18), 0, 0, 0, 0, 0, 0});
        game->fillTopic(0);
        h.advanceFrames(20);  // the arrival animation
    }
    [[nodiscard]] DraggableClip* card(int number) const {
        for (const auto& c : game->items())
            if (shown(c->mainMc()) == std::to_string(number)) return c.get();
        return nullptr;
    }
    [[nodiscard]] static std::string shown(const rt::Ptr<rt::DisplayObject>& clip) {
        auto box = std::dynamic_pointer_cast<rt::Container>(clip);
        auto txt = box ? std::dynamic_pointer_cast<rt::TextField>(box->getChildByName("txt")) : nullptr;
        return txt ? txt->text() : "";
    }
    [[nodiscard]] rt::Point slotCentre(int k) const { return {210.0 + 180 * k, 250}; }
    /// Drags the card by its middle onto slot k (0 to 2) or any point.
    void place(DraggableClip* c, rt::Point to) {
        ASSERT_TRUE(c);
        const rt::Point from = c->mainMc()->localToGlobal({45, 45});
        h.drag(from.x, from.y, to.x, to.y);
    }
    void sentence(int a, int b, int c) {
        // Cards of equal numbers: the second one found is the one still home.
        for (auto [n, k] : {std::pair{a, 0}, {b, 1}, {c, 2}}) {
            DraggableClip* chosen = nullptr;
            // There is no break, so the last match outside the slots wins. For 5 + 5 = 10 the
            // second round passes over the 5 that already lies in slot 0.
            for (const auto& item : game->items())
                if (shown(item->mainMc()) == std::to_string(n) && !placed(item.get())) chosen = item.get();
            place(chosen, slotCentre(k));
        }
    }
    [[nodiscard]] bool placed(const DraggableClip* c) const {
        for (int k = 0; k < 3; ++k)
            if (game->slotCard(k).get() == c) return true;
        return false;
    }
    [[nodiscard]] int filled() const {
        int n = 0;
        for (int k = 0; k < 3; ++k) n += game->slotCard(k) ? 1 : 0;
        return n;
    }
    [[nodiscard]] bool visible(const std::string& child) const { return game->getChildByName(child)->visible(); }

    rt::Ptr<rt::ClassDomain> domain;
    rt::Ptr<rt::PackageLoader> loader;
    rt::Ptr<NO_02_01_G001> game;
};

TEST_F(NumberSentenceTest, TheCheckComparesTheNumbersOfTheSentence) {
    struct Case {
        int first, second;
        bool subtraction;
        int a, b, c;
        bool right;
    };
    // Right means that the sentence is true with the sign shown, not that the cards lie in dealt
    // order: 7 + 4 = 11 and 11 - 7 = 4 both pass, while 7 - 4 = 11 does not.
    const Case cases[] = {
        {4, 7, false, 4, 7, 11, true},  {4, 7, false, 7, 4, 11, true},  {4, 7, false, 11, 4, 7, false},
        {4, 7, true, 11, 4, 7, true},   {4, 7, true, 11, 7, 4, true},   {4, 7, true, 7, 4, 11, false},
        {5, 5, false, 5, 5, 10, true},
    };
    for (const auto& t : cases) {
        makeGame();
        game->isStart();
        deal(t.first, t.second, t.subtraction);
        // Whatever its name suggests, addtion() is 1 for subtraction and 0 for addition.
        EXPECT_EQ(game->addtion(), t.subtraction ? 1 : 0);
        EXPECT_EQ(shown(std::dynamic_pointer_cast<rt::Container>(game->getChildByName("box"))->getChildByName("fh1")),
                  t.subtraction ? "-" : "+");
        sentence(t.a, t.b, t.c);
        ASSERT_EQ(filled(), 3) << t.a << " " << t.b << " " << t.c;
        game->doneClick();
        // Frame 1 stands for a right answer and frame 2 for a wrong one, already set when
        // doneClick returns.
        EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(game->getChildByName("avatar_mc"))->currentFrame(), t.right ? 1 : 2);
        EXPECT_EQ(visible(t.right ? game->praises().front() : NO_02_01_G001::WRONG_SPEECH), true)
            << t.a << (t.subtraction ? " - " : " + ") << t.b << " = " << t.c;
        // The next row makes a new game on the same root, so the cards' shared state and the
        // running tweens of this one are cleared first.
        game->gc();
        game->parent()->removeChild(game);
        game = nullptr;
        DraggableClip::gc();
        utils::Tween::killAll();
    }
}

TEST_F(NumberSentenceTest, AnEmptySlotIsWrongAndEveryCardReturns) {
    makeGame();
    EXPECT_FALSE(visible("avatar_mc")) << "the feedback clip waits hidden";
    game->isStart();
    deal(3, 6, false);
    place(card(3), slotCentre(0));
    place(card(6), slotCentre(1));
    ASSERT_EQ(filled(), 2);
    game->doneClick();
    EXPECT_TRUE(visible(NO_02_01_G001::WRONG_SPEECH));
    h.advance(1000);  // no sound: the wrong speech ends at once, its feedback with its frames
    EXPECT_EQ(filled(), 0);
    EXPECT_EQ(card(3)->mainMc()->localToGlobal({0, 0}), card(3)->originPoint());
    EXPECT_TRUE(visible(NO_02_01_G001::ADD_SPEECH)) << "the question again";
    // Still wrong with two cards, whatever they show.
    place(card(9), slotCentre(2));
    place(card(3), slotCentre(0));
    // The sum card in its own slot does not help: the middle slot is empty, and that alone makes
    // the answer wrong.
    game->doneClick();
    EXPECT_TRUE(visible(NO_02_01_G001::WRONG_SPEECH));
}

TEST_F(NumberSentenceTest, ADropOnATakenSlotSendsTheOtherCardHomeAndAPressFreesTheSlot) {
    makeGame();
    game->isStart();
    deal(2, 8, false);
    place(card(2), slotCentre(0));
    EXPECT_EQ(game->slotCard(0).get(), card(2));
    place(card(8), slotCentre(0));
    EXPECT_EQ(game->slotCard(0).get(), card(8));
    EXPECT_EQ(card(2)->mainMc()->localToGlobal({0, 0}), card(2)->originPoint()) << "sent home";
    // Picked up again: the slot is free while it is held; dropped beside every slot, it goes home.
    const rt::Point at = card(8)->mainMc()->localToGlobal({45, 45});
    h.press(at.x, at.y);
    h.advanceFrames(1);
    // The slot empties at the press and not at the drop, so a held card counts in no slot.
    EXPECT_EQ(game->slotCard(0), nullptr);
    // The slots cover x 160 to 620 and y 200 to 300, so this point misses them all.
    h.moveTo(700, 560);
    h.release(700, 560);
    h.advanceFrames(1);
    EXPECT_EQ(card(8)->mainMc()->localToGlobal({0, 0}), card(8)->originPoint());
    EXPECT_EQ(filled(), 0);
}

TEST_F(NumberSentenceTest, ACardInASlotTappedWithoutAMoveGoesHomeAndTheSlotEmpties) {
    makeGame();
    game->isStart();
    deal(3, 4, false);
    place(card(7), slotCentre(2));
    ASSERT_EQ(game->slotCard(2).get(), card(7));
    const rt::Point at = card(7)->mainMc()->localToGlobal({45, 45});
    // The press frees the slot and the release comes without a move, so no drop puts the card back
    // although it still lies over the slot.
    h.click(at.x, at.y);
    h.advanceFrames(1);
    EXPECT_EQ(game->slotCard(2), nullptr);
    EXPECT_EQ(card(7)->mainMc()->localToGlobal({0, 0}), card(7)->originPoint()) << "back in its place";
    EXPECT_FALSE(utils::Func::addShadeFlag) << "the learner goes on";
    place(card(7), slotCentre(1));
    EXPECT_EQ(game->slotCard(1).get(), card(7)) << "and can place it again";
}

TEST_F(NumberSentenceTest, FiveRightAnswersBringFiveDifferentPraisesAndFiveStars) {
    makeGame("go", 6);
    EXPECT_NE(std::find(h.traces().begin(), h.traces().end(), "NO_02_01_G001: numCounter 6 asks for more right answers than the 5 praises; they come round again in a new order"), h.traces().end());
    game->isStart();
    std::vector<std::string> said;
    for (int q = 0; q < 6; ++q) {
        h.advanceFrames(20);
        // Read anew for each question, after the arrival animation, since a right answer brings a
        // new deal.
        const int first = game->number("add0"), second = game->number("add1");
        // For subtraction the sum goes first: with 4 and 7 the sentence is 11 - 4 = 7.
        if (game->addtion() == 0) sentence(first, second, first + second);
        else sentence(first + second, first, second);
        EXPECT_EQ(filled(), 3) << "question " << q << ": " << first << " + " << second;
        game->doneClick();
        // Looked for before the clock moves, while the praise is still up; one visible praise for
        // each question gives the six entries counted below.
        for (const auto& p : NO_02_01_G001::PRAISES)
            if (visible(p)) said.push_back(p);
        h.advance(3000);
    }
    ASSERT_EQ(said.size(), 6u);
    // Only the first five must differ. The sixth opens a new round and may repeat any of them.
    EXPECT_EQ(std::set<std::string>(said.begin(), said.begin() + 5).size(), 5u);
    EXPECT_EQ(panel->bouts.size(), 6u) << "every right answer a star, the sixth praise from a new round";
}

TEST_F(NumberSentenceTest, TheShowScreenDemonstratesTheQuestionTheScreenBeforeLeft) {
    makeGame("intro");
    deal(4, 7, true);
    game->gc();
    const std::string stored[] = {"a", "b", "c"};
    // The deal has to be on the root, which outlives the game, under a key for each card and one
    // for the sign.
    for (const auto& key : stored) EXPECT_FALSE(root->data[key].empty());
    EXPECT_EQ(root->data["NO_02_01_G001addtion"], "1");
    root->removeChild(game);
    DraggableClip::gc();

    // No deal follows here, so 11 and the minus can come only from what the root kept.
    makeGame("show");
    int paused = 0;
    game->addEventListener("Game_Pause", rt::Callback::from([&] { ++paused; }));
    game->showInit();
    EXPECT_EQ(game->number("sum1"), 11);
    EXPECT_EQ(game->addtion(), 1);
    h.advance(4000);  // three carries of 1.2 s
    EXPECT_EQ(paused, 1);
    // Cards 11, 4 and 7 must end on slots A, B and C, corner on corner.
    for (auto [k, n] : {std::pair{0, 11}, {1, 4}, {2, 7}}) {
        auto slot = std::dynamic_pointer_cast<rt::Container>(game->getChildByName("box"))->getChildByName(std::string(1, char('A' + k)));
        EXPECT_EQ(card(n)->mainMc()->localToGlobal({0, 0}), slot->localToGlobal({0, 0})) << "11 - 4 = 7";
    }
}

}  // namespace
}  // namespace lorvane::data::games
