/*
 * Checks how text fields on a stage react to the pointer and the focus: the cursor over links, the
 * selection left by a double click, and the blinking caret. fieldAt places a field on the
 * harness's stage, middleOf finds the stage point of a character, and the harness moves, clicks
 * and advances time. The caret test draws with its own renderer and searches the surface for dark
 * pixels with darkIn.
 */
#include <gtest/gtest.h>

#include "runtime/display/StageRenderer.hpp"
#include "runtime/input/Mouse.hpp"
#include "runtime/testing/Harness.hpp"
#include "runtime/text/TextField.hpp"

namespace {

constexpr unsigned LEFT = 37;

rt::Ptr<rt::TextField> fieldAt(rt::Stage& stage, const std::string& html) {
    auto f = rt::make<rt::TextField>();
    f->setX(100);
    f->setY(100);
    f->setWidth(400);
    f->setHeight(40);
    f->setHtmlText(html);
    stage.addChild(f);
    return f;
}

// The stage point at the middle of character `index`.
rt::Point middleOf(const rt::TextField& f, int index) {
    auto box = *f.getCharBoundaries(index);
    return f.localToGlobal({box.x + box.width / 2, box.y + box.height / 2});
}

// Whether anything dark is drawn in the stage rectangle.
bool darkIn(const rt::StageRenderer& r, double x, double y, double w, double h) {
    for (double sy = y; sy < y + h; ++sy)
        for (double sx = x; sx < x + w; ++sx) {
            // The rectangle is stepped in stage units, and each point is mapped to the renderer's
            // surface, whose pixels need not match those units.
            const rt::Point p = r.stageToSurface().apply({sx, sy});
            const std::uint32_t c = r.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
            if (((c >> 16) & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && (c & 0xFF) < 128) return true;
        }
    return false;
}

}  // namespace

TEST(TextPointer, TheHandShowsOverEventLinksOnly) {
    rt::testing::Harness h;
    auto f =
        fieldAt(h.stage(), "Tap <a href=\"event:ten\">ten</a> or <a href=\"http://example.org\">web</a>");
    struct Case {
        const char* name;
        int index;
        rt::Mouse::Cursor cursor;
    };
    // In "Tap ten or web" the event link covers 4 to 6 and the web address 11 to 13. The order
    // goes on, off and back on, so the cursor must change both ways.
    for (const Case c :
         {Case{"plain text", 1, rt::Mouse::Cursor::Arrow}, Case{"event link", 5, rt::Mouse::Cursor::Hand},
          Case{"the space after it", 7, rt::Mouse::Cursor::Arrow},
          Case{"back on the link", 4, rt::Mouse::Cursor::Hand},
          Case{"a web address", 12, rt::Mouse::Cursor::Arrow}}) {
        SCOPED_TRACE(c.name);
        const rt::Point at = middleOf(*f, c.index);
        h.moveTo(at.x, at.y);
        EXPECT_EQ(rt::Mouse::cursor(), c.cursor);
    }
    // Returning to the link first brings the hand back, so the arrow after leaving is a real
    // change.
    h.moveTo(middleOf(*f, 5).x, middleOf(*f, 5).y);
    h.moveTo(700, 400);
    EXPECT_EQ(rt::Mouse::cursor(), rt::Mouse::Cursor::Arrow) << "off the field";
}

TEST(TextPointer, ADoubleClickSelectsTheWordOrRunUnderThePointer) {
    rt::testing::Harness h;
    auto f = fieldAt(h.stage(), "Count the cows, now!");
    auto doubleClick = [&](int index) {
        // The long wait keeps the first click from pairing with the previous case's last one; the
        // short wait below lets the two clicks pair.
        h.advance(1000);
        const rt::Point at = middleOf(*f, index);
        h.click(at.x, at.y);
        h.advance(100);
        h.click(at.x, at.y);
    };
    auto selected = [&] {
        return f->text().substr(static_cast<std::size_t>(f->selectionBeginIndex()),
                                static_cast<std::size_t>(f->selectionEndIndex() - f->selectionBeginIndex()));
    };
    struct Case {
        int index;
        const char* selection;
    };
    // The word "cows" covers 10 to 13 and the comma is at 14, so a word must stop at punctuation.
    for (const Case c : {Case{0, "Count"}, Case{12, "cows"}, Case{14, ","}, Case{9, " "}, Case{19, "!"}}) {
        SCOPED_TRACE(c.selection);
        doubleClick(c.index);
        EXPECT_EQ(selected(), c.selection);
    }

    f->setSelectable(false);
    doubleClick(12);
    EXPECT_EQ(f->selectionBeginIndex(), f->selectionEndIndex()) << "a field that takes no selection";
}

TEST(TextPointer, AFocusedInputFieldsCaretBlinksOnTheFramesAndNothingRedrawsWithoutIt) {
    rt::testing::Harness h;
    auto f = fieldAt(h.stage(), "");
    f->setType(rt::TextField::Type::Input);
    rt::StageRenderer r(1067, 600);
    // Looks at a strip 8 wide at the field's left edge, where the empty field shows its caret.
    // Rendering also brings r up to date, so a later renderIfChanged reports what changed since.
    auto caretShown = [&] {
        r.render(h.stage());
        return darkIn(r, 100, 100, 8, 40);
    };
    h.advanceFrames(1);
    EXPECT_FALSE(caretShown()) << "no caret before the focus";

    h.click(300, 120);
    h.advanceFrames(1);
    EXPECT_TRUE(caretShown());
    h.advance(500);
    EXPECT_TRUE(r.renderIfChanged(h.stage())) << "the turn of the blink redraws";
    EXPECT_FALSE(caretShown());
    h.advance(500);
    EXPECT_TRUE(caretShown());
    h.advance(600);
    EXPECT_FALSE(caretShown());
    h.key(LEFT);
    EXPECT_TRUE(caretShown()) << "a key shows the caret at once";

    h.stage().removeChild(f);
    // Called to draw, not for its answer: removing the field is itself a change and has to be
    // rendered before asking whether blinking causes another.
    caretShown();
    h.advance(2000);
    EXPECT_FALSE(r.renderIfChanged(h.stage())) << "a focused field off the stage blinks no more";
    h.stage().addChild(f);
    h.stage().setFocus(nullptr);
    // This render likewise takes in the returned field, so the last check measures blinking alone.
    EXPECT_FALSE(caretShown());
    h.advance(2000);
    EXPECT_FALSE(r.renderIfChanged(h.stage())) << "nothing blinks without a focused field";
}
