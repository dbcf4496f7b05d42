/*
 * Checks the hand-called findImage against the regular expression it has to agree with, then on
 * texts of 100,000 characters. Both searches run on the same string, and position, length, name
 * and attributes must be equal.
 */
#include "src/text/SplitTextField.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace lorvane::text {
namespace {

TEST(SplitTextField, FindImageMatchesWhatTheTagPatternMatches) {
    const std::string texts[] = {
        "a [image=star]w=20,h=10[/image] b",
        "[IMAGE=Star][/Image]",
        "[image=a]x[/image][image=b]y[/image]",
        "[image=]x[/image] [image=b]y[/image]",
        "[image=a]x [image=b]y[/image] z[/image]",
        "[image=[image=a]x[/image]",
        "[image=a\nb]multi\nline[/image]",
        "[image=a]never closed",
        "[image=a never closed",
        "[image=a]x[/imag] [/image ]",
        "[/image][image=a]",
        "[image=a]]x[/image]",
        "[imagex=a]b[/image] [image=c]d[/image]",
        "\xc3\xa9[image=\xc3\xa9]\xc3\xa9[/image]",
        "",
    };
    // Case is ignored, so [IMAGE=Star] closed by [/Image] is compared as well.
    const std::regex pattern(SplitTextField::regx, std::regex::ECMAScript | std::regex::icase);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::smatch m;
        const bool found = std::regex_search(text, m, pattern);
        const auto tag = SplitTextField::findImage(text);
        ASSERT_EQ(tag.has_value(), found);
        // Both searches found nothing, so there are no parts to compare.
        if (!tag) continue;
        // Positions and lengths count bytes: in the text that starts with é, the bracket is at 2,
        // not 1.
        EXPECT_EQ(tag->position, std::size_t(m.position(0)));
        EXPECT_EQ(tag->length, std::size_t(m.length(0)));
        EXPECT_EQ(tag->name, m.str(1));
        EXPECT_EQ(tag->attributes, m.str(2));
    }
}

// The pattern is left out here, since common std::regex implementations recurse along the text and
// can exhaust the stack on long input.
TEST(SplitTextField, FindImageReadsLongTextsAfterATag) {
    const std::string longText(100000, 'x');
    EXPECT_FALSE(SplitTextField::findImage("[image=a]" + longText).has_value());
    EXPECT_FALSE(SplitTextField::findImage("[image=" + longText).has_value());
    const auto tag = SplitTextField::findImage("[image=a]" + longText + "[/image]");
    ASSERT_TRUE(tag.has_value());
    EXPECT_EQ(tag->attributes.size(), longText.size());
}

}  // namespace
}  // namespace lorvane::text
