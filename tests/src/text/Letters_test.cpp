/*
 * Checks that Letters works on UTF-8 characters instead of bytes, both when splitting and counting
 * and when changing case. Malformed bytes must pass through unchanged.
 */
#include "src/text/Letters.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorvane::text {
namespace {

TEST(Letters, SplitsAndCountsByCharacterNotByByte) {
    struct Case {
        const char* text;
        std::vector<std::string> letters;
    };
    // "café" is five bytes but four letters. In the last row the hex escape ends before z, which
    // is no hex digit, so the text is two bytes.
    const Case cases[] = {
        {"CAT", {"C", "A", "T"}},
        {"café", {"c", "a", "f", "é"}},
        {"été", {"é", "t", "é"}},
        {"Œuf", {"Œ", "u", "f"}},
        {"", {}},
        {"a\xC3", {"a", "\xC3"}},       // a sequence cut short is one character
        {"\xA9z", {"\xA9", "z"}},       // so is a stray continuation byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Letters::split(c.text), c.letters);
        EXPECT_EQ(Letters::count(c.text), static_cast<int>(c.letters.size()));
    }
}

TEST(Letters, FoldsTheCaseOfAccentedLettersToo) {
    struct Case {
        const char* lower;
        const char* upper;
    };
    // Each pair is checked in both directions, so it must map one to one. A fixed offset between
    // cases would not do: ÿ is U+00FF but Ÿ is U+0178.
    const Case cases[] = {
        {"cat", "CAT"},
        {"été", "ÉTÉ"},
        {"àâçèêëîïôùûüÿ", "ÀÂÇÈÊËÎÏÔÙÛÜŸ"},
        {"œuvre", "ŒUVRE"},
        {"łódź", "ŁÓDŹ"},
        {"ñandú", "ÑANDÚ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lower);
        EXPECT_EQ(Letters::upper(c.lower), c.upper);
        EXPECT_EQ(Letters::lower(c.upper), c.lower);
    }
    EXPECT_EQ(Letters::upper("1 + ß ×"), "1 + ß ×") << "characters without a case stay";
    EXPECT_EQ(Letters::lower("a\xC3"), "a\xC3") << "bytes that form no character stay as they are";
}

}  // namespace
}  // namespace lorvane::text
