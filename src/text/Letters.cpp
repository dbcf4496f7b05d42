/*
 * Cuts UTF-8 text into characters and changes their case through fixed code point ranges,
 * independent of any locale. `split` is the base: `count` takes its size, and `upper` and `lower`
 * map its pieces one by one through `mapped`. Each piece yields exactly one piece, so a change of
 * case keeps the number of letters.
 */
#include "src/text/Letters.hpp"

#include "runtime/text/StyledText.hpp"

namespace lorvane::text {

namespace {

/// The length of the UTF-8 sequence led by `lead`; 1 for a byte that leads none.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    // Bytes from 0xF5 up also get here and count as single.
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

// One character to one character: "ß", which has no single capital in these ranges, stays as it
// is.
char32_t toUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c == 0xB5) return 0x39C;
    // 0xF7 is the division sign, in the middle of the accented letters. "é" (0xE9) becomes "É"
    // (0xC9).
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    // Latin Extended-A pairs its letters upper then lower, in two runs around the odd ones out.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & 1 ? c - 1 : c;
    // Here the capitals are odd: 0x13A goes to 0x139, where the runs above take 0x101 to 0x100.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c & 1 ? c : c - 1;
    if (c == 0x131) return U'I';
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    // Final sigma shares its capital with the ordinary one, so `upper` makes both equal while
    // `lower` keeps them apart.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

char32_t toLower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & 1 ? c : c + 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c & 1 ? c + 1 : c;
    if (c == 0x130) return U'i';
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

template <class Map>
std::string mapped(std::string_view text, Map map) {
    // Character by character, so that bytes that form no character are kept as they stand.
    std::string out;
    for (const auto& letter : Letters::split(text)) {
        const std::u32string chars = rt::utf8ToChars(letter);
        // 0xFFFD marks a piece that did not decode; its original bytes are copied instead.
        if (chars.size() == 1 && chars[0] != 0xFFFD) out += rt::charsToUtf8(std::u32string(1, map(chars[0])));
        else out += letter;
    }
    return out;
}

}  // namespace

std::vector<std::string> Letters::split(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t n = sequenceLength(static_cast<unsigned char>(text[at]));
        // A sequence cut off by the end of the text is taken byte by byte.
        if (at + n > text.size()) n = 1;
        // A missing continuation byte reduces the piece to its lead byte, and the next round
        // starts right after it, so a valid letter there is not swallowed.
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) n = 1;
        out.emplace_back(text.substr(at, n));
        at += n;
    }
    return out;
}

int Letters::count(std::string_view text) { return static_cast<int>(split(text).size()); }

std::string Letters::upper(std::string_view text) { return mapped(text, toUpper); }

std::string Letters::lower(std::string_view text) { return mapped(text, toLower); }

}  // namespace lorvane::text
