/*
 * Covers the static helpers of Func that modules share: callbacks, shades, stage items,
 * animations, script XML, banks, exit, tracking, lists, geometry, filters and name checks. Many of
 * them work on process-wide state in Global and Config, so tests first build a module or fill the
 * banks and then read the result from the display tree, the traces or the events sent to the base
 * container. Several tests are one sequence in which each step relies on what the step before left
 * behind, so their order matters.
 */
#include "src/utils/Func.hpp"

#include <gtest/gtest.h>

#include <tuple>

#include "runtime/core/Error.hpp"
#include "runtime/display/BlurFilter.hpp"
#include "runtime/display/ColorMatrixFilter.hpp"
#include "runtime/display/Graphics.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/events/LoadEvent.hpp"
#include "src/events/ModuleEvent.hpp"
#include "src/load/Bank.hpp"
#include "src/load/SlideObject.hpp"
#include "tests/src/HubFixture.hpp"

namespace lorvane::utils {
namespace {

using FuncTest = testing::HubTest;

// Labels frame 2 "middle" for jumps by label; the name is what the animation traces print.
rt::Ptr<rt::Clip> clipOf(int frames, const std::string& name) {
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->totalFrames = frames;
    timeline->labels = {{"middle", 2}};
    auto clip = rt::Clip::fromTimeline(timeline);
    clip->setName(name);
    return clip;
}

// A parse error is reported with its message but does not stop the test, so the caller then goes
// on with an empty node.
load::XmlNode xml(const char* text) {
    std::string error;
    auto node = load::XmlNode::parse(text, error);
    EXPECT_TRUE(node) << error;
    return node;
}

TEST_F(FuncTest, RunFuncRunsAFunctionOrAFuncParamsRecordAndIgnoresTheRest) {
    std::vector<std::string> calls;
    // Writes each argument followed by ";", so a call with 1 and 2 reads "(1;2;)" and a call
    // without arguments "()".
    auto cb = rt::Callback::from([&](const rt::Args& a) {
        std::string s = "(";
        for (const auto& v : a) s += v.toString() + ";";
        calls.push_back(s + ")");
    });
    struct Case {
        rt::Value callback;
        const char* call;  // null: nothing runs
    } cases[] = {
        {rt::Value(), nullptr},
        {rt::Value(rt::Value::null), nullptr},
        {cb, "()"},
        {rt::Value::dict({{"func", cb}, {"params", rt::Value::list({1, 2})}}), "(1;2;)"},
        {rt::Value::dict({{"func", cb}}), "()"},
        {rt::Value::dict({{"func", cb}, {"params", rt::Value::null}}), "()"},
        {rt::Value::dict({{"func", 3}, {"params", rt::Value::list({1})}}), nullptr},
        {rt::Value("func"), nullptr},
        {rt::Value(rt::Callback()), "-"},  // an empty callback: calling it does nothing
    };
    for (const auto& c : cases) {
        calls.clear();
        Func::runFunc(c.callback);
        // "-" marks a case that is accepted but leaves no trace, so it is checked like the null
        // cases.
        if (c.call && std::string(c.call) != "-") EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.call;
        else EXPECT_TRUE(calls.empty()) << c.callback.debugString();
    }
    // An error thrown by the callback reaches the caller of runFunc and is not swallowed.
    auto failing = rt::Callback::from([] { throw rt::Error("boom"); });
    EXPECT_THROW(Func::runFunc(failing), rt::Error);
}

TEST_F(FuncTest, SharedShadeKeepsTheFirstLooksAndSeparateShadesAreTheirOwn) {
    makeModule();
    auto first = Func::addShade(0);
    EXPECT_TRUE(Func::addShadeFlag);
    // Lowered by hand to show that the next call raises it again even though it makes no new
    // shade.
    Func::addShadeFlag = false;
    // Asks for another alpha and colour, but the shared shade exists already and comes back
    // unchanged, still with alpha 0.
    auto second = Func::addShade(0.5, nullptr, false, 0xff0000);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->alpha(), 0);
    EXPECT_TRUE(Func::addShadeFlag);
    EXPECT_EQ(first->parent(), root);
    EXPECT_EQ(first->getBounds(nullptr), (rt::Rectangle{0, 0, 800, 600}));
    ASSERT_EQ(first->numChildren(), 1);
    EXPECT_EQ(first->getChildAt(0)->alpha(), 0);

    auto separate = Func::addShade(0.3, nullptr, true);
    EXPECT_NE(separate, first);
    // Without an argument the shared shade is detached and null is returned; with a separate shade
    // that shade itself comes back.
    EXPECT_EQ(Func::removeShade(), nullptr);
    EXPECT_FALSE(Func::addShadeFlag);
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(separate->parent(), root);  // only the shared shade goes
    EXPECT_EQ(Func::removeShade(separate), separate);
    EXPECT_FALSE(separate->parent());

    auto below = rt::make<rt::Container>();
    // Puts a container at index 0, so `below` starts at 1; the shade takes that index and pushes
    // `below` up to 2.
    root->addChild(rt::make<rt::Container>());
    root->addChild(below);
    // Removal only detached the shared shade, so the same object is put back here.
    Func::addShade(0, below);
    EXPECT_EQ(root->getChildIndex(first.get()), 1);  // directly below `before`
    // Unlike removeShade this also forgets the shared shade, so the next call makes a new one that
    // takes the looks it asks for.
    Func::gc();
    EXPECT_FALSE(first->parent());
    auto fresh = Func::addShade(0.5);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->alpha(), 0.5);
}

TEST_F(FuncTest, MaskIsOffsetInsideItsOwnRectangle) {
    auto mask = Func::getMask(0x00ff00, 0.4, {100, 50}, 10, 20);
    EXPECT_EQ(mask->x(), 10);
    EXPECT_EQ(mask->y(), 20);
    EXPECT_EQ(mask->alpha(), 0.4);
    EXPECT_EQ(mask->contentBounds(), (rt::Rectangle{0, 0, 100, 50}));
    // The inner container carries the same shift of 10 as the mask around it, while contentBounds
    // gives 0, 0, 100, 50 for both.
    auto inner = std::dynamic_pointer_cast<rt::Container>(mask->getChildAt(0));
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->x(), 10);
    EXPECT_EQ(inner->contentBounds(), (rt::Rectangle{0, 0, 100, 50}));
}

TEST_F(FuncTest, ModuleItemsAreAddedOnceAndTraced) {
    makeModule();
    auto item = rt::make<rt::Container>();
    auto before = rt::make<rt::Container>();
    Func::addModuleItem(before);
    EXPECT_EQ(traces.back(), "Add [object Container] to [object ActivityRoot]...");
    // Takes the index of `before`, 0, and moves that one up. The given label replaces the type
    // name in the trace.
    Func::addModuleItem(item, before, "hand");
    EXPECT_EQ(traces.back(), "Add \"hand\" to [object ActivityRoot]...");
    EXPECT_EQ(root->getChildIndex(item.get()), 0);

    traces.clear();
    // Moved by hand so that a second add which re-inserted the item would show as a changed index.
    root->setChildIndex(item, 1);
    EXPECT_EQ(Func::addModuleItem(item), item);  // already there: stays, no trace
    EXPECT_EQ(root->getChildIndex(item.get()), 1);
    auto inner = rt::make<rt::Container>();
    item->addChild(inner);
    Func::addModuleItem(inner);  // deeper inside counts too
    EXPECT_EQ(inner->parent(), item);
    EXPECT_TRUE(traces.empty());

    // The parent of `inner` is the item and not the root, so the call returns it untouched and
    // without a trace.
    EXPECT_EQ(Func::removeModuleItem(inner), inner);  // not a child of the root: nothing
    EXPECT_TRUE(traces.empty());
    Func::removeModuleItem(item, "hand");
    EXPECT_EQ(traces.back(), "Remove \"hand\" from [object ActivityRoot]...");
    Func::addBaseContainerItem(item);
    EXPECT_EQ(item->parent(), base);

    // At this point the base holds the root and the item just added, and they come back in child
    // order.
    auto removed = Func::clearChildren(base);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0], root);
    EXPECT_EQ(removed[1], item);
    EXPECT_EQ(base->numChildren(), 0);
    EXPECT_TRUE(Func::clearChildren(nullptr).empty());
}

TEST_F(FuncTest, NestedStopAndPlayReachClipsInsideClipsOnly) {
    auto outer = clipOf(3, "outer");
    auto nested = clipOf(3, "nested");
    auto deeper = clipOf(3, "deeper");
    auto plain = rt::make<rt::Container>();
    auto hidden = clipOf(3, "hidden");
    // The tree is outer, nested, deeper, all clips, and beside them a plain container with a clip
    // in it. The walk goes on from clip to clip and ends at a child that is no clip.
    outer->addChild(nested);
    nested->addChild(deeper);
    outer->addChild(plain);
    plain->addChild(hidden);

    Func::stopAnimation(outer, 2);
    EXPECT_EQ(traces.back(), "Stop animation [outer] to frame [2].");
    for (const auto& c : {outer, nested, deeper}) {
        EXPECT_FALSE(c->isPlaying()) << c->name();
        EXPECT_EQ(c->currentFrame(), 2) << c->name();
    }
    EXPECT_TRUE(hidden->isPlaying());  // inside a plain container: skipped
    EXPECT_EQ(hidden->currentFrame(), 1);

    Func::playAnimation(outer, "middle");
    EXPECT_EQ(traces.back(), "Play animation [outer] from frame [middle].");
    for (const auto& c : {outer, nested, deeper}) EXPECT_TRUE(c->isPlaying()) << c->name();

    // The clips have 3 frames, so 99 comes to 3 for the nested ones as well.
    Func::stopAnimation(outer, 99);  // past the end: the last frame
    EXPECT_EQ(deeper->currentFrame(), 3);
    traces.clear();
    Func::playAnimation(plain, 1);  // not a clip
    EXPECT_TRUE(traces.empty());
    // Called on the container itself, the walk does reach the clips directly in it; the last
    // argument 0 stops them.
    Func::doContainer(plain, 1, 0);
    EXPECT_FALSE(hidden->isPlaying());
}

TEST_F(FuncTest, WorkItemRecordsBecomeFlowElements) {
    // Flags that are passed in are kept and those left out get no key, while an unknown key such
    // as "other" is dropped. The number 1 for "play" becomes a boolean, but the text "true" stays
    // text.
    auto record = Func::getXMLObj("Reward", "animation",
                                  rt::Value::dict({{"hideBefore", true}, {"play", 1}, {"showAudioReplay", "true"},
                                                   {"other", 5}}));
    const rt::Dict& r = record.asDict();
    EXPECT_EQ(r.get("flow").toString(), "flow");
    EXPECT_TRUE(r.get("play").isBool());
    EXPECT_FALSE(r.has("hideAfter"));
    EXPECT_FALSE(r.has("other"));
    EXPECT_EQ(r.get("showAudioReplay").toString(), "true");

    auto slide = xml(R"(<go><flow name="a"/><x/><flow name="b"/></go>)");
    // Lands right before "b", which is number 1 among the flow elements counted from 0; x is no
    // flow element.
    Func::putTogetherXML(record, slide, true, 1);
    Func::putTogetherXML(Func::getXMLObj("last", "func"), slide, true, 9);  // past the last: appended
    // Without a position the element goes to the front, which moves Reward to index 3.
    Func::putTogetherXML(Func::getXMLObj("first", "func"), slide, true);
    Func::putTogetherXML(rt::Value::dict({{"type", "func"}}), slide);  // no `flow` key: nothing
    std::vector<std::string> names;
    for (const auto& c : slide.children()) names.push_back(c.name() + ":" + c.attribute("name"));
    EXPECT_EQ(names, (std::vector<std::string>{"flow:first", "flow:a", "x:", "flow:Reward", "flow:b", "flow:last"}));
    auto reward = slide.children()[3];
    EXPECT_EQ(reward.attribute("hideBefore"), "true");
    EXPECT_EQ(reward.attribute("type"), "animation");
    // The "flow" entry gave the element its name and so is not repeated as an attribute.
    EXPECT_FALSE(reward.hasAttribute("flow"));
}

TEST_F(FuncTest, MergeXMLItemAddsNewItemsAndReplacesTextsKeepingAttributes) {
    auto to = xml(R"(<l><item id="a" bold="true">old a</item><item id="b">old b</item></l>)");
    // Id "a" exists in the target, so only its text is replaced and "bold" stays; id "c" is new
    // and is appended with its attributes.
    Func::mergeXMLItem(xml(R"(<l><item id="a">new a</item><item id="c">c</item></l>)"), to);
    auto items = to.children();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text(), "new a");
    EXPECT_EQ(items[0].attribute("bold"), "true");
    EXPECT_EQ(items[2].attribute("id"), "c");

    // With false the target's texts win, so only new ids would be taken over.
    Func::mergeXMLItem(xml(R"(<l><item id="b">common b</item></l>)"), to, false);
    EXPECT_EQ(to.children()[1].text(), "old b");  // the module's text wins
    // An empty source leaves the target as it is and still returns it.
    EXPECT_EQ(Func::mergeXMLItem(load::XmlNode(), to), to);

    // A new id that the source holds twice is added once; its second item replaces the first's text.
    Func::mergeXMLItem(xml(R"(<l><item id="d" x="1">first d</item><item id="d" x="2">second d</item></l>)"), to);
    // The ids are now a, b, c and d. The second "d" changed the text alone, so x keeps the "1" of
    // the first.
    ASSERT_EQ(to.children().size(), 4u);
    EXPECT_EQ(to.children()[3].text(), "second d");
    EXPECT_EQ(to.children()[3].attribute("x"), "1");
    Func::mergeXMLItem(xml(R"(<l><item id="e">first e</item><item id="e">second e</item></l>)"), to, false);
    ASSERT_EQ(to.children().size(), 5u);
    // With false the first "e", once added, counts as existing, so the second does not touch it.
    EXPECT_EQ(to.children()[4].text(), "first e");
}

TEST_F(FuncTest, BankTextGivesNothingForAMissingChildAndFailsOnBrokenItems) {
    auto bank = rt::make<load::Bank>();
    // Holds two audio elements, so asking for "audio" has no single answer and throws, whereas a
    // child that is absent gives an empty node.
    bank->setItem("NO_02_01", R"(<m><lang/><slide counter="3.7"><intro/></slide><audio/><audio/></m>)");
    // The inner element is not closed, so parsing fails and the lookup throws. An item the bank
    // lacks altogether gives an empty node instead.
    bank->setItem("broken", "<m><unclosed></m>");

    EXPECT_EQ(Func::getBankText(bank, "NO_02_01").name(), "m");
    auto slide = Func::getBankText(bank, "NO_02_01", "slide");
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide.name(), "slide");
    EXPECT_FALSE(Func::getBankText(bank, "NO_02_01", "resources"));  // an optional list left out
    EXPECT_THROW((void)Func::getBankText(bank, "NO_02_01", "audio"), rt::Error);
    EXPECT_THROW((void)Func::getBankText(bank, "broken"), rt::Error);
    EXPECT_FALSE(Func::getBankText(bank, "missing"));
    EXPECT_FALSE(Func::getBankText(nullptr, "NO_02_01"));

    // getSlideCounter takes no arguments: it finds the script in the global "script" bank under
    // the current module name, so both must be set first.
    Global::bank = std::make_shared<load::BankTable>();
    (*Global::bank)["script"] = bank;
    Global::setModuleName("NO_02_01");
    // The attribute is "3.7"; the fraction is cut off.
    EXPECT_EQ(Func::getSlideCounter(), 3);
    // Replaces the script with one whose slide has no counter, which counts as 0.
    bank->setItem("NO_02_01", R"(<m><slide><intro/></slide></m>)");
    EXPECT_EQ(Func::getSlideCounter(), 0);
    // Fractions are cut towards zero, so "-2.9" gives -2 and not -3; text that is no number gives
    // 0.
    for (auto [text, n] : {std::pair{"", 0}, {"abc", 0}, {"-2.9", -2}, {"12", 12}})
        EXPECT_EQ(Func::getSlideCounterItem(xml(("<s counter=\"" + std::string(text) + "\"/>").c_str()), "counter"), n);
}

TEST_F(FuncTest, ACounterBeyondItsMaximumIsBoundedWithATraceNamingTheScript) {
    Global::setModuleName("XY_09_09");
    // These settings are process-wide, so they are copied here and put back at the end. The checks
    // in between are all EXPECTs, which do not leave the function early.
    const auto kept = std::tuple{Config::scriptPath, Config::pathSeparator, Config::scriptExtension};
    Config::scriptPath = "Scripts";
    Config::pathSeparator = "/";
    Config::scriptExtension = "xml";
    struct Case {
        const char* text;
        int count;
        // Whether a trace is expected. "100.9" is cut to 100 and so counts as within the limit,
        // while larger values are bounded to 100 with their sign kept.
        bool traced;
    } cases[] = {
        {"99999999999", 100, true},  // once wrapped round to 1,215,752,191
        {"4294967297", 100, true},   // once wrapped round to 1
        {"-4294967295", -100, true},
        {"1e400", 100, true},
        {"100", 100, false},
        {"100.9", 100, false},
        {"-100", -100, false},
    };
    for (const auto& c : cases) {
        traces.clear();
        // The attribute name is passed on its own because the trace repeats it together with the
        // raw text.
        const int count = Func::getSlideCounterItem(xml(("<s numCounter=\"" + std::string(c.text) + "\"/>").c_str()), "numCounter");
        EXPECT_EQ(count, c.count) << c.text;
        if (c.traced)
            EXPECT_EQ(traces, std::vector<std::string>{"Module script \"Scripts/XY_09_09.xml\": numCounter \"" +
                                                       std::string(c.text) + "\" is beyond 100; " +
                                                       std::to_string(c.count) + " is used."});
        else
            EXPECT_TRUE(traces.empty()) << c.text;
    }
    std::tie(Config::scriptPath, Config::pathSeparator, Config::scriptExtension) = kept;
}

// Stands in for the runtime's sound class, which the audio bank stores.
class Sound : public rt::EventDispatcher {
    // This class is local to the file, so the code under test cannot name its C++ type; what it
    // can see is the runtime identity declared here.
    RT_OBJECT(Sound, rt::EventDispatcher)
};

TEST_F(FuncTest, BankSoundComesFromTheModulesAudioBank) {
    EXPECT_FALSE(Func::getBankSound("click"));  // no banks
    auto audio = rt::make<load::Bank>();
    auto click = rt::make<Sound>();
    audio->setItem("click", click);
    audio->setItem("text", "not a sound");
    // The base class of Sound, stored to show that being an event dispatcher is not enough.
    audio->setItem("dispatcher", rt::make<rt::EventDispatcher>());
    Global::bank = std::make_shared<load::BankTable>();
    EXPECT_FALSE(Func::getBankSound("click"));  // no audio bank
    (*Global::bank)["audio"] = audio;
    // The very object stored in the bank comes back, not a copy.
    EXPECT_EQ(Func::getBankSound("click"), click);
    for (const char* name : {"text", "dispatcher", "missing"}) EXPECT_FALSE(Func::getBankSound(name)) << name;
}

TEST_F(FuncTest, AnimationsComeFromTheClassDomainTheirHostWasLoadedInto) {
    auto domain = rt::make<rt::ClassDomain>();
    // Registers a symbol that builds either a clip or a plain event dispatcher, so that one name
    // gives something that can be displayed and the other does not.
    auto define = [&](const std::string& name, bool container) {
        rt::Definition d;
        d.kind = rt::Definition::Kind::Symbol;
        d.name = name;
        // The choice is captured by value because the domain calls this function after define has
        // returned.
        d.make = [container](const std::shared_ptr<const rt::Origin>& origin) -> rt::Ptr<rt::Object> {
            rt::Ptr<rt::Object> made = container ? rt::Ptr<rt::Object>(rt::make<rt::Clip>())
                                                 : rt::Ptr<rt::Object>(rt::make<rt::EventDispatcher>());
            // Passes the origin on, so the new object knows the domain it came from just as its
            // host does.
            made->setOrigin(origin);
            return made;
        };
        domain->define(d);
    };
    define("com.lorvane.data.symbols.Star", true);
    define("com.lorvane.data.symbols.NotShown", false);
    auto package = rt::make<rt::Container>();
    package->setOrigin(std::make_shared<rt::Origin>(rt::Origin{domain, "Data/Symbols/Star.pkg", {}}));
    auto bank = rt::make<load::Bank>();
    bank->setItem("Star_B001", package);
    bank->setItem("text", "<x/>");

    // The bank item serves as the way to the class domain. A new instance is made from the class
    // found there and is named after the item.
    auto star = Func::getBankAnimation(bank, "Star_B001", "com.lorvane.data.symbols.Star");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->name(), "Star_B001");
    EXPECT_NE(star, package);
    EXPECT_EQ(Func::getBankAnimation(bank, "Star_B001"), package);  // no class: the item itself
    EXPECT_FALSE(Func::getBankAnimation(bank, "text"));
    // The class is defined, but without a host there is no domain to look in.
    EXPECT_FALSE(Func::getBankAnimation(bank, "missing", "com.lorvane.data.symbols.Star"));
    EXPECT_FALSE(Func::getBankAnimation(nullptr, "Star_B001"));

    traces.clear();
    // An unknown class gives a warning and null; a known class that cannot be displayed throws, as
    // the last check shows.
    EXPECT_FALSE(Func::getAnimationByName(package, "x", "com.lorvane.data.symbols.Moon"));
    EXPECT_EQ(traces, std::vector<std::string>{"<Warning> - \"com.lorvane.data.symbols.Moon\" is not found in "
                                               "[object Container]'s application domain!"});
    EXPECT_THROW((void)Func::getAnimationByName(package, "x", "com.lorvane.data.symbols.NotShown"), rt::Error);
}

TEST_F(FuncTest, ModuleNameIsTheFileNameOfTheLoadingPackage) {
    struct Case {
        const char* url;
        // The number of characters to keep, or -1 for the whole name; 5 cuts "NO_02_01" to
        // "NO_02".
        int length;
        const char* name;
    } cases[] = {
        {"Data/Modules/NO_02_01.pkg", -1, "NO_02_01"},
        {"Data/Modules/NO_02_01.pkg", 5, "NO_02"},
        {"C:\\lessons\\GE_02_07.pkg", -1, "GE_02_07"},
        {"NO_02_01.pkg", -1, "NO_02_01"},
        {"lessons.v2/NO_02_01", -1, "NO_02_01"},  // a dot in a folder is no extension
        {"my%20lessons/ME_04%5F03.pkg", -1, "ME_04_03"},
        {"a/b.c.pkg", -1, "b.c"},
    };
    for (const auto& c : cases) {
        auto movie = rt::make<rt::Container>();
        movie->setOrigin(std::make_shared<rt::Origin>(rt::Origin{nullptr, c.url, {}}));
        // Both kinds of slash end a folder, and escapes are decoded, so "%5F" becomes "_". Only
        // the last dot starts the extension, which leaves "b.c" of "b.c.pkg".
        EXPECT_EQ(Func::getModuleName(movie.get(), c.length), c.name) << c.url;
        EXPECT_EQ(traces.back(), std::string("The module name is: ") + c.name);
    }
    // A container that was not loaded from an address has no name to give, just like a null one.
    EXPECT_EQ(Func::getModuleName(rt::make<rt::Container>().get()), "");
    EXPECT_EQ(Func::getModuleName(nullptr), "");
}

TEST_F(FuncTest, ExitFollowsTheHostingMode) {
    makeModule();
    Global::setModuleName("NO_02_01");
    int resets = 0, closes = 0, exits = 0;
    std::string nameAtExit;
    // Stores the name when the event arrives, since the reset that follows empties it; read
    // afterwards, it could not show the order.
    base->addEventListener(events::ModuleEvent::EXIT, rt::Callback::from([&] {
                               ++exits;
                               nameAtExit = Global::moduleName();
                           }));
    Func::exitHooks.resetLoader = [&] { ++resets; };
    Func::exitHooks.closeApplication = [&] { ++closes; };

    // By itself: only a close request, no clean-up.
    auto shade = Func::addShade();
    Func::handleExit();
    EXPECT_TRUE(traced("\n----------------\nExit directly...\n----------------\n"));
    EXPECT_EQ(closes, 1);
    // The shade still on the root shows that no clean-up ran.
    EXPECT_EQ(shade->parent(), root);
    // The error is turned into a trace, so handleExit returns normally although closing failed.
    Func::exitHooks.closeApplication = [] { throw rt::Error("no application to close"); };
    Func::handleExit();
    EXPECT_TRUE(traced("no application to close"));

    // Inside the menu app: the clean-up, then the menu again.
    Func::exitHooks.insideMenuApp = [] { return true; };
    Func::handleExit();
    EXPECT_TRUE(traced("\n----------------\nExit by run on RarudErevev...\n----------------\n"));
    EXPECT_FALSE(shade->parent());
    EXPECT_EQ(resets, 1);
    // The menu case resets the loader but sends no EXIT event and keeps the module name, unlike
    // the hosted case at the end.
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(Global::moduleName(), "NO_02_01");

    Func::exitHooks.insideMenuApp = nullptr;
    Func::exitHooks.closeApplication = nullptr;  // the runtime's own close request
    Func::handleExit();
    EXPECT_TRUE(rt::Application::current().closeRequested());

    // Loaded by a host: the clean-up, "finishedExit", then the reset.
    Func::exitHooks.insideMenuApp = nullptr;
    // This switch picks the hosted case once no menu hook is set.
    Global::runStandalone = false;
    Func::addShade();
    Func::handleExit(rt::Value("ignored"));
    EXPECT_TRUE(traced("\n----------------\nExit from Menu System...\n----------------\n"));
    EXPECT_TRUE(traced("[Global] -- Run garbage collection of [NO_02_01].\n"));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(nameAtExit, "NO_02_01");  // sent before the reset
    EXPECT_EQ(Global::moduleName(), "");
    EXPECT_FALSE(Global::baseContainer());
}

TEST_F(FuncTest, TrackingWrappersAnnounceEveryCallWhileARecordExists) {
    makeModule();
    int announced = 0;
    base->addEventListener(events::ModuleEvent::TRACKING_CHANGE, rt::Callback::from([&] { ++announced; }));
    EXPECT_FALSE(Func::setTrackingItem(TrackingDataItem::TEST_STAR_GET, 1));  // no record yet
    EXPECT_EQ(announced, 0);

    Global::initialize();
    // The text "3" is not taken as a number, so the value stays 0, as checked below. The call
    // still returns true and announces a change, so true does not mean that the value was stored.
    EXPECT_TRUE(Func::setTrackingItem(TrackingDataItem::TEST_STAR_GET, "3"));  // refused, still announced
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(Func::incrementTrackingItem(TrackingDataItem::BTN_TRY_AGAIN_PRESSED));
    // The last argument turns the announcement off, so the count stays at 2.
    EXPECT_TRUE(Func::setTrackingItem(TrackingDataItem::TEST_STAR_TOTAL, 4, false));
    EXPECT_EQ(announced, 2);
    auto& record = *Global::moduleTracker();
    EXPECT_EQ(record.getTrackingItem(TrackingDataItem::TEST_STAR_GET)->value.toNumber(), 0);
    EXPECT_EQ(record.getTrackingItem(TrackingDataItem::BTN_TRY_AGAIN_PRESSED)->value.toNumber(), 1);

    // Screen items need a current slide.
    EXPECT_FALSE(Func::setTrackingScreenItem("", {}));
    // Slide 0 has no label and slide 1 is labelled "A"; slide 0 is the current one until
    // setIdSldObj(1).
    Global::moduleSlide().push_back(rt::make<load::SlideObject>(xml("<intro/>")));
    Global::moduleSlide().push_back(rt::make<load::SlideObject>(xml(R"(<go screen_label="A"/>)")));
    EXPECT_FALSE(Func::incrementTrackingScreenItem(TrackingDataItem::BTN_HELP_PRESSED));  // no label
    EXPECT_EQ(announced, 2);
    EXPECT_TRUE(Func::setTrackingScreenItem("", {}));  // "noLabel": credits nothing, still announced
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(record.screenLabel(), TrackingDataItem::NO_LABEL);

    // From here both calls find the label "A", so each one announces, which takes the count from 3
    // to 5.
    Global::setIdSldObj(1);
    EXPECT_TRUE(Func::setTrackingScreenItem("", {}));
    EXPECT_TRUE(Func::incrementTrackingScreenItem(TrackingDataItem::BTN_HELP_PRESSED));
    EXPECT_EQ(announced, 5);
    auto screens = record.getTrackingItem(TrackingDataItem::SCREEN_DATA)->value.asDict();
    // Screen values are kept per label; the press counted for "A" does not include the earlier
    // attempt without a label.
    EXPECT_EQ(screens.get("A").asDict().get(TrackingDataItem::BTN_HELP_PRESSED).toNumber(), 1);

    // Empties the current screen label without announcing anything.
    Func::resetTrackingItems();
    EXPECT_EQ(announced, 5);
    EXPECT_EQ(record.screenLabel(), "");
}

TEST_F(FuncTest, ListHelpers) {
    // Five items in slices of two leave a last slice of one.
    auto slices = *Func::splitArray(std::vector<int>{1, 2, 3, 4, 5}, 2);
    EXPECT_EQ(slices, (std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5}}));
    // An empty list gives one empty slice and not an empty result, so a caller that loops over the
    // slices runs once.
    EXPECT_EQ(*Func::splitArray(std::vector<int>{}, 3), (std::vector<std::vector<int>>{{}}));
    // A slice length of 0 could not get through the list, so there is no result.
    EXPECT_FALSE(Func::splitArray(std::vector<int>{1}, 0));

    std::vector<int> a{1, 2, 3}, b{3, 4, 5, 6};
    // Works in place: the first list is cut down to the shared items and its own address is
    // returned. Pass a copy if the list is still needed.
    EXPECT_EQ(Func::crossArray({&a, &b}), &a);
    EXPECT_EQ(a, std::vector<int>{3});
    std::vector<std::string> x{"k", "m", "n", "p"}, y{"p", "k"}, z{"k", "p", "q"};
    // The shared items come out as p, k, which is not their order in the first list.
    EXPECT_EQ(*Func::crossArray({&x, &y, &z}), (std::vector<std::string>{"p", "k"}));
    EXPECT_EQ(Func::crossArray<int>({}), nullptr);
}

TEST_F(FuncTest, GeometryHelpers) {
    auto item = rt::make<rt::Shape>();
    struct Case {
        rt::Point at, min, max, to;
    } cases[] = {
        {{150, -20}, {0, 0}, {100, 100}, {100, 0}},
        {{50, 50}, {0, 0}, {100, 100}, {50, 50}},
        {{-5, 5}, {10, 10}, {0, 0}, {0, 0}},  // min beyond max: max wins
    };
    for (const auto& c : cases) {
        item->setX(c.at.x);
        item->setY(c.at.y);
        // Each axis is limited by itself: x 150 becomes 100 and y -20 becomes 0. When the limits
        // are swapped, max is applied last and wins.
        Func::limitToRectangle(*item, c.min, c.max);
        EXPECT_EQ((rt::Point{item->x(), item->y()}), c.to) << c.at.x << "," << c.at.y;
    }

    makeModule();
    auto shape = rt::make<rt::Shape>();
    shape->graphics().beginFill(0);
    // Uneven numbers make the cut visible: -10.5, 30.7 and 40.2 become -10, 30 and 40. The result
    // is in the shape's own coordinates, without its place at (100, 100).
    shape->graphics().drawRect(-10.5, -20, 30.7, 40.2);
    shape->graphics().endFill();
    shape->setX(100);
    shape->setY(100);
    root->addChild(shape);
    EXPECT_EQ(Func::getRealBounds(*shape), (rt::Rectangle{-10, -20, 30, 40}));
    auto line = rt::make<rt::Shape>();
    line->graphics().beginFill(0);
    // Filled but 0 wide, so there is no area to measure and the plain bounds are returned.
    line->graphics().drawRect(5, 5, 0, 10);
    line->graphics().endFill();
    root->addChild(line);
    EXPECT_EQ(Func::getRealBounds(*line), line->getBounds(root.get()));  // no width: unchanged

    EXPECT_EQ(Func::getObjListRealBounds({}, root.get()), rt::Rectangle{});
    auto other = rt::make<rt::Shape>();
    other->graphics().beginFill(0);
    other->graphics().drawRect(200, 200, 10, 10);
    other->graphics().endFill();
    root->addChild(other);
    // The first shape starts at 89.5 and 80 in the root, and the second ends at 210 both ways, so
    // the union is 120.5 wide and 130 high.
    EXPECT_EQ(Func::getObjListRealBounds({shape, other}, root.get()), (rt::Rectangle{89.5, 80, 120.5, 130}));
}

TEST_F(FuncTest, GreyLooksRestoreTheOriginalFiltersEvenAfterGreyingTwice) {
    auto item = rt::make<rt::Shape>();
    // The item's own filter, by which the checks tell whether the original look came back.
    item->setFilters({rt::make<rt::BlurFilter>(2, 2)});

    Func::setGrey(item, 0.5);
    auto filters = item->filters();
    ASSERT_EQ(filters.size(), 2u);
    // The grey filter is added after the item's own. Each colour row takes 0.5 of red, green and
    // blue, and the last row passes alpha unchanged.
    auto grey = std::dynamic_pointer_cast<rt::ColorMatrixFilter>(filters[1]);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->matrix, (rt::ColorMatrixFilter::Matrix4x5{0.5, 0.5, 0.5, 0, 0, 0.5, 0.5, 0.5, 0, 0, 0.5, 0.5,
                                                              0.5, 0, 0, 0, 0, 0, 1, 0}));
    Func::setGrey(item);
    // With false the item's own filters are left out, so the grey filter stands alone.
    Func::setGrey(item, 0.44, false);
    ASSERT_EQ(item->filters().size(), 1u);
    // Brings back the blur kept from before the first greying; keeping the filters anew at each
    // call would have saved a grey look as the original.
    Func::removeGrey(item);
    ASSERT_EQ(item->filters().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::BlurFilter>(item->filters()[0]));

    Func::removeGrey(item);  // nothing kept: drops the last filter
    EXPECT_TRUE(item->filters().empty());
    Func::setGrey(item);
    // A list passed in takes the place of the filters that were kept.
    Func::removeGrey(item, rt::FilterList{rt::make<rt::BlurFilter>(1, 1), rt::make<rt::BlurFilter>(3, 3)});
    EXPECT_EQ(item->filters().size(), 2u);
}

TEST_F(FuncTest, OnlyPlainNamesMayReachFileAddresses) {
    makeModule();
    int errors = 0;
    base->addEventListener(events::LoadEvent::LOAD_ERROR, rt::Callback::from([&] { ++errors; }));
    // Letters, digits, "_" and "-" pass, and loadSuccess stays untouched.
    for (const char* safe : {"NO_02_01", "FR", "Tour-G001", "x"}) EXPECT_FALSE(Func::refuseUnsafeName("language code", safe)) << safe;
    EXPECT_TRUE(Global::loadSuccess);
    // Dots, slashes, a question mark, a leading space and a letter outside ASCII are each enough
    // for a refusal.
    for (const char* unsafe : {"", "..", "FR/../../etc", "a.b", "FR?x=1", "é", "a\\b", " FR"})
        EXPECT_TRUE(Func::refuseUnsafeName("language code", unsafe)) << unsafe;
    // One LOAD_ERROR for each of the eight refused names, and none for those that passed before.
    EXPECT_EQ(errors, 8);
    EXPECT_FALSE(Global::loadSuccess);
    EXPECT_TRUE(traced("<Warning> - The language code \"FR/../../etc\" is refused: a file name takes only letters, "
                       "digits, \"_\" and \"-\"."));
}

}  // namespace
}  // namespace lorvane::utils
