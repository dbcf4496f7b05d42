// The drag-to-free-spots template played on its fixture symbol (tests/fixtures/templates24a):
// three number cards for three spots in a row and a star card that belongs nowhere, judged on Done.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/core/Error.hpp"
#include "src/data/games/AnswerMessage.hpp"
#include "src/data/games/GameDragSequencing.hpp"
#include "tests/src/data_games/ChoiceTemplateFixture.hpp"

namespace lorvane::data::games {
namespace {

using testing::games::ChoiceTemplateTest;

// Plays a game in which cards go onto free spots and are judged only when Done is pressed. SetUp
// loads the package and starts a game of one question; the helpers turn child names into stage
// points and send real pointer drags through the harness. The outcome is read from three places:
// the link each spot keeps to the item on it, the feedback panel's children, and the bouts and
// finish count that the fixture records.
class DragSequencingTest : public ChoiceTemplateTest {
protected:
    static constexpr const char* CLASS = "com.lorvane.data.games.DragSequencing_G001";

    void SetUp() override {
        ChoiceTemplateTest::SetUp();
        load("DragSequencing.pkg", "DragSequencing.lang", LORVANE_SOURCE_DIR "/tests/fixtures/templates24a");
        g = play<GameDragSequencing>(CLASS, 1);
        // A fatal failure in SetUp keeps the test body from running, so the helpers use g without
        // checking it.
        ASSERT_TRUE(g);
    }

    [[nodiscard]] rt::Ptr<rt::DisplayObject> child(const std::string& name) const { return g->getChildByName(name); }
    /// The stage point of the child's registration point.
    [[nodiscard]] rt::Point at(const std::string& name) const { return child(name)->localToGlobal({0, 0}); }
    /// Drags the card by its middle so that its top-left corner lands on `to` (stage points).
    void drop(const std::string& card, rt::Point to) {
        const rt::Point from = at(card);
        // The same 40 points are added at both ends, so they cancel out and the corner moves
        // exactly from `from` to `to`. A card at (100, 300) meant for (250, 80) is pressed at
        // (140, 340) and released at (290, 120).
        h.drag(from.x + 40, from.y + 40, to.x + 40, to.y + 40);
        h.advanceFrames(1);
    }
    void place(const std::string& card, const std::string& spot) { drop(card, at(spot)); }
    // Looks the item up afresh in the game's list, so it gives null once the game has let its
    // items go.
    [[nodiscard]] rt::Ptr<DraggableClip> item(const std::string& name) const {
        for (const auto& entry : g->items())
            if (entry->name() == name) return entry;
        return nullptr;
    }
    // The spot itself links to the item lying on it through aAbove; the tests take null to mean a
    // free spot.
    [[nodiscard]] rt::Ptr<DraggableClip> holder(const std::string& spot) const { return child(spot)->get("aAbove").as<DraggableClip>(); }
    [[nodiscard]] bool panelShown(const std::string& panel) const { return g->answerMessage()->getChildByName(panel)->visible(); }
    void pressDone() {
        tap(g->doneButton());
        h.advanceFrames(1);
    }

    rt::Ptr<GameDragSequencing> g;
};

TEST_F(DragSequencingTest, DoneAsksForMoreUntilEverySpotIsTakenThenTicksTheRightArrangement) {
    EXPECT_FALSE(g->tick()->visible());
    place("card1", "spot1");
    place("card2", "spot2");
    EXPECT_EQ(holder("spot1"), item("card1"));
    EXPECT_EQ(at("card2").x, at("spot2").x) << "a free spot keeps the item";

    pressDone();
    EXPECT_TRUE(panelShown("moreTodo"));
    EXPECT_FALSE(g->doneButton()->visible());
    h.advance(1100);
    EXPECT_TRUE(g->doneButton()->visible()) << "Done comes back a second after the message";
    EXPECT_FALSE(panelShown("moreTodo"));
    // Two is the starting value: the wrong checks in the glide test bring it to 1 and then 0.
    EXPECT_EQ(g->chanceNo, 2) << "asking for more costs no try";

    // The star belongs nowhere: left off the spots it is never wrong.
    place("card3", "spot3");
    pressDone();
    EXPECT_TRUE(g->tick()->visible());
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    // The bout is recorded as soon as Done is pressed, but the finish is looked for only after
    // this wait.
    h.advance(1200);
    EXPECT_EQ(finished, 1);
    h.writePng(LORVANE_BINARY_DIR "/drag_sequencing_right.png");
    h.advanceFrames(1);
    EXPECT_TRUE(g->items().empty()) << "the items are let go a frame after the end";
    EXPECT_TRUE(item("card1") == nullptr);
}

TEST_F(DragSequencingTest, DropsOnTakenOwnOrNoSpotGoHomeAndFreeTheirSpot) {
    // The homes are read before the first drop, because a card's position afterwards tells only
    // where it lies now.
    const rt::Point home1 = at("card1"), home2 = at("card2"), home3 = at("card3");
    place("card1", "spot1");

    place("card2", "spot1");  // taken by another item
    EXPECT_EQ(at("card2"), home2);
    EXPECT_EQ(holder("spot1"), item("card1"));

    // A card's own spot counts as taken too, so dropping it there again sends it home instead of
    // leaving it in place.
    place("card1", "spot1");  // the spot it already lies on
    EXPECT_EQ(at("card1"), home1);
    EXPECT_TRUE(holder("spot1") == nullptr) << "its spot is free again";
    EXPECT_TRUE(item("card1")->maxHitObj() == nullptr);

    // Across spot 1 (30 points of it) and spot 2 (40 points): it lies on spot 2.
    drop("card3", {at("spot1").x + 70, at("spot1").y + 10});
    // The larger overlap decides, 40 points against 30, and the card then snaps to the spot's
    // corner, which also removes the 10 points it was dropped too low.
    EXPECT_EQ(holder("spot2"), item("card3"));
    EXPECT_EQ(at("card3"), at("spot2"));

    // The card comes from spot 2, yet it returns to its first place and not to the spot it was
    // lifted from.
    drop("card3", {600, 300});  // on no spot
    EXPECT_EQ(at("card3"), home3);
    EXPECT_TRUE(holder("spot2") == nullptr);

    place("card2", "spot3");
    const rt::Point onSpot = at("card2");
    // Press and release at one point make a drop on the card's own spot, so a plain click is
    // enough to take a card off.
    h.drag(onSpot.x + 40, onSpot.y + 40, onSpot.x + 40, onSpot.y + 40);  // a release without moving
    h.advanceFrames(1);
    EXPECT_EQ(at("card2"), home2);
    EXPECT_TRUE(holder("spot3") == nullptr);
    EXPECT_TRUE(panel->bouts.empty()) << "a drop gives no verdict";
}

TEST_F(DragSequencingTest, AfterThreeWrongChecksTheItemsGlideIntoTheRightArrangementOneByOne) {
    const rt::Point home2 = at("card2");
    // Cards 1 and 2 are swapped and card 3 is right, so the answer has two items to move and one
    // to leave alone.
    place("card2", "spot1");
    place("card1", "spot2");
    place("card3", "spot3");
    // The first two wrong checks each cost a chance, from 2 to 1 and from 1 to 0, and Done returns
    // after each. The third check, made with none left, shows the answer.
    for (int chances : {1, 0}) {
        pressDone();
        EXPECT_TRUE(panelShown("tryAgain"));
        EXPECT_EQ(g->chanceNo, chances);
        h.advance(1100);
        EXPECT_TRUE(g->doneButton()->visible());
    }
    pressDone();
    EXPECT_TRUE(panelShown("correctAnswer"));
    EXPECT_FALSE(g->doneButton()->visible()) << "no further check";

    // Card 2 goes home first, then card 1 onto spot 1, then card 2 from home onto spot 2.
    std::vector<std::string> arrivals;
    const auto arrived = [&](const std::string& card, rt::Point where, const std::string& note) {
        // A card has arrived when its corner is within half a point of the target, which allows
        // for rounding in the glide. Each note is kept once, however many frames the card stays
        // there.
        if (std::hypot(at(card).x - where.x, at(card).y - where.y) < 0.5 && (arrivals.empty() || arrivals.back() != note) &&
            std::find(arrivals.begin(), arrivals.end(), note) == arrivals.end())
            arrivals.push_back(note);
    };
    // The limit of 200 frames ends the loop if a glide never finishes; the checks below then fail
    // instead of the test hanging.
    for (int frame = 0; frame < 200 && finished == 0; ++frame) {
        h.advanceFrames(1);
        arrived("card2", home2, "card2 home");
        // A swap needs a free place in between: card 1 is bound for spot 1, where card 2 lies, and
        // card 2's own spot is held by card 1. Card 2 therefore waits at home, and each stop is
        // looked for only after the one before it.
        if (!arrivals.empty()) arrived("card1", at("spot1"), "card1 on spot1");
        if (arrivals.size() > 1) arrived("card2", at("spot2"), "card2 on spot2");
        // Two arrivals mean that card 2 is on its last glide. Each picture overwrites the one
        // before, so the latest remains.
        if (arrivals.size() == 2 && frame % 10 == 0) h.writePng(LORVANE_BINARY_DIR "/drag_sequencing_gliding.png");
    }
    EXPECT_EQ(arrivals, (std::vector<std::string>{"card2 home", "card1 on spot1", "card2 on spot2"}));
    h.advance(1500);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{false})) << "the shown arrangement earns no star";
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(at("card3"), at("spot3")) << "an item on its own spot stays";
}

TEST_F(DragSequencingTest, ASpeakerInsideAnItemKeepsItsPress) {
    const rt::Point home2 = at("card2");
    const rt::Point speaker = std::static_pointer_cast<rt::Container>(child("card2"))->getChildByName("speaker")->localToGlobal({10, 10});
    // The same movement started on the card itself would carry it 200 points right and 250 up, so
    // a card still at home shows that the press never became a drag.
    h.drag(speaker.x, speaker.y, speaker.x + 200, speaker.y - 250);
    h.advanceFrames(1);
    EXPECT_EQ(at("card2"), home2);
    EXPECT_TRUE(holder("spot1") == nullptr && holder("spot2") == nullptr && holder("spot3") == nullptr);
    // The card's own label starts a drag: the card is held on top of the game's children, seen through.
    const int depth = g->getChildIndex(child("card2").get());
    // Press, move and release are sent one by one so that the card can be examined while it is
    // held.
    h.press(home2.x + 20, home2.y + 60);
    h.moveTo(home2.x + 30, home2.y + 20);
    EXPECT_EQ(g->getChildIndex(child("card2").get()), g->numChildren() - 1);
    EXPECT_DOUBLE_EQ(child("card2")->alpha(), 0.7);
    // The card was pressed 20 points right of its corner and 60 below it. Releasing at the same
    // offset from spot 3 puts corner on corner.
    h.moveTo(at("spot3").x + 20, at("spot3").y + 60);
    h.release(at("spot3").x + 20, at("spot3").y + 60);
    h.advanceFrames(1);
    EXPECT_EQ(holder("spot3"), item("card2"));
    EXPECT_EQ(g->getChildIndex(child("card2").get()), depth) << "back at its depth";
    EXPECT_DOUBLE_EQ(child("card2")->alpha(), 1);
}

TEST_F(DragSequencingTest, AModuleOfSeveralStarsJudgesTheOneArrangementAndEnds) {
    // SetUp has already started a game of one question. It is cleaned up and taken off the stage
    // first, so that only the new game answers the drags.
    g->gc();
    root->removeChild(g);
    g = play<GameDragSequencing>(CLASS, 3);
    ASSERT_TRUE(g);
    EXPECT_TRUE(h.traced("DragSequencing_G001: numCounter 3 asks for more questions than the 1 arrangement to judge; the game asks 1"));
    EXPECT_EQ(panel->starSlots, 1);
    // Only the three number cards are placed; the star card stays off the spots, as a right
    // arrangement requires.
    for (const char* k : {"1", "2", "3"}) place(std::string("card") + k, std::string("spot") + k);
    pressDone();
    EXPECT_TRUE(g->tick()->visible());
    h.advance(1200);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    EXPECT_EQ(finished, 1);
}

TEST_F(DragSequencingTest, ContentErrorsNameTheSymbol) {
    struct Case {
        int numCounter;
        const char* removed;
        const char* message;
    };
    const Case cases[] = {
        {1, "done_btn", "DragSequencing_G001: the game needs its Done button \"done_btn\""},
        {1, "answer_message", "DragSequencing_G001: the game needs its feedback panel \"answer_message\""},
    };
    for (const auto& c : cases) {
        // The game is built by hand because the part has to be removed between instantiation and
        // init, which is where the error is thrown.
        auto made = std::dynamic_pointer_cast<GameDragSequencing>(rt::ClassDomain::main()->instantiate(CLASS));
        ASSERT_TRUE(made);
        made->setName("DragSequencing_G001");
        if (auto part = made->getChildByName(c.removed)) made->removeChild(part);
        root->addChild(made);
        setNumCounter(c.numCounter);
        try {
            made->init();
            // Reached only when init returns normally, so a missing error fails the test too.
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const rt::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // Cleaning up has to work after an init that threw halfway, and it leaves the stage free
        // for the next case.
        made->gc();
        root->removeChild(made);
    }
}

}  // namespace
}  // namespace lorvane::data::games
