/*
 * Checks where a text field puts its lines and characters, how it scrolls, and what it draws.
 * wrappedField builds a field in Andika at size 20 with a given box, and the tests compare its
 * metrics with sums worked out from that box, less a gutter of 2 points inside the edges. The
 * drawing tests that need pixels render the field alone onto a white cairo surface through draw
 * and hold the dark pixels against the character boxes. Events go to the field directly, so no
 * stage is involved.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include "runtime/display/DrawContext.hpp"
#include "runtime/event/Event.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/Fonts.hpp"
#include "runtime/text/TextField.hpp"
#include "runtime/time/Loop.hpp"

namespace {

const std::string ANDIKA = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";

// Owns the cairo surface and destroys it at the end of its life. A surface belongs to one Picture,
// as a second holder would destroy it again; draw builds its result in the return statement, so no
// copy is made.
struct Picture {
    cairo_surface_t* surface;
    ~Picture() { cairo_surface_destroy(surface); }
    [[nodiscard]] int width() const { return cairo_image_surface_get_width(surface); }
    [[nodiscard]] int height() const { return cairo_image_surface_get_height(surface); }
    // The darkness of a pixel on white: 0 white, 255 black.
    [[nodiscard]] int ink(int x, int y) const {
        // Rows are stride bytes apart, which can be more than four times the width, so the row is
        // found in bytes before it is read as 32-bit pixels. x and y must lie inside the picture,
        // since nothing here checks them.
        auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        std::uint32_t p = reinterpret_cast<std::uint32_t*>(row)[x];
        int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // The mean of the channels is used, so pure red counts 255 - 85 = 170 and still passes the
        // thresholds of 100 and 128 below.
        return 255 - (r + g + b) / 3;
    }
    [[nodiscard]] std::uint32_t rgb(int x, int y) const {
        auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<std::uint32_t*>(row)[x] & 0xFFFFFF;
    }
};

// Draws the field alone on white, `scale` pixels per point.
Picture draw(const rt::TextField& f, double scale = 1) {
    int w = static_cast<int>(std::ceil(f.fieldWidth() * scale)),
        h = static_cast<int>(std::ceil(f.fieldHeight() * scale));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    rt::DrawContext context;
    context.cr = cr;
    context.deviceScale = scale;
    f.drawContent(context);
    cairo_destroy(cr);
    // Drawing must be flushed before the pixels are read straight from the surface's memory.
    cairo_surface_flush(s);
    return Picture{s};
}

rt::Ptr<rt::TextField> wrappedField(const std::string& html, double width = 200, double height = 200) {
    auto f = rt::make<rt::TextField>();
    rt::TextFormat d;
    d.font = "Andika";
    d.size = 20;
    // Set before the HTML, so that markup without a face or size takes Andika at 20.
    f->setDefaultTextFormat(d);
    f->setWidth(width);
    f->setHeight(height);
    f->setWordWrap(true);
    f->setMultiline(true);
    f->setHtmlText(html);
    return f;
}

}  // namespace

TEST(TextLayout, LinesCoverTheTextAndAgreeWithTheirOffsets) {
    auto f = wrappedField("one two three four five six seven eight nine ten<br>eleven", 120);
    ASSERT_GT(f->numLines(), 3);
    // Sums the line lengths so far, which must equal the offset of the next line. Ending at
    // length() shows that no character is lost or counted twice, breaks included.
    int next = 0;
    for (int line = 0; line < f->numLines(); ++line) {
        EXPECT_EQ(f->getLineOffset(line), next) << line;
        EXPECT_EQ(f->getLineIndexOfChar(next), line);
        auto m = f->getLineMetrics(line);
        ASSERT_TRUE(m.has_value());
        EXPECT_GT(m->ascent, 0);
        EXPECT_GT(m->descent, 0);
        EXPECT_LE(m->x + m->width, 120 - 2 + 0.5) << "a wrapped line stays in the box";
        next += f->getLineLength(line);
    }
    EXPECT_EQ(next, f->length());
    EXPECT_EQ(f->getLineText(f->numLines() - 1), "eleven");
    EXPECT_EQ(f->getLineOffset(f->numLines()), -1);
    EXPECT_FALSE(f->getLineMetrics(-1).has_value());
    double sum = 0;
    for (int line = 0; line < f->numLines(); ++line) sum += f->getLineMetrics(line)->height;
    EXPECT_NEAR(f->textHeight(), sum, 0.01) << "no leading: text height is the lines' heights";
}

TEST(TextLayout, CharacterAtPointFindsTheCharacterOfEachBox) {
    auto f = wrappedField("Count <b>three</b> cows and two hens", 150);
    for (int i = 0; i < f->length(); ++i) {
        auto box = f->getCharBoundaries(i);
        ASSERT_TRUE(box.has_value()) << i;
        // An empty box has no middle to hit, so its character cannot be found by a point.
        if (box->width <= 0) continue;
        EXPECT_EQ(f->getCharIndexAtPoint(box->x + box->width / 2, box->y + box->height / 2), i);
    }
    EXPECT_EQ(f->getCharIndexAtPoint(149, 190), -1) << "below the text";
    EXPECT_EQ(f->getCharIndexAtPoint(-5, 10), -1) << "left of the text";
    EXPECT_EQ(f->getLineIndexAtPoint(10, 5), 0);
    EXPECT_EQ(f->getLineIndexAtPoint(10, 195), -1);
    EXPECT_FALSE(f->getCharBoundaries(f->length()).has_value());
}

TEST(TextLayout, AlignmentAndMarginsMoveTheLines) {
    auto f = wrappedField("<p align=\"left\">ab</p><p align=\"center\">ab</p><p align=\"right\">ab</p>", 200);
    double left = f->getLineMetrics(0)->x, centre = f->getLineMetrics(1)->x, right = f->getLineMetrics(2)->x;
    double w = f->getLineMetrics(0)->width;
    EXPECT_NEAR(left, 2, 0.01);
    EXPECT_NEAR(centre, 2 + (196 - w) / 2, 0.5);
    EXPECT_NEAR(right, 2 + 196 - w, 0.5);
    rt::TextFormat margin;
    margin.leftMargin = 10;
    margin.indent = 5;
    // Formatting one character shifts the whole line: margin and indent add to the gutter, 2 + 10
    // + 5 = 17.
    f->setTextFormat(margin, 0, 1);
    EXPECT_NEAR(f->getLineMetrics(0)->x, 17, 0.01);
}

TEST(TextLayout, BulletParagraphsAreIndentedAndShowTheirBullet) {
    auto f = wrappedField("<li>first</li><li>second</li>plain", 200, 100);
    EXPECT_EQ(f->text(), "first\rsecond\rplain");
    EXPECT_EQ(f->getTextFormat(0, 5).bullet, true);
    EXPECT_EQ(f->getTextFormat(13, 18).bullet, false);
    EXPECT_NEAR(f->getLineMetrics(0)->x, 2 + 20, 0.01) << "an indent of one font size";
    EXPECT_NEAR(f->getLineMetrics(2)->x, 2, 0.01);
    Picture p = draw(*f);
    int ink = 0;
    auto box = *f->getCharBoundaries(0);
    // Searches the strip between the gutter and the first letter, stopping short of the letter so
    // that its own ink is not taken for the bullet.
    for (int x = 2; x < static_cast<int>(box.x) - 1; ++x)
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.bottom()); ++y)
            ink = std::max(ink, p.ink(x, y));
    EXPECT_GT(ink, 100) << "the bullet is drawn left of the text";
}

TEST(TextLayout, NegativeLeadingPullsLinesTogether) {
    auto plain = wrappedField("a<br>b");
    auto tight = wrappedField("a<br>b");
    rt::TextFormat f;
    f.leading = -4;
    tight->setTextFormat(f);
    // Character 2 is the b, after the a and the break. Leading counts once for two lines, so the
    // second line's position and the text height both drop by 4.
    EXPECT_NEAR(tight->getCharBoundaries(2)->y, plain->getCharBoundaries(2)->y - 4, 0.01);
    EXPECT_NEAR(tight->textHeight(), plain->textHeight() - 4, 0.01);
    auto second = *tight->getCharBoundaries(2);
    EXPECT_EQ(tight->getLineIndexAtPoint(second.x + 1, second.y), 1) << "the top of a line is on that line";
    EXPECT_EQ(tight->getCharIndexAtPoint(second.x + second.width / 2, second.y + 1), 2);
}

TEST(TextLayout, AutoSizeFitsTheBoxToTheText) {
    auto f = rt::make<rt::TextField>();
    f->setX(100);
    f->setAutoSize(rt::TextField::AutoSize::Center);
    f->setText("a short line");
    EXPECT_NEAR(f->fieldWidth(), std::ceil(f->textWidth()) + 4, 0.01);
    EXPECT_NEAR(f->fieldHeight(), f->textHeight() + 4, 0.01);
    // The expected middle of 150 comes from x = 100 and a box 100 wide before resizing; the
    // tolerance leaves room for rounding by half a point.
    EXPECT_NEAR(f->x() + f->fieldWidth() / 2, 150, 0.51) << "centred on the old box";
}

TEST(TextScroll, LongTextScrollsByLinesUpToItsMaximum) {
    std::string html;
    for (int i = 1; i <= 20; ++i) html += "line " + std::to_string(i) + "<br>";
    html += "last";
    auto f = wrappedField(html, 200, 100);
    ASSERT_EQ(f->numLines(), 21);
    double lineHeight = f->getLineMetrics(0)->height;
    int shown = static_cast<int>((100 - 4) / lineHeight);
    EXPECT_EQ(f->maxScrollV(), 21 - shown + 1);
    EXPECT_EQ(f->bottomScrollV(), shown);
    int events = 0;
    f->addEventListener(rt::Event::SCROLL, rt::Callback::from([&] { ++events; }));
    f->setScrollV(1000);
    EXPECT_EQ(f->scrollV(), f->maxScrollV());
    EXPECT_EQ(f->bottomScrollV(), 21);
    EXPECT_EQ(events, 1);
    // Scroll positions count from 1 and lines from 0, hence the - 1. Character boxes already
    // include the scroll, so the top line's box is back at the gutter.
    EXPECT_NEAR(f->getCharBoundaries(f->getLineOffset(f->scrollV() - 1))->y, 2, 0.01)
        << "the top line shows at the top";
    f->setScrollV(1000);
    EXPECT_EQ(events, 1) << "no change, no event";
    f->setText("short");
    // The loop is stepped before counting, so an event that waits for the next step is included
    // and a repeated one would show as 3.
    rt::Loop::main().advance(1);
    EXPECT_EQ(f->scrollV(), 1);
    EXPECT_EQ(f->maxScrollV(), 1);
    EXPECT_EQ(events, 2) << "a text that fits tells its listeners once";
    f->setHtmlText(html);
    EXPECT_EQ(f->scrollV(), 1) << "a new long text starts at the top";
}

TEST(TextScroll, WheelScrollsSelectableFieldsByTheEventsLineCount) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line\r";
    auto f = wrappedField("", 200, 60);
    f->setText(text);
    auto wheel = [&](int delta) {
        auto e = rt::make<rt::MouseEvent>(rt::MouseEvent::MOUSE_WHEEL);
        e->delta = delta;
        f->dispatchEvent(e);
    };
    wheel(-3);
    EXPECT_EQ(f->scrollV(), 4);
    // A listener of the field may change the count before the field scrolls.
    f->addEventListener(rt::MouseEvent::MOUSE_WHEEL,
                        rt::listener<rt::MouseEvent>([](rt::MouseEvent& e) { e.delta = 1; }));
    // A negative delta scrolls down, but the listener has replaced -3 with 1, so the field moves
    // up one line, from 4 to 3.
    wheel(-3);
    EXPECT_EQ(f->scrollV(), 3);
    f->setSelectable(false);
    wheel(3);
    EXPECT_EQ(f->scrollV(), 3) << "a field that takes no selection leaves the wheel to its owner";
}

TEST(TextDrawing, CharacterBoxesCoverTheDrawnGlyphs) {
    ASSERT_TRUE(rt::Fonts::registerFont("DefaultFont", ANDIKA));
    auto f = wrappedField(
        "<font face=\"DefaultFont\">Tap the <b>red</b> <font color=\"#ff0000\">hen</font> and "
        "<a href=\"event:cow\"><u>the cow</u></a> to count them all</font>",
        260, 120);
    f->setBackground(true);
    f->setBorder(true);
    f->setBorderColor(0x3366CC);
    const double scale = 2;
    Picture p = draw(*f, scale);
    cairo_surface_write_to_png(p.surface, LORVANE_BINARY_DIR "/text_field.png");

    // Every inked pixel inside the border lies in some character box (underlines: below their box).
    std::vector<rt::Rectangle> boxes;
    for (int i = 0; i < f->length(); ++i)
        if (auto b = f->getCharBoundaries(i)) boxes.push_back(*b);
    int inked = 0, stray = 0;
    // The margin of 4 pixels is 2 points at this scale and keeps the border out of the count.
    for (int y = 4; y < p.height() - 4; ++y)
        for (int x = 4; x < p.width() - 4; ++x) {
            if (p.ink(x, y) < 128) continue;
            ++inked;
            double px = (x + 0.5) / scale, py = (y + 0.5) / scale;
            bool covered = false;
            // The loop takes a copy of the box, so widening it here leaves the list unchanged for
            // the next pixel.
            for (auto b : boxes) {
                b.inflate(1, 1);
                b.height += 2;  // the underline sits just below the descent
                covered = covered || b.contains(px, py);
            }
            if (!covered) ++stray;
        }
    EXPECT_GT(inked, 500);
    // With 1000 inked pixels fewer than 5 may be stray, which leaves room for glyph edges that
    // overhang their boxes.
    EXPECT_LT(stray, inked / 200) << "ink outside every character box";

    // And every box of a visible letter holds ink.
    for (int i = 0; i < f->length(); ++i) {
        auto b = f->getCharBoundaries(i);
        // The text is plain ASCII, so i can index both the boxes and the bytes of the string.
        if (!b || b->width <= 0 || f->text()[static_cast<std::size_t>(i)] == ' ') continue;
        int ink = 0;
        for (int y = static_cast<int>(b->y * scale); y < static_cast<int>(b->bottom() * scale); ++y)
            for (int x = static_cast<int>(b->x * scale); x < static_cast<int>(b->right() * scale); ++x)
                ink = std::max(ink, p.ink(x, y));
        EXPECT_GT(ink, 100) << "no glyph drawn in the box of character " << i;
    }

    // The red word is drawn red.
    auto hen = *f->getCharBoundaries(f->text().find("hen") + 1);
    bool red = false;
    for (int y = static_cast<int>(hen.y * scale); y < static_cast<int>(hen.bottom() * scale); ++y)
        for (int x = static_cast<int>(hen.x * scale); x < static_cast<int>(hen.right() * scale); ++x) {
            std::uint32_t c = p.rgb(x, y);
            red = red || (((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80);
        }
    EXPECT_TRUE(red);
}

TEST(TextDrawing, PasswordFieldsDrawStarsButKeepTheirText) {
    auto f = wrappedField("", 200, 40);
    f->setText("secret");
    f->setDisplayAsPassword(true);
    EXPECT_EQ(f->text(), "secret");
    auto star = f->getCharBoundaries(0)->width;
    // The letters s and t differ in width in a proportional font, so equal boxes show that the
    // layout follows the drawn stars and not the stored text.
    EXPECT_NEAR(f->getCharBoundaries(5)->width, star, 0.01) << "every character shows as the same star";
}
