#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Object.hpp"

namespace rt {

/// The smallest font size the layout draws, in points; a smaller size draws at this one.
inline constexpr double MIN_FONT_SIZE = 1;

/// Paragraph alignment of a text format.
enum class TextAlign { Left, Center, Right, Justify };

/// The name of an alignment as the app writes it ("left", "center", "right", "justify").
[[nodiscard]] const char* textAlignName(TextAlign a);
/// The alignment of a name in any letter case ("centre" too); unknown names give none.
[[nodiscard]] std::optional<TextAlign> textAlignFromName(std::string_view name);

/// The look of a range of characters. Every property may be unset: a format handed to setTextFormat
/// changes only the set ones, and getTextFormat leaves unset the ones that differ within the range.
/// Sizes, margins, indents, leading and letter spacing are in points; colours are 0xRRGGBB.
///
///     rt::TextFormat f;
///     f.color = 0xFF0000;
///     f.bold = true;
///     field->setTextFormat(f, 6, 11);   // "world" red and bold, the rest as it was
class TextFormat : public Object {
    RT_OBJECT(TextFormat, Object)

public:
    TextFormat() = default;
    TextFormat(const TextFormat& o) : Object() { copyFrom(o); }
    TextFormat& operator=(const TextFormat& o) {
        copyFrom(o);
        return *this;
    }
    static void describe(ClassBuilder<TextFormat>& b);

    /// The format every field starts with: the default font at 12 points, black, left aligned, shown
    /// as a block, every other property off or 0.
    [[nodiscard]] static TextFormat base();

    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<std::uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    /// A link address; "event:" links send their text to the field's link listeners.
    std::optional<std::string> url;
    std::optional<std::string> target;
    std::optional<TextAlign> align;
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    /// The first line's indent of each paragraph.
    std::optional<double> indent;
    /// The indent of every line of each paragraph.
    std::optional<double> blockIndent;
    /// Extra space below each line (may be negative).
    std::optional<double> leading;
    std::optional<double> letterSpacing;
    std::optional<bool> kerning;
    std::optional<bool> bullet;
    /// Tab positions in points from the paragraph's left edge.
    std::optional<std::vector<double>> tabStops;
    /// How the paragraph stands in the text ("block" at first; the app may store "inline" or "none").
    /// Kept, compared and written to the HTML; the layout draws every paragraph as a block.
    std::optional<std::string> display;

    /// Sets every property that `over` has set.
    void overlay(const TextFormat& over);
    /// Unsets every property whose value differs from `other`'s (the common part of two formats).
    void intersect(const TextFormat& other);
    /// True when every property is set.
    [[nodiscard]] bool complete() const;
    /// True when the character properties that change the layout (not colour, underline or link) agree.
    [[nodiscard]] bool sameLayoutAs(const TextFormat& other) const;
    /// True when the paragraph properties (align, margins, indents, leading, bullet, tab stops, display)
    /// agree.
    [[nodiscard]] bool sameParagraphAs(const TextFormat& other) const;
    bool operator==(const TextFormat& o) const;
    /// A hash of every property, equal for formats that are ==.
    [[nodiscard]] std::size_t hash() const;

    /// Copies the paragraph properties only.
    void overlayParagraph(const TextFormat& over);

private:
    void copyFrom(const TextFormat& o);
};

}  // namespace rt
