#pragma once
#include <string>
#include <string_view>

#include "runtime/text/StyledText.hpp"

namespace rt {

/// The HTML subset of text fields (runtime/text/HTML_FORM.md): reading any HTML the app writes, and
/// writing the one normalised form that reads back to the same characters and formats.
class HtmlText {
public:
    /// Reads `html`; what no tag sets comes from `defaults` (a complete format). With `condenseWhite`
    /// runs of white space, line breaks included, read as one space.
    [[nodiscard]] static StyledText parse(std::string_view html, const TextFormat& defaults,
                                          bool condenseWhite);
    /// Writes `text` in the normalised form; the empty text gives "".
    [[nodiscard]] static std::string write(const StyledText& text);
    /// Escapes the five characters of HTML text ("&", "<", ">", '"', "'").
    [[nodiscard]] static std::string escape(std::string_view plain);
};

}  // namespace rt
