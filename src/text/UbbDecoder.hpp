#pragma once
#include <cstddef>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace lorvane::text {

/// Converts the bracket markup of language texts to the HTML that text fields render, in a fixed
/// order of passes over the whole text: raw tags removed, then [color=C], [event=K], [b], [i], [u] and
/// the written line breaks "\n" and "\r". Tag names in any letter case; every span is the shortest one
/// and stays on one line, so a tag nested in one of its own kind pairs with the first closing tag.
///
///     UbbDecoder::decode("[b]Tap[/b] [color=#ff0000]ten[/color]\\n");
///     // "<b>Tap</b> <font color=\"#ff0000\">ten</font><br>"
///
/// The passes are scanned by hand, in time linear in the text and without recursion, so a text of any
/// length decodes; the patterns below describe the same rules for callers that search with them.
///
/// Callers escape the text first (`TextFieldCommon::filterSpecialChar`): the first pass removes
/// anything between "<" and ">", so a plain "3 < 5 and 7 > 2" would lose its middle.
class UbbDecoder {
public:
    UbbDecoder() = delete;

    static const std::regex patternHtml;
    static const std::regex patternColor;
    static const std::regex patternEvent;
    static const std::regex patternBold;
    static const std::regex patternItalic;
    static const std::regex patternUnderline;
    static const std::regex patternNewline;
    /// The inline picture tag "[img=SPEC/]" that the language-text fill and the subtitle place
    /// themselves; SPEC (letters, digits, "_", "." and ",") is the first group.
    static const std::regex patternImage;

    /// The HTML for a text with bracket markup.
    [[nodiscard]] static std::string decode(const std::string& text);

    /// An inline picture tag in a text: where it starts, its length and its SPEC.
    struct ImageTag {
        std::size_t position = 0;
        std::size_t length = 0;
        std::string spec;
    };
    /// The first match of `patternImage` in `text`, scanned by hand like `decode`; none when there is
    /// none.
    [[nodiscard]] static std::optional<ImageTag> findImage(std::string_view text);
};

}  // namespace lorvane::text
