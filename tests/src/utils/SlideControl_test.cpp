/*
 * Checks how a lesson moves between slides: a change selects a slide, its flow starts frames
 * later, and a slide that is not loaded waits behind a loading screen until its finish event
 * arrives. Each slide's flow writes its name into root->marks, so that list shows which flows ran
 * and in what order. The current index, the slide list, the audio and the tracker are reached
 * through Global, so tests set up a situation there and then call the control.
 */
#include "src/utils/SlideControl.hpp"

#include "src/TrackingData.hpp"
#include "src/display/LoadingScreen.hpp"
#include "src/events/LoadEvent.hpp"
#include "tests/src/LessonFixture.hpp"

namespace lorvane {
namespace {

using testing::LessonTest;

class SlideControlTest : public LessonTest {
protected:
    void SetUp() override {
        LessonTest::SetUp();
        display::LoadingScreen::registerClasses(rt::ClassRegistry::main());
        // Indices follow this order: intro 0, show 1, go 2, act 3, sum 4. show and act share label
        // B; go and sum have none.
        setSlides(R"(<intro screen_label="A"><flow type="func" name="mark" param="intro"/></intro>
                     <show screen_label="B"><flow type="func" name="mark" param="show"/></show>
                     <go><flow type="func" name="mark" param="go"/></go>
                     <act screen_label="B"><flow type="func" name="mark" param="act"/></act>
                     <sum><flow type="func" name="mark" param="sum"/></sum>)");
        Global::setIdSldObj(0);
    }
    rt::Ptr<utils::SlideControl> control() { return Global::slideControl(); }
    // Stands in for the loader's report. It sends the name alone, so a test has to set the slide's
    // loaded flag itself before calling this.
    void finish(const std::string& name) {
        auto event = rt::make<events::LoadEvent>(events::LoadEvent::LOAD_FINISH);
        event->slideName = name;
        control()->dispatchEvent(event);
    }
};

TEST_F(SlideControlTest, ChangesBuildTheSlideAndStartItOneFrameLater) {
    control()->gotoCurSlide();
    EXPECT_TRUE(root->marks.empty());
    harness.advanceFrames(2);
    EXPECT_EQ(root->marks, (std::vector<std::string>{"intro"}));
    control()->gotoNextSlide();
    // The index goes from 0 past show to go; show's flow must leave no mark.
    control()->gotoNextSlide();  // within one frame: only the latest change starts a flow
    harness.advanceFrames(2);
    EXPECT_EQ(root->marks, (std::vector<std::string>{"intro", "go"}));
    EXPECT_EQ(control()->getCurrentSlideName(), "go");
    control()->gotoActSlide();
    harness.advanceFrames(2);
    control()->gotoBackSlide();
    harness.advanceFrames(2);
    EXPECT_EQ(root->marks.back(), "go");
    EXPECT_EQ(control()->getSlideIndex("act"), 3);
    EXPECT_EQ(control()->getSlideIndex("write"), -1);
}

TEST_F(SlideControlTest, MovesOutsideTheListChangeNothing) {
    control()->gotoBackSlide();
    control()->gotoSlideByName("write");
    harness.advanceFrames(2);
    EXPECT_TRUE(root->marks.empty());
    EXPECT_EQ(Global::idSldObj(), 0);
    Global::setIdSldObj(4);
    control()->gotoNextSlide();
    EXPECT_EQ(Global::idSldObj(), 4);
    // An index beyond the five slides reads as "go", not as the last slide, which is "sum".
    Global::setIdSldObj(9);
    EXPECT_EQ(control()->getCurrentSlideName(), "go");
}

TEST_F(SlideControlTest, ASlideStillLoadingWaitsBehindTheLoadingScreenWithTheMuteKept) {
    Global::moduleSlide()[3]->loaded = false;
    Global::numSlideLoaded = 2;
    // Starts unmuted so that the mute during the wait, and its removal afterwards, can both be
    // seen.
    Global::audio()->setMute(false);
    control()->gotoSlideByName("act");
    EXPECT_EQ(Global::tSlideObject, Global::moduleSlide()[3]) << "loaded next, ahead of the others";
    EXPECT_TRUE(Global::audio()->mute());
    auto screen = display::LoadingScreen::fromHub();
    EXPECT_TRUE(screen->visible());
    EXPECT_EQ(screen->parent(), base);
    // Another slide finishing is traced but must not end the wait for act.
    finish("go");
    EXPECT_TRUE(traced("###[go] -- Load completed. [act] -- Is queueing..."));
    harness.advanceFrames(2);
    EXPECT_TRUE(root->marks.empty());
    Global::moduleSlide()[3]->loaded = true;
    finish("act");
    EXPECT_TRUE(traced("###[act] -- Load completed. [act] -- Will be playing..."));
    harness.advanceFrames(2);
    EXPECT_EQ(root->marks, (std::vector<std::string>{"act"}));
    EXPECT_FALSE(Global::audio()->mute()) << "the learner's state from before the change";
    EXPECT_FALSE(screen->visible());
}

TEST_F(SlideControlTest, ALateCompletionOfTheSlideLeftRunsNothingMoreWhileTheNextOneLoads) {
    // The second item would write "late" if the finished slide's flow were still allowed to go on.
    setSlides(R"(<intro><flow type="func" name="mark" param="intro"/><flow type="func" name="mark" param="late"/></intro>
                 <go><flow type="func" name="mark" param="go"/></go>)");
    control()->gotoCurSlide();
    harness.advanceFrames(2);
    ASSERT_EQ(root->marks, (std::vector<std::string>{"intro"}));
    // The intro's item completes by a delayed call that falls while the go slide's files load.
    utils::Tween::delayedCall(0.2, rt::Callback::from([] { Global::workFlow()->next(); }));
    Global::moduleSlide()[1]->loaded = false;
    control()->gotoNextSlide();
    // 500 ms passes the delayed call at 200 ms while go is still loading, so next() runs between
    // the two slides.
    harness.advance(500);
    EXPECT_EQ(root->marks, (std::vector<std::string>{"intro"}));
    Global::moduleSlide()[1]->loaded = true;
    finish("go");
    harness.advanceFrames(2);
    EXPECT_EQ(root->marks, (std::vector<std::string>{"intro", "go"}));
}

TEST_F(SlideControlTest, ScreenTimeIsCreditedWhenASlideIsLeftButNotByReplay) {
    control()->gotoCurSlide();
    harness.advanceFrames(2);
    harness.advance(2000);
    // Going to the current slide again is a replay; the step to show afterwards is what leaves
    // intro and credits label A.
    control()->gotoCurSlide();
    harness.advanceFrames(2);
    control()->gotoNextSlide();
    harness.advanceFrames(2);
    const rt::Value screens = Global::moduleTracker()->getTrackingItem("screenData")->value;
    ASSERT_TRUE(screens.isDict());
    EXPECT_TRUE(screens.asDict().has("A"));
    // Both slides visited here carry a label, so no entry for an unlabelled screen may appear.
    EXPECT_FALSE(screens.asDict().has("noLabel"));
}

}  // namespace
}  // namespace lorvane
