/*
 * Runs the module root's operations mostly the way a lesson does, as func items that give an
 * operation's name and a param. TestRoot's mark records its call but leaves the item open, so the
 * recorded marks show how far the flow got and where it waits. Hub slots and speeches are shared
 * state and have to be set up before the flow starts, because the operations look them up while it
 * runs.
 */
#include "src/activities/ActivityRoot.hpp"

#include "runtime/core/Error.hpp"
#include "src/display/ButtonControl.hpp"
#include "tests/src/LessonFixture.hpp"

namespace lorvane {
namespace {

using testing::LessonTest;
using testing::TestRoot;

class ActivityRootTest : public LessonTest {
protected:
    rt::Ptr<WorkFlow> flow() { return Global::workFlow(); }
    /// Builds and starts a slide of func items.
    void run(const std::string& items) {
        // Replaces the slide list with one slide, the one that slide() returns by default, so
        // index 0 below and the element given to the flow are the same slide.
        setSlides("<go>" + items + "</go>");
        Global::setIdSldObj(0);
        flow()->addSSF(slide());
        flow()->start();
    }
    /// A control panel of the names the flow functions use, each a control button.
    rt::Ptr<rt::Clip> installPanel() {
        auto panel = rt::make<rt::Clip>();
        for (const char* name : {"btnNext", "btnReplay", "btnAudioReplay"}) {
            auto button = rt::make<display::ButtonControl>();
            button->setName(name);
            // Starts hidden, so that a visible button proves that an operation showed it.
            button->setVisible(false);
            panel->addChild(button);
        }
        // The factory holds the panel and hands out that same object, so the tests see on their
        // own pointer what the operations change through the hub.
        Global::controlPanelSlot().install([panel] { return rt::Ptr<rt::Object>(panel); });
        return panel;
    }
};

TEST_F(ActivityRootTest, ModuleDataKeepsTextsForTheRun) {
    root->setModuleData("leng", 3);
    root->setModuleData("ansAry1", "a,b");
    // A second write to a name replaces the first, and numbers are kept as text, so 3 followed by
    // 4.5 reads back as "4.5". A name never written reads as an empty text.
    root->setModuleData("leng", 4.5);
    EXPECT_EQ(root->getModuleData("leng"), "4.5");
    EXPECT_EQ(root->getModuleData("ansAry1"), "a,b");
    EXPECT_EQ(root->getModuleData("never"), "");
    EXPECT_EQ(root->numCounter(), 0) << "no script: no stars";
    EXPECT_EQ(root->getScreenData(), "-1");
    EXPECT_TRUE(root->moduleData.isDict());
    EXPECT_EQ(root->get("moduleInformation").asDict().get("numCounter").toInt(), 0);
    EXPECT_EQ(root->getChildAt(0)->width(), 800) << "the white background";
}

TEST_F(ActivityRootTest, PathsReachChildrenAndTheirOperations) {
    auto holder = rt::make<TestRoot>();
    holder->setName("holder");
    root->addChild(holder);
    auto inner = rt::make<rt::Clip>();
    inner->setName("inner");
    holder->addChild(inner);
    // The path calls mark on holder with no argument, recorded as "-". That mark does not complete
    // the item, so runFunc_WF has to do so itself, or "end" would never be reached. The param
    // "NULL" leaves no mouth target.
    run(R"(<flow type="func" name="runFunc_WF" param="holder.mark"/><flow type="func" name="hideAnimation" param="holder.inner"/>
           <flow type="func" name="changeTalker" param="NULL"/><flow type="func" name="mark" param="end"/>)");
    EXPECT_EQ(holder->marks, (std::vector<std::string>{"-"}));
    EXPECT_FALSE(inner->visible());
    EXPECT_FALSE(Global::currentMouthTarget);
    EXPECT_EQ(root->marks, (std::vector<std::string>{"end"}));

    // Four ways for a path to fail: no child before the operation, an unknown operation, an
    // unknown child, and a break in the middle of a longer path.
    for (const char* path : {"mark", "holder.nothing", "nobody.mark", "holder.inner.deeper.mark"}) {
        try {
            root->runFunc_WF(path);
            // Reached only when the call did not throw, so the path is reported as a failure.
            ADD_FAILURE() << path;
        } catch (const rt::Error& e) {
            EXPECT_STREQ(e.what(), "param is Error") << path;
        }
    }
}

TEST_F(ActivityRootTest, NextTakenOverByTheFlowStartsTheNextItemOnce) {
    auto panel = installPanel();
    auto next = std::dynamic_pointer_cast<display::ButtonControl>(panel->getChildByName("btnNext"));
    // sNext_WF shows the button and keeps its item open, so "after" is not recorded until the
    // button's function runs.
    run(R"(<flow type="func" name="sNext_WF"/><flow type="func" name="mark" param="after"/>)");
    EXPECT_TRUE(next->visible());
    EXPECT_TRUE(root->marks.empty());
    // Calls the stored function directly, with no pointer event. It moves the flow on, hides the
    // button and clears itself from it.
    utils::Func::runFunc(next->clickFunc());
    EXPECT_EQ(root->marks, (std::vector<std::string>{"after"}));
    EXPECT_FALSE(next->visible());
    EXPECT_TRUE(next->clickFunc().isNil()) << "a later press changes the slide again";
}

TEST_F(ActivityRootTest, SetContinueFuncWithASpeechNameHidesTheButtonAndGoesOn) {
    makeSpeeches({{"go", {"LS_001"}}});
    // Gives the hub a slide named like the speech frame before the speech is looked up. The later
    // run replaces this list.
    setSlides("<go/>");
    auto clip = speeches->getSpeechesByName("LS_001");
    ASSERT_TRUE(clip);
    auto button = rt::make<display::ButtonControl>();
    button->setName("btnContinue");
    // The button has to be in the clip before the flow starts, since setContinueFunc gives it its
    // click function during the run.
    clip->addChild(button);
    // setContinueFunc completes its own item at once, so "open" is recorded and waits. Running the
    // button's function ends that wait and lets "continued" follow.
    run(R"(<flow type="func" name="setContinueFunc" param="LS_001"/><flow type="func" name="mark" param="open"/>
           <flow type="func" name="mark" param="continued"/>)");
    EXPECT_EQ(root->marks, (std::vector<std::string>{"open"}));
    ASSERT_TRUE(button->clickFunc().isCallback());
    utils::Func::runFunc(button->clickFunc());
    EXPECT_EQ(root->marks, (std::vector<std::string>{"open", "continued"}));
    EXPECT_FALSE(button->visible());
}

TEST_F(ActivityRootTest, AudioReplayGetsTheIdsOfTheSpeech) {
    auto panel = installPanel();
    // The "$" separates two speech names, so audioName becomes a list of two. hAudioReplay later
    // empties that list as well as hiding the button.
    root->sAudioReplay("LS_001$LS_002");
    auto replay = panel->getChildByName("btnAudioReplay");
    EXPECT_TRUE(replay->visible());
    EXPECT_EQ(replay->get("audioName").asList().size(), 2u);
    root->hAudioReplay();
    EXPECT_FALSE(replay->visible());
    EXPECT_TRUE(replay->get("audioName").asList().empty());
}

}  // namespace
}  // namespace lorvane
