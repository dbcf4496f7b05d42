#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Ptr.hpp"
#include "runtime/text/TextField.hpp"
#include "runtime/text/TextFormat.hpp"
#include "src/text/TextFieldLineManager.hpp"

namespace lorvane::text {

/// The static toolbox for the text fields that code makes or finds in editor-made screens: editable
/// and read-only set-up, caret and focus, line height and enough height, the embedded-font check,
/// escaping for HTML text, copying a field's geometry and settings, comparing formats, trimming,
/// counting the lines that fit, and the shared line limiter. Operations given no field do nothing.
/// Main thread only.
///
///     TextFieldCommon::setTextFieldEditable(answer, true);        // input, caret after the text
///     field->setHtmlText(TextFieldCommon::filterSpecialChar("3 < 5"));
///     TextFieldCommon::trimExcess(answer);                        // one line at most
class TextFieldCommon {
public:
    TextFieldCommon() = delete;

    /// The one shared line limiter, made on first use and kept for the run.
    [[nodiscard]] static TextFieldLineManager& trimExcessManager();

    // ---- set-up
    /// An input field (editable) or a read-only dynamic one; selectable exactly when editable. When
    /// editable and `focus`, the caret goes after the text (`setCursorPosition`).
    static rt::Ptr<rt::TextField> setTextFieldEditable(const rt::Ptr<rt::TextField>& field, bool editable,
                                                       bool focus = true);
    /// The stage focus to the field when it is on the stage; the caret after its last character.
    static rt::Ptr<rt::TextField> setCursorPosition(const rt::Ptr<rt::TextField>& field);

    // ---- measuring
    /// The height of the first line; 0 without a field or lines.
    [[nodiscard]] static double getLineHeight(const rt::Ptr<rt::TextField>& field);
    /// Sets the height to the line height x (n + 1), n being `lines` when above 0, else the field's
    /// number of lines; returns n (1 without a field).
    static int setEnoughHeight(const rt::Ptr<rt::TextField>& field, int lines = 0);
    /// The number of lines that fit in the field's height; its HTML text is put back afterwards. A field
    /// that sizes itself to its text is measured at its present height.
    [[nodiscard]] static int getTextFieldMaxLines(const rt::Ptr<rt::TextField>& field);
    /// True when an embedded font of exactly that name is registered (device fonts do not count).
    [[nodiscard]] static bool checkEmbedFont(const std::string& fontName);

    // ---- texts
    /// Every run of underscores in the field's visible HTML text becomes exactly `count` underscores;
    /// tags and their attributes (link keys such as "event:GE_02_07_001") are left alone.
    static void filterUnderline(const rt::Ptr<rt::TextField>& field, int count = 9);
    /// Escapes for HTML text: when the first apostrophe is not the first character, every run of
    /// apostrophes becomes one "&apos;"; then, when the first "<" is not the first character, every run
    /// of "<" becomes one "&lt;". A text that begins with "<" (an item holding markup) keeps its tags.
    [[nodiscard]] static std::string filterSpecialChar(const std::string& text);
    /// The first character in upper case, the rest in lower case.
    [[nodiscard]] static std::string toInitialCap(const std::string& text);
    /// The text without white space at both ends, the start or the end; none gives "".
    [[nodiscard]] static std::string trim(const std::optional<std::string>& text);
    [[nodiscard]] static std::string ltrim(const std::optional<std::string>& text);
    [[nodiscard]] static std::string rtrim(const std::optional<std::string>& text);
    /// The parts of the text between separators, empty ones included ("" gives one empty part).
    [[nodiscard]] static std::vector<std::string> split(std::string_view text, char separator);
    /// The character index at which `text` first stands in the field's plain text; -1 when nowhere.
    [[nodiscard]] static int charIndexOf(const rt::TextField& field, std::string_view text);
    /// The number of characters (Unicode code points) of a UTF-8 text, as field indices count them.
    [[nodiscard]] static int charCount(std::string_view text);

    // ---- copying and comparing
    /// Position and size, then the attributes, then the HTML text.
    static void copyTextField(const rt::Ptr<rt::TextField>& from, const rt::Ptr<rt::TextField>& to);
    static void copyTextFieldPositionAndSize(const rt::Ptr<rt::TextField>& from, const rt::Ptr<rt::TextField>& to);
    /// Type, filters, auto-size, word wrap, multi-line, selectability, pointer input, embedded fonts
    /// and default format; the target's anti-aliasing becomes normal.
    static void copyTextFieldAttribute(const rt::Ptr<rt::TextField>& from, const rt::Ptr<rt::TextField>& to);
    /// True when align, blockIndent, bold, bullet, color, font, indent, italic, kerning, leading,
    /// leftMargin, letterSpacing, rightMargin, size, target, underline and url are all equal.
    [[nodiscard]] static bool compareTextFormat(const rt::TextFormat& a, const rt::TextFormat& b);

    // ---- the shared line limiter
    /// `trimExcessManager().addTextField(field, lines)`.
    static void trimExcess(const rt::Ptr<rt::TextField>& field, unsigned lines = 1);
};

}  // namespace lorvane::text
