#include "src/data/LoadBase.hpp"

#include "runtime/app/Application.hpp"
#include "runtime/text/TextField.hpp"
#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/events/ModuleEvent.hpp"
#include "src/utils/Debug.hpp"
#include "tests/src/data/ShellFixture.hpp"

namespace lorvane {
namespace {

using testing::ShellTest;

TEST_F(ShellTest, ModuleByItselfPlaysFromItsFirstSlideToItsLast) {
    startTopLevel("LS_01_01.pkg");
    harness.advance(3000);
    // The load sequence, then the set-up, in order.
    int at = find("-- Module is running standalone.");
    for (const char* step : {"-- Sets moduleName:LS_01_01", "-- Start loading processes:", "[ConfigScriptBank] -- Load completed.",
                             "###[intro] -- Load completed", "Loading successful!", "[WorkFlow] -- Run item 1 of 4: [animation] LS_A1",
                             "[WorkFlow] -- Run item 2 of 4: [func] readSubtitle"}) {
        const int next = find(step, at);
        ASSERT_GE(next, at) << step;
        at = next;
    }
    EXPECT_TRUE(Global::runStandalone);
    ASSERT_TRUE(Global::module());
    EXPECT_EQ(Global::module()->className(), "com.lorvane.activities.LS_01_01");
    EXPECT_EQ(Global::module()->get("numCounter").toInt(), 2);
    harness.advance(12000);
    EXPECT_GE(find("[WorkFlow] -- Run item 4 of 4: [speech] clickBtnBelow"), 0);
    ASSERT_TRUE(Global::transitions) << "made once the first slide has started";

    // Next to every slide; each plays its transition and then its items.
    for (const char* slide : {"show", "go", "act", "end"}) {
        harness.clearTraces();
        Global::slideControl()->gotoNextSlide();
        EXPECT_EQ(slideName(), slide);
        harness.advance(15000);
        EXPECT_GE(find("[WorkFlow] -- Run item 1 of"), 0) << slide;
        EXPECT_GE(find("clickBtnBelow"), 0) << slide;
    }
    EXPECT_EQ(slideName(), "end");
    harness.clearTraces();
    Global::slideControl()->gotoNextSlide();  // past the last: nothing
    harness.advance(1000);
    EXPECT_EQ(find("[WorkFlow] -- Run item 1"), -1);
}

TEST_F(ShellTest, GameByItselfStartsItsGame) {
    startTopLevel("Data/Games/LS_01_01_G001.pkg");
    harness.advance(3000);
    EXPECT_TRUE(traced("Construct the game instance [LS_01_01_G001]."));
    EXPECT_TRUE(traced("Found the instance [com.lorvane.activities.LS_01_01]."));
    EXPECT_TRUE(traced("Found the instance [com.lorvane.data.games.LS_01_01_G001]."));
    EXPECT_EQ(Global::loadPattern(), "game");
    EXPECT_EQ(Global::relativePath(), "../../");
    ASSERT_TRUE(Global::module());
    EXPECT_TRUE(Global::module()->getChildByName("LS_01_01_G001"));
    EXPECT_TRUE(Global::moduleSlide().empty());
}

TEST_F(ShellTest, MissingModuleRootClassShowsTheWarningAndOkLeaves) {
    write("LS_01_01.pkg", R"(<package main="com.lorvane.data.ActivityLoaderBase"/>)");
    startTopLevel("LS_01_01.pkg");
    harness.advance(3000);
    EXPECT_FALSE(Global::module());
    EXPECT_FALSE(Global::loadSuccess);
    auto box = Global::baseContainer()->getChildByName("messageBox");
    ASSERT_TRUE(box) << "the warning box, drawn in code: no box art is loaded in the fixture";
    EXPECT_FALSE(rt::Application::current().closeRequested());
    auto ok = std::dynamic_pointer_cast<rt::Container>(box)->getChildByName("OK");
    ASSERT_TRUE(ok);
    const auto at = ok->localToGlobal({50, 18});
    harness.click(at.x, at.y);
    EXPECT_TRUE(rt::Application::current().closeRequested());
}

TEST_F(ShellTest, FailureBeforeAnyPackageShowsTheDrawnBox) {
    write("Config.ssf", "<settings><config>");
    startTopLevel("LS_01_01.pkg");
    harness.advance(2000);
    EXPECT_GE(find("is not well-formed XML"), 0);
    auto box = Global::baseContainer()->getChildByName("messageBox");
    ASSERT_TRUE(box);
    bool says = false;
    for (int i = 0; i < std::dynamic_pointer_cast<rt::Container>(box)->numChildren(); ++i)
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(std::dynamic_pointer_cast<rt::Container>(box)->getChildAt(i)))
            says = says || field->text().starts_with("Cannot load the module [LS_01_01] or its components.");
    EXPECT_TRUE(says);
}

}  // namespace
}  // namespace lorvane
