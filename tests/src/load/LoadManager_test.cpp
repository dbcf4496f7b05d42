/*
 * Runs the whole chain that loads a module on a virtual clock and checks its order. A test changes
 * fixture files or injects faults, calls start, and compares two accounts of the run: record() for
 * the notices sent and completedBanks() for the batches traced. Edits and faults have to come
 * before start, because the chain reads the files as the clock runs. Some files load once per run
 * and are kept for the next module, so it matters whether a test goes on with freshRun, which
 * begins a new run, or with leaveModule, which stays in the same one.
 */
#include "src/load/LoadManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "runtime/testing/Harness.hpp"
#include "src/data/symbols/Loading.hpp"
#include "src/display/LoadingScreen.hpp"
#include "src/display/PointProgressBar.hpp"
#include "src/events/LoadEvent.hpp"
#include "src/load/BankType.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/load/SlideObject.hpp"
#include "src/utils/Tween.hpp"
#include "tests/src/load/ModuleFixture.hpp"

namespace lorvane::load {
namespace {

/// The fixture app on the virtual clock, with what a module start sets before the chain, and a record
/// of the notices the chain sends: "finish:<slide>", "error" and "start" (the callback) in order.
class LoadChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshRun();
        utils::Tween::killAll();
        h.stage().addChild(base);
        // Tweens are stepped from the stage's frames, so they follow the virtual clock and stand
        // still when it does.
        h.stage().addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([] { utils::Tween::updateAll(); }));
        // The notice is recorded before the hook runs, so a hook finds it in `events` already. The
        // hook receives a reference into that list and must not use it after adding or clearing
        // entries.
        slideControl->addEventListener("loadFinish", rt::Callback([this](const rt::Args& a) {
            events.push_back("finish:" + a[0].as<events::LoadEvent>()->slideName);
            if (onFinish) onFinish(events.back());
            return rt::Value();
        }));
        base->addEventListener("loadError", rt::Callback::from([this] { events.push_back("error"); }));
        h.advanceFrames(1);  // the tween engine samples the fresh clock
    }
    void TearDown() override {
        // The chain is cancelled first, so that nothing of it is still running when the tweens and
        // the global state go. The slide control slot holds a function that captures this fixture,
        // so it is emptied before the fixture is destroyed.
        LoadManager::gc();
        utils::Tween::killAll();
        testkit::freshRun();
        Global::slideControlSlot().install(nullptr);
    }

    /// A new run of the app: nothing loaded yet.
    void freshRun() {
        // The qualifier is needed: a bare freshRun() would call this method again without end.
        testkit::freshRun();
        Global::clearLoadPattern();
        Global::slideControlSlot().install([this] { return rt::Ptr<rt::Object>(slideControl); });
        events.clear();
        h.clearTraces();
    }
    /// A module start as the shell makes it, then `ms` of the app.
    void start(const std::string& module, double ms = 5000, const std::string& pattern = "act") {
        // The name and the pattern are cleared before they are set, so a second start in one test
        // does not meet the values of the first. load only sets the chain going; the work happens
        // in h.advance, and a test that passes 0 for `ms` moves the clock itself.
        Global::setBaseContainer(base);
        Global::clearModuleName();
        Global::setModuleName(module);
        Global::clearLoadPattern();
        Global::setLoadPattern(pattern);
        LoadManager::load(rt::Callback::from([this] { events.push_back("start"); }));
        h.advance(ms);
    }
    /// Leaving a module inside the menu app: the global clean-up and reset.
    void leaveModule() {
        // Unlike freshRun, this keeps what loads once per run, so the next start skips it. Events
        // and traces are cleared so that the checks that follow see the next module alone.
        LoadManager::gc();
        display::LoadingScreen::fromHub()->gc();
        Global::resetVar();
        events.clear();
        h.clearTraces();
    }
    /// The config file with `from` replaced by `to`.
    void editConfig(const std::string& from, const std::string& to) { edit("Config.ssf", from, to); }
    /// The fixture file `path` with `from` replaced by `to` (the fixture as it is for an empty `from`).
    void edit(const std::string& path, const std::string& from, const std::string& to) {
        // Reads the source fixture, not the copy in the folder, so edits of the same path do not
        // add up: the second starts from the original text. Only the first match is replaced. An
        // empty `from` matches at 0 and, with an empty `to`, writes the file back unchanged, which
        // undoes an earlier edit. A failed ASSERT_NE leaves this method only; the calling test
        // goes on.
        std::ifstream in(std::string(LORVANE_SOURCE_DIR) + "/tests/fixtures/modules/" + path);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        auto at = s.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        folder.write(path, s.replace(at, from.size(), to));
    }
    /// The names of the banks whose batches completed, in order.
    [[nodiscard]] std::string completedBanks() const {
        // In "[CommonAudioBank] -- Load completed." the bracket closes at 16, so substr(1, 15)
        // gives CommonAudioBank. A bank is listed once per batch, so a name can come more than
        // once.
        std::string out;
        for (const std::string& t : h.traces()) {
            auto at = t.find("] -- Load completed.");
            if (at != std::string::npos) out += (out.empty() ? "" : ",") + t.substr(1, at - 1);
        }
        return out;
    }
    // The notices joined by commas. An empty result means that no slide was announced, no error
    // was sent and the start was not called.
    [[nodiscard]] std::string record() const {
        std::string out;
        for (const auto& e : events) out += (out.empty() ? "" : ",") + e;
        return out;
    }

    rt::testing::Harness h;
    testkit::ModuleFolder folder{"chain"};
    rt::Ptr<rt::Container> base = rt::make<rt::Container>();
    rt::Ptr<rt::EventDispatcher> slideControl = rt::make<rt::EventDispatcher>();
    std::vector<std::string> events;
    // Lets a test act in the middle of the chain: it runs inside the dispatch of "loadFinish",
    // before the chain goes on.
    std::function<void(const std::string&)> onFinish;
};

TEST_F(LoadChainTest, FirstModuleLoadsInOrderAndStartsAfterTwoSlides) {
    // The later slides arrive after the start, to show that they keep loading behind it.
    rt::Files::main().injectFault("Data/Games/M5_G001.pkg", {rt::FileFault::Kind::None, 4000});
    // The package of "go" is held back for 4000 ms, so at 3000 ms the record ends with the start,
    // and the next 3000 ms bring in the other three slides.
    start("M5", 3000);
    // The two unnamed banks at the end belong to the slides "intro" and "show", one bank for each
    // slide.
    EXPECT_EQ(completedBanks(),
              "ConfigScriptBank,ConfigAnimationBank,GlobalScriptBank,CommonAnimationBank,CommonLanguageBank,"
              "GlobalLanguageBank,CommonAudioBank,ModuleAudioBank,ModuleAudioBank,CommonAnimationBank,"
              "bankInstance,bankInstance");
    EXPECT_TRUE(h.traced("[GlobalLanguageBank] -- Load completed. Total: 2, Success: 2, Failed: 0."));
    EXPECT_EQ(record(), "finish:intro,finish:show,start");
    h.advance(3000);
    EXPECT_EQ(record(), "finish:intro,finish:show,start,finish:go,finish:act,finish:end");
    EXPECT_TRUE(h.traced("Complete loading module animation of [M5]."));
    EXPECT_FALSE(LoadManager::loadManager()->loadStart());

    // The common sound's module version replaced it; the common animations reach the module bank.
    auto audio = (*Global::bank)[BankType::AUDIO];
    EXPECT_NE(audio->getItem("click"), (*Global::bankCommon)[BankType::AUDIO]->getItem("click"));
    // "star" has no module version, so the module's bank hands out the very object that the common
    // bank holds.
    EXPECT_EQ(audio->getItem("star"), (*Global::bankCommon)[BankType::AUDIO]->getItem("star"));
    EXPECT_TRUE((*Global::bank)[BankType::ANIMATION]->getItem("Summary").isObject());
    EXPECT_TRUE((*Global::bank)[BankType::ANIMATION]->getItem("Counters").isObject());
}

TEST_F(LoadChainTest, StartIsRequestedBeforeTheSecondSlideIsAnnounced) {
    bool completeAtShow = false;
    // Samples allComplete from within the notice, since after start returns it could no longer
    // tell which of the two came first.
    onFinish = [&](const std::string& e) {
        if (e == "finish:show") completeAtShow = LoadManager::loadManager()->allComplete();
    };
    start("M5");
    EXPECT_TRUE(completeAtShow);
}

TEST_F(LoadChainTest, ACleanUpCancelsTheStartThatWaitsForTheBar) {
    // The start condition holds at the second slide; the start then waits for the bar's run to full.
    onFinish = [&](const std::string& e) {
        // At this moment the start has been requested but not called, and gc has to drop that
        // request.
        if (e == "finish:show") LoadManager::gc();
    };
    start("M5", 200);
    EXPECT_EQ(record(), "finish:intro,finish:show");
    onFinish = nullptr;
    // The next load, while the first one's bar still runs, starts once.
    start("M5");
    // The list still holds the notices of the cancelled load, so only the "start" entries are
    // counted: none from the first load and one from the second.
    EXPECT_EQ(std::count(events.begin(), events.end(), "start"), 1) << record();
}

TEST_F(LoadChainTest, LoadingScreenShowsTheSymbolAndItsBar) {
    // Answers for one id only, so the title reads "Five slides" only if the screen asks for M5000.
    Global::fillTextHook = [](const std::string& id) { return id == "M5000" ? "Five slides" : ""; };
    start("M5", 0);
    // Stops early, with the symbol already on the screen; the 5000 ms further down then let the
    // bar reach 1 and its text "100 %".
    h.advance(40);
    auto screen = display::LoadingScreen::fromHub();
    ASSERT_EQ(screen->parent(), base);
    auto loading = std::dynamic_pointer_cast<data::symbols::Loading>(screen->loadingAnimation());
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->name(), "Loading");
    EXPECT_EQ(loading->getChildByName("title_txt")->get("text").toString(), "Five slides");
    EXPECT_FALSE(loading->getChildByName("loading")->visible());
    // The symbol's own percentage bar replaced the configuration package's bar, on top of the screen.
    auto bar = screen->progressBar();
    ASSERT_TRUE(std::dynamic_pointer_cast<display::PointProgressBar>(bar));
    EXPECT_EQ(screen->getChildAt(screen->numChildren() - 1), bar);
    EXPECT_EQ(screen->getChildIndex(loading.get()), 1);
    h.advance(5000);
    EXPECT_EQ(bar->loadProgress(), 1);
    auto tip = std::dynamic_pointer_cast<rt::Container>(loading->getChildByName("load_content"))->getChildByName("txt");
    EXPECT_EQ(tip->get("text").toString(), "Loading the lesson");
    EXPECT_EQ(bar->getChildByName("txt")->get("text").toString(), "100 %");
}

TEST_F(LoadChainTest, SecondModuleReusesWhatLoadsOncePerRun) {
    start("M2");
    ASSERT_EQ(record(), "finish:intro,finish:go,start");
    auto firstSymbol = display::LoadingScreen::fromHub()->loadingAnimation();
    leaveModule();
    start("M5");
    // Only what belongs to M5 is loaded: its script, language, sounds and five slides. The
    // configuration, common language, common sound and common animation banks are absent because
    // leaveModule kept them.
    EXPECT_EQ(completedBanks(), "GlobalScriptBank,GlobalLanguageBank,ModuleAudioBank,ModuleAudioBank,bankInstance,bankInstance,"
                                "bankInstance,bankInstance,bankInstance");
    for (const char* skipped : {"Config script already exists.", "Font Library and Config animation already exists.",
                                "Common language file already exists."})
        EXPECT_TRUE(h.traced(skipped)) << skipped;
    // The start comes last although its condition holds at the second slide: no file is held back
    // here, so the remaining slides are in before the bar has run to full.
    EXPECT_EQ(record(), "finish:intro,finish:show,finish:go,finish:act,finish:end,start");
    auto secondSymbol = display::LoadingScreen::fromHub()->loadingAnimation();
    ASSERT_TRUE(secondSymbol);
    // The symbol belongs to one module's loading, so the second module must not be shown the
    // instance of the first.
    EXPECT_NE(secondSymbol, firstSymbol);
}

TEST_F(LoadChainTest, JumpTargetLoadsOutOfTurn) {
    // The delay keeps "go" in flight long enough for the jump to be made meanwhile.
    rt::Files::main().injectFault("Data/Games/M5_G001.pkg", {rt::FileFault::Kind::None, 200});
    onFinish = [&](const std::string& e) {
        // While "go" (slide 2) is in flight the learner jumps to "end" (slide 4).
        if (e == "finish:show") rt::Loop::main().callLater([] { Global::tSlideObject = Global::moduleSlide()[4]; });
    };
    start("M5");
    // The batch under way is finished first, then the jump target "end" is taken, and after it the
    // queue returns to the skipped "act". The target is cleared once served, or it would be picked
    // again.
    EXPECT_EQ(record(), "finish:intro,finish:show,finish:go,finish:end,finish:act,start");
    EXPECT_TRUE(h.traced("###Change loading queue and firstly load the temporary slide -- end"));
    EXPECT_TRUE(h.traced("###[end] -- Load completed and dispatch [LOAD_FINISH] event to [SlideControl]"));
    EXPECT_FALSE(Global::tSlideObject);
}

TEST_F(LoadChainTest, JumpAtTheStartConditionStartsTheModuleOnce) {
    // The jump comes as the second slide is announced: the next batch is the jump target's while the
    // loader still stands at slide 1, where the start condition holds.
    // Without a bar the start is called at once, so a second completion would show.
    edit("Data/Config.pkg", R"(class="com.lorvane.display.ProgressBar")", R"(class="Unused")");
    edit("Data/Loading.pkg", R"(<child name="loading_txt" symbol="com.lorvane.display.PointProgressBar" x="380" y="430"/>)", "");
    onFinish = [&](const std::string& e) {
        // Set directly in the notice and not through callLater, so the chain sees the target
        // before it picks the next batch, and "act" (slide 3) comes ahead of "go".
        if (e == "finish:show") Global::tSlideObject = Global::moduleSlide()[3];
    };
    start("M5");
    // With no bar to wait for, the start is called as soon as it is requested, which is before the
    // notice for "show" goes out.
    EXPECT_EQ(record(), "finish:intro,start,finish:show,finish:act,finish:go,finish:end");
}

TEST_F(LoadChainTest, SynchronousLoadingStartsWhenEverySlideIsIn) {
    // Taking the item out is enough to switch over: without it the start waits for all five
    // slides.
    editConfig("<item id=\"asynchronousLoading\">true</item>", "");
    start("M5");
    EXPECT_EQ(record(), "finish:intro,finish:show,finish:go,finish:act,finish:end,start");
}

TEST_F(LoadChainTest, SlideWithoutPackagesIsAnnouncedAtOnce) {
    // Speech and func steps need no package, so the slide's batch is empty. It must still be
    // announced, because the chain moves on from there to the start.
    edit("Script/M2.xml", R"(<go><flow type="game" name="M2_G001"/></go>)",
         R"(<go><flow type="speech" name="M2_002"/><flow type="func" name="next"/></go>)");
    start("M2");
    EXPECT_EQ(record(), "finish:intro,finish:go,start");
    EXPECT_TRUE(h.traced("[bankInstance] -- Load completed. Total: 0, Success: 0, Failed: 0."));
}

TEST_F(LoadChainTest, OneSlideScriptStartsAfterItsSummary) {
    start("M1");
    EXPECT_EQ(record(), "finish:go,start");
    // The slide list begins with "sum", while the single notice before the start names "go".
    EXPECT_EQ(Global::moduleSlide().front()->name(), "sum");
    for (const auto& t : h.traces()) EXPECT_EQ(t.find("Summary"), std::string::npos) << t;
}

TEST_F(LoadChainTest, FailedResourceInTheFirstBatchStopsTheModule) {
    rt::Files::main().injectFault("Data/Resources/Counters.pkg", {rt::FileFault::Kind::IoError});
    // The long run gives a late start or slide notice time to show itself; the record must still
    // hold the one error and nothing else.
    start("M5", 10000);
    EXPECT_EQ(record(), "error");
    EXPECT_FALSE(Global::loadSuccess);
}

// Each pattern has its own switch in the config file: "act" looks at runStandalone and "game" at
// runGameStandalone. A switch set to false ends the chain right after the config script, and this
// is a warning, not a failure: neither "error" nor "start" is recorded.
TEST_F(LoadChainTest, RunGateStopsWithItsWarning) {
    struct Case {
        const char* pattern;
        const char* switchId;
        const char* warning;
    };
    const Case cases[] = {
        {"act", "runStandalone", "activity"},
        {"game", "runGameStandalone", "game"},
    };
    for (const Case& c : cases) {
        // The config file is read once per run, so without a new run the second case would go on
        // with the first one's switches.
        freshRun();
        editConfig(std::string("<item id=\"") + c.switchId + "\">true", std::string("<item id=\"") + c.switchId + "\">false");
        h.clearTraces();
        start("M2", 5000, c.pattern);
        EXPECT_TRUE(h.traced(std::string("\n----------------\nWarning! Run permission check failed! The ") + c.warning +
                             " cannot run standalone!\n----------------\n"));
        EXPECT_EQ(completedBanks(), "ConfigScriptBank");
        EXPECT_EQ(record(), "");
    }
}

TEST_F(LoadChainTest, AHostsLanguageCodeThatIsNoPlainNameEndsOnTheErrorPath) {
    // A module loaded by a host takes the language code from the tracking record the host filled in.
    Global::runStandalone = false;
    // Run before the item is set, so that the tracking record is there to take it; start then
    // finds the host's value in place.
    Global::initialize();
    // The language code becomes part of file names, so a code with path steps in it has to end the
    // chain instead of going into an address.
    Global::moduleTracker()->setTrackingItem(TrackingDataItem::LANGUAGE_CODE, "../../Secret");
    h.clearTraces();
    start("M2");
    EXPECT_EQ(record(), "error");
    EXPECT_FALSE(Global::loadSuccess);
    // The dot makes the search match a file name built from the code, such as one ending in
    // "Secret.lang", but not a trace that merely quotes the code.
    for (const auto& t : h.traces()) EXPECT_EQ(t.find("Secret."), std::string::npos) << t;
    EXPECT_NE(Config::languageCode, "../../Secret");
}

TEST_F(LoadChainTest, AHostThatSetsOnlyTheTeacherModeKeepsTheConfigFilesLanguageCode) {
    Global::runStandalone = false;
    Global::initialize();
    Global::moduleTracker()->setTrackingItem(TrackingDataItem::TEACHER_MODE, true);
    start("M2");
    EXPECT_NE(record().find("start"), std::string::npos) << record();
    EXPECT_TRUE(Global::loadSuccess);
    // The tracking record holds no language code, and a missing item must not overwrite the "US"
    // read from the config file.
    EXPECT_EQ(Config::languageCode, "US");
    EXPECT_TRUE(Config::teacherMode);
}

TEST_F(LoadChainTest, GamePatternEndsAfterTheCommonAnimations) {
    start("M2", 60, "game");
    EXPECT_EQ(record(), "start");
    EXPECT_TRUE(Global::moduleSlide().empty());
    // Takes the name after the last comma. If there were a single bank, rfind would give npos, and
    // npos + 1 wraps to 0, so the whole string would be compared.
    EXPECT_EQ(completedBanks().substr(completedBanks().rfind(',') + 1), "CommonAnimationBank");
}

TEST_F(LoadChainTest, SoundPackages) {
    // With this extension a module's sounds come from one package, where each is looked up by its
    // class name.
    editConfig("<item id=\"audioExtension\">mp3</item>", "<item id=\"audioExtension\">pkg</item>");
    start("M2");
    EXPECT_EQ(record(), "finish:intro,finish:go,start");
    auto module = (*Global::bank)[BankType::AUDIO];
    ASSERT_TRUE(module);
    EXPECT_TRUE(module->getItem("m2_001").isObject());
    EXPECT_EQ(module->getItem("star"), (*Global::bankCommon)[BankType::AUDIO]->getItem("star"));

    leaveModule();
    // The script now asks for three sounds, while the package written below holds two. The file
    // itself loads, so the failure comes from looking up the class "nowhere". The config file is
    // not edited again, since leaveModule keeps the settings already read.
    edit("Script/M5.xml", "<item>m5_002</item>", "<item>m5_002</item><item>nowhere</item>");
    folder.write("Audio/M5_Audio.pkg", R"(<package><symbol class="m5_001"/><symbol class="m5_002"/></package>)");
    start("M5");
    EXPECT_EQ(record(), "error");
    EXPECT_TRUE(h.traced("[SoundPackage]--Can not find sound class [nowhere] in package [M5_Audio]."));
}

// A load that failed must not be remembered as done, or the next module would skip it and run
// without its content.
TEST_F(LoadChainTest, FailedOncePerRunLoadIsTriedAgainByTheNextModule) {
    const char* faults[] = {"Config.ssf", "Data/Config.pkg", "Data/Loading.pkg", "Lang/Common.lang",
                            "Audio/Common/star.mp3", "Data/Common/Reward.pkg"};
    for (const char* fault : faults) {
        // In a run that had already loaded the file, the chain would skip it and never meet the
        // fault.
        freshRun();
        rt::Files::main().injectFault(fault, {rt::FileFault::Kind::IoError});
        start("M2");
        EXPECT_EQ(record(), "error") << fault;
        // Not freshRun: the second start has to take place in the same run, with whatever the
        // failed one left behind.
        leaveModule();
        rt::Files::main().clearFaults();
        start("M2");
        EXPECT_EQ(record(), "finish:intro,finish:go,start") << fault;
        leaveModule();
    }
}

TEST_F(LoadChainTest, UnusableConfigOrScriptEndsOnTheErrorPath) {
    struct Case {
        const char* path;
        const char* from;
        const char* to;
        // The start of the expected trace; for XML that is not well-formed, the parser's own
        // message follows.
        const char* trace;
    };
    const Case cases[] = {
        {"Config.ssf", "</settings>", "", "Config file \"Config.ssf\" is not well-formed XML: "},
        {"Config.ssf", R"(<data src="Common"><item>Summary</item><item>Reward</item></data>)", "", "Config file \"Config.ssf\" must hold exactly one <data> element."},
        {"Script/M2.xml", "<lang/>", "<lang>", "Module script \"Script/M2.xml\" is not well-formed XML: "},
        {"Script/M2.xml", "<audio>", "<audio/><audio>", "Module script \"Script/M2.xml\" must hold exactly one <audio> element."},
        {"Script/M2.xml", "</slide>", "</slide><slide/>", "Module script \"Script/M2.xml\" must hold exactly one <slide> element."},
    };
    for (const Case& c : cases) {
        freshRun();
        // Writes both files back as they are in the fixture, since the folder still holds the edit
        // of the case before.
        edit("Config.ssf", "", "");
        edit("Script/M2.xml", "", "");
        edit(c.path, c.from, c.to);
        start("M2");
        EXPECT_EQ(record(), "error") << c.trace;
        bool found = false;
        for (const auto& t : h.traces()) found = found || t.starts_with(c.trace);
        EXPECT_TRUE(found) << c.trace;
    }
    freshRun();
    edit("Config.ssf", "", "");
    // Well-formed and with one of each required element, so it passes the checks above and fails
    // only because the slide element is empty.
    folder.write("Script/M2.xml", R"(<module><lang/><audio/><slide avatar="None"/></module>)");
    start("M2");
    EXPECT_EQ(record(), "error");
    EXPECT_TRUE(h.traced("Can not find module animation in slides."));
}

}  // namespace
}  // namespace lorvane::load
