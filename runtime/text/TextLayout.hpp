#pragma once
// Internal to runtime/text: the pango layout of a field's text. Only .cpp files include it.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <optional>
#include <vector>

#include "runtime/geom/ColorTransform.hpp"
#include "runtime/geom/Rectangle.hpp"
#include "runtime/text/StyledText.hpp"

namespace rt {

/// One paragraph per pango layout; lines are stacked by this class so that leading (negative too) and
/// per-paragraph alignment and margins follow the formats. Coordinates are the field's, unscrolled,
/// gutter included.
class TextLayout {
public:
    static constexpr double GUTTER = 2;

    struct Settings {
        double width = 100;  // the field's width
        bool wordWrap = false;
        bool password = false;
    };
    struct Line {
        int paragraph = 0;
        int lineInParagraph = 0;
        int begin = 0;
        int length = 0;  // paragraph mark included
        double top = 0;
        double naturalX = 0;  // pango's x of the line in its paragraph (indent included)
        double pangoTop = 0;  // pango's y of the line in its paragraph
        double width = 0;
        double ascent = 0, descent = 0, leading = 0;
        double shift = 0;  // field x of the paragraph layout's origin (gutter, margins, alignment)
        [[nodiscard]] double left() const { return shift + naturalX; }
        [[nodiscard]] double height() const { return ascent + descent + leading; }
    };

    /// Lays out `text`; `emptyFormat` gives the line of an empty text its font.
    TextLayout(const StyledText& text, const TextFormat& emptyFormat, const Settings& settings);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    /// Re-aligns the lines for a new field width (no new line breaks; for fields that do not wrap).
    void setBoxWidth(double width);

    [[nodiscard]] const std::vector<Line>& lines() const { return _lines; }
    [[nodiscard]] double textWidth() const { return _textWidth; }
    [[nodiscard]] double textHeight() const { return _textHeight; }
    [[nodiscard]] int lineOfChar(int index) const;
    [[nodiscard]] std::optional<Rectangle> charBox(int index) const;
    [[nodiscard]] int charAt(double x, double y) const;
    /// Where a caret before character `index` stands (after the last one for the text's end): its x and
    /// its line's top and height.
    [[nodiscard]] Rectangle caretBox(int index) const;
    [[nodiscard]] int caretAt(double x, double y) const;
    /// The line whose band holds y, or -1.
    [[nodiscard]] int lineAtY(double y) const;

    struct Look {
        ColorTransform colorTransform;
        int selectionBegin = 0, selectionEnd = 0;
        int caret = -1;  // -1: no caret
        int firstLine = 0;
    };
    /// Draws the lines from `look.firstLine` that reach into `visibleHeight`, the origin moved by
    /// (dx, dy) (the scroll).
    void draw(cairo_t* cr, const StyledText& text, const Look& look, double dx, double dy,
              double visibleHeight) const;

private:
    struct Paragraph {
        int begin = 0;
        int contentEnd = 0;
        bool hasMark = false;
        PangoLayout* layout = nullptr;
        std::vector<int> byteOf;  // per character of the content, plus one for the end
        int firstLine = 0;
        double margin = 0;  // gutter + leftMargin + blockIndent
        double available = 0;
        TextAlign align = TextAlign::Left;
        PangoLayout* bullet = nullptr;  // the bullet of a bullet paragraph, drawn left of its first line
    };
    void shape(Paragraph& p, const StyledText& text, const TextFormat& first);
    void setParagraphLook(Paragraph& p, const TextFormat& first);
    double stackLines(Paragraph& p, double leading, double top);
    [[nodiscard]] int charOfByte(const Paragraph& p, int byte) const;
    [[nodiscard]] int paragraphOf(int index) const;
    void align();

    std::vector<Paragraph> _paragraphs;
    std::vector<Line> _lines;
    Settings _settings;
    double _textWidth = 0;
    double _textHeight = 0;
    std::vector<double> _rightMargins;
};

}  // namespace rt
