/*
 * Checks the conversion of bracket markup to field HTML and the search for picture tags, mostly
 * through tables of input and expected output. Short cases fix which spans convert and which stay
 * as text. Megabyte-long cases put the same rules under load, where the cost of matching matters.
 * Maths goes through TextFieldCommon::filterSpecialChar before decode, since decode takes what
 * stands between "<" and ">" for a tag.
 */
#include "src/text/UbbDecoder.hpp"

#include <gtest/gtest.h>

#include "src/text/TextFieldCommon.hpp"

namespace lorvane::text {
namespace {

TEST(UbbDecoder, ConvertsBracketMarkupToFieldHtml) {
    struct Case {
        const char* markup;
        const char* html;
    };
    // Tag names match in either case. An empty bold pair converts while an empty italic pair stays
    // as text. The doubled backslashes give the decoder a backslash and a letter, not a line
    // break. In the last case "< 5 and 7 >" goes, leaving the spaces on both sides of it.
    const Case cases[] = {
        {"[b]Tap[/b] the [I]cow[/i]", "<b>Tap</b> the <i>cow</i>"},
        {"[u]under[/U]", "<u>under</u>"},
        {"[color=#ff0000]red[/color] and [COLOR=blue]blue[/color]",
         "<font color=\"#ff0000\">red</font> and <font color=\"blue\">blue</font>"},
        {"[color=#ff 0]no[/color]", "[color=#ff 0]no[/color]"},
        {"Find [event=GE_02_07_001]ten[/event].", "Find <a href=\"event:GE_02_07_001\">ten</a>."},
        {"[b][i]both[/i][/b]", "<b><i>both</i></b>"},
        {"[color=#00ff00][b]go[/b][/color]", "<font color=\"#00ff00\"><b>go</b></font>"},
        // The inner opening tag pairs with nothing; the outer closing tag stays as text.
        {"[b]a [b]b[/b] c[/b]", "<b>a [b]b</b> c[/b]"},
        {"[b][/b][i][/i]", "<b></b>[i][/i]"},
        {"one\\ntwo\\Rthree", "one<br>two<br>three"},
        // A real line break inside a span leaves the span unconverted.
        {"[color=#ff0000]a\nb[/color]", "[color=#ff0000]a\nb[/color]"},
        {"<p>Hello <b>you</b></p>", "Hello you"},
        {"[img=global.controlpanel,btnHelp/] stays", "[img=global.controlpanel,btnHelp/] stays"},
        // Unescaped, maths loses everything between "<" and ">": callers escape first.
        {"3 < 5 and 7 > 2", "3  2"},
    };
    for (const Case& c : cases) EXPECT_EQ(UbbDecoder::decode(c.markup), c.html) << c.markup;
}

TEST(UbbDecoder, EscapedMathsKeepsItsComparisons) {
    EXPECT_EQ(UbbDecoder::decode(TextFieldCommon::filterSpecialChar("3 < 5 and 7 > 2")), "3 &lt; 5 and 7 > 2");
    // The filter turns a doubled "<<" into a single "&lt;", so one comparison sign is shown.
    EXPECT_EQ(UbbDecoder::decode(TextFieldCommon::filterSpecialChar("[b]2 << 3[/b]")), "<b>2 &lt; 3</b>");
}

TEST(UbbDecoder, LongTextsDecodeWhateverTheirShape) {
    // 1,048,576 characters. A matcher that recurses for each character could run out of stack on a
    // span this long.
    const std::string mb(1 << 20, 'a');
    struct Case {
        const char* what;
        std::string markup;
        std::string html;
    };
    const Case cases[] = {
        {"bold span", "[b]" + mb + "[/b]", "<b>" + mb + "</b>"},
        {"italic span", "[i]" + mb + "[/i]", "<i>" + mb + "</i>"},
        {"colour span", "[color=#ff0000]" + mb + "[/color]", "<font color=\"#ff0000\">" + mb + "</font>"},
        {"event span", "[event=" + mb + "]x[/event]", "<a href=\"event:" + mb + "\">x</a>"},
        {"unclosed tag", "[u]" + mb, "[u]" + mb},
        {"raw tag", "<" + mb + ">end", "end"},
        {"unclosed raw tag", "<" + mb, "<" + mb},
    };
    // Compared inside EXPECT_TRUE so that a failure prints the case's name and not two strings of
    // a megabyte.
    for (const Case& c : cases) EXPECT_TRUE(UbbDecoder::decode(c.markup) == c.html) << c.what;

    // A line of many unpaired tags is read in one go, not once per tag.
    std::string tags;
    // 1.5 million characters with no closing tag and no ">", so nothing converts. Searching to the
    // end from each of the 300,000 openings would take quadratic time.
    for (int i = 0; i < 100000; ++i) tags += "[b][i][event=k<";
    EXPECT_EQ(UbbDecoder::decode(tags), tags);
}

TEST(UbbDecoder, FindsTheFirstPictureTagAsItsPatternDoes) {
    const std::string mb(1 << 20, 'a');
    struct Case {
        const char* what;
        std::string text;
        bool found;
        std::size_t position, length;
        std::string spec;
    };
    // Length covers the whole tag: "[img=" is 5, the spec 20 and "/]" 2, so 27. In the third case
    // an empty spec, one with a space and one holding "[" are passed over, and the match begins at
    // 24.
    const Case cases[] = {
        {"a tag", "see [img=global.panel,btnHelp/] here", true, 4, 27, "global.panel,btnHelp"},
        {"any case", "[IMG=a_1/]", true, 0, 10, "a_1"},
        {"the first of two", "[img=/] [img=a b/] [img=[img=c/][img=d/]", true, 24, 8, "c"},
        {"none", "[img=] [img=x] img=y/]", false, 0, 0, ""},
        {"a long spec", "x[img=" + mb + "/]", true, 1, mb.size() + 7, mb},
        {"a long spec never closed", "[img=" + mb, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto tag = UbbDecoder::findImage(c.text);
        ASSERT_EQ(tag.has_value(), c.found);
        // Cases without a match end here; their zero positions are fillers.
        if (!tag) continue;
        EXPECT_EQ(tag->position, c.position);
        EXPECT_EQ(tag->length, c.length);
        EXPECT_TRUE(tag->spec == c.spec);
    }
}

}  // namespace
}  // namespace lorvane::text
