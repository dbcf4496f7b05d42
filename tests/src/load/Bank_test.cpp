/*
 * Exercises a Bank from building an item's address to loading a batch, storing the results by name
 * and ending on the success or the error path. A test calls load, moves the virtual clock with
 * h.advance, and then reads its counters, the traces and Global::loadSuccess. The flag and the
 * Config values are process-wide and outlive a single bank, so tests that loop set them again by
 * hand, and the fixture calls freshRun both before and after each test.
 */
#include "src/load/Bank.hpp"

#include <gtest/gtest.h>

#include "runtime/core/Error.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/events/LoadEvent.hpp"
#include "src/load/BankLoadType.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "tests/src/load/ModuleFixture.hpp"

namespace lorvane::load {
namespace {

class BankTest : public ::testing::Test {
protected:
    // No config file is read in these tests, so the path separator that joins addresses such as
    // "Lang/M1.lang" is set by hand. The base container is where "loadError" arrives, hence the
    // listener on it.
    void SetUp() override {
        testkit::freshRun();
        Config::pathSeparator = "/";
        Global::setBaseContainer(base);
        base->addEventListener("loadError", rt::Callback::from([this] { ++loadErrors; }));
    }
    void TearDown() override { testkit::freshRun(); }

    // The callback holds a reference to `n`, so the counter has to outlive every load that may
    // still call it. Tests keep it in the same scope as the bank and advance the clock there.
    rt::Callback counter(int& n) {
        return rt::Callback::from([&n] { ++n; });
    }

    rt::testing::Harness h;
    testkit::ModuleFolder folder{"bank"};
    rt::Ptr<rt::Container> base = rt::make<rt::Container>();
    int loadErrors = 0;
};

XmlNode itemOf(const rt::Value& list) { return Bank::handleLoadObject(list).children().at(0); }

// The parts join as base, src, name, language, extension: Data, Symbols and Transitions with "_",
// US and "lang" give Data/Symbols/Transitions_US.lang. The language is added when multi_lang is
// "true" in capitals or small letters, and an item's own extension wins over the bank's. An empty
// base puts no separator in front, and a "#" is written as %23, since a bare one would start a URL
// fragment.
TEST_F(BankTest, AddressRule) {
    struct Case {
        const char* base;
        const char* extension;
        const char* pathSeparator;
        const char* languageSeparator;
        rt::Value item;
        const char* address;
    };
    auto object = [](std::initializer_list<std::pair<std::string, rt::Value>> fields) { return rt::Value::dict(fields); };
    const Case cases[] = {
        // the config file before the configuration exists: no separator yet
        {"../../", "ssf", "", "", rt::Value("Config"), "../../Config.ssf"},
        {"Data", "lang", "/", "_", object({{"item", "Transitions"}, {"multi_lang", "TRUE"}, {"src", "Symbols"}}),
         "Data/Symbols/Transitions_US.lang"},
        {"Lang", "lang", "/", "#", object({{"item", "Common"}, {"multi_lang", "true"}}), "Lang/Common%23US.lang"},
        {"Data", "pkg", "/", "_", object({{"item", "Movie"}, {"extension", "flv"}}), "Data/Movie.flv"},
        {"", "pkg", "/", "_", object({{"item", "Top"}, {"multi_lang", "no"}}), "Top.pkg"},
    };
    // The separators and the language code are process-wide, so each case sets all three;
    // otherwise it would inherit those of the case before.
    for (const Case& c : cases) {
        Config::pathSeparator = c.pathSeparator;
        Config::setLanguageSeparator(c.languageSeparator);
        Config::languageCode = "US";
        auto bank = rt::make<Bank>(BankLoadType::DATA, c.extension, c.base);
        EXPECT_EQ(bank->getURLRequest(itemOf(c.item)), c.address);
    }
    // The item has no multi_lang, so the "US" left over from the loop does not show in the
    // address; urlParam is appended after a "?".
    std::string error;
    XmlNode list = XmlNode::parse(R"(<data><item urlParam="v=2">Common</item></data>)", error);
    EXPECT_EQ(rt::make<Bank>(BankLoadType::DATA, "lang", "Lang")->getURLRequest(list.children()[0]),
              "Lang/Common.lang?v=2");
}

// A string, one object, a list of objects and ready XML are all accepted. The entry with a type
// but no "item" yields no node, and the "type" of A is not carried over, while src, multi_lang and
// extension are. XML comes back unchanged, even with other element names than <item>.
TEST_F(BankTest, ItemListsInTheirFourForms) {
    // Prints each item as tag:name[src,multi_lang,extension,type], so an attribute that is not
    // there leaves nothing between its commas.
    auto names = [](const XmlNode& list) {
        std::string out;
        for (const XmlNode& item : list.children())
            out += item.name() + ":" + item.text() + "[" + item.attribute("src") + "," + item.attribute("multi_lang") +
                   "," + item.attribute("extension") + "," + item.attribute("type") + "] ";
        return out;
    };
    EXPECT_EQ(names(Bank::handleLoadObject(rt::Value("Config"))), "item:Config[,,,] ");
    EXPECT_EQ(names(Bank::handleLoadObject(rt::Value::dict({{"item", "A"}, {"src", "S"}}))), "item:A[S,,,] ");
    rt::Value objects = rt::Value::list({rt::Value::dict({{"item", "A"}, {"multi_lang", "true"}, {"type", "game"}}),
                                         rt::Value::dict({{"type", "speech"}}),
                                         rt::Value::dict({{"item", "B"}, {"extension", "avi"}})});
    EXPECT_EQ(names(Bank::handleLoadObject(objects)), "item:A[,true,,] item:B[,,avi,] ");
    std::string error;
    XmlNode xml = XmlNode::parse(R"(<audio src="Common"><sound>click</sound></audio>)", error);
    EXPECT_EQ(Bank::handleLoadObject(xml), xml);
}

TEST_F(BankTest, LoadsThroughTheLoopAndStoresByName) {
    auto bank = rt::make<Bank>(BankLoadType::DATA, "lang", "Lang");
    bank->setName("CommonLanguageBank");
    int done = 0;
    bank->load(rt::Value::list({rt::Value::dict({{"item", "M5"}, {"multi_lang", "true"}})}), counter(done));
    Config::setLanguageSeparator("_");
    Config::languageCode = "US";
    // load returns before the item is in; the callback waits until the clock moves.
    EXPECT_EQ(done, 0);
    h.advance(50);
    EXPECT_EQ(done, 1);
    // Stored under the name alone; the address was built when the batch started (no language then).
    EXPECT_NE(bank->getItem("M5").toString().find("Module M5"), std::string::npos);
    EXPECT_TRUE(h.traced("[CommonLanguageBank] -- Load completed. Total: 1, Success: 1, Failed: 0."));
}

// The only entry has no "item", so there is nothing to wait for and the callback runs before load
// returns, without the clock moving. A caller must therefore have its state ready before it calls
// load. A bank that was given no name traces as bankInstance.
TEST_F(BankTest, EmptyBatchCompletesInsideLoad) {
    auto bank = rt::make<Bank>(BankLoadType::DATA, "lang", "Lang");
    int done = 0;
    bank->load(rt::Value::list({rt::Value::dict({{"type", "speech"}})}), counter(done));
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(h.traced("[bankInstance] -- Load completed. Total: 0, Success: 0, Failed: 0."));
}

// The missing file in the middle does not stop the batch: M2 after it is still stored, and the
// totals count all three. Without setIgnoreErr the error callback and "loadError" come once each
// and the normal callback stays silent; with it the batch ends as a success and loadSuccess is
// untouched.
TEST_F(BankTest, FailedItemEndsOnTheErrorPathUnlessIgnored) {
    for (bool ignore : {false, true}) {
        // The first round leaves loadSuccess false, and the second expects it to be true at the
        // end.
        Global::loadSuccess = true;
        loadErrors = 0;
        h.clearTraces();
        auto bank = rt::make<Bank>(BankLoadType::DATA, "lang", "Lang");
        int done = 0, failed = 0;
        bank->setCallFuncErr(counter(failed));
        bank->setIgnoreErr(ignore);
        bank->load(rt::Value::list({rt::Value::dict({{"item", "M1"}}), rt::Value::dict({{"item", "Missing"}}),
                                    rt::Value::dict({{"item", "M2"}})}),
                   counter(done));
        h.advance(50);
        EXPECT_TRUE(h.traced("[bankInstance] -- The bank failed to load: Lang/Missing.lang (Cannot load "
                             "\"Lang/Missing.lang\": no such file.)"));
        EXPECT_TRUE(h.traced("[bankInstance] -- Load completed. Total: 3, Success: 2, Failed: 1."));
        EXPECT_EQ(done, ignore ? 1 : 0);
        EXPECT_EQ(failed, ignore ? 0 : 1);
        EXPECT_EQ(loadErrors, ignore ? 0 : 1);
        EXPECT_EQ(Global::loadSuccess, ignore);
        EXPECT_FALSE(bank->getItem("M2").isNil());
    }
}

// The bank's trace and its "loadError" say which file failed and the loader's reason for it: the line
// of a package that does not read, a sound that does not decode, an address that leaves the app folder.
TEST_F(BankTest, FailedItemsCarryTheLoadersReason) {
    struct Case {
        const char* name;
        const char* loadType;
        const char* extension;
        const char* base;
        // Null when the case writes no file, as for the address outside the app folder.
        const char* file;
        std::string content;
        const char* item;
        // Only the start of the expected reason: the sound case stops at the bracket, after which
        // the decoder's own words follow.
        std::string failure;
    };
    const Case cases[] = {
        {"package with a number that does not read", BankLoadType::DISPLAY_OBJECT, "pkg", "Data", "Data/Théâtre.pkg",
         "<package>\n<symbol class=\"A\">\n<child name=\"a\" y=\"zero\"><shape/></child>\n</symbol>\n</package>",
         "Théâtre", "Data/Théâtre.pkg (Data/Théâtre.pkg:3: \"zero\" is not a number (y))"},
        {"sound that does not decode", BankLoadType::SOUND, "mp3", "Audio", "Audio/bad.mp3", std::string(300, '\x55'),
         "bad", "Audio/bad.mp3 ("},
        {"address leaving the app folder", BankLoadType::DATA, "lang", "../..", nullptr, "", "Outside",
         "../../Outside.lang (Cannot load \"../../Outside.lang\": the address leaves the app folder.)"},
    };
    std::string reason;
    base->addEventListener("loadError", rt::listener<events::LoadEvent>([&reason](events::LoadEvent& e) { reason = e.reason; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Global::loadSuccess = true;
        h.clearTraces();
        // No case expects this text, so a batch that sends no event fails instead of passing on
        // the reason of the case before.
        reason = "no loadError";
        if (c.file) folder.write(c.file, c.content);
        auto bank = rt::make<Bank>(c.loadType, c.extension, c.base);
        bank->load(rt::Value(c.item));
        h.advance(100);
        EXPECT_TRUE(reason.starts_with(c.failure)) << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << "one failed item, one line: " << reason;
        bool traced = false;
        // Compares with the text the event carried, not with c.failure, so trace and event must
        // agree to the last character.
        for (const auto& t : h.traces()) traced = traced || t == "[bankInstance] -- The bank failed to load: " + reason;
        EXPECT_TRUE(traced) << reason;
    }
}

// The flag is already false, as an earlier bank's failure would leave it. M1 itself can be loaded,
// yet this bank withholds its callback and sends "loadError" too.
TEST_F(BankTest, FailureIsStickyForLaterBanks) {
    Global::loadSuccess = false;
    auto bank = rt::make<Bank>(BankLoadType::DATA, "lang", "Lang");
    int done = 0;
    bank->load(rt::Value("M1"), counter(done));
    h.advance(50);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(loadErrors, 1);
}

// A SecurityError has a trace of its own, but the item must still be counted as failed; otherwise
// it would be missing from both Success and Failed.
TEST_F(BankTest, RefusedLoadCountsAsFailed) {
    rt::Files::main().injectFault("Lang/M1.lang", {rt::FileFault::Kind::SecurityError});
    auto bank = rt::make<Bank>(BankLoadType::DATA, "lang", "Lang");
    bank->load(rt::Value("M1"));
    h.advance(50);
    EXPECT_TRUE(h.traced("[bankInstance] -- A SecurityError has occurred when loading item."));
    EXPECT_TRUE(h.traced("[bankInstance] -- Load completed. Total: 1, Success: 0, Failed: 1."));
    EXPECT_FALSE(Global::loadSuccess);
}

TEST_F(BankTest, VideoItemOfADisplayBankLoadsAsRawBytes) {
    // The length is passed because the fifth character is a zero byte, where a conversion from the
    // plain literal would stop after four.
    folder.write("Data/Intro.flv", std::string("FLV\x01\0\x05", 6));
    auto bank = rt::make<Bank>(BankLoadType::DISPLAY_OBJECT, "pkg", "Data");
    bank->load(rt::Value::list({rt::Value::dict({{"item", "Intro"}, {"extension", "flv"}}),
                                rt::Value::dict({{"item", "Loading"}})}));
    h.advance(50);
    // The item's own extension decides this: Intro stays a byte string, while Loading in the same
    // batch becomes a display object.
    EXPECT_EQ(bank->getItem("Intro").toString(), std::string("FLV\x01\0\x05", 6));
    EXPECT_TRUE(bank->getItem("Loading").as<rt::DisplayObject>());
}

// The src of the list itself is added to the bank's base and stays there: Data becomes
// Data/Common, and the plain "Reward" asked for later is loaded from that folder as well.
TEST_F(BankTest, ListSourceExtendsTheBaseForGood) {
    auto bank = rt::make<Bank>(BankLoadType::DISPLAY_OBJECT, "pkg", "Data");
    std::string error;
    bank->load(XmlNode::parse(R"(<data src="Common"><item>Summary</item></data>)", error));
    EXPECT_EQ(bank->urlBase(), "Data/Common");
    h.advance(50);
    bank->load(rt::Value("Reward"));
    EXPECT_EQ(bank->urlBase(), "Data/Common");
    h.advance(50);
    EXPECT_TRUE(bank->getItem("Summary").isObject());
    EXPECT_TRUE(bank->getItem("Reward").isObject());
}

TEST_F(BankTest, VisualBankPollsProgressEvery100ms) {
    // Holding each file back for 250 ms keeps both in flight when the first poll comes at 100 ms.
    rt::Files::main().injectFault("Lang/*", {rt::FileFault::Kind::None, 250});
    auto bar = rt::make<display::ProgressBar>();
    auto tip = rt::make<rt::Container>();
    // The bank writes its tip into the bar's child of this name.
    tip->setName("txtTip1");
    bar->addChild(tip);
    auto bank = rt::make<Bank>(BankLoadType::DATA, "lang", "Lang");
    bank->setLoadMethod(LoadMethod::VISUAL);
    bank->setLoadTip("Texts");
    bank->setProgressBar(bar);
    // A second bar is ignored and the first stays in use, as the next check shows.
    bank->setProgressBar(rt::make<display::ProgressBar>());
    EXPECT_EQ(bank->progressBar(), bar);
    bank->load(rt::Value::list({rt::Value::dict({{"item", "M1"}}), rt::Value::dict({{"item", "M2"}})}));
    EXPECT_FALSE(bar->visible());
    EXPECT_EQ(tip->get("text").toString(), "Texts ( 0KB / 0KB )");
    h.advance(100);
    // Sizes not reported yet count 10000 bytes each.
    EXPECT_EQ(tip->get("text").toString(), "Texts ( 0KB / 20KB )");
    h.advance(400);
    EXPECT_EQ(tip->get("text").toString(), "Texts ( 0KB / 0KB )");
}

// gc comes while M1 is still loading, so the late result must not call back. A released bank also
// drops what setItem gives it and cannot be used as a store again.
TEST_F(BankTest, ReleasedBankForgetsAndIgnoresLateEvents) {
    auto bank = rt::make<Bank>(BankLoadType::DATA, "lang", "Lang");
    int done = 0;
    bank->load(rt::Value("M1"), counter(done));
    bank->gc();
    h.advance(50);
    EXPECT_EQ(done, 0);
    bank->setItem("x", 1);
    EXPECT_TRUE(bank->getItem("x").isNil());
}

TEST_F(BankTest, SetOnceProperties) {
    // The constructor's arguments already count as the one assignment, so the first setter call
    // below is refused.
    auto bank = rt::make<Bank>(BankLoadType::DATA, "lang");
    bank->setName("TextBank");
    // Gives the message of the rt::Error the call throws, or an empty string when nothing is
    // thrown, which then fails the comparison.
    auto message = [](const std::function<void()>& fn) {
        try {
            fn();
        } catch (const rt::Error& e) {
            return e.message();
        }
        return std::string();
    };
    EXPECT_EQ(message([&] { bank->setLoadType(BankLoadType::SOUND); }),
              "[TextBank] -- Load type has been defined. It can not be changed again.");
    EXPECT_EQ(message([&] { bank->setExtension("xml"); }),
              "[TextBank] -- Property \"extension\" has been assigned to \"lang\". For one instance, this property can only set once.");
    // An unknown loader class is refused on construction, whereas a bank made without a type can
    // be built and throws only when it is asked to load.
    EXPECT_EQ(message([&] { (void)rt::make<Bank>("com.lorvane.load.Nothing"); }),
              "[bankInstance] -- Can not find class definition \"com.lorvane.load.Nothing\" in domain \"[object ClassDomain]\".");
    EXPECT_EQ(message([&] { rt::make<Bank>()->load(rt::Value("A")); }), "[bankInstance] -- Loader class is null.");
}

}  // namespace
}  // namespace lorvane::load
