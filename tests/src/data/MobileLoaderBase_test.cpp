/*
 * Starts the menu app on a fixture folder under the test harness and checks its loading, its
 * description box, the way into and out of a module, and the app's end. A test sets up file faults
 * first where it needs them, then start() steps the clock until the menu stands on the stage. From
 * there the tests click real stage points and read the outcome from the app object, the Global and
 * Config statics and the traces. Those statics outlive a single test, so the fixture clears them
 * both before and after. Since the fixture folder has no module files, a module run is either a
 * load that fails or a module root put in by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/app/Application.hpp"
#include "runtime/audio/Sound.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/load/TopLevel.hpp"
#include "runtime/testing/Harness.hpp"
#include "runtime/text/TextField.hpp"
#include "src/AppSetup.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/activities/ActivityRoot.hpp"
#include "src/data/MobileLoaderBase.hpp"
#include "src/display/DescribeBox.hpp"
#include "src/display/MessageBox.hpp"
#include "src/display/MobileLoaderScreenBase.hpp"
#include "src/load/Bank.hpp"
#include "src/media/Audio.hpp"
#include "src/text/FillText.hpp"
#include "src/utils/Delay.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::testing {
namespace {

using data::MobileLoaderBase;

/// The menu app started as the top-level movie on the fixture app folder tests/fixtures/menu (the
/// six-module menu in plain boxes, empty shared packages, no module files).
class MenuApp : public ::testing::Test {
protected:
    // The statics are cleared before installApp, so nothing it sets up is wiped again, and a test
    // does not depend on which one ran before it.
    void SetUp() override {
        Global::resetVar();
        Global::clearLoadPattern();
        Global::bank.reset();
        Global::bankCommon.reset();
        Config::bank.reset();
        Global::enterFrameList.clear();
        text::FillText::textList = {};
        rt::ClassDomain::resetMain();
        installApp();
        // Sounds read through the app folder, as the executable has them.
        rt::Sound::setAddressReader([](const std::string& address, std::function<void(std::vector<std::uint8_t>)> onBytes,
                                       std::function<void(const std::string&)> onError) {
            // Both error kinds go to the one onError, so a fault injected for an mp3 reaches the
            // sound like any failed read.
            rt::Files::main().read(address, {.onOpen = {}, .onProgress = {}, .onComplete = std::move(onBytes),
                                             .onIoError = onError, .onSecurityError = onError});
        });
    }
    // The injected faults and the sound reader are process-wide. Left in place, they would act on
    // the files of the next test.
    void TearDown() override {
        rt::Files::main().clearFaults();
        rt::Sound::setAddressReader(nullptr);
        utils::Delay::clearAllDelay();
        utils::Tween::killAll();
        display::MessageBox::gc();
        Global::resetVar();
        Global::bank.reset();
        Config::bank.reset();
        text::FillText::textList = {};
        rt::ClassDomain::resetMain();
    }

    /// Starts the menu app and runs until its menu shows (or `ms` pass), noting each percentage shown.
    void start(double ms = 3000) {
        // The fault rules a test wants for the shared packages must be in place before this call,
        // as loading begins here.
        topLevel = rt::TopLevel::start(h.stagePtr(), FOLDER, "MobileLoader.pkg");
        // Steps of 5 ms let notePercent see a percentage that stays up for at least one step. When
        // the menu never shows, the loop ends after `ms` without an error, so callers check
        // menuShown() themselves.
        for (double t = 0; t < ms && !menuShown(); t += 5) {
            h.advance(5);
            notePercent();
        }
    }
    [[nodiscard]] rt::Ptr<MobileLoaderBase> app() const {
        // Null until the base container is the menu app, which is why menuShown() and
        // notePercent() test it first.
        return std::dynamic_pointer_cast<MobileLoaderBase>(Global::baseContainer());
    }
    [[nodiscard]] bool menuShown() const {
        auto a = app();
        // Being a child of the app is not enough: the button container must also have been filled.
        // Play takes it off the app again, so this also tells whether the menu is back after a
        // run.
        return a && a->btnContainer()->parent() == a && a->btnContainer()->numChildren() > 0;
    }
    void notePercent() {
        auto a = app();
        if (!a || !a->loadingMc()) return;
        const std::string shown = a->loadingMc()->get("txt").as<rt::TextField>()->text();
        // A text is added only when it differs from the last one, so polling the same percentage
        // many times gives one entry and the list reads as the order of changes.
        if (percents.empty() || percents.back() != shown) percents.push_back(shown);
    }
    [[nodiscard]] rt::Ptr<rt::Clip> menuPart(std::string_view name) const {
        return std::dynamic_pointer_cast<rt::Clip>(app()->containerMc()->btnContainer()->getChildByName(name));
    }
    [[nodiscard]] rt::Ptr<rt::Clip> at(const rt::Ptr<rt::Container>& from, std::string_view name) const {
        // Looks at direct children only and gives null for a missing child or one that is not a
        // clip, which the assertion in tap() then reports.
        return std::dynamic_pointer_cast<rt::Clip>(from->getChildByName(name));
    }
    /// Clicks the middle of `object` on the stage.
    void tap(const rt::Ptr<rt::DisplayObject>& object) {
        // A failed assertion here leaves tap() only; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(object);
        // The bounds are in the object's own coordinates, and b.x and b.y count because the origin
        // need not be the top left corner: with x = -20 and width 40 the middle is at 0, not 20.
        const rt::Rectangle b = object->getBounds(nullptr);
        const rt::Point middle = object->localToGlobal({b.x + b.width / 2, b.y + b.height / 2});
        h.click(middle.x, middle.y);
    }
    /// Presses the module's button, then Play, and runs until the module's load has failed (the fixture
    /// has no module files) and the warning box shows.
    void playAndFail(const char* id) {
        // The menu must be showing with the description box closed, or the open box's blocker
        // takes this click.
        tap(menuPart(id));
        tap(app()->desMc()->get("btnPlay").as<rt::DisplayObject>());
        h.advance(500);
    }
    /// The OK of the warning box on the base container.
    void confirmWarning() {
        auto box = std::dynamic_pointer_cast<rt::Container>(app()->getChildByName(display::MessageBox::NAME));
        ASSERT_TRUE(box) << "the warning box shows";
        rt::Ptr<rt::DisplayObject> ok;
        // The first of these names that the box has wins; findButton() is the fallback when it has
        // none of them.
        for (const char* name : {"OK", "btn0", "btnOK"})
            if (!ok) ok = box->getChildByName(name);
        if (!ok) ok = findButton(box);
        tap(ok);
        h.advance(100);
    }
    // Searches depth first and tests a child before its own children, so the outermost button is
    // returned rather than a part inside it. Children that are not containers are passed over.
    static rt::Ptr<rt::DisplayObject> findButton(const rt::Ptr<rt::Container>& in) {
        for (const auto& child : in->children()) {
            auto c = std::dynamic_pointer_cast<rt::Container>(child);
            if (!c) continue;
            if (c->buttonMode()) return c;
            if (auto found = findButton(c)) return found;
        }
        return nullptr;
    }

    static constexpr const char* FOLDER = LORVANE_SOURCE_DIR "/tests/fixtures/menu";
    rt::testing::Harness h;
    // Holds the loader for the length of the test. Declared after the harness, it is released
    // before the harness is destroyed.
    rt::Ptr<rt::PackageLoader> topLevel;
    std::vector<std::string> percents;
};

TEST_F(MenuApp, LoadsTheSharedPackagesInTurnThenShowsTheMenu) {
    // Each file takes 20 ms, so every percentage stays up for a few polls.
    rt::Files::main().injectFault("*.pkg", {rt::FileFault::Kind::None, 20});
    // Kind::None with 20 makes the reads slow, not failed. At 5 ms a poll, a 20 ms file spans
    // about four polls.
    start();
    ASSERT_TRUE(menuShown());
    // Nine files give ten values, the share loaded cut to a whole number: 6 of 9 is 66.67 and
    // shows as 66%, 8 of 9 shows as 88%.
    EXPECT_EQ(percents, (std::vector<std::string>{"0%", "11%", "22%", "33%", "44%", "55%", "66%", "77%", "88%", "100%"}));
    auto a = app();
    EXPECT_FALSE(a->loadingMc()->visible()) << "hidden as the menu shows";
    // The index is back at -1 once the list is done, while the list itself keeps its nine entries.
    EXPECT_EQ(a->loadIndex(), -1);
    EXPECT_EQ(a->loadList().front(), "./ActivityLoader.pkg");
    EXPECT_EQ(a->loadList().back(), "./Data/MobileLoaderScreen.pkg");
    EXPECT_EQ(a->loadList().size(), 9u);
    EXPECT_EQ(Global::moduleName(), "Description");
    EXPECT_EQ(text::FillText::fill("information"), "About this app");

    ASSERT_TRUE(a->bgMc());
    EXPECT_FALSE(a->bgMc()->parent()) << "the tour symbol is kept, not shown";
    auto game = std::dynamic_pointer_cast<rt::Clip>(a->gameMc());
    ASSERT_TRUE(game) << "the tour game is made without a module root";
    EXPECT_FALSE(game->visible());
    EXPECT_EQ(game->get("everyBoutIndexItem").asList().size(), 1u) << "its init ran";
    EXPECT_EQ(a->containerMc()->gameMc(), a->gameMc());
    EXPECT_EQ(a->desMc(), a->containerMc()->desMc());
    EXPECT_EQ(a->myAudioBank(), (*Global::bank)["audio"]);
}

TEST_F(MenuApp, AFailedSharedPackageIsTracedAndSkipped) {
    rt::Files::main().injectFault("*Tour_G001*", {rt::FileFault::Kind::IoError});
    start();
    ASSERT_TRUE(menuShown()) << "the next entries still load";
    EXPECT_TRUE(h.traced("ERROR: loadResError. ./Data/Games/Tour_G001.pkg"));
    // A failed entry still counts as a step, so the percentage reaches 100% with one package
    // absent.
    EXPECT_EQ(percents.back(), "100%");
    // Only what the failed package would have supplied is null; code that uses the tour game has
    // to allow for that.
    EXPECT_FALSE(app()->gameMc());
    EXPECT_FALSE(app()->containerMc()->gameMc());
}

// Runs the MenuApp fixture once for each file pattern. These files differ from the tour game
// above: without one of them the menu is not shown at all.
class MenuAppWithout : public MenuApp, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuAppWithout, AFileTheMenuNeedsTakesTheLoadErrorPathAndOkEndsTheApp) {
    rt::Files::main().injectFault(GetParam(), {rt::FileFault::Kind::IoError});
    // The menu never shows here, so the full 2 seconds pass, which leaves time for the warning box
    // to come up.
    start(2000);
    EXPECT_FALSE(menuShown());
    confirmWarning();
    EXPECT_TRUE(h.traced("-- No menu to return to."));
    EXPECT_TRUE(rt::Application::current().closeRequested()) << "no menu to go back to: the app ends";
}

// One suite for each pattern puts the kind of file in the test's name, so a failure tells which
// file was absent.
INSTANTIATE_TEST_SUITE_P(Fonts, MenuAppWithout, ::testing::Values("*FontLibrary*"));
INSTANTIATE_TEST_SUITE_P(Texts, MenuAppWithout, ::testing::Values("*Description.lang"));
INSTANTIATE_TEST_SUITE_P(Config, MenuAppWithout, ::testing::Values("*Data/Config.pkg"));
INSTANTIATE_TEST_SUITE_P(Menu, MenuAppWithout, ::testing::Values("*MobileLoaderScreen*"));

TEST_F(MenuApp, AModulePressOpensItsDescriptionAndCloseGivesTheMenuBack) {
    start();
    tap(menuPart("GE_02_07"));
    EXPECT_TRUE(h.traced("\n----------------\nModule [GE_02_07] selected.\n----------------\n"));
    EXPECT_EQ(Global::moduleName(), "GE_02_07");
    EXPECT_EQ(Global::moduleTracker()->getTrackingItem(TrackingDataItem::MODULE_NAME)->value.toString(), "GE_02_07");
    auto box = app()->desMc();
    EXPECT_TRUE(box->visible());
    EXPECT_EQ(box->get("title1").as<rt::TextField>()->text(), "Shapes in the Neighborhood") << "US spelling";
    EXPECT_EQ(menuPart("GE_02_07")->get("beforeFrame").toInt(), 1) << "the pressed item's frame, kept";

    // The click falls on the other item's place while the box is open, so an unchanged module name
    // shows that the menu below did not get it.
    tap(menuPart("DA_01_02"));
    EXPECT_EQ(Global::moduleName(), "GE_02_07") << "the blocker takes the menu's input";
    tap(box->get("btnClose").as<rt::DisplayObject>());
    EXPECT_FALSE(box->visible());
    EXPECT_EQ(Global::moduleName(), "");
    tap(menuPart("DA_01_02"));
    EXPECT_EQ(Global::moduleName(), "DA_01_02") << "the name is the item pressed last";
    EXPECT_FALSE(Global::loadingScreenSlot().made()) << "nothing loads before Play";
}

TEST_F(MenuApp, AnOpenDescriptionIsReadAloudAndCloseStopsIt) {
    start();
    int started = 0;
    // Counts the starts of playback, so the checks below can tell a new reading from one that is
    // still going on.
    Global::audio()->addEventListener(media::Audio::START_PLAY_AUDIO, rt::Callback::from([&started] { ++started; }));
    // The fixture narrates GE_02_07's description only (Audio/Description/GE_02_07_des.mp3).
    tap(menuPart("GE_02_07"));
    h.advance(1000);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(Global::audio()->keys(), (std::vector<std::string>{"GE_02_07_des"})) << "still reading";
    tap(app()->desMc()->get("btnClose").as<rt::DisplayObject>());
    EXPECT_TRUE(Global::audio()->keys().empty()) << "Close stops the reading";

    // A description without narration opens silent, with no error; the narrated one plays again at once
    // from the audio bank.
    tap(menuPart("DA_01_02"));
    h.advance(1000);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(app()->getChildByName(display::MessageBox::NAME));
    tap(app()->desMc()->get("btnClose").as<rt::DisplayObject>());
    // Every mp3 read fails from here on, so the second start can only come from the sound kept in
    // the bank.
    rt::Files::main().injectFault("*.mp3", {rt::FileFault::Kind::IoError, 0});
    tap(menuPart("GE_02_07"));
    h.advance(1000);
    EXPECT_EQ(started, 2);

    // A sound that comes in after the box closed is not played.
    tap(app()->desMc()->get("btnClose").as<rt::DisplayObject>());
    // Emptying the bank's entry forces a new read. The failing rule is then cleared and replaced
    // by a 300 ms delay; the box closes at about 50 ms, so the sound arrives with no box open and
    // the count must stay at 2.
    app()->myAudioBank()->setItem("GE_02_07_des", rt::Value());
    rt::Files::main().clearFaults();
    rt::Files::main().injectFault("*.mp3", {rt::FileFault::Kind::None, 300});
    tap(menuPart("GE_02_07"));
    h.advance(50);
    tap(app()->desMc()->get("btnClose").as<rt::DisplayObject>());
    h.advance(1000);
    EXPECT_EQ(started, 2);
}

TEST_F(MenuApp, PlayStartsTheModuleWithTheChosenLanguageAndAFailedModuleIsNotMarked) {
    start();
    // Frame 2 is the done mark. Setting it first lets the test tell "left alone" from "cleared"
    // after the failed run.
    menuPart("GE_02_07")->gotoAndStop(2);  // won in an earlier run
    playAndFail("GE_02_07");
    EXPECT_FALSE(app()->btnContainer()->parent()) << "the menu is gone while the module loads";
    EXPECT_TRUE(h.traced("[object com.lorvane.data.MobileLoader] -- Start loading processes:\n"));
    EXPECT_EQ(Config::languageCode, "US");
    EXPECT_FALSE(Config::teacherMode);

    confirmWarning();
    ASSERT_TRUE(menuShown()) << "the menu comes back";
    EXPECT_EQ(menuPart("GE_02_07")->currentFrame(), 2) << "the earlier mark stays; the failed run marks nothing";
    EXPECT_EQ(Global::moduleName(), "");
    // What the module's load replaced must be the menu's own again: the load pattern, the base
    // container and the audio bank.
    EXPECT_EQ(Global::loadPattern(), "act");
    EXPECT_EQ(Global::baseContainer(), app());
    EXPECT_EQ((*Global::bank)["audio"], app()->myAudioBank());

    // The description texts are back, and the spelling is the one chosen before.
    app()->containerMc()->setLanguage(0);
    // A second module is played to show that the menu works again after a failure and that the new
    // spelling reaches Config at Play.
    playAndFail("DA_01_02");
    EXPECT_EQ(Config::languageCode, "CA");
    EXPECT_EQ(menuPart("DA_01_02")->currentFrame(), 1);
    confirmWarning();
    tap(menuPart("GE_02_07"));
    EXPECT_EQ(app()->desMc()->get("title1").as<rt::TextField>()->text(), "Shapes in the Neighbourhood");
}

TEST_F(MenuApp, AModuleThatRanIsMarkedWhenItsStarsWonReachItsTotal) {
    struct Case {
        int won, total;
        bool started;
        int frame;
    };
    // The mark needs a module that started and stars won at or above the total. So 4 of 3 marks, 2
    // of 3 does not, and 0 of 0 marks a module without test stars. The last case has the same 0 of
    // 0 but no module, and stays on frame 1.
    const Case cases[] = {{3, 3, true, 2}, {4, 3, true, 2}, {0, 0, true, 2}, {2, 3, true, 1}, {0, 0, false, 1}};
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.won) + " of " + std::to_string(c.total) + (c.started ? "" : ", never started"));
        auto item = menuPart("AL_03_01");
        // The item is shared by all the cases and a mark is not taken away by a later run, so each
        // case starts from frame 1.
        item->gotoAndStop(1);
        tap(item);
        tap(app()->desMc()->get("btnPlay").as<rt::DisplayObject>());
        Global::moduleTracker()->setTrackingItem(TrackingDataItem::TEST_STAR_GET, c.won);
        Global::moduleTracker()->setTrackingItem(TrackingDataItem::TEST_STAR_TOTAL, c.total);
        // A bare activity root stands in for a module that has started; without it the exit is
        // that of a module that never ran.
        if (c.started) Global::setModule(rt::make<activities::ActivityRoot>());
        utils::Func::handleExit();
        EXPECT_EQ(item->currentFrame(), c.frame);
        ASSERT_TRUE(menuShown());
        EXPECT_FALSE(app()->desMc()->visible()) << "the box is closed";
    }
}

TEST_F(MenuApp, ExitIsConfirmedOnTheMenuAndEndsTheApp) {
    start();
    // The two buttons share the name btnExit: the one on the control panel only opens the
    // confirmation, and the one inside the confirmation ends the app.
    tap(at(std::static_pointer_cast<rt::Container>(menuPart("controlPanel")), "btnExit"));
    auto confirm = menuPart("btnExitShow");
    EXPECT_TRUE(confirm->visible());
    tap(at(confirm, "btnExit"));
    EXPECT_TRUE(rt::Application::current().closeRequested());
}

}  // namespace
}  // namespace lorvane::testing
