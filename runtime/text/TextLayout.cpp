/*
 * Turns styled text into positioned lines with pango, then answers position queries and draws with
 * cairo. The constructor takes one paragraph at a time through shape(), setParagraphLook() and
 * stackLines(), and align() then shifts the finished lines sideways. Pango works in UTF-8 bytes
 * and its own units while callers use character indexes and points, so each paragraph keeps a
 * table of byte offsets that the queries and draw() go through. Vertical positions are kept per
 * line, because leading is added here and pango knows nothing of it.
 */
#include "runtime/text/TextLayout.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/text/Fonts.hpp"
#include "runtime/text/TextEngine.hpp"

namespace rt {
namespace {

// A double, so that dividing pango's integer units by it keeps the fractions of a point.
constexpr double PS = PANGO_SCALE;

// The caller owns the result and must free it. Bold and italic come from either the resolved face
// or the format, so a face that is already bold stays bold when the format says false.
PangoFontDescription* describeFont(const TextFormat& f) {
    auto face = Fonts::resolve(f.font.value_or(Fonts::defaultFontName()));
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, face.family.c_str());
    // An absolute size is not scaled by the font map's resolution, which keeps sizes in the same
    // units as margins and widths.
    pango_font_description_set_absolute_size(d, std::max(MIN_FONT_SIZE, f.size.value_or(12)) * PS);
    pango_font_description_set_weight(
        d, face.bold || f.bold.value_or(false) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(
        d, face.italic || f.italic.value_or(false) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

// The indexes are UTF-8 byte offsets with `end` exclusive. The list takes ownership of the
// attribute, so callers must not free it.
void addAttribute(PangoAttrList* list, PangoAttribute* a, int start, int end) {
    a->start_index = static_cast<guint>(start);
    a->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, a);
}

// Returns the new colour and writes the opacity to `alpha` as 0 to 1. Each channel is multiplied,
// offset, rounded and clamped to 0..255: red 255 with multiplier 0.5 and offset 0 gives 127.5,
// stored as 128.
std::uint32_t transformColor(std::uint32_t rgb, const ColorTransform& ct, double& alpha) {
    auto ch = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    std::uint32_t r = ch(((rgb >> 16) & 0xFF) * ct.redMultiplier + ct.redOffset);
    std::uint32_t g = ch(((rgb >> 8) & 0xFF) * ct.greenMultiplier + ct.greenOffset);
    std::uint32_t b = ch((rgb & 0xFF) * ct.blueMultiplier + ct.blueOffset);
    alpha = std::clamp(255 * ct.alphaMultiplier + ct.alphaOffset, 0.0, 255.0) / 255.0;
    return (r << 16) | (g << 8) | b;
}

void setSource(cairo_t* cr, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

}  // namespace

TextLayout::TextLayout(const StyledText& text, const TextFormat& emptyFormat, const Settings& settings)
    : _settings(settings) {
    const auto& chars = text.chars();
    double top = GUTTER;
    // Runs at least once, so empty text still gets a paragraph and a line for the caret. For "ab"
    // plus a mark, the first pass covers indexes 0 to 3 and the second makes an empty paragraph at
    // 3.
    for (int start = 0;;) {
        int end = text.paragraphEnd(start);
        Paragraph p;
        p.begin = start;
        // The test of `end > start` comes first because an empty paragraph has no last character
        // to look at.
        p.hasMark = end > start && chars[end - 1] == PARAGRAPH_MARK;
        p.contentEnd = p.hasMark ? end - 1 : end;
        // A paragraph takes its look from its first character; the empty one after a final mark from
        // that mark.
        const TextFormat& first = start < text.size() ? text.formatAt(start)
                                  : start > 0         ? text.formatAt(start - 1)
                                                      : emptyFormat;
        // The order matters: shape() creates the pango layout, setParagraphLook() gives it the
        // width, indent and tabs that decide the line breaks, and only then can stackLines() read
        // the lines.
        shape(p, text, first);
        setParagraphLook(p, first);
        top = stackLines(p, first.leading.value_or(0), top);
        bool more = end < text.size() || p.hasMark;
        // Added after stackLines(), which takes the current paragraph count as this paragraph's
        // index.
        _paragraphs.push_back(std::move(p));
        if (!more) break;
        start = end;
    }
    // Text height counts the leading between lines, not after the last one.
    _textHeight = top - GUTTER - (_lines.empty() ? 0 : _lines.back().leading);
    align();
}

// The paragraph's characters (its mark left out) as one pango layout, a run of attributes per format.
void TextLayout::shape(Paragraph& p, const StyledText& text, const TextFormat& first) {
    const auto& chars = text.chars();
    const int start = p.begin;
    std::string utf8;
    // One entry per character and one for the end of the text: "aé" gives 0, 1, 3.
    p.byteOf.reserve(static_cast<std::size_t>(p.contentEnd - start + 1));
    PangoAttrList* attrs = pango_attr_list_new();
    for (int i = start; i < p.contentEnd;) {
        // Neighbours with the same format share one run, so their attributes are added once.
        int runEnd = i + 1;
        while (runEnd < p.contentEnd && text.sameFormat(i, runEnd)) ++runEnd;
        int byteStart = static_cast<int>(utf8.size());
        for (int k = i; k < runEnd; ++k) {
            p.byteOf.push_back(static_cast<int>(utf8.size()));
            // Each character becomes exactly one asterisk, so character indexes mean the same with
            // and without password mode.
            char32_t c = _settings.password ? U'*' : chars[k];
            utf8 += charsToUtf8(std::u32string_view(&c, 1));
        }
        int byteEnd = static_cast<int>(utf8.size());
        const TextFormat& f = text.formatAt(i);
        PangoFontDescription* d = describeFont(f);
        addAttribute(attrs, pango_attr_font_desc_new(d), byteStart, byteEnd);
        pango_font_description_free(d);
        if (double ls = f.letterSpacing.value_or(0); ls != 0)
            addAttribute(attrs, pango_attr_letter_spacing_new(static_cast<int>(ls * PS)), byteStart, byteEnd);
        // Pango kerns by default, so both an unset and a false kerning have to switch it off.
        if (!f.kerning.value_or(false))
            addAttribute(attrs, pango_attr_font_features_new("kern 0"), byteStart, byteEnd);
        // Colour and underline are drawn by this class; the attributes only make pango end its runs
        // where they change.
        std::uint32_t c = f.color.value_or(0);
        // Multiplying by 257 spreads 8 bits over pango's 16: 255 becomes 65535 and 0 stays 0.
        addAttribute(attrs,
                     pango_attr_foreground_new(static_cast<guint16>(((c >> 16) & 0xFF) * 257),
                                               static_cast<guint16>(((c >> 8) & 0xFF) * 257),
                                               static_cast<guint16>((c & 0xFF) * 257)),
                     byteStart, byteEnd);
        if (f.underline.value_or(false))
            addAttribute(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), byteStart, byteEnd);
        i = runEnd;
    }
    // The end entry lets contentEnd, the index of the mark, be looked up like a character.
    p.byteOf.push_back(static_cast<int>(utf8.size()));

    p.layout = pango_layout_new(TextEngine::context());
    // The attributes cover no bytes in an empty paragraph, so this font is what gives its line a
    // height.
    PangoFontDescription* d = describeFont(first);
    pango_layout_set_font_description(p.layout, d);
    pango_font_description_free(d);
    pango_layout_set_text(p.layout, utf8.c_str(), static_cast<int>(utf8.size()));
    pango_layout_set_attributes(p.layout, attrs);
    // The layout holds its own reference to the list, so the one made here is dropped.
    pango_attr_list_unref(attrs);
}

// Needs p.layout from shape(). It must run exactly once per paragraph, in order, because it
// appends to _rightMargins, which is read by paragraph index.
void TextLayout::setParagraphLook(Paragraph& p, const TextFormat& first) {
    double leftMargin = first.leftMargin.value_or(0) + first.blockIndent.value_or(0);
    if (first.bullet.value_or(false)) {
        // The bullet stands in an indent of one font size.
        double size = std::max(MIN_FONT_SIZE, first.size.value_or(12));
        // With a left margin of 10 and size 12, the text starts 22 points from the gutter and
        // draw() puts the bullet 9 points before it, at 13.
        leftMargin += size;
        p.bullet = pango_layout_new(TextEngine::context());
        PangoFontDescription* d = describeFont(first);
        pango_layout_set_font_description(p.bullet, d);
        pango_font_description_free(d);
        pango_layout_set_text(p.bullet, "\u2022", -1);
    }
    double rightMargin = first.rightMargin.value_or(0);
    p.margin = GUTTER + leftMargin;
    // Margins wider than the box leave 0 rather than a negative width.
    p.available = std::max(0.0, _settings.width - 2 * GUTTER - leftMargin - rightMargin);
    p.align = first.align.value_or(TextAlign::Left);
    _rightMargins.push_back(rightMargin);
    // Without wrapping the layout gets no width, so the box never affects its line breaks and
    // setBoxWidth() can change it later. With wrapping at least one point is kept, and a word too
    // long for a line is broken between characters.
    if (_settings.wordWrap) {
        pango_layout_set_width(p.layout, static_cast<int>(std::max(1.0, p.available) * PS));
        pango_layout_set_wrap(p.layout, PANGO_WRAP_WORD_CHAR);
        if (p.align == TextAlign::Justify) pango_layout_set_justify(p.layout, TRUE);
    }
    // With a negative indent pango indents the lines after the first instead, as a hanging indent.
    if (double indent = first.indent.value_or(0); indent != 0)
        pango_layout_set_indent(p.layout, static_cast<int>(indent * PS));
    if (first.tabStops && !first.tabStops->empty()) {
        // FALSE means the positions are in pango units, not pixels. The layout copies the array,
        // so it is freed here.
        PangoTabArray* tabs = pango_tab_array_new(static_cast<int>(first.tabStops->size()), FALSE);
        for (std::size_t k = 0; k < first.tabStops->size(); ++k)
            pango_tab_array_set_tab(tabs, static_cast<int>(k), PANGO_TAB_LEFT,
                                    static_cast<int>((*first.tabStops)[k] * PS));
        pango_layout_set_tabs(p.layout, tabs);
        pango_tab_array_free(tabs);
    }
}

// Adds the paragraph's lines below `top`; returns the top of the next line.
double TextLayout::stackLines(Paragraph& p, double leading, double top) {
    // Lets charBox() turn pango's line number within the paragraph into an index into _lines.
    p.firstLine = static_cast<int>(_lines.size());
    PangoLayoutIter* iter = pango_layout_get_iter(p.layout);
    int lineIndex = 0;
    // Even an empty layout has one line, so the body runs before the first test.
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        PangoLayoutLine* pl = pango_layout_iter_get_line_readonly(iter);
        Line line;
        line.paragraph = static_cast<int>(_paragraphs.size());
        line.lineInParagraph = lineIndex++;
        line.begin = charOfByte(p, pl->start_index);
        // The last line also owns the paragraph mark, which pango never saw: "ab" plus a mark
        // gives a length of 3. This way the lines cover every index of the paragraph.
        if (pango_layout_iter_at_last_line(iter))
            line.length = p.contentEnd - line.begin + (p.hasMark ? 1 : 0);
        else
            line.length = charOfByte(p, pl->start_index + pl->length) - line.begin;
        double baseline = pango_layout_iter_get_baseline(iter) / PS;
        // Pango measures the baseline and the box from the top of the layout, so both distances
        // are taken relative to the line's own box.
        line.ascent = baseline - logical.y / PS;
        line.descent = (logical.y + logical.height) / PS - baseline;
        line.leading = leading;
        line.naturalX = logical.x / PS;
        // Pango's own top leaves out the leading, so it drifts from line.top; charAt() needs it to
        // ask pango about a point.
        line.pangoTop = logical.y / PS;
        line.width = logical.width / PS;
        line.top = top;
        top += line.height();
        _lines.push_back(line);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return top;
}

// The layouts are released by hand; a bullet exists only for paragraphs that have one.
TextLayout::~TextLayout() {
    for (auto& p : _paragraphs) {
        g_object_unref(p.layout);
        if (p.bullet) g_object_unref(p.bullet);
    }
}

// Finds the first character starting at or after `byte`. With offsets 0, 1, 3, byte 3 gives the
// third character, and so does byte 2, which lies inside the second.
int TextLayout::charOfByte(const Paragraph& p, int byte) const {
    auto it = std::lower_bound(p.byteOf.begin(), p.byteOf.end(), byte);
    return p.begin + static_cast<int>(it - p.byteOf.begin());
}

// Does nothing with word wrap, where a new width would move the line breaks and need new shaping.
// Otherwise the lines stay as they are and only their free space changes.
void TextLayout::setBoxWidth(double width) {
    if (_settings.wordWrap) return;
    for (std::size_t k = 0; k < _paragraphs.size(); ++k) {
        auto& p = _paragraphs[k];
        p.available = std::max(0.0, width - 2 * GUTTER - (p.margin - GUTTER) - _rightMargins[k]);
    }
    _settings.width = width;
    align();
}

void TextLayout::align() {
    _textWidth = 0;
    for (auto& line : _lines) {
        const auto& p = _paragraphs[static_cast<std::size_t>(line.paragraph)];
        double free = p.available - line.naturalX - line.width;
        double offset = 0;
        if (p.align == TextAlign::Center)
            offset = free / 2;
        else if (p.align == TextAlign::Right)
            offset = free;
        // A line wider than the box starts at its left edge whatever its alignment.
        line.shift = p.margin + std::max(offset, 0.0);
        // The text width is that of the widest line with its margins and indent, without the
        // gutters.
        _textWidth = std::max(_textWidth, (p.margin - GUTTER) + line.naturalX + line.width +
                                              _rightMargins[static_cast<std::size_t>(line.paragraph)]);
    }
}

// A mark belongs to the paragraph it ends. An index past the text gives the last paragraph, so
// callers must check the range themselves.
int TextLayout::paragraphOf(int index) const {
    for (std::size_t k = 0; k < _paragraphs.size(); ++k) {
        const auto& p = _paragraphs[k];
        if (index < p.contentEnd + (p.hasMark ? 1 : 0)) return static_cast<int>(k);
    }
    return static_cast<int>(_paragraphs.size()) - 1;
}

// An index at or past the end gives the last line; a negative one gives -1.
int TextLayout::lineOfChar(int index) const {
    if (_lines.empty() || index < 0) return -1;
    for (std::size_t k = 0; k < _lines.size(); ++k)
        if (index < _lines[k].begin + _lines[k].length) return static_cast<int>(k);
    return static_cast<int>(_lines.size()) - 1;
}

std::optional<Rectangle> TextLayout::charBox(int index) const {
    if (index < 0 || _paragraphs.empty()) return std::nullopt;
    int k = paragraphOf(index);
    const auto& p = _paragraphs[static_cast<std::size_t>(k)];
    // paragraphOf() falls back to the last paragraph, so an index past the end is turned away here
    // before it reaches the byte table.
    if (index >= p.contentEnd + (p.hasMark ? 1 : 0)) return std::nullopt;
    int byte = p.byteOf[static_cast<std::size_t>(std::min(index, p.contentEnd) - p.begin)];
    int lineNo = 0, xPos = 0;
    // FALSE asks for the leading edge of the character, and lineNo comes back counted from the
    // paragraph's first line.
    pango_layout_index_to_line_x(p.layout, byte, FALSE, &lineNo, &xPos);
    const Line& line = _lines[static_cast<std::size_t>(p.firstLine + lineNo)];
    if (index == p.contentEnd) {
        // The paragraph mark: an empty box at the end of its line.
        return Rectangle{line.left() + line.width, line.top, 0, line.ascent + line.descent};
    }
    PangoRectangle pos;
    pango_layout_index_to_pos(p.layout, byte, &pos);
    // In right-to-left text pango gives the right edge and a negative width: x 50 with width -8 is
    // a box from 42 to 50.
    double x = pos.width < 0 ? (pos.x + pos.width) / PS : pos.x / PS;
    // The position already counts from the layout's left edge, indent included, so only the line's
    // shift is added. The top comes from line.top, since pango's y lacks the leading.
    return Rectangle{line.shift + x, line.top, std::abs(pos.width) / PS, line.ascent + line.descent};
}

// An index without a box, such as the end of the text, puts the caret after the last line's
// content.
Rectangle TextLayout::caretBox(int index) const {
    if (auto box = charBox(index)) return {box->x, box->y, 0, box->height};
    if (_lines.empty()) return {GUTTER, GUTTER, 0, 0};
    const Line& line = _lines.back();
    return {line.left() + line.width, line.top, 0, line.ascent + line.descent};
}

// Each line's band runs from its top to the next line's top (leading included, negative too), the last
// line's to its descent.
int TextLayout::lineAtY(double y) const {
    for (std::size_t k = 0; k < _lines.size(); ++k) {
        const Line& line = _lines[k];
        double bottom = k + 1 < _lines.size() ? _lines[k + 1].top : line.top + line.ascent + line.descent;
        // The small minimum keeps a band from vanishing under strong negative leading: with a top
        // of 10 and the next top at 8, it runs from 10 to 10.01.
        if (y >= line.top && y < std::max(bottom, line.top + 0.01)) return static_cast<int>(k);
    }
    return -1;
}

// Gives -1 unless the point lies on a character's box; caretAt() is the one that always finds a
// place.
int TextLayout::charAt(double x, double y) const {
    int l = lineAtY(y);
    if (l < 0) return -1;
    const Line& line = _lines[static_cast<std::size_t>(l)];
    const auto& p = _paragraphs[static_cast<std::size_t>(line.paragraph)];
    // Leaves out the paragraph mark, which has no width and cannot be hit.
    int end = std::min(line.begin + line.length, p.contentEnd);
    // A point in the leading below a line is pulled up to just inside it, so it still finds the
    // character above.
    double inLine = std::clamp(y - line.top, 0.0, std::max(0.0, line.ascent + line.descent - 0.01));
    int byte = 0, trailing = 0;
    pango_layout_xy_to_index(p.layout, static_cast<int>((x - line.shift) * PS),
                             static_cast<int>((line.pangoTop + inLine) * PS), &byte, &trailing);
    // pango names the nearest character; the point must lie in its box (or a neighbour's, at an edge).
    int near = charOfByte(p, byte);
    // The search stays within this line, so a neighbour across a line break is never returned.
    for (int i = std::max(line.begin, near - 1); i <= std::min(end - 1, near + 1); ++i)
        if (auto box = charBox(i); box && x >= box->x && x < box->x + box->width) return i;
    return -1;
}

int TextLayout::caretAt(double x, double y) const {
    if (_lines.empty()) return 0;
    int l = lineAtY(y);
    // A point above the text uses the first line; one below it uses the last.
    if (l < 0) l = y < _lines.front().top ? 0 : static_cast<int>(_lines.size()) - 1;
    const Line& line = _lines[static_cast<std::size_t>(l)];
    const auto& p = _paragraphs[static_cast<std::size_t>(line.paragraph)];
    int end = std::min(line.begin + line.length, p.contentEnd);
    bool lastOfParagraph = line.begin + line.length >= p.contentEnd;
    int best = line.begin;
    double bestDistance = 1e18;
    for (int i = line.begin; i <= end; ++i) {
        // The caret may stand after a wrapped line's last character only on a paragraph's last line.
        if (i == end && !lastOfParagraph && end > line.begin) break;
        double edge;
        if (i < end)
            edge = charBox(i)->x;
        else
            edge = line.left() + line.width;
        // The strict comparison gives a tie to the earlier index: with edges at 10 and 20, x 15
        // chooses the one at 10.
        double d = std::abs(x - edge);
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
}

// Paints the selection first, then bullets, glyphs and underlines, and the caret last, so that
// later parts cover earlier ones. The text moves only by `dx` and `dy`; look.firstLine and
// `visibleHeight` just choose which lines are drawn.
void TextLayout::draw(cairo_t* cr, const StyledText& text, const Look& look, double dx, double dy,
                      double visibleHeight) const {
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    double firstTop = look.firstLine < static_cast<int>(_lines.size())
                          ? _lines[static_cast<std::size_t>(look.firstLine)].top
                          : 0;
    // A line that is partly inside the visible band counts as shown.
    auto shown = [&](const Line& line) {
        return line.top + line.ascent + line.descent > firstTop && line.top < firstTop + visibleHeight;
    };

    if (look.selectionEnd > look.selectionBegin) {
        cairo_set_source_rgba(cr, 0.66, 0.8, 1.0, 1.0);
        for (int i = look.selectionBegin; i < look.selectionEnd; ++i)
            if (auto box = charBox(i)) {
                // A selected paragraph mark has no width of its own, so it shows as a strip 3
                // points wide.
                double w = box->width > 0 ? box->width : 3;
                cairo_rectangle(cr, box->x, box->y, w, box->height);
            }
        cairo_fill(cr);
    }

    for (const auto& line : _lines) {
        if (!shown(line)) continue;
        const auto& p = _paragraphs[static_cast<std::size_t>(line.paragraph)];
        PangoLayoutLine* pl = pango_layout_get_line_readonly(p.layout, line.lineInParagraph);
        double x = line.left();
        double baseline = line.top + line.ascent;
        // Only the paragraph's first line carries the bullet. The empty paragraph after a final
        // mark starts at text.size(), so its format is read from the last character.
        if (p.bullet && line.lineInParagraph == 0 && !text.empty()) {
            const TextFormat& f = text.formatAt(std::min(p.begin, text.size() - 1));
            double alpha = 1;
            setSource(cr, transformColor(f.color.value_or(0), look.colorTransform, alpha), alpha);
            cairo_move_to(cr, p.margin - std::max(MIN_FONT_SIZE, f.size.value_or(12)) * 0.75, baseline);
            pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(p.bullet, 0));
        }
        // Pango lists the runs from left to right as they appear, so adding up their widths gives
        // each one's place.
        for (GSList* r = pl->runs; r; r = r->next) {
            auto* run = static_cast<PangoGlyphItem*>(r->data);
            // The attributes from shape() end a run wherever the colour or underline changes, so
            // the format of one character holds for the whole run. The clamp keeps the index on
            // the paragraph's content.
            int index = std::min(charOfByte(p, run->item->offset), std::max(p.begin, p.contentEnd - 1));
            const TextFormat& f = text.formatAt(index);
            double alpha = 1;
            // This call also fills `alpha`, so it has to finish before setSource() reads it.
            std::uint32_t rgb = transformColor(f.color.value_or(0), look.colorTransform, alpha);
            double width = pango_glyph_string_get_width(run->glyphs) / PS;
            setSource(cr, rgb, alpha);
            cairo_move_to(cr, x, baseline);
            pango_cairo_show_glyph_string(cr, run->item->analysis.font, run->glyphs);
            if (f.underline.value_or(false)) {
                PangoFontMetrics* m = pango_font_get_metrics(run->item->analysis.font, nullptr);
                double position = pango_font_metrics_get_underline_position(m) / PS;
                double thickness = std::max(1.0, pango_font_metrics_get_underline_thickness(m) / PS);
                pango_font_metrics_unref(m);
                // Pango's underline position is negative below the baseline, so it is subtracted:
                // baseline 50 and position -2 put the top of the line at 52.
                cairo_rectangle(cr, x, baseline - position, width, thickness);
                cairo_fill(cr);
            }
            x += width;
        }
    }

    // A negative caret index means no caret is drawn.
    if (look.caret >= 0) {
        Rectangle at = caretBox(look.caret);
        std::uint32_t color =
            text.empty()
                ? 0
                : text.formatAt(std::max(0, std::min(look.caret, text.size() - 1))).color.value_or(0);
        double alpha = 1;
        setSource(cr, transformColor(color, look.colorTransform, alpha), alpha);
        cairo_rectangle(cr, at.x, at.y, 1, at.height);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace rt
