/*
 * Covers the path of a text from the language files to the screen: the files are merged into one
 * list, an item is looked up by id, its styles and tags become markup, and the result is written
 * to a field. Further tests place pictures over characters and open a word box from links. Files,
 * texts and fields come from the narration fixture. Much of the state is static (the merged list,
 * the picture list, the registered picture makers and the box factory), so set-up and tear-down
 * matter, and initialize has to run before anything can be filled.
 */
#include "src/text/FillText.hpp"

#include <gtest/gtest.h>

#include "runtime/display/Graphics.hpp"
#include "runtime/event/TextEvent.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "tests/src/HubFixture.hpp"
#include "tests/src/text/NarrationFixture.hpp"

namespace lorvane::testing {
namespace {

using text::FillText;

/// Stands in for the pop-up word box.
class PopUpBoxMc : public rt::Container {
    RT_OBJECT(PopUpBoxMc, rt::Container)

public:
    static void describe(rt::ClassBuilder<PopUpBoxMc>& b) {
        b.property("pointSet", [](PopUpBoxMc& p) { return rt::Value(p.pointSet); });
    }
    // Gives the box a drawn area of 100 by 60, so that it has a size from which its place on the
    // screen can be worked out.
    void onCreate() override {
        graphics().beginFill(0xFFFFFF);
        graphics().drawRect(0, 0, 100, 60);
        graphics().endFill();
    }
    bool pointSet = true;
};

constexpr const char* HELP_CLASS = HelpButton::CLASS;

class FillTextTest : public NarrationFixture {
protected:
    void SetUp() override {
        NarrationFixture::SetUp();
        // The panel supplies the btnHelp that the picture tags refer to through
        // global.controlpanel.
        panel = installControlPanel();
    }
    void TearDown() override {
        // These are static and would otherwise carry one test's picture makers and box factory
        // into the next.
        FillText::UDMark.clear();
        FillText::popUpBoxFactory = nullptr;
        NarrationFixture::TearDown();
    }

    /// A field inside a container on the stage, as fields of editor-made screens are.
    rt::Ptr<rt::TextField> screenField() {
        screen = rt::make<rt::Container>();
        h.stage().addChild(screen);
        auto field = rt::make<rt::TextField>();
        // The offsets are not zero, so a picture placed without adding the field's own position
        // would land in the wrong spot and be noticed.
        field->setX(40);
        field->setY(30);
        field->setWidth(600);
        field->setHeight(80);
        screen->addChild(field);
        return field;
    }

    rt::Ptr<rt::Container> panel;
    rt::Ptr<rt::Container> screen;
};

TEST_F(FillTextTest, MergesVariantsModuleAndCommonFilesInOrder) {
    moduleFile(MODULE, R"(<lang><item id="a" bold="true">plain a</item><item id="m">module m</item>
                          <item id="both">module both</item></lang>)");
    // This debug flag and the one in Common must have no effect; debugMode is checked to be false
    // after each load.
    moduleFile("GE_02_07_US", R"(<lang debug="true"><item id="a" italic="true">variant a</item>
                                 <item id="v" color="#00ff00">variant only</item></lang>)");
    commonFile("Common", R"(<lang debug="true"><item id="both">common both</item><item id="c1">common one</item>
                            <item id="cv">common plain</item></lang>)");
    commonFile("Common_US", R"(<lang><item id="cv">common variant</item><item id="c3">variant common</item></lang>)");
    commonFile("Extra", R"(<lang><item id="x">extra</item></lang>)");

    struct Case {
        const char* id;
        const char* plain;    // both switches off
        const char* variant;  // both switches on
    };
    // The module wins over the common file ("both"), and a variant wins over its plain file ("a",
    // "cv"). Ids that exist only in a variant are empty while the switches are off. Extra is not
    // merged in either case, so "x" stays empty.
    const Case cases[] = {
        {"a", "plain a", "variant a"},  {"m", "module m", "module m"},           {"v", "", "variant only"},
        {"both", "module both", "module both"}, {"c1", "common one", "common one"}, {"cv", "common plain", "common variant"},
        {"c3", "", "variant common"},   {"x", "", ""},
    };
    // The second round also shows that initialize rebuilds the list when the switches change.
    for (bool on : {false, true}) {
        Global::multiLang = Global::multiLangCommon = on;
        FillText::initialize();
        EXPECT_FALSE(FillText::debugMode());
        for (const Case& c : cases) EXPECT_EQ(FillText::fill(c.id), on ? c.variant : c.plain) << c.id << " " << on;
    }

    // The module's items first, then the common ones it lacks, in the common file's order.
    std::string order;
    // The list dates from the last round, with both switches on. "v" and "c3", which only the
    // variants have, come after the items of their own plain file.
    for (const auto& item : FillText::textList.children()) order += item.attribute("id") + " ";
    EXPECT_EQ(order, "a m both v c1 cv c3 ");
    // A variant's text keeps the plain file's styles; a variant-only item has its own.
    auto field = stageField();
    // The variant's italic flag is dropped and the plain file's bold is kept; only the wording
    // changes.
    EXPECT_EQ(FillText::fill("a", field), "<b>variant a</b>");
    EXPECT_EQ(FillText::fill("v", field), "<font color=\"#00ff00\">variant only</font>");
}

TEST_F(FillTextTest, AppliesItemStylesAndMarkupToTheField) {
    texts(R"(<item id="b" bold="TRUE">x</item>
             <item id="all" bold="true" underline="true" italic="True">x</item>
             <item id="noColor" color="">x</item>
             <item id="noLink" event="--">x</item>
             <item id="link" event="GE_02_07_001" color="#ff0000">ten</item>
             <item id="maths">3 &lt; 5 and 7 &gt; 2</item>
             <item id="markup"><p>Hello <b>you</b></p></item>
             <item id="nested">[b][i]w[/i][/b] two\nlines</item>
             <item id="entities">  &amp; A&#66;  </item>)");
    auto field = stageField();
    struct Case {
        const char* id;
        const char* html;
        const char* shown;
    };
    // Bold is the innermost tag, then underline, then italic, and a colour wraps a link. Flags
    // ignore case, while an empty colour and the event "--" add nothing. Real tags in the file are
    // dropped, but square-bracket tags become markup. The backslash and n in "nested" are two
    // characters in the file, turn into a line break tag, and read back from the field as a
    // carriage return. Outer spaces are trimmed.
    const Case cases[] = {
        {"b", "<b>x</b>", "x"},
        {"all", "<i><u><b>x</b></u></i>", "x"},
        {"noColor", "x", "x"},
        {"noLink", "x", "x"},
        {"link", "<font color=\"#ff0000\"><a href=\"event:GE_02_07_001\">ten</a></font>", "ten"},
        {"maths", "3 &lt; 5 and 7 > 2", "3 < 5 and 7 > 2"},
        {"markup", "Hello you", "Hello you"},
        {"nested", "<b><i>w</i></b> two<br>lines", "w two\rlines"},
        {"entities", "& AB", "& AB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillText::fill(c.id, field), c.html) << c.id;
        EXPECT_EQ(field->text(), c.shown) << c.id;
        // No handler was passed, so the field stays deaf to the mouse, even for the item with a
        // link.
        EXPECT_FALSE(field->mouseEnabled());
    }
    FillText::fill("nested", field);
    // The range covers just the "w", which has to carry both nested styles.
    EXPECT_TRUE(field->getTextFormat(0, 1).bold.value_or(false));
    EXPECT_TRUE(field->getTextFormat(0, 1).italic.value_or(false));
    EXPECT_EQ(colourAt(*field, 0), 0x000000u);

    // Item b has no colour of its own, so the blue can come only from the last argument.
    FillText::fill("b", field, {}, "#0000ff");
    EXPECT_EQ(colourAt(*field, 0), 0x0000FFu);
    // Without a field the text comes as stored; an unknown id empties a field.
    EXPECT_EQ(FillText::fill("nested"), "[b][i]w[/i][/b] two\\nlines");
    EXPECT_EQ(FillText::fill("nothing", field), "");
    EXPECT_EQ(field->text(), "");
}

// Here the field keeps its old text, whereas an unknown id after initialize empties it.
TEST_F(FillTextTest, BeforeTheFirstInitializeNothingIsFilled) {
    auto field = stageField();
    field->setText("kept");
    EXPECT_EQ(FillText::fill("a", field), "");
    EXPECT_EQ(field->text(), "kept");
    EXPECT_EQ(FillText::fill(rt::Value()), "");
}

TEST_F(FillTextTest, TheLoadSequenceReachesTheTextsThroughTheHub) {
    moduleFile(MODULE, R"(<lang><item id="GE_02_07000">Shapes around us</item></lang>)");
    // Puts the two text functions into the hub's hooks, through which the next lines work.
    FillText::install();
    Global::fillTextInitializeHook();
    EXPECT_EQ(Global::fillTextHook("GE_02_07000"), "Shapes around us");
    // The hooks are static, so they are emptied again to keep them out of other tests.
    Global::fillTextInitializeHook = nullptr;
    Global::fillTextHook = nullptr;
}

TEST_F(FillTextTest, DebugModeComesFromTheModulesPlainFileOnly) {
    texts(R"(<item id="a">hello</item><item id="own" color="#00ff00">green</item>)", " debug=\"True\"");
    EXPECT_TRUE(FillText::debugMode());
    EXPECT_TRUE(h.traced("Text debug Mode: true"));
    // In debug mode the text gets the prefix "$ ", and an unknown id yields the prefix alone,
    // which makes it visible on screen.
    EXPECT_EQ(FillText::fill("a"), "$ hello");
    EXPECT_EQ(FillText::fill("missing"), "$ ");
    auto field = stageField();
    FillText::fill("a", field);
    EXPECT_EQ(field->text(), "$ hello");
    // Index 3 is the "e" of "$ hello". Text without a colour turns red as a whole; for "own" just
    // the prefix is red and the text keeps its green.
    EXPECT_EQ(colourAt(*field, 3), 0xFF0000u);
    FillText::fill("own", field);
    EXPECT_EQ(colourAt(*field, 0), 0xFF0000u);
    EXPECT_EQ(colourAt(*field, 3), 0x00FF00u);
}

TEST_F(FillTextTest, PictureTagsPlaceCopiesOverTheFollowingCharacter) {
    texts(R"(<item id="help">Tap [img=global.controlpanel,btnHelp/]here for help</item>
             <item id="two">[img=Global.ControlPanel,btnHelp/]a and [img=star/]b</item>)");
    // Registers a maker under a plain name, which is how a tag without a comma gets its picture.
    FillText::UDMark["star"] = [] { return rt::make<HelpButton>(); };
    auto field = screenField();

    const std::string html = FillText::fill("help", field);
    EXPECT_EQ(html, "Tap here for help");
    // The tag itself leaves no character behind, so the "h" after it sits at index 4, behind the
    // four characters of "Tap ".
    EXPECT_EQ(field->text(), "Tap here for help");
    ASSERT_EQ(FillText::imageList.size(), 1u);
    const auto& picture = FillText::imageList.front();
    EXPECT_EQ(picture->className(), HELP_CLASS);
    // The picture must be a copy, since moving the original would take the button off the panel.
    // It ignores the mouse.
    EXPECT_NE(picture, panel->getChildByName("btnHelp"));
    EXPECT_FALSE(picture->mouseEnabled());
    const auto box = field->getCharBoundaries(4);  // the "h" that followed the tag
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(picture->x(), field->x() + box->x);
    EXPECT_DOUBLE_EQ(picture->y(), field->y() + box->y);
    // The layer is on top of the field's parent.
    auto layer = FillText::layerOf(*field);
    ASSERT_TRUE(layer);
    EXPECT_EQ(screen->getChildAt(screen->numChildren() - 1), layer);

    // A second fill leaves only its own pictures on screen.
    FillText::fill("two", field);
    // The old layer is detached as a whole. Two children remain on the screen: the field and the
    // new layer. The path in "two" also shows that capitals do not matter.
    EXPECT_EQ(layer->parent(), nullptr);
    EXPECT_EQ(FillText::imageList.size(), 2u);
    EXPECT_EQ(screen->numChildren(), 2);
    EXPECT_EQ(field->text(), "a and b");

    // A field that leaves the stage loses its entry; its layer stays where it is.
    auto second = FillText::layerOf(*field);
    screen->removeChild(field);
    EXPECT_EQ(FillText::layerOf(*field), nullptr);
    EXPECT_EQ(second->parent(), screen);
}

TEST_F(FillTextTest, PictureTagsThatNameNothing) {
    texts(R"(<item id="badPath">x [img=global.controlpanel,btnNope/]</item>
             <item id="badRoot">x [img=class,btnHelp/]y</item>)");
    auto field = screenField();
    // A known root with an unknown child throws, but an unknown root just drops the tag and places
    // nothing. In both cases no picture is left in the list.
    EXPECT_EQ(errorOf([&] { FillText::fill("badPath", field); }), "param is Error");
    EXPECT_EQ(FillText::fill("badRoot", field), "x y");
    EXPECT_TRUE(FillText::imageList.empty());
}

TEST_F(FillTextTest, DottedPathsResolveOrFail) {
    const rt::Value record = rt::Value::dict({{"a", rt::Value::dict({{"b", 7}})}, {"none", rt::Value::null}});
    EXPECT_EQ(FillText::getObject(record, "a.b").toNumber(), 7);
    EXPECT_EQ(FillText::getObject(rt::Value(panel), "btnHelp").as<HelpButton>(), panel->getChildByName("btnHelp"));
    // The failures are an absent key, a null value, a step into the number 7, an empty path, and a
    // name that exists on the panel but not in this record.
    for (const char* path : {"a.c", "none", "a.b.c", "", "btnHelp"})
        EXPECT_EQ(errorOf([&] { (void)FillText::getObject(record, path); }), "param is Error") << path;
}

TEST_F(FillTextTest, LinkWordsReachTheHandlerAndOpenOneWordBox) {
    texts(R"(<item id="s">Find [event=GE_02_07_009]ten[/event] or [event=GE_02_07_010]five[/event]</item>)");
    auto base = rt::make<rt::Container>();
    auto root = rt::make<ActivityRoot>();
    base->addChild(root);
    h.stage().addChild(base);
    Global::setBaseContainer(base);
    Global::setModule(root);
    // The drawn area gives the root a size of 800 by 600 for placing the box.
    root->graphics().beginFill(0);
    root->graphics().drawRect(0, 0, 800, 600);
    root->graphics().endFill();
    FillText::popUpBoxFactory = [] { return rt::make<PopUpBoxMc>(); };

    auto field = stageField();
    std::vector<std::string> keys;
    const rt::Callback note = rt::Callback::from([&](const rt::Args& a) { keys.push_back(a[0].as<rt::TextEvent>()->text); });
    FillText::fill("s", field, note);
    EXPECT_TRUE(field->mouseEnabled());
    // A second fill with another handler does not remove the first one: both hear the links below,
    // so keys are noted and the box opens.
    FillText::fill("s", field, FillText::hyperLinkClick());

    for (const char* key : {"GE_02_07_009", "GE_02_07_010"}) {
        auto link = rt::make<rt::TextEvent>(rt::TextEvent::LINK, true);
        link->text = key;
        field->dispatchEvent(link);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"GE_02_07_009", "GE_02_07_010"}));
    // Two links were followed, yet one box may remain, and it has to show the key of the later
    // link.
    int boxes = 0;
    for (const auto& child : root->children()) boxes += utils::Func::isA(*child, "PopUpBoxMc");
    EXPECT_EQ(boxes, 1);
    auto box = root->get("pop").as<PopUpBoxMc>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->name(), "pop");
    EXPECT_EQ(box->get("textField").toString(), "GE_02_07_010");
    EXPECT_EQ(box->get("speakerAudio").toString(), "GE_02_07_010");
    // The box is centred on the root: (800 - 100) / 2 = 350 and (600 - 60) / 2 = 270.
    EXPECT_DOUBLE_EQ(box->x(), 350);
    EXPECT_DOUBLE_EQ(box->y(), 270);
    // Opened: shown and growing from a fifth of its size.
    EXPECT_TRUE(box->visible());
    EXPECT_DOUBLE_EQ(box->scaleX(), 0.2);
}

}  // namespace
}  // namespace lorvane::testing
