#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/text/TextFormat.hpp"

namespace rt {

/// The paragraph mark of field texts (a carriage return).
inline constexpr char32_t PARAGRAPH_MARK = U'\r';

/// UTF-8 to characters and back; invalid bytes read as U+FFFD.
[[nodiscard]] std::u32string utf8ToChars(std::string_view s);
[[nodiscard]] std::string charsToUtf8(std::u32string_view s);
/// `s` with the ASCII letters in lower case.
[[nodiscard]] std::string asciiLower(std::string_view s);

/// Characters with a complete format each (the paragraph marks included). Formats are shared through
/// a table, so a long text in a few styles costs one index per character.
class StyledText {
public:
    [[nodiscard]] const std::u32string& chars() const { return _chars; }
    [[nodiscard]] int size() const { return static_cast<int>(_chars.size()); }
    [[nodiscard]] bool empty() const { return _chars.empty(); }
    [[nodiscard]] const TextFormat& formatAt(int i) const { return _table[_formatOf[i]]; }
    /// True when characters a and b share one format.
    [[nodiscard]] bool sameFormat(int a, int b) const { return _formatOf[a] == _formatOf[b]; }

    void clear();
    /// Inserts `s` at `pos`, every new character in `format` (complete; may be one of `formatAt`).
    void insert(int pos, std::u32string_view s, const TextFormat& format);
    void append(char32_t c, const TextFormat& format) { insert(size(), std::u32string_view(&c, 1), format); }
    void erase(int begin, int end);
    /// Lays the set properties of `over` onto the characters from `begin` to `end` (excluded).
    void overlay(int begin, int end, const TextFormat& over);
    /// Overlays only the paragraph properties of `over` on `begin`..`end`.
    void overlayParagraph(int begin, int end, const TextFormat& over);

    /// The index of the first character of the paragraph holding `i`, and one past its mark (or the end).
    [[nodiscard]] int paragraphStart(int i) const;
    [[nodiscard]] int paragraphEnd(int i) const;

private:
    int intern(const TextFormat& f);
    void compact(std::uint32_t* pending = nullptr);

    std::u32string _chars;
    std::vector<std::uint32_t> _formatOf;
    std::vector<TextFormat> _table;
    /// The table's indices by format hash, so interning does not search the whole table.
    std::unordered_multimap<std::size_t, std::uint32_t> _index;
    /// The table size at which the next compaction runs (twice what the last one kept).
    std::size_t _compactAt = 0;
    /// The index `intern` gave last (checked first).
    std::uint32_t _lastInterned = 0;
};

}  // namespace rt
