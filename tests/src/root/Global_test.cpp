#include "src/Global.hpp"

#include <gtest/gtest.h>

#include "runtime/core/Error.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "src/TrackingData.hpp"
#include "src/events/LoadEvent.hpp"
#include "src/load/Bank.hpp"
#include "src/load/SlideObject.hpp"
#include "tests/src/HubFixture.hpp"

namespace lorvane {
namespace {

using GlobalTest = testing::HubTest;

// A hub singleton of a later part: counts its clean-ups into a shared log.
class Part : public rt::Container {
    RT_OBJECT(Part, rt::Container)

public:
    static void describe(rt::ClassBuilder<Part>& b) {
        // Global cannot know this type, so the volume it sets has to be reachable by property
        // name.
        b.property("volume", [](Part& p) { return rt::Value(p.volume); },
                   [](Part& p, const rt::Value& v) { p.volume = v.toNumber(); });
    }
    void gc() { ++cleanUps; }
    double volume = 0;
    int cleanUps = 0;
};

TEST_F(GlobalTest, SetOnceFieldsKeepTheirFirstValueUntilReset) {
    Global::setModuleName("A");
    Global::setModuleName("B");
    EXPECT_EQ(Global::moduleName(), "A");
    // Clearing opens the field for one new value; without it "B" was ignored above.
    Global::clearModuleName();
    Global::setModuleName("B");
    EXPECT_EQ(Global::moduleName(), "B");

    // No value reads as an empty path and does not use up the single setting: "../../" is still
    // accepted afterwards.
    Global::setRelativePath(std::nullopt);
    EXPECT_EQ(Global::relativePath(), "");
    Global::setRelativePath("../../");
    Global::setRelativePath("x/");
    EXPECT_EQ(Global::relativePath(), "../../");

    auto first = rt::make<rt::Container>();
    Global::setBaseContainer(first);
    Global::setBaseContainer(rt::make<rt::Container>());
    EXPECT_EQ(Global::baseContainer(), first);
    auto domain = rt::make<rt::ClassDomain>();
    Global::setMainDomain(domain);
    Global::setMainDomain(rt::make<rt::ClassDomain>());
    EXPECT_EQ(Global::mainDomain(), domain);

    Global::setLoadPattern("act");
    Global::setLoadPattern("game");
    Global::resetVar();
    EXPECT_EQ(Global::moduleName(), "");
    EXPECT_EQ(Global::relativePath(), "");
    EXPECT_FALSE(Global::baseContainer());
    EXPECT_FALSE(Global::mainDomain());
    // The reset did not reopen this field, so "game" is ignored a second time.
    Global::setLoadPattern("game");
    EXPECT_EQ(Global::loadPattern(), "act");  // kept for the whole run
    EXPECT_TRUE(traced("[Global] -- Reset public variables.\n"));
}

TEST_F(GlobalTest, UnsafeModuleNameIsRefusedIntoTheLoadErrorPath) {
    makeModule();
    int errors = 0;
    base->addEventListener(events::LoadEvent::LOAD_ERROR, rt::Callback::from([&] { ++errors; }));
    // Each name has a character outside the permitted set: a dot, a slash, a space or a percent
    // sign. The last one would hide a slash from a check that looked for "/" alone.
    for (const char* name : {"../Config", "NO_02_01/..", "a b", "x.pkg", "NO%2F01"}) {
        Global::setModuleName(name);
        // A refused name leaves the field empty, so it does not block the next one.
        EXPECT_EQ(Global::moduleName(), "") << name;
    }
    // One LOAD_ERROR on the base container for each refused name.
    EXPECT_EQ(errors, 5);
    EXPECT_FALSE(Global::loadSuccess);
    EXPECT_TRUE(traced("<Warning> - The module name \"../Config\" is refused: a file name takes only letters, "
                       "digits, \"_\" and \"-\"."));
    Global::setModuleName("NO_02-01");
    EXPECT_EQ(Global::moduleName(), "NO_02-01");
}

TEST_F(GlobalTest, ResetForgetsTheModuleAndKeepsWhatLivesForTheRun) {
    for (auto* slot : {&Global::controlPanelSlot(), &Global::audioSlot(), &Global::workFlowSlot(),
                       &Global::subTitleSlot(), &Global::slideControlSlot(), &Global::loadingScreenSlot(),
                       &Global::introScreenSlot(), &Global::slideInformationSlot(), &Global::talkingManagerSlot()})
        slot->install<Part>();
    // The first read makes the object. Holding these pointers keeps the old objects alive, so a
    // new one cannot turn up at the same address and pass for the old.
    auto panel = Global::controlPanel<Part>();
    auto audio = Global::audio<Part>();
    auto flow = Global::workFlow<Part>();
    auto loading = Global::loadingScreen<Part>();
    auto intro = Global::introScreen<Part>();
    auto info = Global::slideInformation<Part>();
    auto talking = Global::talkingManager<Part>();
    EXPECT_EQ(Global::controlPanel<Part>(), panel);

    Global::bank = std::make_shared<load::BankTable>();
    Global::bankCommon = std::make_shared<load::BankTable>();
    // These values all differ from the defaults, so that being reset and being kept can be told
    // apart.
    Global::loadSuccess = false;
    Global::numSlideLoaded = 3;
    Global::disableTime = 40;
    Global::isLoadCommonAnimation = true;
    Global::avatar = "Bear";
    Global::moduleSlide().push_back(rt::make<load::SlideObject>(load::XmlNode::element("intro")));
    Global::initialize();
    ASSERT_TRUE(Global::moduleTracker());

    Global::resetVar();
    // The control panel, audio and work flow are made anew on the next read; the four parts
    // checked after them stay the same objects.
    EXPECT_NE(Global::controlPanel<Part>(), panel);
    EXPECT_NE(Global::audio<Part>(), audio);
    EXPECT_NE(Global::workFlow<Part>(), flow);
    EXPECT_EQ(Global::loadingScreen<Part>(), loading);
    EXPECT_EQ(Global::introScreen<Part>(), intro);
    EXPECT_EQ(Global::slideInformation<Part>(), info);
    EXPECT_EQ(Global::talkingManager<Part>(), talking);
    EXPECT_FALSE(Global::bank);
    EXPECT_TRUE(Global::bankCommon);
    EXPECT_TRUE(Global::loadSuccess);
    EXPECT_EQ(Global::numSlideLoaded, 0u);
    EXPECT_EQ(Global::disableTime, 40);
    EXPECT_TRUE(Global::isLoadCommonAnimation);
    EXPECT_EQ(Global::avatar, "Bear");
    EXPECT_TRUE(Global::moduleSlide().empty());
    EXPECT_FALSE(Global::moduleTracker());
    EXPECT_EQ(Global::idSldObj(), 0);
}

TEST_F(GlobalTest, InitializeMakesATrackingRecordAndSetsTheVolume) {
    Global::audioSlot().install<Part>();
    Global::initialize();
    EXPECT_TRUE(traced("[Global] -- Initialize global data.\n"));
    auto record = Global::moduleTracker();
    ASSERT_TRUE(record);
    // Part starts with volume 0, so the 1 was set by initialize().
    EXPECT_EQ(Global::audio<Part>()->volume, 1);
    Global::initialize();
    // A second call replaces the tracking record instead of keeping the first.
    EXPECT_NE(Global::moduleTracker(), record);
}

TEST_F(GlobalTest, GlobalCleanUpRunsInItsOrder) {
    std::vector<std::string> order;
    // Makes a clean-up that only notes its name. The name is copied into it, while `order` is
    // shared by reference and must outlive the calls.
    auto logged = [&](const char* name) {
        return [&order, name](rt::Object&) { order.push_back(name); };
    };
    auto make = [] { return rt::Ptr<rt::Object>(rt::make<Part>()); };
    Global::controlPanelSlot().install(make, logged("controlPanel"));
    Global::slideInformationSlot().install(make, logged("slideInformation"));
    Global::audioSlot().install(make, logged("audio"));
    Global::loadingScreenSlot().install(make, logged("loadingScreen"));
    Global::introScreenSlot().install(make, logged("introScreen"));
    Global::workFlowSlot().install(make, logged("workFlow"));
    // These three are plain hooks with no slot, so they run without anything having been read
    // first.
    Global::cleanUps.reward = [&] { order.push_back("reward"); };
    Global::cleanUps.messageBox = [&] { order.push_back("messageBox"); };
    Global::cleanUps.loadManager = [&] { order.push_back("loadManager"); };
    makeModule();
    Global::setModuleName("NO_02_01");
    (void)Global::controlPanel<Part>();
    (void)Global::audio<Part>();
    (void)Global::introScreen<Part>();
    (void)Global::workFlow<Part>();
    auto shade = utils::Func::addShade();

    Global::gc();
    // The slide information and loading screen were installed but never read, so there is no
    // object to clean and reading them is not forced. The work flow was made and still is not
    // cleaned here.
    EXPECT_EQ(order, (std::vector<std::string>{"controlPanel", "audio", "introScreen", "reward", "messageBox",
                                               "loadManager"}));
    EXPECT_FALSE(shade->parent());  // Func's clean-up ran before the load manager's
    EXPECT_TRUE(traced("[Global] -- Run garbage collection of [NO_02_01].\n"));
}

TEST_F(GlobalTest, GetTimerStandsStillWhileTheAppIsInactive) {
    auto& loop = rt::Loop::main();
    loop.advance(1000);
    EXPECT_EQ(Global::getTimer(), 1000);
    const auto before = Global::getTimer();
    loop.advance(5000);  // the shell adds an inactive period to disableTime
    Global::disableTime += 5000;
    // The timer is loop time less disableTime: 6000 - 5000 = 1000, and after 250 more, 6250 - 5000
    // = 1250.
    EXPECT_EQ(Global::getTimer(), before);
    loop.advance(250);
    EXPECT_EQ(Global::getTimer(), 1250);
}

TEST_F(GlobalTest, SoftKeyboardIsTheSameAndOnTheBaseContainerAfterEachRead) {
    makeModule();
    Global::softKeyboardSlot().install<Part>();
    auto keyboard = Global::softKeyboard<Part>();
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(keyboard->parent(), base);
    auto top = rt::make<rt::Container>();
    base->addChild(top);
    keyboard->parent()->removeChild(keyboard);
    // Reading puts a detached keyboard back on the base container without making a new one.
    EXPECT_EQ(Global::softKeyboard<Part>(), keyboard);
    EXPECT_EQ(keyboard->parent(), base);
    const int at = base->getChildIndex(keyboard.get());
    // Adds a child above the keyboard; a read that always added it again would move it to the top
    // and change its index.
    base->addChild(rt::make<rt::Container>());
    (void)Global::softKeyboard<Part>();
    EXPECT_EQ(base->getChildIndex(keyboard.get()), at);  // already there: keeps its place
}

TEST_F(GlobalTest, ModuleRootTakesOnlyAnActivityRoot) {
    Global::setModule(rt::make<rt::Clip>());
    EXPECT_FALSE(Global::module());
    auto root = rt::make<testing::ActivityRoot>();
    Global::setModule(root);
    EXPECT_EQ(Global::module(), root);
    Global::setModule(rt::make<rt::Container>());
    // A root of the wrong type does not just get ignored: it clears the one set before.
    EXPECT_FALSE(Global::module());
}

TEST_F(GlobalTest, SettingTheSlideIndexCleansTheCurrentSpeechClips) {
    // With no module set up there is no current root, so changing the index throws.
    EXPECT_THROW(Global::setIdSldObj(1), rt::Error);
    makeModule();
    int cleaned = 0;
    auto speeches = rt::make<Part>();
    // The speech clips are found on the root by the name "speeches" and cleaned through their
    // "clean" property, so a plain Part with a call back can take their place.
    speeches->set("clean", rt::Callback::from([&] { ++cleaned; }));
    root->set("speeches", speeches);
    Global::setIdSldObj(2);
    EXPECT_EQ(cleaned, 1);
    EXPECT_EQ(Global::idSldObj(), 2);
}

TEST_F(GlobalTest, TouchTypeIsTrueForAFingerScreenOnly) {
    auto& app = rt::Application::current();
    for (auto [kind, touch] : {std::pair{rt::TouchscreenType::Finger, true}, {rt::TouchscreenType::Stylus, false},
                               {rt::TouchscreenType::None, false}}) {
        app.setTouchscreenType(kind);
        EXPECT_EQ(Global::touchType(), touch) << rt::touchscreenTypeName(kind);
    }
    // A value here wins over the platform's: the screen reports a finger, yet the result is false.
    Global::touchscreenType = "stylus";  // set by the shell: the platform no longer counts
    app.setTouchscreenType(rt::TouchscreenType::Finger);
    EXPECT_FALSE(Global::touchType());
}

}  // namespace
}  // namespace lorvane
