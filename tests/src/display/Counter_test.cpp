/*
 * Checks the row of stars that a game slide fills, one slot for each bout won, and the summary
 * slide that shows the stars again. A test chooses the number of slots with startWith(), reports
 * bouts to the panel and lets time pass, then reads the slot labels, the tracked star count, the
 * sounds in the trace and the callbacks that ran. The slots belong to one showing of a slide,
 * while the star count lasts until a restart, so the two can differ.
 */
#include <gtest/gtest.h>

#include "src/TrackingDataItem.hpp"
#include "src/display/Counter.hpp"
#include "src/display/CounterStatus.hpp"
#include "src/data/symbols/ScreenSymbols.hpp"
#include "src/utils/Func.hpp"
#include "tests/src/display/PanelFixture.hpp"

namespace lorvane::testing {
namespace {

using display::CounterStatus;

/// The star counter on a game slide, its slots from the module's own counter icon.
class CounterTest : public PanelFixture {
protected:
    // The sound gets a length of 300 ms, on which the timing of the batch test depends. The icon's
    // package has to be in the bank before a test calls startWith(), because the slots are made
    // from it.
    void SetUp() override {
        PanelFixture::SetUp();
        addSound("sfxRewardDing", 300);
        // The module's animation bank holds the package that defines its counter icon.
        auto animations = rt::make<load::Bank>();
        animations->setItem(std::string(MODULE) + "_L001", rt::Value(domain->instantiate("test.Flat")));
        (*Global::bank)[load::BankType::ANIMATION] = animations;
    }

    // The go slide is 0 and the summary is 1, so control->go(1) leaves the game and control->go(0)
    // plays it afresh.
    rt::Ptr<display::Counter> startWith(int slots) {
        start({{"go", {{"game", "G001"}}}, {"sum", {{"speech", "s"}}}}, slots);
        return panel->counterMc();
    }

    /// The label of each slot, in order.
    [[nodiscard]] std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (int k = 0; k < panel->counterMc()->numChildren(); ++k) out.push_back(panel->counterMc()->slotAt(k)->currentLabel());
        return out;
    }

    /// The callbacks that ran (the player's own start and complete notes left out).
    [[nodiscard]] std::size_t calls() const {
        std::size_t n = 0;
        for (const auto& e : events)
            if (e.rfind("start@", 0) != 0 && e.rfind("complete@", 0) != 0) ++n;
        return n;
    }

    [[nodiscard]] int starsGot() const { return tracked(TrackingDataItem::TEST_STAR_GET).toInt(); }
    // Counts over the whole test: clearing the events does not touch the traces.
    [[nodiscard]] int dings() const {
        int n = 0;
        for (const auto& t : traces)
            if (t == "Start to play effect: sfxRewardDing") ++n;
        return n;
    }
};

TEST_F(CounterTest, WinsFillSlotsWithAFlyingStarAndLossesPassThem) {
    auto counter = startWith(5);
    EXPECT_EQ(tracked(TrackingDataItem::TEST_STAR_TOTAL).toInt(), 5);
    ASSERT_EQ(counter->numChildren(), 5);
    const bool bouts[] = {true, true, true, false, true};
    for (bool won : bouts) {
        // Cleared for each bout, so that exactly one callback must follow, whether the bout was
        // won or lost.
        events.clear();
        panel->increaseBottomCounter(note("next"), won);
        if (won) {
            h.advance(100);
            EXPECT_TRUE(panel->counter_fla()->visible()) << "the star flies";
        }
        h.advance(3000);
        ASSERT_EQ(calls(), 1u) << "the bout's callback, once";
    }
    // The lost fourth bout uses up its slot, so the fifth win fills slot 5 and not the gap.
    EXPECT_EQ(labels(), (std::vector<std::string>{"finish", "finish", "finish", "empty", "finish"}));
    EXPECT_EQ(starsGot(), 4);
    EXPECT_EQ(dings(), 4);
    EXPECT_FALSE(panel->counter_fla()->visible());

    events.clear();
    // All five slots are passed. A win now has no star to fly and calls back with no time passing,
    // and it does not raise the star count, which stays at 4.
    panel->increaseBottomCounter(note("won"), true);
    EXPECT_EQ(calls(), 1u) << "no slot left: at once";
    panel->increaseBottomCounter(note("lost"), false);
    h.advance(450);
    EXPECT_EQ(calls(), 1u);
    h.advance(100);
    EXPECT_EQ(calls(), 2u) << "a pass calls back after 0.5 s";
    EXPECT_EQ(starsGot(), 4);
}

TEST_F(CounterTest, TheCallbackComesHalfASecondAfterTheStarLanded) {
    startWith(3);
    panel->increaseBottomCounter(note("next"));
    // counter_fla plays frames 2 to 6 (5 frames), the star flies 0.6 s, then 0.5 s.
    h.advance(5 * 1000.0 / 30 + 600 + 400);
    // The whole wait is about 167 + 600 + 500 = 1267 ms. So far 1167 ms have passed, and the next
    // 200 ms cross the mark.
    EXPECT_TRUE(calls() == 0);
    h.advance(200);
    EXPECT_EQ(calls(), 1u);
    EXPECT_EQ(labels().front(), CounterStatus::FINISH);
}

TEST_F(CounterTest, ManySlotsTakeTwoRowsGoingOnToTheRight) {
    auto counter = startWith(7);
    EXPECT_EQ(counter->x(), 800);
    // A slot takes its width plus a gap of 10. Positions are counted back from the counter's
    // origin at 800: of seven slots, the first is at -7w, the fourth at -4w and the last at -w.
    // The second row therefore goes on from where the first ended instead of starting at the left
    // again.
    const double w = counter->slotAt(0)->width() + 10;
    for (int k = 1; k <= 7; ++k) {
        auto slot = counter->slotAt(k - 1);
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(slot->x(), -w * (7 - k + 1));
        EXPECT_EQ(slot->y() > 0, k > 3) << "slots 4 to 7 one row lower";
    }
    startWith(6);
    EXPECT_EQ(panel->counterMc()->slotAt(5)->y(), 0) << "six slots fit one row";
}

TEST_F(CounterTest, ABatchFillsSlotsAtOnceWithOneSoundAndOneStar) {
    startWith(6);
    // Only whole numbers name a slot, counted from 0: 0, 2 and 4 are filled, while "x" and 1.5 are
    // passed over.
    panel->batIncreaseBottomCounter(rt::Value::list({0, 2, "x", 1.5, 4}), note("done"));
    EXPECT_EQ(labels(), (std::vector<std::string>{"finish", "empty", "finish", "empty", "finish", "empty"}));
    EXPECT_EQ(starsGot(), 1) << "one test star for the call";
    EXPECT_EQ(dings(), 1);
    EXPECT_EQ(panel->counterMc()->Index(), 4);
    // The sound lasts 300 ms and the pause 500 ms, so the callback is due at 800 ms: not yet at
    // 700, done at 900.
    h.advance(300 + 400);
    EXPECT_TRUE(calls() == 0);
    h.advance(200);
    EXPECT_EQ(calls(), 1u) << "0.5 s after the sound";

    events.clear();
    panel->batIncreaseBottomCounter(rt::Value::list({"none"}), note("empty"));
    h.advance(550);
    EXPECT_EQ(calls(), 1u);
    EXPECT_EQ(dings(), 1) << "no slot, no sound";
    // The star is counted for the call and not for the slots, so even a batch that fills nothing
    // adds one.
    EXPECT_EQ(starsGot(), 2);
}

TEST_F(CounterTest, EverySlideStartsWithEmptySlotsWhileTheStarsKeepCounting) {
    auto counter = startWith(2);
    panel->increaseBottomCounter(note("a"));
    // The slide changes while the star is still on its way. Its star is counted already, since the
    // count goes up with the call and not with the landing: 1 here and 2 below make 3.
    control->go(1);
    EXPECT_FALSE(panel->counter_fla()->visible()) << "the star in flight is dropped";
    h.advance(3000);
    EXPECT_TRUE(calls() == 0) << "and its callback with it";
    control->go(0);
    EXPECT_EQ(labels(), (std::vector<std::string>{"empty", "empty"}));
    EXPECT_EQ(counter->Index(), 1);
    panel->increaseBottomCounter();
    panel->increaseBottomCounter();
    EXPECT_EQ(starsGot(), 3) << "above the total of 2";
    panel->restartSlide();
    EXPECT_EQ(starsGot(), 0);
}

TEST_F(CounterTest, TheSummaryShowsARowOfTheModulesStarsFilledToTheStarsWon) {
    struct Case {
        int slots;
        std::vector<bool> bouts;  // played on the go slide, in order
        int filled;
    };
    // The summary fills from the left by the number of wins, not by which bouts were won: win,
    // loss, win gives two filled slots and then an empty one. The number filled stops at the row's
    // length, as in the last case.
    const Case cases[] = {
        {3, {true, false, true}, 2},
        {5, {false, false, false, false, false}, 0},
        {2, {true, true}, 2},
        // The go slide played twice: four stars counted for a row of two.
        {2, {true, true, true, true}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slots);
        startWith(c.slots);
        for (std::size_t i = 0; i < c.bouts.size(); ++i) {
            // Once every slot has been used, the go slide is opened again to get empty ones. Only
            // the last case gets here, at its third bout.
            if (i == static_cast<std::size_t>(c.slots)) control->go(0);
            panel->increaseBottomCounter({}, c.bouts[i]);
            h.advance(3000);
        }
        control->go(1);
        ASSERT_EQ(labels(), std::vector<std::string>(static_cast<std::size_t>(c.slots), "empty"))
            << "the panel's row starts empty on the summary";

        auto summary = rt::make<data::symbols::Summary>();
        auto holder = rt::make<rt::Clip>();
        holder->setName("mcStars");
        // The holder has to be inside the summary before onCreate(), which looks for it and
        // decides whether it shows.
        summary->addChild(holder);
        summary->onCreate();
        // As the work flow sets up and plays an animation item: with every clip inside it.
        utils::Func::stopAnimation(summary, 1);
        utils::Func::playAnimation(summary, 1);
        h.advanceFrames(2);
        EXPECT_TRUE(holder->visible());
        auto row = std::dynamic_pointer_cast<rt::Container>(holder->getChildByName(data::symbols::Summary::STARS));
        ASSERT_TRUE(row);
        ASSERT_EQ(row->numChildren(), c.slots);
        for (int k = 0; k < c.slots; ++k) {
            auto slot = std::dynamic_pointer_cast<rt::Clip>(row->getChildAt(k));
            ASSERT_TRUE(slot);
            SCOPED_TRACE(k);
            EXPECT_EQ(slot->totalFrames(), 6) << "a slot of the module's own icon";
            if (k < c.filled) {
                EXPECT_EQ(slot->currentFrame(), 6) << "filled: the last frame of the fill";
            } else {
                EXPECT_EQ(slot->currentLabel(), CounterStatus::EMPTY);
            }
            if (k > 0) {
                EXPECT_GT(slot->x(), row->getChildAt(k - 1)->x()) << "left to right";
            }
        }
        if (c.slots > 1) {
            // One slot's width, from the spacing of the first two (a filled star may be wider).
            const double step = row->getChildAt(1)->x() - row->getChildAt(0)->x();
            // The step between two slots is one width plus the gap, and the gap is scaled with the
            // slots. A centred row has its left and right edges equally far from 0, so their sum
            // is 0: with a step of 50 and a width of 40, three slots at -70, -20 and 30 end at 70.
            const double width = step - data::symbols::Summary::STAR_GAP * row->getChildAt(0)->scaleX();
            EXPECT_NEAR(row->getChildAt(0)->x() + row->getChildAt(c.slots - 1)->x() + width, 0, 0.5)
                << "centred on the art's place for it";
        }
        // Sets the star count back to 0, so that the wins of this case are not added to the next
        // one.
        panel->restartSlide();
    }
}

TEST_F(CounterTest, TheSummaryOfAModuleWithoutStarsHidesItsRow) {
    startWith(0);
    control->go(1);
    auto summary = rt::make<data::symbols::Summary>();
    auto holder = rt::make<rt::Clip>();
    holder->setName("mcStars");
    summary->addChild(holder);
    summary->onCreate();
    // With no slots, onCreate() builds no row at all and hides the holder, before any frame is
    // played.
    EXPECT_FALSE(holder->getChildByName(data::symbols::Summary::STARS));
    EXPECT_FALSE(holder->visible());
}

TEST_F(CounterTest, ACommonIconHoldsReadyMadeSlots) {
    // With this setting the slots come from "CounterIcons" in the common bank and not from the
    // module's icon. It has to be made before startWith() builds the row.
    Config::defaultBottomCounter = "Moon";
    Global::bankCommon = std::make_shared<load::BankTable>();
    auto common = rt::make<load::Bank>();
    common->setItem("CounterIcons", rt::Value(domain->instantiate("test.Flat")));
    (*Global::bankCommon)[load::BankType::ANIMATION] = common;
    auto counter = startWith(4);
    ASSERT_EQ(counter->numChildren(), 4);
    // The names count from 1 and the slots from 0, so slot 2 is "Counter3".
    EXPECT_EQ(counter->slotAt(2)->name(), "Counter3");
    EXPECT_EQ(counter->slotAt(3)->totalFrames(), 1) << "the icon has three: the fourth is an empty clip";
}

TEST_F(CounterTest, WithoutAnIconTheSlotsAreEmptyAndCallbacksStillCome) {
    (*Global::bank)[load::BankType::ANIMATION] = rt::make<load::Bank>();
    startWith(2);
    panel->increaseBottomCounter(note("next"));
    // With no icon there is no flight and no sound to wait for, only the half second, yet the win
    // still counts as a star.
    h.advance(550);
    EXPECT_EQ(calls(), 1u);
    EXPECT_EQ(dings(), 0);
    EXPECT_EQ(starsGot(), 1);
}

TEST_F(CounterTest, NoSlotsCallBackAtOnceForWinsAndLaterForLosses) {
    startWith(0);
    panel->increaseBottomCounter(note("won"));
    // With no slots at all, a win behaves as it does on a full row: it calls back at once and
    // counts no star. A loss keeps its half second.
    EXPECT_EQ(calls(), 1u);
    panel->increaseBottomCounter(note("lost"), false);
    h.advance(550);
    EXPECT_EQ(calls(), 2u);
    EXPECT_EQ(starsGot(), 0);
}

}  // namespace
}  // namespace lorvane::testing
