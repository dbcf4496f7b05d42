/*
 * Drives the description box and the two module menus the way a learner would, with taps and
 * clicks on a stage, then reads back visibility, clip frames, texts and the ids handed to
 * callbacks. The plain tests call static functions and need no stage. The others build on
 * MenuFixture, make a screen by its class name and reach its parts by dotted paths from the menu's
 * button container. Delays in the menus are crossed by advancing the harness clock by hand, so the
 * order of tap, advance and expectation matters. The full menu is walked from strand to level to
 * item page, and its checks depend on each half-second block having run out.
 */
#include <gtest/gtest.h>

#include "runtime/app/Application.hpp"
#include "runtime/input/InputManager.hpp"
#include "runtime/text/TextField.hpp"
#include "src/display/DescribeBox.hpp"
#include "src/display/MobileLoaderScreen.hpp"
#include "src/display/MobileLoaderScreen_Demo.hpp"
#include "tests/src/display/MenuFixture.hpp"

namespace lorvane::testing {
namespace {

using display::DescribeBox;
using display::MobileLoaderScreen;
using display::MobileLoaderScreen_Demo;

// ---- the description box

TEST(DescribeBox, WordFormsChangeOnlyTheFirstOccurrenceOfEachForm) {
    // The language picks the direction: 0 turns the -or spellings into -our, while 1 and 2 turn
    // -our into -or.
    struct Case {
        const char* text;
        int language;
        const char* expected;
    };
    // Capitalised and small forms count as separate forms, so "Favorites, favorites" changes twice
    // while the second "color" of the first row stays. In "colorful colorful" the "color" entry
    // uses up the first word and the "colorful" entry then finds the second. The last row is
    // already in the wanted spelling and must come back unchanged.
    const Case cases[] = {
        {"A color and a color", 0, "A colour and a color"},
        {"Homes in Our Neighborhood", 0, "Homes in Our Neighbourhood"},
        {"Class Favorites, favorites", 0, "Class Favourites, favourites"},
        // "color" comes before "colorful" in the table, so it takes the first "colorful" itself.
        {"colorful colorful", 0, "colourful colourful"},
        {"Colours and colours", 1, "Colors and colors"},
        {"Colourful Spinners", 2, "Colorful Spinners"},
        {"Class Favorites", 1, "Class Favorites"},
    };
    for (const Case& c : cases) EXPECT_EQ(DescribeBox::spell(c.text, c.language), c.expected) << c.text;
}

TEST(DescribeBox, WrittenBackslashNOrRBecomesALineBreak) {
    // The raw string keeps each backslash and letter as two characters, which is the form being
    // replaced; N and R in either case count.
    EXPECT_EQ(DescribeBox::breakLines(R"(one\ntwo\Rthree\N)"), "one<br>two<br>three<br>");
    // Here the \n is a real line break and must pass through, and a written backslash with any
    // letter other than n or r, such as t, is left alone.
    EXPECT_EQ(DescribeBox::breakLines("real\nbreak \\t"), "real\nbreak \\t");
}

// Adds nothing to the fixture except a suite name; each test makes the screen it needs.
class MenuScreens : public MenuFixture {};

TEST_F(MenuScreens, DescriptionBoxShowsTheSpelledTextsAndHandsOverItsButtons) {
    // Inside the raw string the \n is still two written characters, so this text exercises the
    // line break conversion as well as the spelling.
    texts(R"(<item id="X_tit">My Neighborhood</item><item id="X_des">Name a color.\nThen a color.</item>)");
    auto box = screen<DescribeBox>("com.lorvane.display.DescribeBox");
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->visible()) << "hidden when made";
    int played = 0, closed = 0;
    // The ids, language and callbacks are all in place before show is called, and the texts are
    // read only after it.
    box->set("titleID", "X_tit");
    box->set("desID", "X_des");
    box->set("language", 0);
    box->set("onPlayFunc", rt::Callback::from([&] { ++played; }));
    box->set("onCloseFunc", rt::Callback::from([&] { ++closed; }));
    box->call("show");
    EXPECT_TRUE(box->visible());
    for (const char* title : {"title1", "title2"})
        EXPECT_EQ(box->get(title).as<rt::TextField>()->text(), "My Neighbourhood");
    auto des = box->get("desTxt").as<rt::TextField>();
    // The written break ends up as a single \r in the field, giving two lines. The second "color"
    // keeps its spelling because a form is changed once per text.
    EXPECT_EQ(des->text(), "Name a colour.\rThen a color.");
    EXPECT_EQ(des->numLines(), 2);

    // Once a close callback has been handed over, tapping the close button only reports the tap,
    // so the box must still be showing after both taps.
    tap(box->get("btnPlay").as<rt::DisplayObject>());
    tap(box->get("btnClose").as<rt::DisplayObject>());
    EXPECT_EQ(played, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(box->visible()) << "the close callback, not the button's own action, decides";

    // An id without a text must empty the titles instead of leaving the earlier ones; show is
    // called again so that the new id is taken up.
    box->set("titleID", "missing");
    box->call("show");
    EXPECT_EQ(box->get("title1").as<rt::TextField>()->text(), "");
    box->call("hide");
    EXPECT_FALSE(box->visible());
}

TEST_F(MenuScreens, DescriptionCloseButtonHidesItsHolderUntilTheBoxTakesItOver) {
    auto box = screen<DescribeBox>("com.lorvane.display.DescribeBox");
    // The box starts hidden and show is deliberately not called, since this test is about the
    // button before the box has taken it over. Making the box visible directly gives the tap
    // something to hit.
    box->setVisible(true);
    tap(box->get("btnClose").as<rt::DisplayObject>());
    EXPECT_FALSE(box->visible());
}

TEST_F(MenuScreens, TheWheelOverTheInformationTextScrollsIt) {
    std::string words;
    // Thirty sentences make the text much longer than the field, so there are lines to scroll to.
    for (int i = 0; i < 30; ++i) words += "Pick a card, then press Play. ";
    texts("<item id=\"information\">" + words + "</item>");
    auto menu = screen<MobileLoaderScreen_Demo>("com.lorvane.display.MobileLoaderScreen_Demo");
    ASSERT_TRUE(menu);
    auto info = clipAt(menu->btnContainer(), "infoMc");
    info->setVisible(true);
    auto field = info->get("txt").as<rt::TextField>();
    ASSERT_GT(field->maxScrollV(), 3);
    auto thumb = clipAt(menu->btnContainer(), "infoMc.scrollBarMc.pole_mc");
    // Taken before the wheel turns, as the position the thumb has to leave.
    const double top = thumb->y();
    const rt::Rectangle b = field->getBounds(nullptr);
    // The wheel event is given at a stage point, so the middle of the field is worked out in its
    // own coordinates and then converted.
    const rt::Point middle = field->localToGlobal({b.x + b.width / 2, b.y + b.height / 2});
    struct Turn {
        int delta, line;
    };
    // The field takes no selection: the bar moves it by half the delta, rounded down (the window turns a
    // notch into 3: two lines on, one back).
    for (const Turn& turn : {Turn{-3, 3}, Turn{-3, 5}, Turn{3, 4}}) {
        h.input().mouseWheel(middle, turn.delta);
        EXPECT_EQ(field->scrollV(), turn.line) << turn.delta;
    }
    // One frame is let pass before the thumb is read again.
    h.advanceFrames(1);
    EXPECT_GT(thumb->y(), top) << "the thumb follows";
}

// ---- the six-module menu

class SixModuleMenu : public MenuFixture {
protected:
    // The base set-up runs first because the menu is made on what it prepares. Both callbacks only
    // record what they are given, so the tests can check calls after the fact.
    void SetUp() override {
        MenuFixture::SetUp();
        menu = screen<MobileLoaderScreen_Demo>("com.lorvane.display.MobileLoaderScreen_Demo");
        ASSERT_TRUE(menu);
        container = menu->btnContainer();
        menu->setClickFunc(rt::Callback::from([this](const rt::Args& a) { chosen.push_back(a.at(0).toString()); }));
        menu->setExitFunc(rt::Callback::from([this](const rt::Args& a) {
            // Adds 1 for a call that carries an event and 100 for one that does not, so a total of
            // exactly 1 proves both a single call and the right argument.
            exits += a.at(0).as<rt::Event>() ? 1 : 100;
        }));
    }
    // Paths start at the button container, for example "setUpBox.btnSpell" for a button inside the
    // settings box.
    rt::Ptr<rt::Clip> at(std::string_view path) { return clipAt(container, path); }
    [[nodiscard]] bool shows(std::string_view path) { return at(path)->visible(); }

    rt::Ptr<MobileLoaderScreen_Demo> menu;
    rt::Ptr<rt::Container> container;
    // The ids passed to the click callback, in the order of the presses.
    std::vector<std::string> chosen;
    int exits = 0;
};

TEST_F(SixModuleMenu, StartsOnOnePageWithUsSpellingAndItsOverlaysClosed) {
    EXPECT_EQ(menu->get("language").toInt(), 1);
    // The value is held in a local so that its list stays alive for the whole loop.
    const rt::Value options = menu->get("languageOptions");
    std::string joined;
    for (const rt::Value& option : options.asList()) joined += option.toString() + " ";
    EXPECT_EQ(joined, "ca us fr ");
    EXPECT_EQ(menu->get("moduleNameList").asList().size(), 6u);
    for (const char* overlay : {"setUpBox", "spelling_mc", "infoMc", "btnExitShow"}) EXPECT_FALSE(shows(overlay)) << overlay;
    EXPECT_TRUE(shows("controlPanel.btnExit"));
    // The chosen spelling shows mc on frame 1 and mc1 on frame 2, and the other option has them
    // the other way round. With language 1 the chosen option is mc1.
    EXPECT_EQ(at("spelling_mc.mc0.mc")->currentFrame(), 2);
    EXPECT_EQ(at("spelling_mc.mc0.mc1")->currentFrame(), 1);
    EXPECT_EQ(at("spelling_mc.mc1.mc")->currentFrame(), 1);
    EXPECT_EQ(at("spelling_mc.mc1.mc1")->currentFrame(), 2);
    EXPECT_EQ(clipAt(container, "infoMc")->get("txt").as<rt::TextField>()->text(), "About this app");
    EXPECT_TRUE(menu->talkingManager() && menu->blinkingManager());
}

TEST_F(SixModuleMenu, AModulePressHandsItsIdOnUnlessItCanNotBeOpened) {
    tap(at("GE_02_07"));
    // This id is held back from the click callback, so the list keeps its single entry, yet
    // clickItem moves on to the tapped clip.
    tap(at("NO_02_01"));
    EXPECT_EQ(chosen, std::vector<std::string>{"GE_02_07"});
    EXPECT_EQ(menu->clickItem(), at("NO_02_01")) << "the press is recorded all the same";
}

TEST_F(SixModuleMenu, SettingsOpenThePanelsAndTheBackgroundClosesThemInTwoSteps) {
    auto settings = at("btnSetUp");
    tap(settings);
    EXPECT_TRUE(shows("setUpBox"));
    // The same button opens and closes the settings box.
    tap(settings);
    EXPECT_FALSE(shows("setUpBox"));

    tap(settings);
    // Choosing an entry opens its panel and closes the settings box in the same tap.
    tap(at("setUpBox.btnSpell"));
    EXPECT_TRUE(shows("spelling_mc"));
    EXPECT_FALSE(shows("setUpBox"));

    h.click(780, 590);  // the panel's own background
    EXPECT_FALSE(shows("setUpBox"));
    // The two advances bracket a delay of half a second: the spelling panel is still there 490 ms
    // after the click and gone at 510 ms.
    h.advance(490);
    EXPECT_TRUE(shows("spelling_mc"));
    h.advance(20);
    EXPECT_FALSE(shows("spelling_mc"));

    tap(settings);
    tap(at("setUpBox.btnInfo"));
    EXPECT_TRUE(shows("infoMc"));
    tap(at("infoMc.btn"));
    EXPECT_FALSE(shows("infoMc"));
    tap(settings);
    tap(at("setUpBox.btnInfo"));
    // Unlike the spelling panel, the information panel goes at once, so no time is advanced before
    // the check.
    h.click(50, 590);  // the information panel's background
    EXPECT_FALSE(shows("infoMc"));
}

TEST_F(SixModuleMenu, ASpellingPressChoosesAndClosesTheSettings) {
    tap(at("btnSetUp"));
    tap(at("setUpBox.btnSpell"));
    // The language and the marker frames change with the tap itself, while the panel stays until
    // its closing delay is over.
    tap(at("spelling_mc.mc0"));
    EXPECT_EQ(menu->language(), 0);
    EXPECT_EQ(at("spelling_mc.mc0.mc")->currentFrame(), 1);
    EXPECT_EQ(at("spelling_mc.mc0.mc1")->currentFrame(), 2);
    EXPECT_EQ(at("spelling_mc.mc1.mc")->currentFrame(), 2);
    EXPECT_EQ(at("spelling_mc.mc1.mc1")->currentFrame(), 1);
    h.advance(510);
    EXPECT_FALSE(shows("spelling_mc"));
}

TEST_F(SixModuleMenu, ExitAsksFirstAndLeavesOnlyWhenConfirmed) {
    tap(at("controlPanel.btnExit"));
    EXPECT_TRUE(shows("btnExitShow"));
    // A module that opens normally is tapped while the question is showing, so an empty list can
    // only come from the blocker.
    tap(at("GE_02_07"));
    EXPECT_TRUE(chosen.empty()) << "the blocker takes the menu's input";
    // In the question, btnPlay means staying: it closes the question without calling the exit
    // callback.
    tap(at("btnExitShow.btnPlay"));
    EXPECT_FALSE(shows("btnExitShow"));
    EXPECT_EQ(exits, 0);
    // The same tap as before now has to get through, which shows that closing the question also
    // removed its blocker.
    tap(at("GE_02_07"));
    EXPECT_EQ(chosen.size(), 1u) << "the blocker is gone";

    tap(at("controlPanel.btnExit"));
    tap(at("btnExitShow.btnExit"));
    EXPECT_EQ(exits, 1) << "called once, with the click event";
    EXPECT_FALSE(shows("btnExitShow"));
}

TEST_F(MenuScreens, ExitButtonIsHiddenOnIpadAndIphoneInAnyLetterCase) {
    // The second value tells whether the button shows. The device name may stand anywhere in the
    // system name, as in "my ipad mini", and an empty name counts as any other system.
    const std::pair<const char*, bool> cases[] = {
        {"iPad", false}, {"iPhone OS 17", false}, {"IPHONE", false}, {"my ipad mini", false},
        {"Linux", true}, {"Windows 11", true}, {"Mac OS X", true}, {"", true},
    };
    for (const auto& [os, shown] : cases) {
        // The name is set before the menu is made, and a new menu is made for each name and class,
        // so every check reads a freshly built screen.
        rt::Application::current().setOsName(os);
        for (const char* cls : {"com.lorvane.display.MobileLoaderScreen_Demo", "com.lorvane.display.MobileLoaderScreen"}) {
            auto menu = screen<display::MobileLoaderScreenBase>(cls);
            EXPECT_EQ(clipAt(menu->btnContainer(), "controlPanel.btnExit")->visible(), shown) << os << " " << cls;
            // Removed so that menus from earlier rounds do not pile up on the stage.
            h.stage().removeChild(menu);
        }
    }
}

TEST_F(MenuScreens, TheShippedMenuHasEveryPartAndLargeTapTargets) {
    // The package from the content folder is loaded before the menu is made, so the checks below
    // run on that artwork.
    loadPackage(LORVANE_SOURCE_DIR "/content", "Data/MobileLoaderScreen.pkg");
    auto menu = screen<MobileLoaderScreen_Demo>("com.lorvane.display.MobileLoaderScreen_Demo");
    ASSERT_TRUE(menu);
    auto container = menu->btnContainer();
    ASSERT_TRUE(menu->desMc());
    EXPECT_FALSE(menu->desMc()->visible());
    // Module ids are also the paths of their clips in the container, so the ids and the other
    // buttons can share one list.
    std::vector<std::string> targets(MobileLoaderScreen_Demo::MODULES.begin(), MobileLoaderScreen_Demo::MODULES.end());
    for (const char* part : {"btnSetUp", "setUpBox.btnSpell", "setUpBox.btnInfo", "controlPanel.btnExit",
                             "btnExitShow.btnPlay", "btnExitShow.btnExit", "spelling_mc.mc0", "spelling_mc.mc1",
                             "infoMc.btn", "desMc.btnPlay", "desMc.btnClose"})
        targets.emplace_back(part);
    for (const std::string& target : targets) {
        auto clip = clipAt(container, target);
        ASSERT_TRUE(clip) << target;
        const rt::Rectangle box = clip->getBounds(nullptr);
        // The smaller side decides, so a button 200 wide and 50 high would fail.
        EXPECT_GE(std::min(box.width, box.height), 60) << target << " is a large tap target";
    }
    for (const char* overlay : {"setUpBox", "spelling_mc", "infoMc", "btnExitShow"})
        EXPECT_FALSE(clipAt(container, overlay)->visible()) << overlay;
    EXPECT_EQ(clipAt(container, "spelling_mc.mc1.mc")->currentFrame(), 1) << "US spelling is chosen";

    // The information text shows whole lines: no line is cut by the field's lower edge.
    auto info = clipAt(container, "infoMc")->get("txt").as<rt::TextField>();
    std::string words;
    // Enough text to run past the lower edge, so the last visible line is set by the field's
    // height and not by the end of the text.
    for (int i = 0; i < 40; ++i) words += "Pick a card. ";
    info->setText(words);
    const auto line = info->getLineMetrics(0);
    ASSERT_TRUE(line);
    const double inside = info->fieldHeight() - 4;  // the gutter above and below
    const int whole = info->bottomScrollV() - info->scrollV() + 1;
    EXPECT_GE(whole, 4);
    // What is left under the whole lines must be less than 3. With lines of 20, an inside height
    // of 162 leaves 2 after eight lines and passes, while 170 leaves 10, a visible half line, and
    // fails.
    EXPECT_LT(inside - whole * line->height, 3) << "a line shows cut: " << whole << " lines of " << line->height << " in "
                                                 << inside;
}

// ---- the full menu

class FullMenu : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Noted before the menu is made, because the light's steps are timed from its making.
        made = h.now();
        menu = screen<MobileLoaderScreen>("com.lorvane.display.MobileLoaderScreen");
        ASSERT_TRUE(menu);
        container = menu->btnContainer();
        menu->setClickFunc(rt::Callback::from([this](const rt::Args& a) { chosen.push_back(a.at(0).toString()); }));
    }
    rt::Ptr<rt::Clip> at(std::string_view path) { return clipAt(container, path); }
    /// The strands on frame 2, in cycle order.
    std::string lit() {
        std::string out;
        // Each lit strand adds its two letters, so a result such as "GE" also proves that no
        // second strand is lit.
        for (const char* b : MobileLoaderScreen::btnArr)
            if (at(std::string("btnList.") + b)->currentFrame() == 2) out += std::string(b).substr(0, 2);
        return out;
    }
    /// Strand, then level, each block waited out.
    void openLevel(const char* strand, int level) {
        // Each wait of 600 ms outlasts the half-second block that follows a strand or level press;
        // without it the next tap would be lost.
        tap(at(std::string("btnList.") + strand + "Btn"));
        h.advance(600);
        tap(at(std::string("levelList.") + strand + "Level.level" + std::to_string(level)));
        h.advance(600);
    }
    [[nodiscard]] std::string title(const char* strand, const char* field) {
        return at(std::string("itemList.") + strand + "Items")->get(field).as<rt::TextField>()->text();
    }

    // Goes to an absolute time, so small amounts of time spent elsewhere do not add up. Callers
    // must ask for times still ahead of the clock.
    void advanceTo(double ms) { h.advance(ms - h.now()); }

    rt::Ptr<MobileLoaderScreen> menu;
    rt::Ptr<rt::Container> container;
    std::vector<std::string> chosen;
    double made = 0;
};

TEST_F(FullMenu, TheLightMovesEveryOneAndAHalfSecondsUntilTheFirstStrandPress) {
    EXPECT_EQ(menu->screenIs(), "module");
    EXPECT_EQ(menu->language(), 0);
    EXPECT_FALSE(at("controlPanel.btnBack")->visible());
    std::vector<std::string> seen{lit()};
    for (int step = 1; step <= 6; ++step) {
        // For step 1 the light is checked at 1490 ms, where it must not have moved, and again at
        // 1501 ms, where it must have.
        advanceTo(made + 1500 * step - 10);
        EXPECT_EQ(lit(), seen.back()) << "not before 1.5 s";
        advanceTo(made + 1500 * step + 1);
        seen.push_back(lit());
    }
    // The starting strand plus six steps: after the fifth strand the cycle starts over.
    EXPECT_EQ(seen, (std::vector<std::string>{"DA", "AL", "ME", "GE", "NO", "DA", "AL"}));

    tap(at("btnList.GEBtn"));
    EXPECT_EQ(lit(), "GE");
    // Back is lost while the strand press still blocks the menu, so the block is waited out first.
    h.advance(600);
    tap(at("controlPanel.btnBack"));
    EXPECT_EQ(menu->screenIs(), "module");
    // Long enough for four steps of the cycle, had it started again.
    h.advance(6000);
    EXPECT_EQ(lit(), "GE") << "the chosen strand stays lit and the cycle does not come back";
}

TEST_F(FullMenu, AStrandPressBlocksTheMenuForHalfASecondThenShowsItsLevelPage) {
    tap(at("btnList.DABtn"));
    // Falls inside the block started by the first tap, so neither the light nor the page to come
    // may follow it.
    tap(at("btnList.GEBtn"));
    EXPECT_EQ(lit(), "DA") << "the second press within 0.5 s is lost";
    EXPECT_EQ(menu->screenIs(), "module");
    h.advance(510);
    EXPECT_EQ(menu->screenIs(), "level");
    EXPECT_EQ(menu->currentLevelS(), "DA");
    EXPECT_TRUE(at("levelList.DALevel")->visible());
    EXPECT_FALSE(at("levelList.GELevel")->visible());
    EXPECT_FALSE(at("btnList")->visible());
    EXPECT_TRUE(at("controlPanel.btnBack")->visible());
    auto opening = at("levelList.DALevel.mc");
    // More than enough frames for the opening clip to reach its end and stop there.
    h.advanceFrames(10);
    EXPECT_EQ(opening->currentFrame(), opening->totalFrames());
    EXPECT_FALSE(opening->isPlaying()) << "the opening clip plays once";

    // A level press starts a block of its own, and the page changes only when that block ends.
    tap(at("levelList.DALevel.level3"));
    tap(at("controlPanel.btnBack"));
    EXPECT_EQ(menu->screenIs(), "level") << "Back within 0.5 s of a level press is lost";
    h.advance(510);
    EXPECT_EQ(menu->screenIs(), "item");
}

TEST_F(FullMenu, TitlesFollowTheSpellingOnTheItemPage) {
    openLevel("DA", 3);
    // The level number selects the frame of the strand's item page, here level 3 on frame 3.
    EXPECT_EQ(at("itemList.DAItems")->currentFrame(), 3);
    EXPECT_TRUE(at("itemList.DAItems")->visible());
    EXPECT_EQ(title("DA", "itemDA_03_01_txt"), "Class Favourites");
    // The spelling buttons are tapped directly here, with no settings box to open first, and the
    // page already showing is respelled.
    tap(at("spelling_mc.mc1"));
    EXPECT_EQ(menu->language(), 1);
    EXPECT_EQ(at("spelling_mc.mc0.mc")->currentFrame(), 2);
    EXPECT_EQ(at("spelling_mc.mc1.mc")->currentFrame(), 1);
    EXPECT_EQ(title("DA", "itemDA_03_01_txt"), "Class Favorites") << "changed at once";

    // Back from the item page and Back from the level page start no block, so both taps can follow
    // each other directly.
    tap(at("controlPanel.btnBack"));
    tap(at("controlPanel.btnBack"));
    openLevel("GE", 3);
    // The language chosen on the other strand still applies to a page opened later.
    EXPECT_EQ(title("GE", "itemGE_03_05_txt"), "Homes in Our Neighborhood");
}

TEST_F(FullMenu, ItemsOpenByTheirIdsAndBackRetracesThePages) {
    openLevel("DA", 3);
    // This item is not handed on. The one after it is, with its clip name cut from "itemDA_03_01"
    // to the id "DA_03_01".
    tap(at("itemList.DAItems.itemDA_03_02"));
    tap(at("itemList.DAItems.itemDA_03_01"));
    EXPECT_EQ(chosen, std::vector<std::string>{"DA_03_01"});
    EXPECT_EQ(menu->clickItem(), at("itemList.DAItems.itemDA_03_01"));

    tap(at("controlPanel.btnBack"));
    EXPECT_EQ(menu->screenIs(), "level");
    EXPECT_FALSE(at("itemList.DAItems")->visible());
    auto opening = at("levelList.DALevel.mc");
    EXPECT_TRUE(opening->isPlaying()) << "the opening clip plays again";
    // The button pressed on the way in must not still look pressed after coming back.
    EXPECT_EQ(at("levelList.DALevel.level3")->currentFrame(), 1) << "level buttons start plain";
    tap(at("controlPanel.btnBack"));
    EXPECT_EQ(menu->screenIs(), "module");
    EXPECT_FALSE(at("controlPanel.btnBack")->visible());
    EXPECT_TRUE(at("btnList")->visible());
}

TEST_F(FullMenu, AStrandWithoutALevelPageLeavesOnlyBack) {
    tap(at("btnList.ALBtn"));
    // The page changes even though there is nothing to show for this strand, so Back is the way
    // out of an otherwise empty level page.
    h.advance(510);
    EXPECT_EQ(menu->screenIs(), "level");
    EXPECT_FALSE(at("btnList")->visible());
    EXPECT_TRUE(at("controlPanel.btnBack")->visible());
    for (const char* page : {"levelList.DALevel", "levelList.GELevel"}) EXPECT_FALSE(at(page)->visible());
}

TEST(MobileLoaderScreenCatalogue, HoldsTheModulesOfEachStrandByLevelAndNumber) {
    const rt::Value list = MobileLoaderScreen::moduleNameList();
    // The five sizes add up to 20 + 16 + 35 + 25 + 53 = 149, which the total below checks.
    const std::pair<const char*, std::size_t> sizes[] = {{"DA", 20}, {"AL", 16}, {"ME", 35}, {"GE", 25}, {"NO", 53}};
    std::size_t total = 0;
    for (const auto& [strand, size] : sizes) {
        EXPECT_EQ(list.asDict().get(strand).asList().size(), size) << strand;
        total += list.asDict().get(strand).asList().size();
    }
    EXPECT_EQ(total, 149u);
    // The ids are read as strand, level and number. Level 1 of this strand holds two modules, so
    // index 2 is already the first of level 2, and index 19 is the last.
    const rt::List& da = list.asDict().get("DA").asList();
    EXPECT_EQ(da[0], rt::Value("DA_01_01"));
    EXPECT_EQ(da[2], rt::Value("DA_02_01"));
    EXPECT_EQ(da[19], rt::Value("DA_04_05"));
}

}  // namespace
}  // namespace lorvane::testing
