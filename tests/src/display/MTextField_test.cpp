/*
 * Checks a text field that lays out words and pictures together. An MTextField takes over the
 * place of an editor field, splits its text at the image tags, and adds text pieces and picture
 * instances to the editor field's parent rather than to itself. Pictures are looked up by name in
 * the field's own imgSelector first, then in the shared globalImgSelector. Several results are
 * read from static members of SplitTextField, which hold the latest layout, so they have to be
 * read before another field lays out its text.
 */
#include "src/display/MTextField.hpp"

#include <gtest/gtest.h>

#include "runtime/display/Clip.hpp"
#include "src/text/SplitTextField.hpp"
#include "tests/src/display/WordBoxFixture.hpp"

namespace lorvane::testing {
namespace {

using display::MTextField;
using text::SplitTextField;

/// A picture class of a fixed size.
template <int W, int H>
class Block : public rt::Clip {
    RT_OBJECT(Block, rt::Clip)

public:
    void onCreate() override {
        Clip::onCreate();
        graphics().beginFill(0x33AA55);
        graphics().drawRect(0, 0, W, H);
        graphics().endFill();
    }
};
using Tall = Block<40, 100>;
using Wide = Block<100, 40>;
constexpr const char* TALL = "com.lorvane.test.Tall";
constexpr const char* WIDE = "com.lorvane.test.Wide";
constexpr const char* LAMP = "com.lorvane.test.Lamp";

class MTextFieldTest : public WordBoxFixture {
protected:
    void SetUp() override {
        WordBoxFixture::SetUp();
        MTextField::registerClasses(rt::ClassRegistry::main());
        panel = installControlPanel();
        // The shared selector is static, so entries left by an earlier test would otherwise still
        // be found here.
        SplitTextField::globalImgSelector.clear();
        rt::ClassRegistry::main().add<Tall>(TALL);
        rt::ClassRegistry::main().add<Wide>(WIDE);
    }

    /// An editor field at (50, 100) on a screen of the module root, replaced by an MTextField.
    rt::Ptr<MTextField> replaced(double width = 500, double size = 20) {
        screen = rt::make<rt::Container>();
        root->addChild(screen);
        editorField = rt::make<rt::TextField>();
        editorField->setX(50);
        editorField->setY(100);
        editorField->setWidth(width);
        editorField->setHeight(60);
        rt::TextFormat format;
        format.size = size;
        format.color = 0x222222;
        editorField->setDefaultTextFormat(format);
        editorField->setWordWrap(true);
        editorField->setMultiline(true);
        screen->addChild(editorField);
        // The editor field is complete and on its screen by now, since the MTextField takes its
        // parent, position, width and default format from it.
        return rt::make<MTextField>(editorField);
    }

    /// The items of the layout in reading order, as the pieces' texts and "#" for a picture.
    static std::vector<std::string> reading(const MTextField& m) {
        std::vector<std::string> out;
        // The rows come from static state, not from `m`, so the result is right only while `m` is
        // the field laid out last.
        for (const auto& row : SplitTextField::lineIncludeObj)
            for (const auto& item : row) {
                auto piece = std::dynamic_pointer_cast<rt::TextField>(item);
                out.push_back(piece ? piece->text() : "#");
            }
        (void)m;
        return out;
    }

    static double right(const rt::DisplayObject& o) { return o.x() + o.width(); }

    rt::Ptr<rt::Container> panel;
    rt::Ptr<rt::Container> screen;
    rt::Ptr<rt::TextField> editorField;
};

TEST_F(MTextFieldTest, TakesThePlaceOfTheEditorFieldAndShowsNothingBeforeItsText) {
    editorField.reset();
    auto m = replaced(420);
    EXPECT_FALSE(editorField->parent());
    EXPECT_EQ(m->textParent(), screen);
    EXPECT_FALSE(m->parent());
    EXPECT_DOUBLE_EQ(m->x(), 50);
    EXPECT_DOUBLE_EQ(m->y(), 100);
    EXPECT_DOUBLE_EQ(m->fieldWidth(), 420);
    EXPECT_TRUE(m->wordWrap());
    EXPECT_EQ(m->defaultTextFormat().size, 20);
    EXPECT_TRUE(m->textfieldList().empty());
    EXPECT_EQ(screen->numChildren(), 0);

    // Made by class name, the field has no editor field and so no parent for its pieces; they are
    // still laid out, but off the stage.
    auto plain = std::dynamic_pointer_cast<MTextField>(rt::ClassRegistry::main().create(MTextField::CLASS));
    ASSERT_TRUE(plain) << "editor screens make it by name";
    EXPECT_FALSE(plain->textParent());
    plain->setText("no parent");
    EXPECT_EQ(plain->textfieldList().size(), 1u);
    EXPECT_FALSE(plain->textfieldList()[0]->parent());
}

TEST_F(MTextFieldTest, AHelpPictureBetweenTwoWordsIsACentredCopyOfTheButtonTakingNoInput) {
    auto m = replaced();
    m->setHtmlText("<b>Tap</b> [image=cpHelp][/image] for help");
    // The piece before a picture ends in one space more than the source has, hence two after
    // "Tap".
    EXPECT_EQ(reading(*m), (std::vector<std::string>{"Tap  ", "#", " for help"}));
    ASSERT_EQ(m->imgList().size(), 1u);
    const auto& help = m->imgList()[0];
    EXPECT_NE(help, panel->getChildByName("btnHelp"));
    EXPECT_EQ(help->className(), HelpButton::CLASS);
    EXPECT_FALSE(help->mouseEnabled());
    EXPECT_FALSE(std::static_pointer_cast<rt::Container>(help)->mouseChildren());
    EXPECT_EQ(help->parent(), screen);

    const auto& pieces = m->textfieldList();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->parent(), screen);
    EXPECT_DOUBLE_EQ(pieces[0]->x(), 50);
    EXPECT_DOUBLE_EQ(help->x(), right(*pieces[0]));
    EXPECT_DOUBLE_EQ(pieces[1]->x(), right(*help));
    const double rowHeight = pieces[0]->fieldHeight() - 5;  // pieces stand 5 points taller than their row
    ASSERT_GT(rowHeight, 20);
    EXPECT_DOUBLE_EQ(pieces[0]->y(), 100);
    // The formula takes 20 as the button's height. In a row of 27, trunc(27 - 20) / 2 is 3.5,
    // which is floored to 3, so the button would stand at 103.
    EXPECT_DOUBLE_EQ(help->y(), 100 + std::floor(std::trunc(rowHeight - 20) / 2));
    EXPECT_EQ(pieces[0]->getTextFormat(0, 3).bold, true);
    EXPECT_NE(pieces[1]->getTextFormat(1, 4).bold, true);
    EXPECT_EQ(pieces[1]->getTextFormat(1, 4).size, 20);
    // Both pieces together: 5 characters in "Tap  " and 9 in " for help"; the picture counts for
    // none.
    EXPECT_EQ(m->length(), 14);

    h.advanceFrames(1);
    ASSERT_TRUE(h.writePng(screenshotPath("mtextfield_help")));
}

TEST_F(MTextFieldTest, TagAttributesStopTheClipAndSwitchItsInput) {
    struct Case {
        const char* attributes;
        int frame;
        bool mouse;
        bool children;
    };
    // Names and values may have spaces around them, and "TRUE" counts as true while "yes" does
    // not. When both a label and a frame are given, the label wins: frame 3, not 2. A stray
    // "[IMAGE]" sets nothing.
    const Case cases[] = {
        {"", 1, false, false},
        {"label=on, mouseEnabled=TRUE", 3, true, false},
        {" stopAtFrame = 2 ", 2, false, false},
        {"stopAtFrame=2,label=on", 3, false, false},
        {"mouseChildren=true,mouseEnabled=yes", 1, false, true},
        {"[IMAGE]", 1, false, false},
    };
    auto m = replaced();
    m->imgSelector = rt::Value::dict({{"lamp", LAMP}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        m->setText(std::string("a lamp [IMAGE=lamp]") + c.attributes + "[/Image] here");
        ASSERT_EQ(m->imgList().size(), 1u);
        auto lamp = std::dynamic_pointer_cast<rt::Clip>(m->imgList()[0]);
        ASSERT_TRUE(lamp);
        EXPECT_EQ(lamp->currentFrame(), c.frame);
        EXPECT_FALSE(lamp->isPlaying());
        EXPECT_EQ(lamp->mouseEnabled(), c.mouse);
        EXPECT_EQ(lamp->mouseChildren(), c.children);
    }
}

TEST_F(MTextFieldTest, PicturesKeepOrTakeTheirSizeAndASetUpFunctionReplacesTheDefault) {
    rt::Dict seen;
    const rt::Value setUp = rt::Value(rt::Callback::from([&](const rt::Args& a) {
        a[0].as<rt::DisplayObject>()->setAlpha(0.5);
        seen = a[1].asDict();
    }));
    struct Case {
        rt::Value entry;
        const char* attributes;
        double width, height;
    };
    // Without attributes Tall shrinks by 0.7 both ways, from 40 x 100 to 28 x 70, while Wide, 40
    // high, keeps its size. A width or height in the tag sets just that side, without keeping
    // proportions. With a function the default does not apply, so Tall stays 40 x 100.
    const Case cases[] = {
        {TALL, "", 28, 70},
        {WIDE, "", 100, 40},
        {TALL, "width=50", 50, 100},
        {WIDE, "height = 20", 100, 20},
        {TALL, "width=30,height=30", 30, 30},
        {rt::Value::dict({{"obj", TALL}, {"func", setUp}}), "k=v", 40, 100},
    };
    auto m = replaced();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        m->imgSelector = rt::Value::dict({{"pic", c.entry}});
        // The case number at the end makes each text new; the first two cases have no attributes
        // and would otherwise give the same text, which is not laid out again.
        m->setText(std::string("see [image=pic]") + c.attributes + "[/image]" + std::to_string(&c - cases));
        ASSERT_EQ(m->imgList().size(), 1u);
        EXPECT_DOUBLE_EQ(m->imgList()[0]->width(), c.width);
        EXPECT_DOUBLE_EQ(m->imgList()[0]->height(), c.height);
        ASSERT_EQ(SplitTextField::imgAttribute.size(), 1u);
        EXPECT_EQ(SplitTextField::imgAttribute[0].name, "pic");
        EXPECT_DOUBLE_EQ(SplitTextField::imgAttribute[0].width, c.width);
        EXPECT_EQ(SplitTextField::creatIndex, (std::vector<int>{4}));
    }
    EXPECT_EQ(seen.get("k").toString(), "v");
    EXPECT_DOUBLE_EQ(m->imgList()[0]->alpha(), 0.5);

    // A display object as the entry: a new instance of its class.
    auto model = rt::make<Wide>();
    // Gives the model the name under which Wide is registered, so that a new instance can be made
    // from it.
    model->setClassName(WIDE);
    m->imgSelector = rt::Value::dict({{"pic", rt::Value(model)}});
    m->setText("see [image=pic][/image]");
    ASSERT_EQ(m->imgList().size(), 1u);
    EXPECT_NE(m->imgList()[0], model);
    EXPECT_DOUBLE_EQ(m->imgList()[0]->width(), 100);
}

TEST_F(MTextFieldTest, WordsThatOverflowTheFieldStartARowFivePointsBelow) {
    auto m = replaced(160);
    const std::string text = "one two three four five six seven eight nine ten eleven twelve";
    m->setText(text);
    const auto& pieces = m->textfieldList();
    ASSERT_GE(pieces.size(), 3u);
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        joined += pieces[i]->text();
        EXPECT_DOUBLE_EQ(pieces[i]->x(), 50);
        EXPECT_LE(pieces[i]->fieldWidth(), 160);
        if (i > 0) {
            const double above = pieces[i - 1]->fieldHeight() - 5;
            // The row height is the piece's height less 5, and the gap adds 5 again: for a piece
            // 32.4 high the row is 27.4, and the next piece starts round(32.4) = 32 lower.
            EXPECT_DOUBLE_EQ(pieces[i]->y(), pieces[i - 1]->y() + std::round(5 + above));
        }
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(SplitTextField::lineIncludeObj.size(), pieces.size());
}

TEST_F(MTextFieldTest, TagsInARowStandSideBySideAndSpacePiecesAreHidden) {
    auto m = replaced();
    m->setText("[image=cpHelp][/image] go [image=cpHelp][/image][image=cpHelp][/image] on");
    // The empty word between the two pictures goes to the piece before the first.
    EXPECT_EQ(reading(*m), (std::vector<std::string>{" ", "#", " go   ", "#", "#", " on"}));
    const auto& pictures = m->imgList();
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_DOUBLE_EQ(pictures[2]->x(), right(*pictures[1]));
    const auto& pieces = m->textfieldList();
    ASSERT_EQ(pieces.size(), 3u);
    // The first piece stands for the empty text before the first tag and holds just the added
    // space.
    EXPECT_FALSE(pieces[0]->visible());
    EXPECT_TRUE(pieces[1]->visible());
    EXPECT_TRUE(pieces[2]->visible());
    // A picture takes one place in the count: the first is at 0, " go " fills 1 to 4, and the next
    // two are at 5 and 6. Added spaces do not count.
    EXPECT_EQ(SplitTextField::creatIndex, (std::vector<int>{0, 5, 6}));
}

TEST_F(MTextFieldTest, TheSameTextLaysOutOnceAndMovingTheFieldMovesItsParts) {
    auto m = replaced();
    m->setText("Tap [image=cpHelp][/image] for help");
    // Copies of the lists, so that the second setText() can be shown to keep the very same
    // objects.
    const auto pieces = m->textfieldList();
    const auto pictures = m->imgList();
    m->setText("Tap [image=cpHelp][/image] for help");
    EXPECT_EQ(m->textfieldList(), pieces);
    EXPECT_EQ(m->imgList(), pictures);
    EXPECT_EQ(screen->numChildren(), 3);

    std::vector<rt::Point> before;
    for (const auto& child : screen->children()) before.push_back({child->x(), child->y()});
    m->setX(m->x() + 10);
    m->setY(m->y() - 4);
    for (int i = 0; i < screen->numChildren(); ++i) {
        EXPECT_DOUBLE_EQ(screen->getChildAt(i)->x(), before[i].x + 10);
        EXPECT_DOUBLE_EQ(screen->getChildAt(i)->y(), before[i].y - 4);
    }

    // A new text takes the old parts away; they came back moved with the field.
    m->setHtmlText("Tap <b>here</b>");
    EXPECT_EQ(screen->numChildren(), 1);
    // 50 + 10 and 100 - 4: new pieces start from the field's moved position.
    EXPECT_DOUBLE_EQ(screen->getChildAt(0)->x(), 60);
    EXPECT_DOUBLE_EQ(screen->getChildAt(0)->y(), 96);
}

TEST_F(MTextFieldTest, TheCallersPictureWinsOverAGlobalNameAndAnUnknownNameShowsNone) {
    auto m = replaced();
    m->imgSelector = rt::Value::dict({{"cpHelp", WIDE}, {"cpBack", rt::Value::null}});
    m->setText("a [image=cpHelp][/image] b [image=nothing]x=1[/image] c");
    ASSERT_EQ(m->imgList().size(), 1u);
    EXPECT_EQ(m->imgList()[0]->className(), WIDE);
    EXPECT_TRUE(h.traced("<Warning> - No picture for the tag [image=nothing]."));
    // With no picture for the unknown tag, the words on both sides join in one piece; of its three
    // inner spaces, two are from the source and one is the added one.
    EXPECT_EQ(reading(*m), (std::vector<std::string>{"a  ", "#", " b   c"}));

    const rt::Dict merged = SplitTextField::mergeObject(m->imgSelector, SplitTextField::globalImgSelector);
    EXPECT_EQ(merged.get("cpHelp").toString(), WIDE);
    // A null entry of the caller does not hide the global one of the same name.
    EXPECT_EQ(merged.get("cpBack"), SplitTextField::globalImgSelector.get("cpBack"));
    EXPECT_TRUE(merged.get("cpExit").isNil()) << "the stand-in panel has no Exit button";
}

TEST_F(MTextFieldTest, FormatsReachTheCharactersOfThePiecesAndTheNextTextLaysOutAnew) {
    auto m = replaced();
    m->setText("Tap [image=cpHelp][/image] for help");
    const auto& pieces = m->textfieldList();
    ASSERT_EQ(pieces.size(), 2u);  // "Tap  " and " for help"
    rt::TextFormat red;
    red.color = 0xFF0000;
    // The range counts through the pieces: "Tap  " holds 0 to 4 and " for help" 5 to 13.
    // Characters 3 to 7 turn red, which are 3 and 4 of the first piece and 0 to 2 of the second.
    m->setTextFormat(red, 3, 8);
    const auto colour = [](const rt::TextField& f, int i) { return f.getTextFormat(i, i + 1).color.value_or(0); };
    EXPECT_EQ(colour(*pieces[0], 2), 0x222222u);
    EXPECT_EQ(colour(*pieces[0], 3), 0xFF0000u);
    EXPECT_EQ(colour(*pieces[1], 2), 0xFF0000u);
    EXPECT_EQ(colour(*pieces[1], 3), 0x222222u);
    // The text is held by the pieces; the field's own text stays empty, though its length counts
    // theirs.
    EXPECT_EQ(m->text(), "");
    EXPECT_EQ(m->length(), 14);

    m->setTextFormat(red);
    EXPECT_EQ(colour(*pieces[1], 8), 0xFF0000u) << "-1 formats the whole text, as for any field";

    const auto old = m->textfieldList();
    m->setText("Tap [image=cpHelp][/image] for help");
    // After a format change an equal text is laid out again, and the new pieces start from the
    // default colour.
    EXPECT_NE(m->textfieldList(), old);
    EXPECT_EQ(colour(*m->textfieldList()[0], 3), 0x222222u);
}

}  // namespace
}  // namespace lorvane::testing
