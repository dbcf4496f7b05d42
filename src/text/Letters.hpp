#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::text {

/// The letters of a UTF-8 text, one character each, as the letter games lay, count and compare
/// them: "été" is three letters, and an "É" typed in upper case equals an "é".
///
///     Letters::split("café");   // {"c", "a", "f", "é"}
///     Letters::upper("été");    // "ÉTÉ"
struct Letters {
    Letters() = delete;

    /// The characters of `text`, each as its own UTF-8 text; an invalid byte is one character.
    [[nodiscard]] static std::vector<std::string> split(std::string_view text);
    /// The number of characters of `text`.
    [[nodiscard]] static int count(std::string_view text);
    /// `text` in upper or lower case: the Latin letters with their accents, Greek and Cyrillic;
    /// other characters stay as they are.
    [[nodiscard]] static std::string upper(std::string_view text);
    [[nodiscard]] static std::string lower(std::string_view text);
};

}  // namespace lorvane::text
