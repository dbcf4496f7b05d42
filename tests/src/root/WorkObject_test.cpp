/*
 * Follows single work items of each kind (speech, static speech, game, animation, operation) from
 * being added to the queue until they complete and release the next one. Most tests fill the queue
 * by hand, put a marking operation behind the item under test, declare the queue built and start
 * it. A new entry in root->marks then proves that the item completed, and the harness supplies the
 * time and frames that pass in between. The last tests build from slide XML instead, to check how
 * items are matched to the speech clips of a slide.
 */
#include "src/WorkObject.hpp"

#include "runtime/core/Error.hpp"
#include "src/display/ButtonControl.hpp"
#include "src/events/GameEvent.hpp"
#include "src/utils/Delay.hpp"
#include "tests/src/LessonFixture.hpp"

namespace lorvane {
namespace {

using testing::LessonTest;

/// The smallest game of the game contract: it records what the work item calls and sends its events
/// when told.
class TinyGame : public rt::Clip {
    RT_OBJECT(TinyGame, rt::Clip)

public:
    // The methods are registered by name so that the work item can call them through the runtime.
    // Each one just appends its own name to calls, which makes the order of calls visible.
    static void describe(rt::ClassBuilder<TinyGame>& b) {
        auto note = [](const char* what) {
            // Captures the bare pointer, which is fine for the string literals passed below
            // because they live as long as the program.
            return [what](TinyGame& g, const rt::Args&) {
                g.calls.emplace_back(what);
                return rt::Value();
            };
        };
        b.method("init", note("init"))
            .method("isStart", note("isStart"))
            .method("introInit", note("introInit"))
            .method("showInit", note("showInit"))
            .method("custom", note("custom"))
            .method("gc", note("gc"));
    }
    // Dispatching is immediate, so a test can check the effect of the event on the very next line.
    void send(const char* type) { dispatchEvent(rt::make<events::GameEvent>(type)); }
    std::vector<std::string> calls;
};

class WorkObjectTest : public LessonTest {
protected:
    rt::Ptr<WorkFlow> flow() { return Global::workFlow(); }
    rt::Value params(std::initializer_list<std::pair<std::string, rt::Value>> entries) { return rt::Value::dict(entries); }
    // The operation mark does not complete itself, so the queue stops on it. Items behind it run
    // only after another call or event completes it.
    void then(const std::string& mark) { flow()->addObj("func", params({{"name", "mark"}, {"param", mark}})); }
};

TEST_F(WorkObjectTest, SpeechShowsAfterHalfASecondSpeaksAndHidesThenTheNextItemRuns) {
    setSlides("<go/>");
    auto clip = speechClip("LS_001");
    addSound("LS_001", 1000);
    flow()->add(clip, "speech", params({{"name", "LS_001"}}));
    then("after");
    // Items added by hand do not mark the queue as built; without this, start would go on waiting
    // for a build.
    flow()->setInitFinish(true);
    flow()->start();
    // The checks fall at 450, 550, 1550 and 4050 ms: before the clip appears at about 500, just
    // after it, while the 1000 ms sound still counts as speaking, and well after the end.
    harness.advance(450);
    EXPECT_FALSE(clip->visible());
    harness.advance(100);
    EXPECT_TRUE(clip->visible());
    harness.advance(1000);
    EXPECT_TRUE(root->marks.empty()) << "still speaking";
    harness.advance(2500);
    ASSERT_EQ(root->marks, (std::vector<std::string>{"after"}));
    EXPECT_FALSE(clip->visible());
}

TEST_F(WorkObjectTest, HideAfterDelayWaitsOnTheItemsOwnTimerWhateverDelayIsAskedMeanwhile) {
    setSlides("<go/>");
    auto clip = speechClip("LS_001");
    // With play off there is no sound to wait for, so the 1000 ms delay alone decides when the
    // item completes. hideAfter "false" keeps the clip on screen afterwards.
    flow()->add(clip, "speech", params({{"name", "LS_001"}, {"play", "false"}, {"hideAfter", "false"}, {"hideAfterDelay", "1000"}}));
    then("after");
    flow()->setInitFinish(true);
    bool gameStep = false;
    // Uses the shared delay before the speech starts, and again at 300 ms below; neither request
    // may shift or cancel the item's own wait.
    utils::Delay::timeInterval(rt::Callback::from([&gameStep] { gameStep = true; }), 1500);
    flow()->start();
    harness.advance(300);
    // A game asks for a timed call of its own while the speech waits.
    utils::Delay::timeInterval(rt::Callback::from([&gameStep] { gameStep = true; }), 400);
    // This is 900 ms in, with the game's second call due at 700 and the speech at 1000. At 1100
    // both must have happened, while the first request for 1500 is still in the future.
    harness.advance(600);
    EXPECT_TRUE(root->marks.empty());
    harness.advance(200);
    ASSERT_EQ(root->marks, (std::vector<std::string>{"after"}));
    EXPECT_NEAR(root->times[0], 1000, 40);
    EXPECT_TRUE(clip->visible()) << "hideAfter false";
    EXPECT_TRUE(gameStep);
}

TEST_F(WorkObjectTest, SpeechWithAContinueButtonWaitsForThePress) {
    setSlides("<go/>");
    auto clip = speechClip("LS_001");
    auto button = rt::make<display::ButtonControl>();
    // The child's name is what turns the speech into one that waits for a press.
    button->setName("btnContinue");
    clip->addChild(button);
    flow()->add(clip, "speech", params({{"name", "LS_001"}, {"play", "false"}}));
    then("after");
    flow()->setInitFinish(true);
    flow()->start();
    harness.advance(3000);
    EXPECT_TRUE(root->marks.empty());
    // The item has put its own handler on the button. It is run directly below, without a mouse
    // event, and must both hide the button and complete the item.
    ASSERT_TRUE(button->clickFunc().isCallback());
    utils::Func::runFunc(button->clickFunc());
    harness.advance(100);
    EXPECT_EQ(root->marks, (std::vector<std::string>{"after"}));
    EXPECT_FALSE(button->visible());
}

TEST_F(WorkObjectTest, GamePauseAndLaterFinishCompleteTwoItems) {
    setSlides("<go/>");
    auto game = rt::make<TinyGame>();
    flow()->add(game, "game", params({{"name", "G"}, {"gameEndRemove", "true"}}));
    then("paused");
    then("finished");
    then("never");
    // From here to the start the game is prepared but hidden: init has been called, and it has
    // been told its position, counted from 1, and the name of its slide.
    flow()->setInitFinish(true);
    EXPECT_EQ(game->calls, (std::vector<std::string>{"init"}));
    EXPECT_EQ(game->get("wfIndex").toInt(), 1);
    EXPECT_EQ(game->get("screenName").toString(), "go");
    EXPECT_FALSE(game->visible());
    flow()->start();
    EXPECT_EQ(game->calls.back(), "isStart");
    EXPECT_TRUE(game->visible());
    // A pause completes the game's item but keeps the game on the stage and still heard.
    game->send(events::GameEvent::GAME_PAUSE);
    EXPECT_EQ(root->marks, (std::vector<std::string>{"paused"}));
    EXPECT_TRUE(game->parent()) << "a paused game stays";
    // The finish completes whatever item is current, here the operation "paused", so "finished"
    // runs. A second finish would otherwise release "never".
    game->send(events::GameEvent::GAME_FINISH);
    EXPECT_EQ(root->marks, (std::vector<std::string>{"paused", "finished"}));
    EXPECT_FALSE(game->parent()) << "gameEndRemove";
    game->send(events::GameEvent::GAME_FINISH);
    EXPECT_EQ(root->marks.size(), 2u) << "finish is heard once";
    // Clean-up reaches the game through the queue, even though it has already left its parent.
    flow()->clear();
    EXPECT_EQ(game->calls.back(), "gc");
}

TEST_F(WorkObjectTest, DemonstrationGamesAreEnteredByTheirScreen) {
    struct Case {
        const char* slide;
        const char* exec;
        const char* expected;
    };
    // With an empty exec the slide's name chooses the entry method: show gives showInit, intro
    // gives introInit, and go falls back to init. A filled exec takes precedence over the slide's
    // name.
    for (const Case& c : {Case{"show", "", "showInit"}, Case{"intro", "", "introInit"}, Case{"show", "custom", "custom"},
                          Case{"go", "", "init"}}) {
        SCOPED_TRACE(std::string(c.slide) + "/" + c.exec);
        // The queue is shared by the rounds, so the previous game has to go before the next one is
        // added.
        flow()->clear();
        setSlides(std::string("<") + c.slide + "/>");
        auto game = rt::make<TinyGame>();
        flow()->add(game, "game", params({{"name", "G"}, {"showMode", "true"}, {"exec", c.exec}}));
        flow()->setInitFinish(true);
        flow()->start();
        EXPECT_EQ(game->calls.back(), c.expected);
        // The parameter was the text "true", but the game receives a real boolean.
        EXPECT_EQ(game->get("showMode"), rt::Value(true));
    }
}

TEST_F(WorkObjectTest, StaticSpeechWithIsReturnHidesTheSubtitleAtOnce) {
    setSlides("<go/>");
    addSound("LS_002", 1000);
    flow()->addObj("staticSpeech", params({{"name", "LS_002"}, {"isReturn", "true"}}));
    then("after");
    flow()->setInitFinish(true);
    flow()->start();
    // No time has been advanced since start, so the item completed without waiting for its 1000 ms
    // sound. The subtitle is already on the root, just hidden.
    EXPECT_EQ(root->marks, (std::vector<std::string>{"after"}));
    EXPECT_FALSE(Global::subTitle()->visible());
    EXPECT_EQ(Global::subTitle()->parent(), root);
}

TEST_F(WorkObjectTest, AnimationStopsAtItsLabelOrReturnsAtOnce) {
    auto animation = [] {
        auto timeline = std::make_shared<rt::Timeline>();
        timeline->totalFrames = 10;
        // The label sits in the middle of ten frames, so stopping there can be told from running
        // to the end.
        timeline->labels = {{"half", 5}};
        return rt::Clip::fromTimeline(timeline);
    };
    setSlides("<go/>");
    auto labelled = animation();
    flow()->add(labelled, "animation", params({{"name", "A"}, {"goLabel", "half"}, {"hideAfter", "false"}}));
    then("at label");
    auto returning = animation();
    flow()->add(returning, "animation", params({{"name", "B"}, {"isReturn", "true"}}));
    then("returned");
    flow()->setInitFinish(true);
    EXPECT_FALSE(labelled->visible());
    flow()->start();
    // Two frames are too few to reach frame 5; the six that follow would carry the clip past it if
    // the label did not stop it.
    harness.advanceFrames(2);
    EXPECT_TRUE(root->marks.empty());
    harness.advanceFrames(6);
    ASSERT_EQ(root->marks, (std::vector<std::string>{"at label"}));
    EXPECT_EQ(labelled->currentFrame(), 5);
    EXPECT_TRUE(labelled->visible());
    // Completes the operation "at label" by hand, which starts the second animation.
    flow()->next();
    EXPECT_EQ(root->marks.back(), "returned");
    EXPECT_FALSE(returning->visible()) << "hidden at once while it plays on";
    EXPECT_TRUE(returning->isPlaying());
}

TEST_F(WorkObjectTest, SlideBuildSetsUpSpeechesOnceAndFindsTheFirstGame) {
    makeSpeeches({{"go", {"LS_001", "LS_002$a", "clickBtnBelow$1"}}});
    // Two items name the same clip, so it is set up twice but must be placed on the root once.
    setSlides(R"(<go><flow type="speech" name="LS_001" hideBefore="false"/><flow type="speech" name="LS_001" hideBefore="yes"/>
                 <flow type="speech" name="clickBtnBelow"/></go>)");
    // Selects the slide, which has to happen before the build so that its clips can be found.
    // Without any game on it, firstGame gives -1.
    Global::setIdSldObj(0);
    EXPECT_EQ(flow()->firstGame(), -1);
    flow()->addSSF(slide());
    ASSERT_EQ(flow()->length(), 3);
    auto clip = speeches->getSpeechesByName("LS_001");
    EXPECT_EQ(flow()->getObjByIndex(1)->display(), clip);
    // The item's plain name finds the clip that carries a "$1" suffix.
    EXPECT_EQ(flow()->getObjByIndex(3)->display()->name(), "clickBtnBelow$1");
    int onRoot = 0;
    // Each comparison adds 0 or 1, so the sum counts how often the clip is a child of the root.
    for (int i = 0; i < root->numChildren(); ++i) onRoot += root->getChildAt(i) == clip;
    EXPECT_EQ(onRoot, 1);
    EXPECT_TRUE(clip->visible()) << "the later set-up shows it: only \"true\" is true";
    EXPECT_EQ(speeches->getSpeechesByName("LS_002$a")->parent(), root) << "the slide's other clips are shown too";
    EXPECT_TRUE(clip->getChildByName("txtHit"));

    // Leaving the slide takes its clips off the screen.
    flow()->clear();
    Global::setIdSldObj(0);
    EXPECT_FALSE(clip->parent());
}

TEST_F(WorkObjectTest, ASlideWithoutClickBtnBelowSkipsThatItemAndAMissingClipIsLeftOut) {
    makeSpeeches({{"go", {"LS_001"}}});
    setSlides(R"(<go><flow type="speech" name="clickBtnBelow"/><flow type="speech" name="LS_001"/>
                 <flow type="speech" name="LS_404"/><flow type="func" name="mark"/></go>)");
    Global::setIdSldObj(0);
    flow()->addSSF(slide());
    // Four elements give two items: clickBtnBelow has no clip on this slide and is skipped, and
    // LS_404 is left out with an error trace. Neither keeps the build from finishing.
    EXPECT_EQ(flow()->length(), 2) << "the clip LS_001 and the operation";
    EXPECT_TRUE(flow()->initFinish());
    bool loud = false;
    for (const auto& t : harness.traces())
        loud = loud || t.find("Error! The speech item [LS_404] of the slide [go] has no speech clip on this slide: the item is left out.") != std::string::npos;
    EXPECT_TRUE(loud);
}

TEST_F(WorkObjectTest, BackgroundVolumeListLetsGoOfCleanedObjects) {
    setSlides("<go/>");
    {
        // The local pointer ends with this block, so the test itself no longer holds the game when
        // the list is checked.
        auto game = rt::make<TinyGame>();
        flow()->add(game, "game", params({{"name", "G"}}));
    }
    EXPECT_EQ(WorkFlow::audioControlObj().size(), 1u);
    flow()->clear();
    EXPECT_TRUE(WorkFlow::audioControlObj().empty());
}

}  // namespace
}  // namespace lorvane
