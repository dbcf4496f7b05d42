#include "runtime/text/StyledText.hpp"

#include <algorithm>
#include <unordered_map>

namespace rt {

std::u32string utf8ToChars(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::string charsToUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string asciiLower(std::string_view s) {
    std::string r(s);
    for (auto& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

void StyledText::clear() {
    _chars.clear();
    _formatOf.clear();
    _table.clear();
    _index.clear();
    _compactAt = 0;
    _lastInterned = 0;
}

int StyledText::intern(const TextFormat& f) {
    // Text is mostly added in runs of one format: the last format interned is the likely one.
    if (_lastInterned < _table.size() && _table[_lastInterned] == f) return static_cast<int>(_lastInterned);
    const std::size_t h = f.hash();
    for (auto [at, end] = _index.equal_range(h); at != end; ++at)
        if (_table[at->second] == f) return static_cast<int>(_lastInterned = at->second);
    _table.push_back(f);
    _lastInterned = static_cast<std::uint32_t>(_table.size() - 1);
    _index.emplace(h, _lastInterned);
    return static_cast<int>(_lastInterned);
}

// Drops the formats that no character uses any more, once the table has grown well past what a text
// of this length needs and to twice what the last compaction kept, so that a text whose formats are
// all in use is not gone through again at every edit (runs before an edit, never while indices are
// being remapped). `pending` is the index of a format about to be used, kept and remapped with the
// others.
void StyledText::compact(std::uint32_t* pending) {
    if (_table.size() < std::max(64 + _chars.size() / 4, _compactAt)) return;
    std::vector<int> remap(_table.size(), -1);
    std::vector<TextFormat> kept;
    auto keep = [&](std::uint32_t& index) {
        if (remap[index] < 0) {
            remap[index] = static_cast<int>(kept.size());
            kept.push_back(std::move(_table[index]));
        }
        index = static_cast<std::uint32_t>(remap[index]);
    };
    for (auto& index : _formatOf) keep(index);
    if (pending) keep(*pending);
    _table = std::move(kept);
    _index.clear();
    _lastInterned = 0;
    for (std::size_t i = 0; i < _table.size(); ++i) _index.emplace(_table[i].hash(), static_cast<std::uint32_t>(i));
    _compactAt = 2 * _table.size();
}

void StyledText::insert(int pos, std::u32string_view s, const TextFormat& format) {
    if (s.empty()) return;
    pos = std::clamp(pos, 0, size());
    // `format` may be one of this text's own formats (formatAt): it is interned before the compaction
    // replaces the table it lives in.
    auto index = static_cast<std::uint32_t>(intern(format));
    compact(&index);
    _chars.insert(static_cast<std::size_t>(pos), s);
    _formatOf.insert(_formatOf.begin() + pos, s.size(), index);
}

void StyledText::erase(int begin, int end) {
    begin = std::clamp(begin, 0, size());
    end = std::clamp(end, begin, size());
    _chars.erase(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
    _formatOf.erase(_formatOf.begin() + begin, _formatOf.begin() + end);
}

void StyledText::overlay(int begin, int end, const TextFormat& overArg) {
    begin = std::clamp(begin, 0, size());
    end = std::clamp(end, begin, size());
    // A copy: `overArg` may live in the table that the compaction and the interning below replace.
    const TextFormat over = overArg;
    compact();
    // Characters sharing a format get the same new one: remember each old index's result (by the
    // range's own indices, so a short range in a text of many formats costs only its length).
    // Neighbours mostly share a format: the run's last result is looked at first.
    std::unordered_map<std::uint32_t, std::uint32_t> done;
    std::uint32_t lastOld = 0, lastNow = 0;
    bool hasLast = false;
    for (int i = begin; i < end; ++i) {
        const std::uint32_t old = _formatOf[i];
        if (hasLast && old == lastOld) {
            _formatOf[i] = lastNow;
            continue;
        }
        auto found = done.find(old);
        if (found == done.end()) {
            TextFormat f = _table[old];
            f.overlay(over);
            found = done.emplace(old, static_cast<std::uint32_t>(intern(f))).first;
        }
        lastOld = old;
        lastNow = found->second;
        hasLast = true;
        _formatOf[i] = lastNow;
    }
}

void StyledText::overlayParagraph(int begin, int end, const TextFormat& over) {
    TextFormat paragraphOnly;
    paragraphOnly.overlayParagraph(over);
    overlay(begin, end, paragraphOnly);
}

int StyledText::paragraphStart(int i) const {
    i = std::clamp(i, 0, size());
    while (i > 0 && _chars[i - 1] != PARAGRAPH_MARK) --i;
    return i;
}

int StyledText::paragraphEnd(int i) const {
    i = std::clamp(i, 0, size());
    while (i < size() && _chars[i] != PARAGRAPH_MARK) ++i;
    return i < size() ? i + 1 : i;
}

}  // namespace rt
