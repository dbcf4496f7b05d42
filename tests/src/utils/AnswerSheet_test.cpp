/*
 * Checks an exercise text with gaps, from the text functions up to whole screens. The static
 * functions turn markers into underscores and find the gaps again. In the drop tests a field is
 * filled, its boxes are placed at the gaps, a card is pressed and moved over a box, and isRight
 * then writes the card's word into the gap. The reading tests play the text's sound, plainly or as
 * a karaoke, and taps start it again. The shade that blocks input is static state in Func, so it
 * has to be cleared between tests.
 */
#include "src/utils/AnswerSheet.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/Container.hpp"
#include "runtime/display/Graphics.hpp"
#include "src/utils/Func.hpp"
#include "tests/src/text/NarrationFixture.hpp"

namespace lorvane::utils {
namespace {

constexpr std::uint32_t GREEN = 0x00AA00, BLACK = 0x000000;
// Nine underscores, the length that the drop tests pass to fillMoreGap and the reading tests get
// by default.
const std::string GAP(9, '_');

TEST(AnswerSheetText, MarkersBecomeGapsAndParenthesesGo) {
    struct Case {
        const char* text;
        const char* marker;
        int length;
        std::string shown;
    };
    // The shown text has exactly as many underscores as the length asks for, up to a limit: 80
    // gives 50.
    const Case cases[] = {
        {"The cat (pause) on the (pause) mat.", AnswerSheet::DEFAULT_MARKER, 9, "The cat " + GAP + " on the " + GAP + " mat."},
        // The default finds the bare word too; every other parenthesis goes.
        {"We pause here (and there).", AnswerSheet::DEFAULT_MARKER, 3, "We ___ here and there."},
        {"Fill [gap] in.", "\\[gap\\]", 4, "Fill ____ in."},
        {"Long (pause).", AnswerSheet::DEFAULT_MARKER, 80, "Long " + std::string(50, '_') + "."},
        {"No gap here.", AnswerSheet::DEFAULT_MARKER, 9, "No gap here."},
    };
    for (const Case& c : cases) EXPECT_EQ(AnswerSheet::markGaps(c.text, c.marker, AnswerSheet::gapOf(c.length)), c.shown) << c.text;
    // A lone "(" opens a group that is never closed, so it cannot be compiled as a regular
    // expression.
    try {
        (void)AnswerSheet::markGaps("x", "(", "_");
        ADD_FAILURE() << "an invalid pattern is an error";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "[AnswerSheet] The gap marker \"(\" is not a valid pattern.");
    }

    // Gaps are counted in characters.
    const auto gaps = AnswerSheet::findGaps("é __ ü _");
    ASSERT_EQ(gaps.size(), 2u);
    EXPECT_EQ(gaps[0].start, 2);
    EXPECT_EQ(gaps[0].text, "__");
    EXPECT_EQ(gaps[1].start, 7);

    struct Id {
        const char* content;
        bool isId;
    };
    // Thirteen characters pass and twelve do not, counted in characters even when accented.
    // "Extra" passes although it is short, while "Érable text" fails: the accented capital is not
    // taken for an E.
    const Id ids[] = {{"LS_01_01_0012", true}, {"Extra", true},        {"ééééééééééééé", true},
                      {"LS_01_01_012", false}, {"Érable text", false}, {"", false}};
    for (const Id& id : ids) EXPECT_EQ(AnswerSheet::isTextId(id.content), id.isId) << id.content;
}

class AnswerSheetTest : public testing::NarrationFixture {
protected:
    void SetUp() override {
        NarrationFixture::SetUp();
        texts(R"(<item id="E_cat">The cat (pause) on the (pause) mat.</item>
                 <item id="E_ici">Là (pause) et (pause) ici (pause).</item>)");
        // The movie holds the page (the field's parent, at whose origin the field lies), the boxes and
        // the answers.
        movie = rt::make<rt::Container>();
        h.stage().addChild(movie);
        page = rt::make<rt::Container>();
        page->setX(50);
        page->setY(100);
        movie->addChild(page);
        field = rt::make<rt::TextField>();
        field->setWidth(700);
        field->setHeight(60);
        rt::TextFormat format;
        format.size = 24;
        // Black set as the default colour lets inColour tell an inserted answer from the text
        // around it.
        format.color = BLACK;
        field->setDefaultTextFormat(format);
        page->addChild(field);
        sheet = rt::make<AnswerSheet>();
    }
    void TearDown() override {
        // The sheet lets go of its listeners and gap areas, and Func of the shade, before the base
        // takes its own set-up down.
        sheet->gc();
        Func::gc();
        NarrationFixture::TearDown();
    }

    /// A 60 x 30 drop box on the stage.
    rt::Ptr<rt::Container> box() {
        // Stays at the origin until the sheet moves it to its gap.
        auto b = rt::make<rt::Container>();
        b->graphics().beginFill(0xDDDDDD);
        b->graphics().drawRect(0, 0, 60, 30);
        b->graphics().endFill();
        movie->addChild(b);
        return b;
    }
    /// An answer card on the stage showing `word` (no text: a card without a field).
    rt::Ptr<rt::Container> card(const std::string& word, double x, double y, double width = 60) {
        auto c = rt::make<rt::Container>();
        c->graphics().beginFill(0xFFCC00);
        c->graphics().drawRect(0, 0, width, 30);
        c->graphics().endFill();
        if (!word.empty()) {
            auto label = rt::make<rt::TextField>();
            label->setText(word);
            c->addChild(label);
        }
        // A press on the label then counts as a press on the card, which is the object
        // pressedObject has to report.
        c->setMouseChildren(false);
        c->setX(x);
        c->setY(y);
        movie->addChild(c);
        return c;
    }
    void pressOn(const rt::DisplayObject& object) {
        // Bounds are taken in stage coordinates, so this works for a field inside the page as well
        // as for a card in the movie.
        const auto bounds = object.getBounds(&h.stage());
        h.press(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        h.release(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    /// Where a box is.
    [[nodiscard]] static rt::Point placeOf(const rt::DisplayObject& box) { return {box.x(), box.y()}; }
    /// Where a box belongs for the gap starting at character `start`.
    [[nodiscard]] rt::Point boxPlace(int start) const {
        // A box sits to the left of its gap by the width of the text's first character. The page's
        // position is added because the boxes lie in the movie while the field lies in the page.
        const auto b = field->getCharBoundaries(start).value();
        const auto c = field->getCharBoundaries(0).value();
        return {b.x + page->x() - c.width, b.y + page->y()};
    }
    [[nodiscard]] std::vector<int> inColour(std::uint32_t colour) const {
        std::vector<int> found;
        for (int i = 0; i < field->length(); ++i)
            if (colourAt(*field, i) == colour) found.push_back(i);
        return found;
    }
    // Half-open: range(8, 11) is 8, 9, 10, the places of a three-letter answer at 8.
    static std::vector<int> range(int from, int to) {
        std::vector<int> r;
        for (int i = from; i < to; ++i) r.push_back(i);
        return r;
    }

    [[nodiscard]] int count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.rfind(name + "@", 0) == 0;
        return n;
    }

    rt::Ptr<rt::Container> movie;
    rt::Ptr<rt::Container> page;
    rt::Ptr<rt::TextField> field;
    rt::Ptr<AnswerSheet> sheet;
};

TEST_F(AnswerSheetTest, ARightAnswerFillsItsGapAndTheOtherBoxMovesToItsGap) {
    auto box1 = box(), box2 = box();
    auto boxes = rt::Value::list({rt::Value(box1), rt::Value(box2)});
    sheet->fillMoreGap(field, "E_cat", boxes, 9, GREEN);
    EXPECT_EQ(field->text(), "The cat " + GAP + " on the " + GAP + " mat.");
    ASSERT_EQ(sheet->gaps().size(), 2u);
    // 8 characters of "The cat ", 9 of the gap and 8 of " on the " make 25.
    EXPECT_EQ(sheet->gaps()[1].start, 25);
    EXPECT_EQ(sheet->gapAreas().size(), 2u);
    EXPECT_EQ(sheet->gapAreas()[0]->parent(), page);
    EXPECT_EQ(placeOf(*box1), boxPlace(8));
    EXPECT_EQ(placeOf(*box2), boxPlace(25));

    auto sat = card("sat", 400, 400);
    pressOn(*sat);
    EXPECT_EQ(sheet->pressedObject(), sat);
    pressOn(*field);  // the field's bounds overlap the gaps
    EXPECT_EQ(sheet->pressedObject(), sat) << "a press on a gap keeps the answer pressed before it";
    // isRight goes by overlap: it takes the card pressed last and looks for a box under its
    // present position.
    sat->setX(box1->x());
    sat->setY(box1->y());
    sheet->isRight();

    // A filled box is moved out of sight and stays alive; allDropBoxs still lists it after the
    // screen's own list has lost it.
    EXPECT_EQ(box1->y(), 1000);
    EXPECT_EQ(field->text(), "The cat sat on the " + GAP + " mat.");
    EXPECT_EQ(inColour(GREEN), range(8, 11));
    ASSERT_EQ(boxes.asList().size(), 1u) << "the screen's list is shortened";
    EXPECT_EQ(boxes.asList()[0].as<rt::Container>(), box2);
    // "sat" is 6 characters shorter than the gap it replaces, so the next gap moves from 25 to 19.
    EXPECT_EQ(placeOf(*box2), boxPlace(19)) << "the second box moved to where its gap now begins";
    EXPECT_EQ(sheet->gapAreas().size(), 1u);
    EXPECT_EQ(sheet->allDropBoxs.asList().size(), 2u);

    // A card without a text leaves its box and its gap as they are.
    auto blank = card("", 400, 400);
    pressOn(*blank);
    blank->setX(box2->x());
    blank->setY(box2->y());
    sheet->isRight();
    EXPECT_EQ(placeOf(*box2), boxPlace(19));
    EXPECT_EQ(sheet->gaps().size(), 1u);

    sheet->gc();
    // The one child left is the field.
    EXPECT_EQ(page->numChildren(), 1) << "the gap areas are gone";
    EXPECT_EQ(boxes.asList().size(), 1u) << "the screen keeps its list";
    EXPECT_TRUE(sheet->allDropBoxs.asList().empty());
    pressOn(*sat);
    EXPECT_FALSE(sheet->pressedObject()) << "presses are no longer watched";
}

TEST_F(AnswerSheetTest, AFilledBoxSkipsTheNextOneInTheSamePassOnAnAccentedText) {
    auto box1 = box(), box2 = box(), box3 = box();
    auto boxes = rt::Value::list({rt::Value(box1), rt::Value(box2), rt::Value(box3)});
    sheet->fillMoreGap(field, "E_ici", boxes, 9, GREEN);
    EXPECT_EQ(field->text(), "Là " + GAP + " et " + GAP + " ici " + GAP + ".");
    EXPECT_EQ(sheet->gaps()[0].start, 3) << "characters, not bytes";

    // One wide answer over the first two boxes: only the first is filled in this pass.
    const double wide = box2->x() + 10 - box1->x();
    auto wideCard = card("va", 400, 400, wide);
    pressOn(*wideCard);
    wideCard->setX(box1->x());
    wideCard->setY(box1->y());
    sheet->isRight();
    EXPECT_EQ(field->text(), "Là va et " + GAP + " ici " + GAP + ".");
    EXPECT_EQ(inColour(GREEN), range(3, 5));
    ASSERT_EQ(boxes.asList().size(), 2u);
    EXPECT_NE(box2->y(), 1000);

    // The same card serves a second time, now over the box that the first pass left alone.
    wideCard->setX(box2->x());
    wideCard->setY(box2->y());
    sheet->isRight();
    EXPECT_EQ(field->text(), "Là va et va ici " + GAP + ".");
    // The first "va" shortens the text by 7, bringing the second gap from 16 to 9.
    EXPECT_EQ(inColour(GREEN), (std::vector<int>{3, 4, 9, 10})) << "the first answer keeps its colour";
    EXPECT_EQ(box2->y(), 1000);
    // The third gap began at 30 and has moved back by 7 twice.
    EXPECT_EQ(placeOf(*box3), boxPlace(16));
}

TEST_F(AnswerSheetTest, PlainReadingWaitsForTapsAndTakesAnAbsentSoundAsEnded) {
    addSound("E_cat", 1000);
    auto plain = rt::make<AnswerSheet>(true, false);
    // With false the reading waits for a tap; with true, as below, it begins as soon as the gaps
    // are filled.
    plain->fillGap(field, "E_cat", false, note("read"));
    EXPECT_EQ(field->text(), "The cat " + GAP + " on the " + GAP + " mat.");
    // The page as a whole is the button. With its children deaf, a press on the field reaches the
    // page.
    EXPECT_TRUE(page->buttonMode());
    EXPECT_FALSE(page->mouseChildren());
    h.advance(1500);
    EXPECT_TRUE(events.empty()) << "nothing plays before a tap";

    for (int tap = 1; tap <= 2; ++tap) {
        pressOn(*field);
        EXPECT_TRUE(Func::addShadeFlag) << "the tap blocks input";
        // Stands in for the screen, which has to lift the shade itself; left up, it would swallow
        // the next tap.
        Func::removeShade();
        h.advance(2000);
        EXPECT_EQ(count("read"), tap) << "each tap reads it again";
    }

    // A sound the bank lacks ends at once with a warning: the screen's completion lifts the shade.
    auto silent = rt::make<AnswerSheet>(true, false);
    const rt::Value lift = rt::Value(rt::Callback::from([] { Func::removeShade(); }));
    silent->fillGap(field, "E_ici", true, lift);
    EXPECT_TRUE(h.traced("[AnswerSheet] Warning: no sound \"E_ici\", taken as ended"));
    pressOn(*field);
    // No time is advanced after the tap, so the completion has to run before pressOn returns.
    EXPECT_FALSE(Func::addShadeFlag) << "input is not blocked";
    plain->gc();
    silent->gc();
}

TEST_F(AnswerSheetTest, KaraokeReadingColoursTheTextAndATapReadsAgain) {
    addSound("E_cat", 1000);
    // The second argument selects the karaoke, and the third colours the reading.
    auto sung = rt::make<AnswerSheet>(true, true, GREEN);
    sung->fillGap(field, "E_cat", true, note("read"));
    // 600 of the sound's 1000 ms: the colouring has begun but not reached the end.
    h.advance(600);
    EXPECT_GT(colouredPrefix(*field, GREEN), 0) << "coloured in the sheet's colour";
    EXPECT_LT(colouredPrefix(*field, GREEN), field->length());
    h.advance(1500);
    EXPECT_EQ(count("read"), 1);
    EXPECT_EQ(field->text(), "The cat " + GAP + " on the " + GAP + " mat.") << "the gaps stay";

    pressOn(*field);
    EXPECT_TRUE(Func::addShadeFlag) << "the tap raises the shade";
    // One run takes 1000 ms and the half-second pause, so 2100 covers the second reading.
    h.advance(2100);
    EXPECT_EQ(count("read"), 2);
    sung->gc();
}

}  // namespace
}  // namespace lorvane::utils
