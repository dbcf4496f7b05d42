/*
 * Drives the control panel through a short lesson and checks which buttons show, where they lead
 * and what a slide change, a replay, an exit or the module's end leaves behind. A test calls
 * start() with its slides, moves with control->go() or a click, then reads the panel's parts, the
 * flow's items, the events written by note() and the tracked counts. Part of the state is global,
 * so settings that shape the panel, such as teacher mode, are made before start(). Slide indexes
 * count from 0, while the screen counter counts from 1.
 */
#include <gtest/gtest.h>

#include "src/TrackingDataItem.hpp"
#include "src/data/symbols/HiddenItem.hpp"
#include "src/data/symbols/Referee.hpp"
#include "src/data/symbols/RefereeNormal.hpp"
#include "src/utils/Delay.hpp"
#include "src/display/AudioPanel.hpp"
#include "src/display/ButtonControlAudioReplay.hpp"
#include "src/display/ButtonControlBack.hpp"
#include "src/display/ButtonControlExit.hpp"
#include "src/display/ButtonControlGo.hpp"
#include "src/display/ButtonControlHelp.hpp"
#include "src/display/ButtonControlHelp2.hpp"
#include "src/display/ButtonControlNext.hpp"
#include "src/display/ButtonControlRepeat.hpp"
#include "src/display/ButtonControlReplay.hpp"
#include "src/display/ButtonControlShow.hpp"
#include "src/display/ButtonControlStartAgain.hpp"
#include "src/display/ButtonControlTryAgain.hpp"
#include "src/display/ButtonControlVolumn.hpp"
#include "src/display/ButtonControlWrite.hpp"
#include "src/display/Counter.hpp"
#include "src/display/ExitShow.hpp"
#include "src/display/MainTitle.hpp"
#include "src/display/MessageBox.hpp"
#include "src/display/TeacherPanel2.hpp"
#include "tests/src/display/PanelFixture.hpp"

namespace lorvane::testing {
namespace {

using display::ControlPanel;
using Items = std::vector<std::pair<std::string, std::string>>;
using Slide = std::pair<std::string, Items>;

class ControlPanelTest : public PanelFixture {
protected:
    /// intro (speech), show (speech), go (speech, game, func), write (speech), sum (speech).
    static std::vector<Slide> lesson() {
        // The tests rely on these positions: intro is 0, show 1, go 2, write 3 and sum 4. Only
        // slide 2 has a game, which is what makes Next wait there.
        return {{"intro", {{"speech", "s1"}}},
                {"show", {{"speech", "s2"}}},
                {"go", {{"speech", "s3"}, {"game", "G001"}, {"func", "sNext"}}},
                {"write", {{"speech", "s4"}}},
                {"sum", {{"speech", "s5"}}}};
    }

    // The bar's horizontal scale is the part of the lesson reached, from 0 to 1. On slide 1 of
    // five it is 2 / 5 = 0.4.
    [[nodiscard]] double barScale() const { return panel->progressBar()->getChildByName("bar")->scaleX(); }
};

TEST_F(ControlPanelTest, TakesItsPartsFromTheArt) {
    auto p = start(lesson());
    EXPECT_EQ(p->btnNext()->parent(), p->studentPanel());
    EXPECT_EQ(p->btnHelp()->parent(), p);
    EXPECT_EQ(p->btnHelp()->btnHelp2()->parent(), p);
    EXPECT_EQ(p->audioPanel()->parent(), p);
    EXPECT_EQ(p->btnExitShow()->btnExit()->parent(), p->btnExitShow());
    EXPECT_EQ(p->teacherPanel()->btnTeacherTest()->parent(), p->teacherPanel());
    EXPECT_EQ(p->get("btnNext").as<display::ButtonControlNext>(), p->btnNext());
    EXPECT_TRUE(p->visible());
    EXPECT_FALSE(p->gameDebugPanel()->visible());
    EXPECT_FALSE(p->teacherPanel()->visible()) << "teacher mode is off";
}

TEST_F(ControlPanelTest, ABarePanelWorksWithoutItsArt) {
    // The domain is taken away before install(), so the panel made there finds no art and has to
    // work with parts of its own. The other globals are set again because resetVar() comes first.
    Global::setMainDomain(nullptr);
    Global::resetVar();
    Global::initialize();
    Global::setBaseContainer(base);
    Global::setModule(root);
    Global::setModuleName(MODULE);
    ControlPanel::install();
    auto bare = Global::controlPanel<ControlPanel>();
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->btnNext()->parent(), nullptr) << "a stand-in is never on screen";
    bare->initiateSlide({0});
    bare->changeSlide();
    bare->increaseBottomCounter(note("done"));
    h.advance(600);
    // The counter shows the position plus one over the number of slides, so slide 0 of an empty
    // lesson reads 1/0. The bar would divide by that same zero, and has to stay at 0 instead.
    EXPECT_EQ(bare->screenNo()->text(), "1/0");
    EXPECT_EQ(bare->progressBar()->getChildByName("bar")->scaleX(), 0) << "no slides: no division";
}

TEST_F(ControlPanelTest, ButtonStatesFollowTheSlide) {
    struct Case {
        int slide;
        const char* counter;
        bool next, back, nextDisabled, backDisabled;
        double bar;
    };
    // Each row visits its slide for the first time. That matters for slide 2: on a second visit
    // Next would show at once and the row would fail. Next is held back for two different reasons
    // here, an unfinished game on slide 2 and the end of the lesson on slide 4.
    const Case cases[] = {
        {0, "1/5", true, false, false, true, 0.2},   // no game: Next at once
        {1, "2/5", true, true, false, false, 0.4},
        {2, "3/5", false, true, true, false, 0.6},   // a game: Next waits for its end
        {4, "5/5", false, true, true, false, 1.0},   // the last slide
    };
    start(lesson());
    EXPECT_EQ(panel->mainTitle()->txt()->text(), "");
    for (const auto& c : cases) {
        control->go(c.slide);
        SCOPED_TRACE(c.counter);
        EXPECT_EQ(panel->screenNo()->text(), c.counter);
        EXPECT_EQ(panel->btnNext()->visible(), c.next);
        EXPECT_EQ(panel->btnBack()->visible(), c.back);
        EXPECT_EQ(panel->btnNextDisable()->visible(), c.nextDisabled);
        EXPECT_EQ(panel->btnBackDisable()->visible(), c.backDisabled);
        EXPECT_DOUBLE_EQ(barScale(), c.bar);
        EXPECT_TRUE(panel->btnStartAgain()->visible());
        EXPECT_FALSE(panel->inGame());
    }
}

TEST_F(ControlPanelTest, NextPulsesWhenAGameShowsItAndNotOnASeenSlide) {
    start(lesson());
    EXPECT_FALSE(panel->btnNext()->attention()) << "a slide without a game shows Next still";
    control->go(2);
    // Showing Next while a game is on is what makes it pulse. On slide 0 it was shown with no
    // game, so it stayed still.
    panel->setInGame(true);
    panel->btnNext()->show();  // the game's end
    EXPECT_TRUE(panel->btnNext()->attention());
    // Leaving and coming back makes slide 2 a seen slide: Next is there without waiting for the
    // game, and without the pulse.
    control->go(3);
    control->go(2);
    EXPECT_TRUE(panel->btnNext()->visible()) << "a game slide seen before shows Next at once";
    EXPECT_FALSE(panel->btnNext()->attention());
    // The restart empties the record of seen slides, so the next visit to slide 2 counts as a
    // first one and hides Next again.
    panel->restartSlide();
    control->go(2);
    EXPECT_FALSE(panel->btnNext()->visible()) << "the restart forgot the seen slides";
}

TEST_F(ControlPanelTest, NextsPulseStopsUnderThePointerAndGoesOnAfter) {
    start(lesson());
    control->go(2);
    auto next = panel->btnNext();
    next->show();
    // A few frames run first, so that the pulse is known to be playing before the pointer stops
    // it.
    h.advanceFrames(3);
    ASSERT_TRUE(next->upMc()->isPlaying());
    const rt::Rectangle b = next->getBounds(nullptr);
    // The bounds are in the button's own coordinates and need not begin at (0, 0), so their origin
    // is added to half the size before the point is turned into a stage position for the pointer.
    const rt::Point centre = next->localToGlobal({b.x + b.width / 2, b.y + b.height / 2});
    h.moveTo(centre.x, centre.y);
    EXPECT_FALSE(next->upMc()->isPlaying());
    h.moveTo(400, 100);
    EXPECT_TRUE(next->upMc()->isPlaying());
    // Go is put into its flashing state by hand, to show that the slide change itself puts it back
    // to "_up".
    panel->btnGo()->gotoAndStop("_flash");
    control->go(3);
    EXPECT_EQ(panel->btnGo()->currentLabel(), "_up") << "the slide change ends Go's attention";
}

TEST_F(ControlPanelTest, TeacherModeShowsNextOnEveryButTheLastSlide) {
    Config::teacherMode = true;
    start(lesson());
    EXPECT_TRUE(panel->teacherPanel()->visible());
    EXPECT_FALSE(panel->teacherPanel()->btnTeacherBack()->visible());
    // Slide 2 has an unfinished game, which would hide Next from a student. Teacher mode lifts
    // that wait, but not the stop at the last slide.
    control->go(2);
    EXPECT_TRUE(panel->btnNext()->visible());
    control->go(4);
    EXPECT_FALSE(panel->btnNext()->visible());
    EXPECT_TRUE(panel->btnNextDisable()->visible());
}

TEST_F(ControlPanelTest, NavigationButtonsReachTheirSlides) {
    struct Case {
        const char* name;
        int from;
        // The table is filled before start() runs, so a row holds a function that fetches its
        // button from the panel at click time. The function also brings the different button
        // classes to one common type.
        std::function<rt::Ptr<rt::DisplayObject>(ControlPanel&)> button;
        int to;
    };
    // Every row starts on a slide other than its target, so a click that did nothing would be
    // noticed. Back and Next go by one step, while Show, Go and Write go straight to the slide of
    // that name: from 4, Show leads to 1.
    const std::vector<Case> cases = {
        {"Next", 0, [](ControlPanel& p) { return p.btnNext(); }, 1},
        {"Back", 3, [](ControlPanel& p) { return p.btnBack(); }, 2},
        {"Show", 4, [](ControlPanel& p) { return p.btnShow(); }, 1},
        {"Go", 0, [](ControlPanel& p) { return p.btnGo(); }, 2},
        {"Write", 0, [](ControlPanel& p) { return p.btnWrite(); }, 3},
        {"Start again", 3, [](ControlPanel& p) { return p.btnStartAgain(); }, 0},
    };
    start(lesson());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        control->go(c.from);
        click(c.button(*panel));
        EXPECT_EQ(Global::idSldObj(), c.to);
    }
    EXPECT_TRUE(traced("go show slide"));
    // Start again is the last row, so this reads the count after the restart has run, and the
    // press that caused the restart is still in it.
    EXPECT_EQ(tracked(TrackingDataItem::BTN_START_AGAIN_PRESSED).toInt(), 1) << "the restart keeps its own count";
}

TEST_F(ControlPanelTest, AnOpenMessageBoxHoldsNextInTheSideBand) {
    display::MessageBox::install();
    start(lesson());
    auto next = panel->btnNext();
    // Where the app's art puts Next: beside the stage, in the band right of its 800 points.
    next->setX(next->x() + 893 - next->localToGlobal({0, 0}).x);
    const rt::Rectangle b = next->getBounds(nullptr);
    // This is the left edge of the button, not its origin. With it beyond 800 the whole button
    // lies in the side band, so the click below cannot land on the stage proper.
    ASSERT_GT(next->localToGlobal({b.x, b.y}).x, 800);
    ASSERT_TRUE(display::MessageBox::show({}, "Thank you.", "", display::MessageBoxButtons::OK,
                                          display::MessageBoxIcon::INFORMATION));
    click(next);
    EXPECT_EQ(Global::idSldObj(), 0) << "the box stays modal over the whole visible area";
    // The same click works once the box is gone, which proves that the box held it back and not
    // the button's unusual place.
    display::MessageBox::gc();
    click(next);
    EXPECT_EQ(Global::idSldObj(), 1);
}

TEST_F(ControlPanelTest, TeacherButtonsReachTheirSlides) {
    Config::teacherMode = true;
    std::vector<Slide> slides = lesson();
    // The new slide goes in at index 3 and moves write to 4 and sum to 5. The teacher's test
    // button has to find it there.
    slides.insert(slides.begin() + 3, {"act", {{"speech", "a1"}}});
    start(slides);
    h.advanceFrames(1);
    auto teacher = panel->teacherPanel();
    teacher->setX(0);  // open
    click(teacher->btnTeacherNext());
    EXPECT_EQ(Global::idSldObj(), 1);
    click(teacher->btnTeacherTest());
    EXPECT_EQ(Global::idSldObj(), 3);
    click(teacher->btnTeacherRestart());
    EXPECT_EQ(Global::idSldObj(), 0);
    EXPECT_EQ(tracked(TrackingDataItem::BTN_START_AGAIN_PRESSED).toInt(), 0) << "the teacher's restart counts nothing";
}

TEST_F(ControlPanelTest, AMainHookTakesTheButtonOverButTheCountStays) {
    start(lesson());
    int runs = 0;
    const rt::Value hook(rt::Callback::from([&runs] { ++runs; }));
    panel->btnNext()->setClickFunc(hook);
    panel->btnStartAgain()->setClickFunc(hook);
    // Start again is shown but not clicked on this slide; its click comes after the slide change.
    panel->btnStartAgain()->show();
    click(panel->btnNext());
    EXPECT_EQ(Global::idSldObj(), 0);
    control->go(1);
    // The hook is set anew on this slide, since a slide change clears hooks, as the last check
    // shows for Next. Two clicks, one on each button, give the two runs counted below.
    panel->btnStartAgain()->setClickFunc(hook);
    click(panel->btnStartAgain());
    EXPECT_EQ(Global::idSldObj(), 1) << "no restart";
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(tracked(TrackingDataItem::BTN_START_AGAIN_PRESSED).toInt(), 1);
    EXPECT_TRUE(panel->btnNext()->clickFunc().isNil()) << "the slide change cleared Next's hooks";
}

TEST_F(ControlPanelTest, NavigationDoesNothingWithoutAModuleRoot) {
    start(lesson());
    Global::setModule(nullptr);
    panel->goNextSlide();
    panel->goSlideByName("go");
    // The single change is the one made by start(). Without a module root, neither going on nor
    // going by name adds another.
    EXPECT_EQ(control->changes, 1);
}

TEST_F(ControlPanelTest, ReplayRebuildsEveryItemFromTheFirstGame) {
    Items items = {{"speech", "s1"}, {"game", "G001"}};
    // With the speech and the game in front, the list has 2 + 60 = 62 items, and the last one,
    // "after59", sits at index 61.
    for (int i = 0; i < 60; ++i) items.emplace_back("speech", "after" + std::to_string(i));
    start({{"go", items}, {"sum", {{"speech", "s9"}}}});
    // Kept from before the replay, to tell a rebuilt game from the old one used again.
    const auto firstGame = flow->items[1]->obj;
    panel->btnReplay()->show();
    click(panel->btnReplay());
    ASSERT_EQ(flow->items.size(), 62u) << "a long slide replays whole";
    EXPECT_EQ(flow->items[61]->param.asDict().get("name").toString(), "after59");
    EXPECT_NE(flow->items[1]->obj, firstGame) << "a new game";
    // The record holds the game once, so building the slide did not start it and the replay
    // started it a single time.
    EXPECT_EQ(flow->started, std::vector<std::string>{"G001"});
    EXPECT_FALSE(panel->btnReplay()->visible());
    EXPECT_FALSE(panel->btnNext()->visible());
    EXPECT_EQ(screenCount("S1", TrackingDataItem::BTN_REPLAY_PRESSED).toInt(), 1);
}

TEST_F(ControlPanelTest, TryAgainWithoutAGameReplaysNothing) {
    start(lesson());
    panel->btnTryAgain()->show();
    // Slide 0 has one speech and no game. The click still hides the button and is counted, but the
    // flow keeps its one item and starts nothing.
    click(panel->btnTryAgain());
    EXPECT_TRUE(flow->started.empty());
    EXPECT_EQ(flow->items.size(), 1u);
    EXPECT_FALSE(panel->btnTryAgain()->visible());
    EXPECT_EQ(tracked(TrackingDataItem::BTN_TRY_AGAIN_PRESSED).toInt(), 1);
}

TEST_F(ControlPanelTest, ExitAsksAndFreezesThePanels) {
    start(lesson());
    int closes = 0;
    // The hook stands in for closing the application, so an exit only adds to a counter that the
    // test can read.
    utils::Func::exitHooks.closeApplication = [&closes] { ++closes; };
    click(panel->btnExit());
    auto overlay = panel->btnExitShow();
    ASSERT_TRUE(overlay->visible());
    EXPECT_TRUE(panel->backMask()->visible());
    // The highest child index is drawn last, so the overlay lies above the mask and the rest of
    // the panel.
    EXPECT_EQ(panel->getChildIndex(overlay.get()), panel->numChildren() - 1);
    click(panel->btnNext());
    EXPECT_EQ(Global::idSldObj(), 0) << "the student panel is frozen";
    // Play withdraws the question and lifts the mask without closing anything; the single close
    // counted at the end comes from the second round.
    click(overlay->btnPlay());
    EXPECT_FALSE(overlay->visible());
    EXPECT_FALSE(panel->backMask()->visible());
    click(panel->btnExit());
    click(overlay->btnExit());
    EXPECT_EQ(closes, 1);
}

TEST_F(ControlPanelTest, DirectExitLeavesAtOnceAndShowsTheArrowsLater) {
    start(lesson());
    int closes = 0, before = 0;
    utils::Func::exitHooks.closeApplication = [&closes] { ++closes; };
    // This hook belongs to the overlay's exit button, yet it must also run when a direct exit
    // skips the overlay.
    panel->btnExitShow()->btnExit()->setClickBeforeFunc(rt::Value(rt::Callback::from([&before] { ++before; })));
    panel->setDirectlyExit(true);
    // The arrows come with a delay: none at 400 ms, there by 600 ms.
    h.advance(400);
    EXPECT_FALSE(panel->mcArrows()->visible());
    h.advance(200);
    EXPECT_TRUE(panel->mcArrows()->visible());
    EXPECT_EQ(panel->mcArrows()->x(), 730);
    click(panel->btnExit());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(before, 1);
    EXPECT_FALSE(panel->btnExitShow()->visible());

    // Here the slide changes before the arrows are due. A second later they would long have
    // appeared if their wait had gone on, and the direct exit itself is off again.
    panel->setDirectlyExit(true);
    control->go(1);
    h.advance(1000);
    EXPECT_FALSE(panel->mcArrows()->visible()) << "the slide change dropped the pending arrows";
    EXPECT_FALSE(panel->directlyExit());
}

TEST_F(ControlPanelTest, ASlideChangeDropsWhatTheSlideScheduled) {
    start(lesson());
    addSound("long", 3000);
    audio->playSound("long");
    // One thing of each kind is left pending on purpose: a playing sound, the shade, a delayed
    // tween call, a delay and a button hook. The slide change has to end them all.
    utils::Func::addShade();
    utils::Tween::delayedCall(1, note("tween").asCallback());
    utils::Delay::timeInterval(note("delay").asCallback(), 300);
    panel->btnRepeat()->setClickFunc(note("hook"));
    control->go(1);
    h.advance(2000);
    // Entries beginning with "start@" or "complete@" come from the audio player and are allowed.
    // Any other entry would be a "tween", "delay" or "hook" callback that outlived its slide.
    for (const auto& e : events) EXPECT_TRUE(e.rfind("start@", 0) == 0 || e.rfind("complete@", 0) == 0) << e;
    EXPECT_TRUE(audio->keys().empty()) << "all audio stopped";
    EXPECT_FALSE(utils::Func::addShadeFlag) << "the shade is down";
    EXPECT_TRUE(panel->btnRepeat()->clickFunc().isNil());
    EXPECT_FALSE(panel->btnRepeat()->visible());
}

TEST_F(ControlPanelTest, ASlideChangeTakesTheOverlaysDown) {
    start(lesson());
    auto referee = rt::make<data::symbols::RefereeNormal>();
    auto item = rt::make<data::symbols::HiddenItem>();
    data::symbols::Referee::setNormal(referee);
    data::symbols::Referee::setHiddenItem(item);
    referee->show(rt::Value("s1"));
    item->show();
    ASSERT_TRUE(referee->parent());
    ASSERT_TRUE(item->parent());
    control->go(1);
    EXPECT_FALSE(referee->parent());
    EXPECT_FALSE(item->parent());
    EXPECT_FALSE(referee->bg_mask()->parent());
    // Both objects sit in static slots that outlive the test, so the slots are emptied to keep
    // later tests from finding them.
    data::symbols::Referee::setNormal(nullptr);
    data::symbols::Referee::setHiddenItem(nullptr);
}

TEST_F(ControlPanelTest, WithoutModuleBanksNoDelayIsCancelled) {
    start(lesson());
    // The banks go away after the lesson has started but before the delay is set. In that state
    // the clearing leaves delays alone, so this one fires after its 300 ms and is the only event.
    Global::bank.reset();
    utils::Delay::timeInterval(note("delay").asCallback(), 300);
    panel->clearForSlideChange();
    h.advance(500);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().rfind("delay@", 0), 0u);
}

TEST_F(ControlPanelTest, ModuleEndClearsTheFlowAndHidesThePanel) {
    start(lesson());
    // Leaving from slide 3 makes the return to index 0 and to "1/5" a real change and not the
    // starting state.
    control->go(3);
    panel->gc();
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(Global::idSldObj(), 0);
    EXPECT_EQ(flow->cleared, 1);
    EXPECT_EQ(panel->screenNo()->text(), "1/5");
}

}  // namespace
}  // namespace lorvane::testing
