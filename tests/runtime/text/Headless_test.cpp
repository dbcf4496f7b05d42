/*
 * Drives text fields through a harness that offers a stage, frames, pixels, clicks and keys, then
 * checks the colours, events and text that result. Positions come from the field itself: an offset
 * found in text() gives a box in field coordinates, and localToGlobal turns a point of that box
 * into the stage point to sample or click. The font test needs no stage; it registers files under
 * names and compares their lookup, listing and layout.
 */
#include <gtest/gtest.h>

#include "runtime/event/MouseEvent.hpp"
#include "runtime/event/TextEvent.hpp"
#include "runtime/testing/Harness.hpp"
#include "runtime/text/Fonts.hpp"
#include "runtime/text/StyledText.hpp"
#include "runtime/text/TextField.hpp"

namespace {

const std::string ANDIKA = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
const std::string ANDIKA_BOLD = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf";

// Builds a wrapping field whose link holds its own coloured, underlined text inside an outer grey
// font. The default format goes in before the HTML, because the markup names no face or size and
// takes both from that default.
rt::Ptr<rt::TextField> lessonField() {
    auto f = rt::make<rt::TextField>();
    rt::TextFormat d;
    d.font = "DefaultFont";
    d.size = 28;
    f->setDefaultTextFormat(d);
    f->setEmbedFonts(true);
    f->setMultiline(true);
    f->setWordWrap(true);
    f->setX(120);
    f->setY(150);
    f->setWidth(560);
    f->setHeight(220);
    f->setHtmlText(
        "<font color=\"#333333\">Count the <font color=\"#E8302A\">red</font> hens and the <b>brown</b> "
        "cows. "
        "Then tap <a href=\"event:cow\"><font color=\"#1F5FD0\"><u>the cow</u></font></a> to hear "
        "it!</font>");
    return f;
}

}  // namespace

TEST(TextHeadless, AFieldOnTheStageShowsItsWordsAndItsLinkSendsItsText) {
    rt::testing::Harness h;
    ASSERT_TRUE(rt::Fonts::registerFont("DefaultFont", ANDIKA));
    ASSERT_TRUE(rt::Fonts::registerFont("DefaultFontBold", ANDIKA_BOLD));
    auto field = lessonField();
    h.stage().addChild(field);
    h.advanceFrames(1);
    EXPECT_GE(field->numLines(), 2);
    EXPECT_TRUE(h.writePng(LORVANE_BINARY_DIR "/text_headless.png"));

    // The red word is drawn red where its characters are.
    int red = static_cast<int>(field->text().find("red")) + 1;
    // One past the start of the word is its middle letter, the e.
    auto box = *field->getCharBoundaries(red);
    auto at = field->localToGlobal({box.x + box.width / 2, box.y + box.height * 0.6});
    bool reddish = false;
    // The sampled point may fall in a gap of the glyph, so a patch of 7 by 5 points around it is
    // searched until one red pixel turns up.
    for (int dy = -3; dy <= 3 && !reddish; ++dy)
        for (int dx = -2; dx <= 2 && !reddish; ++dx) {
            std::uint32_t c = h.colorAt(at.x + dx, at.y + dy);
            // Red is in bits 16 to 23 and green in bits 8 to 15. The word's #E8302A gives 232 and
            // 48 and passes; a white background fails on green with 255, and the grey #333333
            // fails on red with 51.
            reddish = ((c >> 16) & 0xFF) > 180 && ((c >> 8) & 0xFF) < 120;
        }
    EXPECT_TRUE(reddish);

    // A click at the stage point of the link, through the input path of the window and --input scripts.
    std::vector<std::string> links;
    h.stage().addEventListener(
        rt::TextEvent::LINK, rt::listener<rt::TextEvent>([&](rt::TextEvent& e) { links.push_back(e.text); }));
    // Four characters past the start of "the cow" is the c, well inside the link.
    int cow = static_cast<int>(field->text().find("the cow")) + 4;
    auto cowBox = *field->getCharBoundaries(cow);
    auto stagePoint = field->localToGlobal({cowBox.x + cowBox.width / 2, cowBox.y + cowBox.height / 2});
    h.click(stagePoint.x, stagePoint.y);
    // The second click lands outside the link and must add nothing, so two clicks leave one entry.
    int plain = static_cast<int>(field->text().find("hear"));
    auto plainBox = *field->getCharBoundaries(plain);
    auto plainPoint =
        field->localToGlobal({plainBox.x + plainBox.width / 2, plainBox.y + plainBox.height / 2});
    h.click(plainPoint.x, plainPoint.y);
    ASSERT_EQ(links.size(), 1u) << "the link event bubbles to the stage";
    EXPECT_EQ(links[0], "cow");
}

TEST(Fonts, RegisteredNamesResolveToTheirFilesAndDeviceFontsAreListed) {
    EXPECT_TRUE(rt::Fonts::registerFont("TimesNewRomanBold", ANDIKA_BOLD));
    EXPECT_TRUE(rt::Fonts::isRegistered("TimesNewRomanBold"));
    EXPECT_FALSE(rt::Fonts::isRegistered("Andika")) << "device fonts are not registered fonts";
    EXPECT_FALSE(rt::Fonts::registerFont("Missing", "/no/such/font.ttf"));
    EXPECT_FALSE(rt::Fonts::isRegistered("Missing"));
    // The lookup reports the family and weight of the file behind the name, not the registered
    // name itself.
    auto face = rt::Fonts::resolve("TimesNewRomanBold");
    EXPECT_EQ(face.family, "Andika");
    EXPECT_TRUE(face.bold);

    auto fonts = rt::Fonts::enumerateFonts(false);
    EXPECT_TRUE(std::any_of(fonts.begin(), fonts.end(), [](auto& f) {
        return f.name == "TimesNewRomanBold" && f.style == "bold" && f.type == rt::FontInfo::Type::Embedded;
    }));
    auto device = rt::Fonts::deviceFonts();
    EXPECT_TRUE(std::find(device.begin(), device.end(), "Andika") != device.end());
    // Names are ordered without regard to case, and names that differ in case alone are ordered by
    // their bytes.
    EXPECT_TRUE(std::is_sorted(device.begin(), device.end(), [](const std::string& a, const std::string& b) {
        return rt::asciiLower(a) < rt::asciiLower(b) || (rt::asciiLower(a) == rt::asciiLower(b) && a < b);
    }));
    EXPECT_EQ(rt::Fonts::defaultFontName(), "Andika");

    // A field naming the registered font lays out as the font's own family does.
    auto byName = rt::make<rt::TextField>(), byFamily = rt::make<rt::TextField>();
    rt::TextFormat a, b;
    a.font = "TimesNewRomanBold";
    b.font = "Andika";
    b.bold = true;
    byName->setDefaultTextFormat(a);
    byFamily->setDefaultTextFormat(b);
    byName->setText("Andika bold");
    byFamily->setText("Andika bold");
    EXPECT_NEAR(byName->textWidth(), byFamily->textWidth(), 0.01);
    EXPECT_EQ(rt::Fonts::resolve("NoSuchFontAnywhere").family, "Andika")
        << "unknown names take the default font";
}

TEST(TextHeadless, ThePressedInputFieldTakesTheKeysOfTheInputPath) {
    rt::testing::Harness h;
    auto field = rt::make<rt::TextField>();
    field->setType(rt::TextField::Type::Input);
    field->setX(100);
    field->setY(100);
    field->setWidth(200);
    field->setHeight(40);
    h.stage().addChild(field);
    int changes = 0;
    // Counts edits, not characters: typing "cows" as one string adds one and the backspace
    // another, giving the 2 expected below.
    field->addEventListener(rt::Event::CHANGE, rt::Callback::from([&] { ++changes; }));
    h.click(150, 110);
    EXPECT_TRUE(field->focused());
    h.type("cows");
    h.key(8);  // backspace
    EXPECT_EQ(field->text(), "cow");
    EXPECT_EQ(changes, 2);
    // The input layer may also hand the event on after its dispatch: it is still handled once.
    auto e = rt::make<rt::TextEvent>(rt::TextEvent::TEXT_INPUT, true, true);
    // One event object reaches the field twice, by dispatch and by direct call. Taking it both
    // times would give "cowss".
    e->text = "s";
    field->dispatchEvent(e);
    field->handleTextInput(*e);
    EXPECT_EQ(field->text(), "cows");
}
