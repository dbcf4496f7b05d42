/*
 * Sets up, measures, rewrites and copies text fields, and cleans the strings that go into them.
 * Field operations work through a shared pointer and return early on a null one; the string
 * helpers return new values and leave their input alone. Larger operations are built from smaller
 * ones: enough height rests on the first line's height, a full copy on the geometry and attribute
 * copies, and a character index on the UTF-8 count. The one state kept between calls is the shared
 * line limiter that `trimExcess` hands fields to.
 */
#include "src/text/TextFieldCommon.hpp"

#include <cctype>
#include <cmath>

#include "runtime/display/Stage.hpp"
#include "runtime/text/Fonts.hpp"

namespace lorvane::text {
namespace {

// The cast is needed because `std::isspace` is undefined for negative values, which bytes of
// non-ASCII text can be where char is signed.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

/// Replaces every run of `c` by `with`, when the first `c` is not the text's first character.
std::string collapseRuns(const std::string& text, char c, const char* with) {
    // Only the first `c` decides: at index 0 the whole text comes back unchanged, later runs
    // included. With '<', "3 << 5" becomes "3 &lt; 5", but "<b>x" stays as it is.
    const std::size_t first = text.find(c);
    if (first == std::string::npos || first == 0) return text;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != c) {
            out += text[i++];
            continue;
        }
        out += with;
        while (i < text.size() && text[i] == c) ++i;
    }
    return out;
}

}  // namespace

// The function-local static makes the limiter on the first call, and its pointer keeps the
// returned reference valid between calls.
TextFieldLineManager& TextFieldCommon::trimExcessManager() {
    static const rt::Ptr<TextFieldLineManager> manager = rt::make<TextFieldLineManager>();
    return *manager;
}

rt::Ptr<rt::TextField> TextFieldCommon::setTextFieldEditable(const rt::Ptr<rt::TextField>& field, bool editable,
                                                             bool focus) {
    if (!field) return field;
    field->setType(editable ? rt::TextField::Type::Input : rt::TextField::Type::Dynamic);
    field->setSelectable(editable);
    if (editable && focus) setCursorPosition(field);
    return field;
}

rt::Ptr<rt::TextField> TextFieldCommon::setCursorPosition(const rt::Ptr<rt::TextField>& field) {
    if (!field) return field;
    if (auto stage = field->stage()) stage->setFocus(field);
    // Equal start and end give a caret with no selected text. This runs off the stage too, where
    // only the focus step is skipped.
    field->setSelection(field->length(), field->length());
    return field;
}

double TextFieldCommon::getLineHeight(const rt::Ptr<rt::TextField>& field) {
    if (!field || field->numLines() < 1) return 0;
    const auto metrics = field->getLineMetrics(0);
    return metrics ? metrics->height : 0;
}

int TextFieldCommon::setEnoughHeight(const rt::Ptr<rt::TextField>& field, int lines) {
    if (!field) return 1;
    const int n = lines > 0 ? lines : field->numLines();
    // One line more than asked for is left as room: 3 lines of height 20 give 80, while 3 is
    // returned.
    field->setHeight(getLineHeight(field) * (n + 1));
    return n;
}

// Counts by trial: it fills the field with short lines until the text is as tall as the field,
// then puts the HTML text and auto-size back. A field of height 0 gives 0, as the loop never runs.
int TextFieldCommon::getTextFieldMaxLines(const rt::Ptr<rt::TextField>& field) {
    if (!field) return 0;
    const std::string kept = field->htmlText();
    // A field that sizes itself would grow with every line and never be full.
    const auto autoSize = field->autoSize();
    // Read before auto-size is turned off and the text replaced, so the present height is the one
    // measured against.
    const double height = field->fieldHeight();
    field->setAutoSize(rt::TextField::AutoSize::None);
    field->setHeight(height);

    std::string text;
    field->setText(text);
    int count = 1;
    while (field->textHeight() < field->fieldHeight()) {
        text += "a\r";
        field->setText(text);
        ++count;
    }
    field->setHtmlText(kept);
    field->setAutoSize(autoSize);
    // `count` starts at 1 and rises with each line added, so this is the number of lines it took
    // to reach the height.
    return count - 1;
}

bool TextFieldCommon::checkEmbedFont(const std::string& fontName) {
    for (const auto& font : rt::Fonts::enumerateFonts(false))
        if (font.type == rt::FontInfo::Type::Embedded && font.name == fontName) return true;
    return false;
}

void TextFieldCommon::filterUnderline(const rt::Ptr<rt::TextField>& field, int count) {
    if (!field) return;
    const std::string html = field->htmlText();
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // length; the runs are then removed.
    const std::string underscores(static_cast<std::size_t>(std::max(count, 0)), '_');
    std::string out;
    bool inTag = false;
    for (std::size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        // Characters inside a tag are copied as they are. With a count of 3, `<a
        // href="event:A_1">_____</a>` keeps the underscore in its link and shows three in place of
        // five.
        if (c != '_' || inTag) {
            out += c;
            ++i;
            continue;
        }
        out += underscores;
        while (i < html.size() && html[i] == '_') ++i;
    }
    field->setHtmlText(out);
}

std::string TextFieldCommon::filterSpecialChar(const std::string& text) {
    // Apostrophes go first; their replacement holds no "<", so the second pass finds the same ones
    // as in the input. "it''s << 5" becomes "it&apos;s &lt; 5".
    return collapseRuns(collapseRuns(text, '\'', "&apos;"), '<', "&lt;");
}

std::string TextFieldCommon::toInitialCap(const std::string& text) {
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        // Works byte by byte; the unsigned value keeps the argument in the range that `toupper`
        // and `tolower` accept.
        out[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return out;
}

std::string TextFieldCommon::ltrim(const std::optional<std::string>& text) {
    if (!text) return {};
    std::size_t begin = 0;
    while (begin < text->size() && isSpace((*text)[begin])) ++begin;
    // For a text of white space only, `begin` equals the size, which `substr` accepts and answers
    // with "".
    return text->substr(begin);
}

std::string TextFieldCommon::rtrim(const std::optional<std::string>& text) {
    if (!text) return {};
    std::size_t end = text->size();
    while (end > 0 && isSpace((*text)[end - 1])) --end;
    return text->substr(0, end);
}

std::string TextFieldCommon::trim(const std::optional<std::string>& text) { return ltrim(rtrim(text)); }

std::vector<std::string> TextFieldCommon::split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (std::size_t at; (at = text.find(separator, begin)) != std::string_view::npos; begin = at + 1)
        parts.emplace_back(text.substr(begin, at - begin));
    // What follows the last separator is added even when empty, so "a,,b," gives "a", "", "b" and
    // "".
    parts.emplace_back(text.substr(begin));
    return parts;
}

int TextFieldCommon::charIndexOf(const rt::TextField& field, std::string_view text) {
    const std::string shown = field.text();
    const std::size_t at = shown.find(text);
    // `find` gives a byte offset, so the characters before it are counted instead: "x" in "é=x" is
    // at byte 3 but at character 2.
    return at == std::string::npos ? -1 : charCount(std::string_view(shown).substr(0, at));
}

// Counts the bytes that start a character by skipping UTF-8 continuation bytes, whose top two bits
// are 10. "é" has two bytes and counts as one.
int TextFieldCommon::charCount(std::string_view text) {
    int n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

void TextFieldCommon::copyTextField(const rt::Ptr<rt::TextField>& from, const rt::Ptr<rt::TextField>& to) {
    if (!from || !to) return;
    copyTextFieldPositionAndSize(from, to);
    copyTextFieldAttribute(from, to);
    // The text goes in last, when the target already has the copied default format, wrapping and
    // font settings.
    to->setHtmlText(from->htmlText());
}

void TextFieldCommon::copyTextFieldPositionAndSize(const rt::Ptr<rt::TextField>& from,
                                                   const rt::Ptr<rt::TextField>& to) {
    if (!from || !to) return;
    to->setX(from->x());
    to->setY(from->y());
    // The size is copied before `copyTextFieldAttribute` sets auto-size, so a target that sizes
    // itself can still change it afterwards.
    to->setWidth(from->fieldWidth());
    to->setHeight(from->fieldHeight());
}

void TextFieldCommon::copyTextFieldAttribute(const rt::Ptr<rt::TextField>& from, const rt::Ptr<rt::TextField>& to) {
    if (!from || !to) return;
    to->setType(from->type());
    to->setFilters(from->filters());
    to->setAutoSize(from->autoSize());
    to->setWordWrap(from->wordWrap());
    to->setMultiline(from->multiline());
    to->setSelectable(from->selectable());
    to->setMouseEnabled(from->mouseEnabled());
    to->setEmbedFonts(from->embedFonts());
    to->setDefaultTextFormat(from->defaultTextFormat());
    to->setAntiAliasType(rt::TextField::AntiAliasType::Normal);
}

bool TextFieldCommon::compareTextFormat(const rt::TextFormat& a, const rt::TextFormat& b) {
    // Every comparison is exact, and `display` has to match as well.
    return a.align == b.align && a.blockIndent == b.blockIndent && a.bold == b.bold && a.bullet == b.bullet &&
           a.color == b.color && a.font == b.font && a.indent == b.indent && a.italic == b.italic &&
           a.kerning == b.kerning && a.leading == b.leading && a.leftMargin == b.leftMargin &&
           a.letterSpacing == b.letterSpacing && a.rightMargin == b.rightMargin && a.size == b.size &&
           a.target == b.target && a.underline == b.underline && a.url == b.url && a.display == b.display;
}

void TextFieldCommon::trimExcess(const rt::Ptr<rt::TextField>& field, unsigned lines) {
    trimExcessManager().addTextField(field, lines);
}

}  // namespace lorvane::text
