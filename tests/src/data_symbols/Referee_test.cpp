// The referee overlays and the hidden item on their fixture art (tests/fixtures/templates24b/Referees.pkg),
// shown, read and leaving on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "src/WorkFlow.hpp"
#include "src/data/games/GameRoot.hpp"
#include "src/data/symbols/HiddenItem.hpp"
#include "src/data/symbols/Referee.hpp"
#include "src/data/symbols/RefereeNormal.hpp"
#include "src/data/symbols/RefereeStopwatch.hpp"
#include "src/data/symbols/RefereeStrategy.hpp"
#include "src/text/TextKaraoke.hpp"
#include "tests/src/data_games/ChoiceTemplateFixture.hpp"

namespace lorvane::data::symbols {
namespace {

using testing::games::ChoiceTemplateTest;

/// A game that only counts how the stopwatch drives it.
class TimedGame : public games::GameRoot {
    // Counts calls instead of playing, so a test can tell a first start, which needs start, from a
    // rerun, which goes through init as well.
    RT_OBJECT(TimedGame, games::GameRoot)

public:
    void init() override { ++inits; }
    void start() override { ++starts; }
    int inits = 0;
    int starts = 0;
};

// The arguments are the elapsed time, the start value, the change and the duration. Each row gives
// the share of the way covered at a share of the time, and it is tried on two scales so that the
// curve cannot depend on one duration or direction. At half of 2 seconds, going from 100 by -50, a
// share of 1.02 gives 49, one past the goal of 50; at three quarters 0.98 gives 51, just short of
// it.
TEST(RefereeBase, TheSlideInEaseOvershootsAndSettles) {
    struct Case {
        double f, covered;
    };
    for (const auto& c : {Case{0, 0}, Case{0.25, 0.51}, Case{0.5, 1.02}, Case{0.6, 1.004}, Case{0.75, 0.98}, Case{1, 1}}) {
        EXPECT_NEAR(RefereeBase::ease(c.f * 0.6, 0, 1, 0.6), c.covered, 1e-9) << c.f;
        EXPECT_NEAR(RefereeBase::ease(c.f * 2, 100, -50, 2), 100 - 50 * c.covered, 1e-9) << c.f;
    }
}

// Numbers below 1000 are padded to three digits with spaces between them, so 42 reads 0 4 2. A
// fourth digit has no place in that pattern, and 1000 comes out as the plain number.
TEST(RefereeStopwatch, TheClockShowsWholeSecondsDigitByDigit) {
    for (const auto& [seconds, text] : std::vector<std::pair<int, std::string>>{
             {0, "0 0 0"}, {7, "0 0 7"}, {42, "0 4 2"}, {123, "1 2 3"}, {999, "9 9 9"}, {1000, "1000"}})
        EXPECT_EQ(RefereeStopwatch::clockText(seconds), text) << seconds;
}

// Loads the referee art for each test and offers short ways to reach the named parts inside it.
// The referees are held statically, so whatever one test leaves in them would meet the next one
// unless TearDown empties them.
class RefereeTest : public ChoiceTemplateTest {
protected:
    static constexpr const char* FIXTURES = LORVANE_SOURCE_DIR "/tests/fixtures/templates24b";

    void SetUp() override {
        ChoiceTemplateTest::SetUp();
        load("Referees.pkg", "Referees.lang", FIXTURES);
    }
    // The overlays are cleaned up while they are still registered, then let go one by one. The
    // work flow slot and the avatar name are global too, and the tests below set them. The base
    // fixture goes last because the steps before it still work on what it set up.
    void TearDown() override {
        Referee::gc();
        Referee::setNormal(nullptr);
        Referee::setStrategy(nullptr);
        Referee::setStopwatch(nullptr);
        Referee::setHiddenItem(nullptr);
        Global::workFlowSlot().install(nullptr);
        Global::workFlowSlot().forget();
        Global::avatar.clear();
        ChoiceTemplateTest::TearDown();
    }

    // The holder must not be null. A child that is absent or is no container gives a null pointer,
    // which the callers here use without checking.
    static rt::Ptr<rt::Container> part(const rt::Ptr<rt::Container>& holder, const char* name) {
        return std::dynamic_pointer_cast<rt::Container>(holder->getChildByName(name));
    }
    static rt::Ptr<rt::TextField> field(const rt::Ptr<rt::Container>& holder) {
        return std::dynamic_pointer_cast<rt::TextField>(holder->getChildByName("txt"));
    }
    static rt::Ptr<rt::TextField> bubbleField(const RefereeBase& referee) { return field(part(referee.referee(), "topic")); }
    // The last child of the root is drawn above its siblings, so being on top means being that
    // very object, not just being on the root. An empty root counts as not on top.
    [[nodiscard]] bool onTop(const rt::DisplayObject& overlay) const {
        return root->numChildren() > 0 && root->getChildAt(root->numChildren() - 1).get() == &overlay;
    }
    // The callback keeps a reference to the counter, so the counter has to live for as long as the
    // callback may still run.
    rt::Value counter(int& calls) {
        return rt::Value(rt::Callback::from([&calls] { ++calls; }));
    }
};

// Both kinds go through the same life: shown with a text id, sliding in, reading, then leaving and
// calling back once. Running them in one loop holds the two to the same timing, and the
// differences in their bubbles are checked after it.
TEST_F(RefereeTest, NormalAndStrategyRefereesSlideInReadAndLeaveOnce) {
    const std::vector<rt::Ptr<RefereeBase>> referees{Referee::normal(), Referee::strategy()};
    for (const auto& referee : referees) {
        ASSERT_TRUE(referee->referee()) << "made from the fixture's art";
        int calls = 0;
        referee->callBack = counter(calls);
        referee->show(rt::Value("REF_GO"));
        EXPECT_TRUE(onTop(*referee));
        EXPECT_EQ(referee->getChildAt(0).get(), referee->bg_mask().get()) << "the blocker lies under the referee";
        EXPECT_EQ(bubbleField(*referee)->text(), "Count the stars, then tap Done!");
        const double from = referee->referee()->x();
        // The referee starts its own width plus 40 to the right of its resting place at x 0, so it
        // has that whole distance to slide.
        EXPECT_NEAR(from, referee->referee()->width() + 40, 1e-9);

        // The three looks follow the easing curve. At half time 1.02 of the distance is covered,
        // which puts x a little below 0; at three quarters 0.98 is covered, so x is above 0 again;
        // by 780 ms in total it rests on exactly 0.
        h.advance(330);
        EXPECT_LT(referee->referee()->x(), 0) << "past its place at half time";
        h.advance(150);
        EXPECT_GT(referee->referee()->x(), 0) << "short of it at three quarters";
        h.advance(300);
        EXPECT_EQ(referee->referee()->x(), 0);
        EXPECT_EQ(field(referee->referee())->text(), "Count the stars, then tap Done!") << "the referee's own field";
        if (referee == referees.front()) h.writePng(LORVANE_BINARY_DIR "/referee_normal.png");
        else h.writePng(LORVANE_BINARY_DIR "/referee_strategy.png");

        // This brings the total to 1880 ms with the referee still up, and the next 300 ms take it
        // past the end. The two looks together pin the moment of leaving between 1880 and 2180 ms.
        h.advance(1100);  // the reading's end hold, then most of the second
        EXPECT_TRUE(referee->parent()) << "up until a second after the reading";
        EXPECT_EQ(calls, 0);
        h.advance(300);
        EXPECT_FALSE(referee->parent());
        EXPECT_FALSE(referee->bg_mask()->parent());
        EXPECT_EQ(calls, 1);
        // A long wait after leaving shows that no timer is left behind to call back a second time.
        h.advance(3000);
        EXPECT_EQ(calls, 1);
    }
    // The normal referee's bubble fits its text; the strategy's keeps the art's sizes.
    auto normal = Referee::normal();
    // The background is 550 wide for a field of 500, which leaves 25 on either side, and its
    // height follows the field with 15 to spare.
    normal->show(rt::Value("REF_GO"));
    auto txt = bubbleField(*normal);
    auto background = part(normal->referee(), "topic")->getChildByName("mc");
    EXPECT_EQ(txt->width(), 500);
    EXPECT_EQ(txt->x(), 25);
    EXPECT_EQ(background->width(), 550);
    EXPECT_EQ(background->height(), txt->height() + 15);
}

TEST_F(RefereeTest, AWideTextWidensTheNormalBubbleToTheLeft) {
    auto referee = Referee::normal();
    referee->show(rt::Value("REF_LONG"));
    auto txt = bubbleField(*referee);
    auto background = part(referee->referee(), "topic")->getChildByName("mc");
    // Guards the sums below: with a text that fits in 500 the excess would not be positive and the
    // test would show nothing about widening.
    ASSERT_GT(txt->textWidth() + 10, 500);
    // The field needs the text width plus 10. A text 590 wide needs 600, so the excess is 100: x
    // goes from 25 to -75, the right edge stays at 525 and the background grows to 650.
    const double excess = txt->textWidth() + 10 - 500;
    EXPECT_NEAR(txt->x(), 25 - excess, 1e-9);
    EXPECT_NEAR(txt->x() + txt->width(), 525, 1e-9) << "the right edge stays";
    EXPECT_NEAR(background->width(), 550 + excess, 1e-9);
    h.advance(800);
    h.writePng(LORVANE_BINARY_DIR "/referee_wide.png");
}

// Follows one stopwatch through start, end, reset, a slide change and another start, with the game
// counting the calls it gets. The steps build on each other: the clock readings and the call
// counts carry on from one part to the next.
TEST_F(RefereeTest, StopwatchStartsTheGameClocksItAndRunsItAgainOnReset) {
    auto flow = rt::make<WorkFlow>();
    // The flow must be in the global slot before the reset, which moves it; the test keeps its own
    // pointer to read the index back.
    Global::workFlowSlot().install([flow] { return rt::Ptr<rt::Object>(flow); });
    (void)Global::workFlowSlot().get();
    auto game = rt::make<TimedGame>();
    // This is the index the flow is expected to stand at after the reset.
    game->setWfIndex(2);
    root->addChild(game);
    auto stopwatch = Referee::stopwatch();
    ASSERT_TRUE(stopwatch->timer());
    auto control = part(stopwatch->referee(), "control");
    auto clock = field(stopwatch->timer());

    stopwatch->start(game);
    EXPECT_TRUE(onTop(*stopwatch));
    EXPECT_EQ(field(control)->text(), "Start");
    EXPECT_EQ(bubbleField(*stopwatch)->text(), "Press Start when you are ready.");
    EXPECT_EQ(clock->text(), "0 0 0");
    EXPECT_EQ(stopwatch->referee()->x(), RefereeStopwatch::START_X);
    // At 700 ms the referee is still reading and the tap must do nothing. After 600 ms more the
    // same control accepts it, so the control opens somewhere between 700 and 1300 ms.
    h.advance(700);
    tap(control);
    EXPECT_EQ(game->starts, 0) << "no tap while the referee reads";
    h.advance(600);
    h.moveTo(0, 0);
    tap(control);
    EXPECT_EQ(game->starts, 1);
    EXPECT_FALSE(stopwatch->referee()->visible());
    EXPECT_FALSE(stopwatch->bg_mask()->parent()) << "the game below takes input";
    EXPECT_TRUE(stopwatch->parent()) << "the clock stays";
    h.advance(7000);
    EXPECT_EQ(clock->text(), "0 0 7");
    h.writePng(LORVANE_BINARY_DIR "/referee_stopwatch_running.png");

    // The screen sets the bubble's text for the end; "Reset" reads it and leaves it on the bubble.
    part(stopwatch->referee(), "topic")->fields().set("id", "SW_DONE");
    stopwatch->end();
    EXPECT_EQ(field(control)->text(), "Reset");
    EXPECT_EQ(bubbleField(*stopwatch)->text(), "Good! Can you be faster?");
    // Longer than a second, so a clock still running would have moved on from 7 by now.
    h.advance(1400);
    EXPECT_EQ(clock->text(), "0 0 7") << "the clock stopped at the end";
    EXPECT_EQ(bubbleField(*stopwatch)->text(), "Good! Can you be faster?");
    h.writePng(LORVANE_BINARY_DIR "/referee_stopwatch_reset.png");
    tap(control);
    EXPECT_EQ(panel->btnNext->calls.back(), "hide");
    EXPECT_EQ(flow->getIndex(), 2) << "the flow stands at the game's item + 1";
    // One init against two starts: the run after the reset sets the game up again before starting
    // it.
    EXPECT_EQ(game->inits, 1);
    EXPECT_EQ(game->starts, 2);
    // Three seconds after the reset the clock shows 3 and not 10, so the new run counts from zero.
    h.advance(3000);
    EXPECT_EQ(clock->text(), "0 0 3");

    // A slide change removes every karaoke; the stopwatch, kept for the run, still reads and opens.
    text::TextKaraoke::gc();
    // The stopwatch object survives this, and the test goes on using its pointer: it is taken off
    // the root, its clock holds at 3, and a later start puts it to work again.
    Referee::gc();
    EXPECT_FALSE(stopwatch->parent());
    h.advance(2000);
    EXPECT_EQ(clock->text(), "0 0 3") << "the clock stopped with the slide";
    stopwatch->start(game);
    h.advance(1300);
    tap(control);
    EXPECT_EQ(game->starts, 3);
}

// Takes the item from being set up on a screen, through the tap and the rise, to its leaving, then
// tries to find it again and to set it up on a screen that has none.
TEST_F(RefereeTest, HiddenItemIsFoundOnceAndRisesWithTheAvatarsPrize) {
    installAudio();  // a player whose bank lacks "hiddenItem"
    // The capital letter matters: the prize is expected on the label owl, so the name is lowered
    // before it is used as a frame label.
    Global::avatar = "Owl";
    auto screen = std::dynamic_pointer_cast<rt::Container>(rt::ClassDomain::main()->instantiate("test.GameScreen"));
    root->addChild(screen);
    auto star = screen->getChildByName("hiddenClick");
    auto item = Referee::hiddenItem();
    ASSERT_TRUE(item->hiddenItem());
    int calls = 0;
    item->callBack = counter(calls);
    // Cleared just before init, so the first two traces are the ones init writes and can be
    // checked by position.
    h.clearTraces();
    item->init(screen);
    ASSERT_EQ(h.traces().size(), 2u);
    EXPECT_EQ(h.traces()[0].rfind("Set clickable itme ", 0), 0u);
    EXPECT_TRUE(h.traces()[0].ends_with(" by invoke [init].")) << h.traces()[0];
    EXPECT_EQ(h.traces()[1], "Add Click event to clickable hidden item in game instance.");

    tap(star);
    EXPECT_FALSE(star->visible());
    EXPECT_TRUE(onTop(*item));
    auto prize = item->hiddenItem();
    EXPECT_EQ(prize->currentLabel(), "owl");
    EXPECT_EQ(prize->x(), 788);
    EXPECT_EQ(prize->y(), 640);
    // The prize starts at y 640 and is still on its way at 330 ms; 400 ms later it stands at its
    // final height, with the callback not yet run.
    h.advance(330);
    h.writePng(LORVANE_BINARY_DIR "/hidden_item_rising.png");
    h.advance(400);
    EXPECT_EQ(prize->y(), HiddenItem::RISE_TO_Y);
    EXPECT_EQ(calls, 0);
    h.advance(1100);  // "hiddenItem" (not in the bank: ended at once), then a second
    EXPECT_FALSE(item->parent()) << "a missing sound does not leave the module blocked";
    EXPECT_EQ(calls, 1);
    EXPECT_NE(std::find_if(h.traces().begin(), h.traces().end(),
                           [](const std::string& line) { return line.find("no sound \"hiddenItem\"") != std::string::npos; }),
              h.traces().end());

    // The star was hidden by the first tap, so this one must not bring the prize up or call back
    // again.
    tap(star);
    h.advance(2000);
    EXPECT_EQ(calls, 1) << "found once";

    // A screen without "hiddenClick" keeps the former click item.
    h.clearTraces();
    // One trace instead of two, because there is no click item to add a listener to.
    item->init(rt::make<rt::Clip>());
    EXPECT_EQ(h.traces().size(), 1u);
    EXPECT_EQ(item->clickItem().get(), star.get());
}

}  // namespace
}  // namespace lorvane::data::symbols
