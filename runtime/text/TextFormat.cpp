/*
 * Holds the optional look properties of a text range and the ways to combine them. One macro lists
 * the fields, and copying, overlaying, intersecting, comparing, hashing and the completeness test
 * all expand it, so they cover the same set. The paragraph methods name their smaller group by
 * hand. Another part exposes the fields to the app, where null stands for unset, and turns app
 * values into the stored types.
 */
#include "runtime/text/TextFormat.hpp"

#include <algorithm>
#include <cctype>
#include <functional>

#include "runtime/text/Fonts.hpp"
#include "runtime/text/StyledText.hpp"

namespace rt {
namespace {

// An unset property in `theirs` leaves `mine` alone: size 12 overlaid by unset stays 12, overlaid
// by 20 becomes 20.
template <class T>
void overlayOne(std::optional<T>& mine, const std::optional<T>& theirs) {
    if (theirs) mine = theirs;
}

// Set against unset also counts as different, so a property once unset stays unset however many
// further formats are intersected.
template <class T>
void intersectOne(std::optional<T>& mine, const std::optional<T>& theirs) {
    if (mine != theirs) mine.reset();
}

// A member for code and data: an unset property reads as null, and null unsets it.
template <class T, class FromValue>
void optionalProperty(ClassBuilder<TextFormat>& b, const char* name, std::optional<T> TextFormat::*member,
                      FromValue fromValue) {
    b.property(
        name, [member](TextFormat& f) { return (f.*member) ? Value(*(f.*member)) : Value(Value::null); },
        [member, fromValue](TextFormat& f, const Value& v) {
            if (v.isNil())
                (f.*member).reset();
            else
                f.*member = fromValue(v);
        });
}

// The old hash is shifted into the new one, so the order of calls matters: equal values held by
// different fields still mix differently.
void hashOne(std::size_t& h, std::size_t value) {
    h ^= value + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}

// Equal numbers hash alike: 0 and -0 are one value.
std::size_t hashOf(double v) { return std::hash<double>{}(v == 0 ? 0.0 : v); }
std::size_t hashOf(bool v) { return v; }
std::size_t hashOf(std::uint32_t v) { return v; }
std::size_t hashOf(TextAlign v) { return static_cast<std::size_t>(v); }
std::size_t hashOf(const std::string& v) { return std::hash<std::string>{}(v); }
// The length seeds the hash, so an empty list starts from 0 and a list holding one 0 starts from
// 1.
std::size_t hashOf(const std::vector<double>& v) {
    std::size_t h = v.size();
    for (double d : v) hashOne(h, hashOf(d));
    return h;
}

// The added 1 sets a stored zero apart from an unset property: false mixes in 1, unset mixes in 0.
template <class T>
void hashOne(std::size_t& h, const std::optional<T>& v) {
    hashOne(h, v ? hashOf(*v) + 1 : 0);
}

}  // namespace

// Left leaves the switch and shares the final return, which also gives any value outside the enum
// a valid name.
const char* textAlignName(TextAlign a) {
    switch (a) {
        case TextAlign::Center:
            return "center";
        case TextAlign::Right:
            return "right";
        case TextAlign::Justify:
            return "justify";
        case TextAlign::Left:
            break;
    }
    return "left";
}

std::optional<TextAlign> textAlignFromName(std::string_view name) {
    auto n = asciiLower(name);
    if (n == "left") return TextAlign::Left;
    if (n == "center" || n == "centre") return TextAlign::Center;
    if (n == "right") return TextAlign::Right;
    if (n == "justify") return TextAlign::Justify;
    return std::nullopt;
}

// Sets each field in the list below, so the result is complete() and can serve as the bottom layer
// for overlay().
TextFormat TextFormat::base() {
    TextFormat f;
    f.font = Fonts::defaultFontName();
    f.size = 12;
    f.color = 0x000000;
    f.bold = f.italic = f.underline = false;
    f.url = "";
    f.target = "";
    f.align = TextAlign::Left;
    f.leftMargin = f.rightMargin = f.indent = f.blockIndent = f.leading = f.letterSpacing = 0;
    f.kerning = false;
    f.bullet = false;
    // An empty list is a set value, unlike an unset one: it counts for complete(), and overlaying
    // it replaces earlier tab stops.
    f.tabStops = std::vector<double>{};
    f.display = "block";
    return f;
}

// A new field must be added here, or copies drop it and ==, hash() and overlay() ignore it. If it
// belongs to the paragraph, sameParagraphAs() and overlayParagraph() need it too.
#define RT_TEXTFORMAT_FIELDS(X)                                                                            \
    X(font)                                                                                                \
    X(size)                                                                                                \
    X(color)                                                                                               \
    X(bold)                                                                                                \
    X(italic) X(underline) X(url) X(target) X(align) X(leftMargin) X(rightMargin) X(indent) X(blockIndent) \
        X(leading) X(letterSpacing) X(kerning) X(bullet) X(tabStops) X(display)

// Unset properties are copied as unset, so nothing of the old format survives, unlike with
// overlay().
void TextFormat::copyFrom(const TextFormat& o) {
#define X(name) name = o.name;
    RT_TEXTFORMAT_FIELDS(X)
#undef X
}

void TextFormat::overlay(const TextFormat& over) {
#define X(name) overlayOne(name, over.name);
    RT_TEXTFORMAT_FIELDS(X)
#undef X
}

void TextFormat::intersect(const TextFormat& other) {
#define X(name) intersectOne(name, other.name);
    RT_TEXTFORMAT_FIELDS(X)
#undef X
}

bool TextFormat::complete() const {
    bool all = true;
#define X(name) all = all && name.has_value();
    RT_TEXTFORMAT_FIELDS(X)
#undef X
    return all;
}

bool TextFormat::operator==(const TextFormat& o) const {
    bool same = true;
#define X(name) same = same && name == o.name;
    RT_TEXTFORMAT_FIELDS(X)
#undef X
    return same;
}

std::size_t TextFormat::hash() const {
    std::size_t h = 0;
#define X(name) hashOne(h, name);
    RT_TEXTFORMAT_FIELDS(X)
#undef X
    return h;
}

bool TextFormat::sameLayoutAs(const TextFormat& o) const {
    return font == o.font && size == o.size && bold == o.bold && italic == o.italic &&
           letterSpacing == o.letterSpacing && kerning == o.kerning && sameParagraphAs(o);
}

// Names the same fields as overlayParagraph(); the two must change together.
bool TextFormat::sameParagraphAs(const TextFormat& o) const {
    return align == o.align && leftMargin == o.leftMargin && rightMargin == o.rightMargin &&
           indent == o.indent && blockIndent == o.blockIndent && leading == o.leading && bullet == o.bullet &&
           tabStops == o.tabStops && display == o.display;
}

// Properties that `over` leaves unset keep their present value here.
void TextFormat::overlayParagraph(const TextFormat& over) {
    overlayOne(align, over.align);
    overlayOne(leftMargin, over.leftMargin);
    overlayOne(rightMargin, over.rightMargin);
    overlayOne(indent, over.indent);
    overlayOne(blockIndent, over.blockIndent);
    overlayOne(leading, over.leading);
    overlayOne(bullet, over.bullet);
    overlayOne(tabStops, over.tabStops);
    overlayOne(display, over.display);
}

void TextFormat::describe(ClassBuilder<TextFormat>& b) {
    auto text = [](const Value& v) { return v.toString(); };
    auto number = [](const Value& v) { return v.toNumber(); };
    auto flag = [](const Value& v) { return v.toBool(); };
    optionalProperty(b, "font", &TextFormat::font, text);
    optionalProperty(b, "size", &TextFormat::size, number);
    // The mask keeps the low 24 bits, so 0x1FF0000 is stored as 0xFF0000.
    optionalProperty(b, "color", &TextFormat::color,
                     [](const Value& v) { return static_cast<std::uint32_t>(v.toNumber()) & 0xFFFFFFu; });
    optionalProperty(b, "bold", &TextFormat::bold, flag);
    optionalProperty(b, "italic", &TextFormat::italic, flag);
    optionalProperty(b, "underline", &TextFormat::underline, flag);
    optionalProperty(b, "url", &TextFormat::url, text);
    optionalProperty(b, "target", &TextFormat::target, text);
    optionalProperty(b, "leftMargin", &TextFormat::leftMargin, number);
    optionalProperty(b, "rightMargin", &TextFormat::rightMargin, number);
    optionalProperty(b, "indent", &TextFormat::indent, number);
    optionalProperty(b, "blockIndent", &TextFormat::blockIndent, number);
    optionalProperty(b, "leading", &TextFormat::leading, number);
    optionalProperty(b, "letterSpacing", &TextFormat::letterSpacing, number);
    optionalProperty(b, "kerning", &TextFormat::kerning, flag);
    optionalProperty(b, "bullet", &TextFormat::bullet, flag);
    optionalProperty(b, "display", &TextFormat::display, text);
    // Written out because the conversion can fail: null unsets the alignment, while an unknown
    // name leaves it as it was.
    b.property(
        "align", [](TextFormat& f) { return f.align ? Value(textAlignName(*f.align)) : Value(Value::null); },
        [](TextFormat& f, const Value& v) {
            if (v.isNil())
                f.align.reset();
            else if (auto a = textAlignFromName(v.toString()))
                f.align = a;
        });
    b.property(
        "tabStops",
        [](TextFormat& f) {
            if (!f.tabStops) return Value(Value::null);
            // The app gets a fresh list, so changing that list does not change the format; it has
            // to be assigned back.
            List l(f.tabStops->begin(), f.tabStops->end());
            return Value::list(std::move(l));
        },
        [](TextFormat& f, const Value& v) {
            // Every value that is not a list unsets the tab stops, not just null.
            if (!v.isList()) {
                f.tabStops.reset();
                return;
            }
            // The stops are gathered aside and moved in at the end, in the order given and without
            // sorting.
            std::vector<double> stops;
            for (auto& s : v.asList()) stops.push_back(s.toNumber());
            f.tabStops = std::move(stops);
        });
}

}  // namespace rt
