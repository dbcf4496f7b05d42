#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::utils {

/// The parts of `text` between `separator`s; an empty text gives one empty part.
[[nodiscard]] inline std::vector<std::string> splitText(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        parts.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

/// The text and sound ids of a speech clip's name (or `audio` field): its parts between "$", where a
/// second part of at most one character only tells two clips of one text apart and is dropped.
[[nodiscard]] inline std::vector<std::string> speechIds(std::string_view name) {
    std::vector<std::string> parts = splitText(name, '$');
    if (parts.size() == 2 && parts[1].size() <= 1) parts.pop_back();
    return parts;
}

}  // namespace lorvane::utils
