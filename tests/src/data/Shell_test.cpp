/*
 * Runs the app's start-up paths on the fixture's virtual clock and judges them by trace order, by
 * the state of the Global hub and by the message box. A module or a game is started as the
 * top-level package, or a Host clip loads the module's package and passes it tracking items and a
 * name. Faults are made by rewriting files in the test's own copy of the app folder, which has to
 * happen before the package starts. One parameterised group runs the stage through the headless
 * runner instead, to check the exit code and standard error. The hub is shared by all tests, so
 * cases that loop inside one test reset it between rounds.
 */
#include "src/data/LoadBase.hpp"

#include <algorithm>

#include "runtime/load/ClassRegistry.hpp"
#include "src/activities/ActivityRoot.hpp"
#include "src/data/ActivityLoaderBase.hpp"
#include "src/data/ActivityRegister.hpp"
#include "src/load/LoadManager.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Tween.hpp"

#include "runtime/app/Application.hpp"
#include "runtime/backend/headless/HeadlessRunner.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/TextField.hpp"

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>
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
    // Each search begins at the hit before it, so the steps are checked in this order and not just
    // for presence. The start position is included, so one trace may satisfy two neighbouring
    // steps.
    for (const char* step : {"-- Sets moduleName:LS_01_01", "-- Start loading processes:", "[ConfigScriptBank] -- Load completed.",
                             "###[intro] -- Load completed", "Loading successful!", "[WorkFlow] -- Run item 1 of 5: [animation] LS_A1",
                             "[WorkFlow] -- Run item 2 of 5: [func] readSubtitle"}) {
        const int next = find(step, at);
        ASSERT_GE(next, at) << step;
        at = next;
    }
    EXPECT_TRUE(Global::runStandalone);
    ASSERT_TRUE(Global::module());
    EXPECT_EQ(Global::module()->className(), "com.lorvane.activities.LS_01_01");
    EXPECT_EQ(Global::module()->get("numCounter").toInt(), 2);
    // Each slide ends by moving on (its last item is goNextSlide); the transition plays between them.
    harness.advance(30000);
    EXPECT_EQ(slideName(), "end");
    ASSERT_TRUE(Global::transitions) << "made once the first slide has started";
    at = 0;
    for (const char* step : {"[speech] LS_01_01_001", "Add [object com.lorvane.data.symbols.Transitions]", "[staticSpeech] LS_01_01_002",
                             "[animation] LS_A1", "[func] hideAnimation", "[game] LS_01_01_G001", "[func] hideSpeech",
                             "[speech] LS_01_01_004", "[func] sNext", "Run item 1 of 2: [speech] LS_01_01_005",
                             "Run item 2 of 2: [speech] clickBtnBelow"}) {
        // The scan restarts at trace 0, as the log still holds the first 3 seconds. A missing step
        // gives -1, which is below any position held in "at", and the assertion names the step.
        const int next = find(step, at);
        ASSERT_GE(next, at) << step;
        at = next;
    }
    // A later slide shows LS_A1 too, so the text includes "Run item 1 of 5", which marks the first
    // slide's item. The search starts at the first trace that mentions the transition, since the
    // item's rightful first run lies before it.
    EXPECT_EQ(find("Run item 1 of 5: [animation] LS_A1", find("Transitions")), -1) << "the first slide is not shown again";
    // The lesson also loads the game's package, whose main class could start a run of its own. A
    // second hub initialisation among the traces would show that this happened.
    int hubs = 0;
    for (const auto& t : harness.traces()) hubs += t.starts_with("[Global] -- Initialize global data.");
    EXPECT_EQ(hubs, 1) << "the game's package in the lesson starts nothing";
    EXPECT_EQ(find("Construct the game instance"), -1);
    // The log has to be emptied first, because earlier slides have already left "Run item 1"
    // traces that the check for -1 would find.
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
    // The package lies two folders down, in Data/Games, so two steps up lead back to the app
    // folder where the shared files are.
    EXPECT_EQ(Global::relativePath(), "../../");
    ASSERT_TRUE(Global::module());
    EXPECT_TRUE(Global::module()->getChildByName("LS_01_01_G001"));
    // A module root exists here only to hold the game; no slide of a lesson is current.
    EXPECT_TRUE(Global::moduleSlide().empty());
}

/// The fixture's game with a symbol that nests one of the config's data packages (Reward, of Common).
constexpr const char* GAME_NESTING_COMMON = R"(<package main="com.lorvane.data.DataLoadBase" frameRate="30">
  <symbol class="com.lorvane.activities.LS_01_01" code="com.lorvane.activities.ActivityRoot"/>
  <symbol class="com.lorvane.data.games.LS_01_01_G001"><child name="reward" symbol="RewardInner"/></symbol>
</package>)";

TEST_F(ShellTest, GameByItselfHasTheConfigsDataPackagesBeforeItsOwnPackage) {
    // The game's package names RewardInner but does not define it. The child can be made only when
    // the package of Common that holds it was loaded earlier, so the check on "reward" below
    // proves the order of loading.
    write("Data/Games/LS_01_01_G001.pkg", GAME_NESTING_COMMON);
    startGame("Data/Games/LS_01_01_G001.pkg");
    harness.advance(3000);
    EXPECT_TRUE(traced("[GameStart] -- Load completed. Total: 1, Success: 1, Failed: 0."));
    EXPECT_TRUE(traced("Found the instance [com.lorvane.data.games.LS_01_01_G001]."));
    ASSERT_TRUE(Global::module());
    auto game = std::dynamic_pointer_cast<rt::Container>(Global::module()->getChildByName("LS_01_01_G001"));
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->getChildByName("reward")) << "the nested common symbol is made";
    EXPECT_EQ(Global::loadPattern(), "game");
    EXPECT_TRUE(Global::loadSuccess);
}

/// A data package that fails, or a config file that does not read, holds the game package back no
/// longer: it starts, and its own load sequence reports the fault with the warning box.
TEST_F(ShellTest, GameByItselfStartsPastAFaultyConfigAndItsLoadReportsIt) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::vector<const char*> traces;
    };
    // The spoilers are only stored here and run later, one per round, because each must change the
    // app folder that its own round has just copied. In the first case the same missing package is
    // reported twice under two addresses: as Data/Common/Missing.pkg while the game is still being
    // started, then as ../../Data/Common/Missing.pkg by the game's own load, which counts from
    // Data/Games.
    const Case cases[] = {
        {"missing data package",
         [this] {
             write("Data/Games/LS_01_01_G001.pkg", GAME_NESTING_COMMON);
             std::ifstream in(_root / "Config.ssf");
             std::string config((std::istreambuf_iterator<char>(in)), {});
             const std::string data = "<item>Reward</item>";
             // The missing item goes in front of Reward, which stays, so the totals become 2
             // tried, 1 loaded and 1 failed, and a failure is shown not to stop the item after it.
             // If the fixture no longer held this item, find would give npos and replace would
             // throw std::out_of_range.
             config.replace(config.find(data), data.size(), "<item>Missing</item>" + data);
             write("Config.ssf", config);
         },
         {"[GameStart] -- The bank failed to load: Data/Common/Missing.pkg",
          "[GameStart] -- Load completed. Total: 2, Success: 1, Failed: 1.", "Construct the game instance [LS_01_01_G001].",
          "[CommonAnimationBank] -- The bank failed to load: ../../Data/Common/Missing.pkg"}},
        {"malformed config file", [this] { write("Config.ssf", "<settings><config>"); },
         {"[GameStart] -- No usable config file: the game starts without the common packages.",
          "Construct the game instance [LS_01_01_G001].", "is not well-formed XML"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already called SetUp once, so each round closes the previous
        // state and copies the folder anew before spoiling it. The last round is closed by the
        // framework's own TearDown.
        TearDown();
        SetUp();
        c.spoil();
        startGame("Data/Games/LS_01_01_G001.pkg");
        harness.advance(3000);
        int at = 0;
        for (const char* step : c.traces) {
            const int next = find(step, at);
            ASSERT_GE(next, at) << step;
            at = next;
        }
        // The game was constructed, yet the load still counts as failed: starting past the fault
        // does not hide it.
        EXPECT_FALSE(Global::loadSuccess);
        EXPECT_TRUE(Global::baseContainer()->getChildByName("messageBox"));
    }
}

TEST_F(ShellTest, MissingModuleRootClassShowsTheWarningAndOkLeaves) {
    // The package keeps the main class that runs the load sequence but declares no symbol for the
    // module's root.
    write("LS_01_01.pkg", R"(<package main="com.lorvane.data.ActivityLoaderBase"/>)");
    startTopLevel("LS_01_01.pkg");
    harness.advance(3000);
    EXPECT_FALSE(Global::module());
    EXPECT_FALSE(Global::loadSuccess);
    auto box = Global::baseContainer()->getChildByName("messageBox");
    ASSERT_TRUE(box) << "the warning box, drawn in code: no box art is loaded in the fixture";
    // Checked before the click, so that the request seen afterwards can only come from the OK
    // button.
    EXPECT_FALSE(rt::Application::current().closeRequested());
    auto ok = std::dynamic_pointer_cast<rt::Container>(box)->getChildByName("OK");
    ASSERT_TRUE(ok);
    // The point is given in the button's own coordinates and has to be turned into stage
    // coordinates, which is what the click takes.
    const auto at = ok->localToGlobal({50, 18});
    harness.click(at.x, at.y);
    EXPECT_TRUE(rt::Application::current().closeRequested());
}

/// Faults in the module's files end in their trace or the warning box, and the app still takes input.
TEST_F(ShellTest, FaultyModuleFilesEndInTheirTraceOrTheWarningBox) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* trace;
        // True when the fault must bring up the warning box; false when it must leave just its
        // trace, with no box and no slide item run.
        bool box;
    };
    const Case cases[] = {
        {"malformed script", [this] { write("Script/LS_01_01.xml", "<module><slide>"); }, "is not well-formed XML", true},
        {"missing sound", [this] { std::filesystem::remove(_root / "Audio/LS_01_01/LS_01_01_001.mp3"); },
         "The bank failed to load: Audio/LS_01_01/LS_01_01_001.mp3", true},
        {"missing slide clip",
         [this] {
             std::ifstream in(_root / "Script/LS_01_01.xml");
             std::string script((std::istreambuf_iterator<char>(in)), {});
             // Only the first matching name attribute changes, so a single flow item asks for
             // LS_01_01_404, a clip the slide does not have.
             const std::string from = "name=\"LS_01_01_001\"";
             script.replace(script.find(from), from.size(), "name=\"LS_01_01_404\"");
             write("Script/LS_01_01.xml", script);
         },
         "Error! The speech item [LS_01_01_404] of the slide [intro] has no speech clip on this slide", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.spoil();
        startTopLevel("LS_01_01.pkg");
        harness.advance(5000);
        EXPECT_GE(find(c.trace), 0);
        // Compares presence with the expected flag, so a box that appears when it should not fails
        // the case as well.
        EXPECT_EQ(Global::baseContainer()->getChildByName("messageBox") != nullptr, c.box);
        if (!c.box) {
            EXPECT_EQ(find("[WorkFlow] -- Run item"), -1) << "the slide is not built";
        }
        // A 20 by 20 square at the stage's origin, added after everything else, receives the click
        // at (10, 10). A count of exactly 1 shows that the stage still delivers input after the
        // fault.
        int clicks = 0;
        auto probe = rt::make<rt::Clip>();
        auto face = rt::make<rt::Shape>();
        face->graphics().beginFill(0);
        face->graphics().drawRect(0, 0, 20, 20);
        face->graphics().endFill();
        probe->addChild(face);
        harness.stage().addChild(probe);
        probe->addEventListener(rt::MouseEvent::CLICK, rt::Callback::from([&clicks] { ++clicks; }));
        harness.click(10, 10);
        EXPECT_EQ(clicks, 1) << "the app still takes input";
    }
}

TEST_F(ShellTest, ActivityRegisterMakesTheModuleRootsKnownInItsDomain) {
    auto registerPackage = rt::make<data::ActivityRegister>();
    registerPackage->call("register");  // again: harmless
    for (const char* id : data::ActivityRegister::MODULES) {
        // An id such as LS_01_01 asks for the class com.lorvane.activities.LS_01_01. The cast
        // gives null both when nothing was made and when the object is of another type, so one
        // check covers both.
        auto root = rt::ClassDomain::main()->instantiate(std::string("com.lorvane.activities.") + id);
        EXPECT_TRUE(std::dynamic_pointer_cast<activities::ActivityRoot>(root)) << id;
    }
}

TEST_F(ShellTest, FailureBeforeAnyPackageShowsTheDrawnBox) {
    write("Config.ssf", "<settings><config>");
    startTopLevel("LS_01_01.pkg");
    harness.advance(2000);
    EXPECT_GE(find("is not well-formed XML"), 0);
    auto box = Global::baseContainer()->getChildByName("messageBox");
    ASSERT_TRUE(box);
    bool says = false;
    // The box is searched child by child for a text field, and only the start of its text is
    // compared, so the wording after the first sentence is free to vary.
    for (int i = 0; i < std::dynamic_pointer_cast<rt::Container>(box)->numChildren(); ++i)
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(std::dynamic_pointer_cast<rt::Container>(box)->getChildAt(i)))
            says = says || field->text().starts_with("Cannot load the module [LS_01_01] or its components.");
    EXPECT_TRUE(says);
}

TEST_F(ShellTest, AHugeStarCountInTheScriptIsBoundedWithATraceNotAFrozenLesson) {
    std::ifstream in(_root / "Script/LS_01_01.xml", std::ios::binary);
    std::string script(std::istreambuf_iterator<char>(in), {});
    const std::string from = "numCounter=\"2\"";
    // 99999999999 does not fit a 32-bit int, whose largest value is 2147483647, so the bound has
    // to hold for numbers that cannot even be converted, not just for those slightly above 100.
    script.replace(script.find(from), from.size(), "numCounter=\"99999999999\"");
    write("Script/LS_01_01.xml", script);
    startTopLevel("LS_01_01.pkg");
    harness.advance(3000);
    ASSERT_TRUE(Global::module());
    EXPECT_EQ(Global::module()->get("numCounter").toInt(), 100);
    EXPECT_GE(find("numCounter \"99999999999\" is beyond 100; 100 is used."), 0);
}

/// A file of the lesson broken one way, and what standard error then says first.
struct BrokenFile {
    // The app-relative path to overwrite, its whole new content, and a part of the message
    // expected on standard error. The order matters, as the values below are given by position.
    std::string file, text, reason;
};

// The framework adds "/0", "/1" and so on to the names of these tests. The fixture builds its
// folder name from the test name, so here the folder lies one level deeper, which
// create_directories allows for.
class FailedModuleLoad : public ShellTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(FailedModuleLoad, AHeadlessRunEndsWithOneAndSaysWhyOnStandardError) {
    const BrokenFile& c = GetParam();
    write(c.file, c.text);
    rt::LaunchOptions options;
    options.headless = true;
    options.seconds = 20;
    ::testing::internal::CaptureStderr();
    // The capture is already on, so anything written while the package starts is kept along with
    // what the runner's loop writes.
    startTopLevel("LS_01_01.pkg");
    rt::HeadlessRunner runner(harness.stagePtr(), options, {});
    // EXPECT rather than ASSERT: a wrong exit code must still let the test reach the next line,
    // which ends the capture of standard error.
    EXPECT_EQ(runner.run(), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string box = "lorvane: Cannot load the module [LS_01_01] or its components.";
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_NE(said.find(box), std::string::npos) << said;
    // The two checks above are needed for this one to mean anything: were the box's line missing,
    // its position would be npos and any found reason would count as earlier.
    EXPECT_LT(said.find(c.reason), said.find(box)) << "the reason comes first";
    EXPECT_TRUE(Global::baseContainer()->getChildByName("messageBox")) << "the learner sees the box as before";
}

// The three values break the load at different files: a script cut short, an animation package
// whose two symbols contain each other, and a game package cut off inside its first tag.
INSTANTIATE_TEST_SUITE_P(
    ShellTest, FailedModuleLoad,
    ::testing::Values(
        BrokenFile{"Script/LS_01_01.xml", "<module><slide>", "Module script \"Script/LS_01_01.xml\" is not well-formed XML"},
        // The first slide's animation package nests a symbol in itself.
        BrokenFile{"Data/Symbols/LS_A1.pkg",
                   "<package>\n<symbol class='com.lorvane.data.symbols.LS_A1'><child symbol='Étoile'/></symbol>\n"
                   "<symbol class='Étoile'><child symbol='com.lorvane.data.symbols.LS_A1'/></symbol></package>",
                   "The bank failed to load: Data/Symbols/LS_A1.pkg"},
        BrokenFile{"Data/Games/LS_01_01_G001.pkg", "<package", "The bank failed to load: Data/Games/LS_01_01_G001.pkg"}));

}  // namespace
}  // namespace lorvane

namespace lorvane {
namespace {

using testing::ShellTest;

/// A host movie, as one that embeds a module would be: it loads the module's package into a container
/// of its own, fills the two tracking items, then sets the module name, and listens for the module's
/// notices on its main object.
class Host : public rt::Clip {
    RT_OBJECT(Host, rt::Clip)

public:
    void onCreate() override {
        rt::Clip::onCreate();
        loader = rt::make<rt::PackageLoader>();
        addChild(loader);
        // The host owns the loader, and the loader's info keeps this callback. A strong pointer in
        // it would close a ring that is never freed, so the callback holds a weak one and does
        // nothing once the host is gone.
        std::weak_ptr<Host> self = std::static_pointer_cast<Host>(shared_from_this());
        loader->loadInfo()->addEventListener(rt::Event::COMPLETE, rt::Callback::from([self] {
            if (auto host = self.lock()) host->loaded();
        }));
        // Called after the listener is in place, so that even a load that completes at once is
        // noticed.
        loader->load(moduleAddress);
    }
    void loaded() {
        module = loader->loadInfo()->content();
        auto shell = std::dynamic_pointer_cast<data::ActivityLoaderBase>(module);
        // A failed assertion leaves only this function, not the test that is advancing the clock.
        // The test is marked as failed but goes on with a module that was never given its name.
        ASSERT_TRUE(shell);
        shell->addEventListener(events::ModuleEvent::TRACKING_CHANGE, rt::Callback::from([this] { ++trackingChanged; }));
        shell->addEventListener(events::ModuleEvent::EXIT, rt::Callback::from([this] { ++finishedExit; }));
        if (fillTracking) {
            shell->moduleTracker()->setTrackingItem(TrackingDataItem::LANGUAGE_CODE, languageCode);
            shell->moduleTracker()->setTrackingItem(TrackingDataItem::TEACHER_MODE, true);
        }
        // Set last, because the name is one of the triggers that start the load, and the load has
        // to find the language and the teacher mode already in the tracker.
        shell->set("moduleName", moduleName);
    }

    // These settings are static because the host is created while its package starts, so a test
    // has no instance to configure beforehand and must set them before startTopLevel. They outlive
    // a test: HostedTest's SetUp restores moduleName and languageCode, so a test that changes one
    // of the other two has to put it back itself.
    static inline std::string moduleAddress = "LS_01_01.pkg";
    static inline std::string moduleName = "LS_01_01";
    static inline std::string languageCode = "GB";
    static inline bool fillTracking = true;
    rt::Ptr<rt::PackageLoader> loader;
    rt::Ptr<rt::DisplayObject> module;
    int trackingChanged = 0;
    int finishedExit = 0;
};

class HostedTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        rt::ClassRegistry::main().add<Host>("com.lorvane.testing.Host");
        Host::moduleName = "LS_01_01";
        Host::languageCode = "GB";
        // The language file of the module for the code GB, which the host passes in. It is written
        // after the base set-up, which deletes the folder and fills it again.
        write("Lang/LS_01_01_GB.lang", "<lang/>");
    }
    rt::Ptr<Host> host() const {
        // Takes the last child of the stage to be the host. The result is null when that child is
        // of another class, so tests check it before use.
        return std::dynamic_pointer_cast<Host>(harness.stagePtr()->getChildAt(harness.stagePtr()->numChildren() - 1));
    }
};

TEST_F(HostedTest, ModuleLoadedByAHostTakesTheHostsTrackingAndReportsBack) {
    startTopLevel("Host.pkg");
    harness.advance(3000);
    ASSERT_TRUE(host());
    EXPECT_TRUE(traced("[object com.lorvane.data.ActivityLoaderBase] -- Module is loaded by others."));
    EXPECT_FALSE(Global::runStandalone);
    EXPECT_EQ(Config::languageCode, "GB");
    EXPECT_TRUE(Config::teacherMode);
    // The hub works inside the loaded shell and not in the host's clip, so the module's warning
    // box would also be a child of the shell.
    EXPECT_EQ(Global::baseContainer(), host()->module);
    ASSERT_TRUE(Global::module());
    EXPECT_GE(find("[WorkFlow] -- Run item 1 of 5: [animation] LS_A1"), 0);

    // The listener was attached before the tracking items were filled, so notices from the set-up
    // may already be counted. Only the difference is checked.
    const int changes = host()->trackingChanged;
    utils::Func::incrementTrackingItem(TrackingDataItem::TEST_STAR_GET);
    EXPECT_EQ(host()->trackingChanged, changes + 1);
    utils::Func::handleExit();
    EXPECT_EQ(host()->finishedExit, 1);
    // Leaving empties the hub, so nothing of the module can be read through Global from here on;
    // the counters live in the host and remain readable.
    EXPECT_FALSE(Global::moduleTracker()) << "the hub is reset after the notice";
}

TEST_F(HostedTest, UnsafeModuleNameFromAHostNeverReachesAnAddress) {
    // Put into the script's address, this name would give Script/../LS_01_01.xml, which lies
    // outside the Script folder. The name has to be dropped before the first script bank starts,
    // hence the empty module name and no trace of that bank.
    Host::moduleName = "../LS_01_01";
    startTopLevel("Host.pkg");
    harness.advance(2000);
    EXPECT_TRUE(Global::moduleName().empty());
    EXPECT_EQ(find("[GlobalScriptBank]"), -1);
    EXPECT_TRUE(Global::baseContainer()->getChildByName("messageBox"));
}

TEST_F(HostedTest, UnsafeLanguageCodeFromAHostNeverReachesAnAddress) {
    // In the language file's address this would give Lang/LS_01_01_../../etc.lang. The test
    // requires only that the code is not taken over and the load stops with the box, not which
    // code remains.
    Host::languageCode = "../../etc";
    startTopLevel("Host.pkg");
    harness.advance(2000);
    EXPECT_NE(Config::languageCode, "../../etc");
    EXPECT_EQ(find("[GlobalScriptBank]"), -1);
    EXPECT_TRUE(Global::baseContainer()->getChildByName("messageBox"));
}

/// The three start triggers of a hosted shell in every order start the load exactly once.
TEST_F(ShellTest, EveryOrderOfTheStartTriggersStartsTheLoadOnce) {
    // next_permutation visits all 6 orders only when it starts from the sorted one; it returns
    // false after 2, 1, 0 and so ends the loop.
    std::vector<int> order{0, 1, 2};
    do {
        SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
        // One SetUp serves all six rounds, so the hub, the load pattern and the traces are reset
        // here; otherwise the counts of exactly 1 below would add up over the rounds.
        testkit::freshRun();
        Global::clearLoadPattern();
        harness.clearTraces();
        auto holder = rt::make<rt::Container>();
        harness.stage().addChild(holder);
        auto shell = rt::make<data::ActivityLoaderBase>();
        shell->moduleTracker()->setTrackingItem(TrackingDataItem::LANGUAGE_CODE, "US");
        holder->addChild(shell);
        for (int trigger : order) {
            if (trigger == 0) shell->onAddedToStage();
            if (trigger == 1) shell->onComplete();
            if (trigger == 2) shell->setModuleName("LS_01_01");
        }
        shell->setModuleName("LS_01_01");  // a repeated name changes nothing
        harness.advance(4000);
        // The count compares whole traces, unlike find, which looks for a part. The text must
        // therefore be complete, down to the line breaks in the next check.
        EXPECT_EQ(count("[ConfigScriptBank] -- Load completed. Total: 1, Success: 1, Failed: 0."), 1);
        EXPECT_EQ(count("\n----------------\nLoading successful!\n----------------\n"), 1);
        load::LoadManager::gc();
        // The slot gives null when no flow was made in this round, and then there is nothing to
        // clear. The flow and the shell have to be gone before the next order starts on the same
        // stage.
        if (auto flow = Global::workFlowSlot().made()) std::static_pointer_cast<WorkFlow>(flow)->clear();
        harness.stage().removeChild(holder);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(ShellTest, DeactivationFreezesTheLessonAndCountsTheInactiveTime) {
    startTopLevel("LS_01_01.pkg");
    harness.advance(4000);
    ASSERT_GE(find("[WorkFlow] -- Run item 1"), 0) << "the first slide has started";
    int frames = 0;
    Global::enterFrameList.set("count", rt::Callback::from([&frames] { ++frames; }));
    bool paused = false;
    // The delay of 0.5 s is far shorter than the 3 s spent inactive, so the call would have come
    // in that time if tweens still ran. After the return, one more second is enough for it.
    utils::Tween::delayedCall(0.5, rt::Callback::from([&paused] { paused = true; }));
    auto& app = rt::Application::current();
    app.activate();  // no deactivation before: nothing counted
    EXPECT_EQ(Global::disableTime, 0);
    const std::int64_t before = Global::getTimer();
    app.deactivate();
    harness.advance(3000);
    EXPECT_EQ(frames, 0);
    EXPECT_FALSE(paused);
    app.activate();
    // The second activation has no deactivation before it and must add nothing, so the inactive
    // time stays at 3000 ms.
    app.activate();
    EXPECT_NEAR(static_cast<double>(Global::disableTime), 3000, 1);
    // If the app is left when the timer reads T, the virtual clock has moved on by 3000 ms at the
    // return, and the timer must still read T to within 1 ms.
    EXPECT_NEAR(static_cast<double>(Global::getTimer()), static_cast<double>(before), 1) << "the clock stood still";
    harness.advance(1000);
    EXPECT_GT(frames, 20);
    EXPECT_TRUE(paused);
    // The callback refers to a local variable and the list belongs to the hub, so the entry has to
    // go before this function ends; TearDown runs only after that.
    Global::enterFrameList.remove("count");
}

}  // namespace
}  // namespace lorvane
