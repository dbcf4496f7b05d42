/*
 * Checks how a text field reads HTML into text with formats and writes it back through htmlText().
 * The main method is the round trip: a first field reads the markup, a second reads what the first
 * wrote, and the two must agree in text, written HTML and the format of each character. Other
 * tests pin the exact written form and show how defaults, paragraph settings and relative sizes
 * fill in the formats.
 */
#include <gtest/gtest.h>

#include "runtime/text/TextField.hpp"

namespace {

rt::Ptr<rt::TextField> fieldWith(const std::string& html) {
    auto f = rt::make<rt::TextField>();
    f->setWidth(400);
    f->setHtmlText(html);
    return f;
}

// Every character's format, for comparing two fields' looks.
std::vector<rt::TextFormat> formatsOf(const rt::TextField& f) {
    std::vector<rt::TextFormat> all;
    // Ranges of one character cannot be mixed; over a longer range, a property that differs comes
    // back unset.
    for (int i = 0; i < f.length(); ++i) all.push_back(f.getTextFormat(i, i + 1));
    return all;
}

void expectSameLook(const rt::TextField& a, const rt::TextField& b) {
    EXPECT_EQ(a.text(), b.text());
    EXPECT_EQ(a.htmlText(), b.htmlText());
    EXPECT_TRUE(formatsOf(a) == formatsOf(b));
}

}  // namespace

TEST(HtmlText, RoundTripsRestoreTextFormatsAndLinks) {
    struct Case {
        const char* name;
        const char* html;
        const char* text;
    };
    // The expected text shows the reading rules. Break tags, newlines and newline entities become
    // \r, unknown entities and loose brackets stay as typed, and unknown tags vanish while their
    // content stays. A paragraph end adds a mark when more text follows, so the paragraphs "mid"
    // and "end" read as "mid\rend" with nothing after the last.
    const Case cases[] = {
        {"plain", "Count the cows", "Count the cows"},
        {"colour by range", "Two <font color=\"#ff0000\">red</font> and <font color=\"#0000FF\">blue</font>",
         "Two red and blue"},
        {"nested styles", "<b>bold <i>both <u>all</u></i></b> none", "bold both all none"},
        {"face and size", "<font face=\"Andika\" size=\"30\">big</font><font size=\"10\">small</font>",
         "bigsmall"},
        {"link", "Tap <a href=\"event:ten\">ten</a>.", "Tap ten."},
        {"link with target and bold inside", "<a href=\"event:ten|2\" target=\"_CLICK_NO\"><b>ten</b></a>",
         "ten"},
        {"font around a link",
         "<font color=\"#0000ff\"><a href=\"event:five\" target=\"_CLICK_YES\">five</a></font>!", "five!"},
        {"a link inside a link", "<a href=\"event:out\">a <a href=\"event:in\">b</a> c</a>", "a b c"},
        {"two links side by side", "<a href=\"event:a\">x</a><a href=\"event:b\">y</a>", "xy"},
        {"entities", "&lt;3 &amp; &gt; &quot;q&quot; it&apos;s &#65;&#x42;", "<3 & > \"q\" it's AB"},
        {"stray ampersand and bracket", "a & b > c &unknown; d", "a & b > c &unknown; d"},
        {"stray less-than", "1 < 2", "1 < 2"},
        {"breaks", "one<br>two<br/>three", "one\rtwo\rthree"},
        {"paragraphs with align", "<p align=\"center\">mid</p><p align=\"right\">end</p>", "mid\rend"},
        {"an empty paragraph keeps its align", "<p align=\"center\"></p><p>next</p>", "\rnext"},
        {"a paragraph shown inline", "<p display=\"inline\">in</p>line", "in\rline"},
        {"raw newline", "line one\nline two", "line one\rline two"},
        {"line breaks as entities", "one&#10;two&#xD;three", "one\rtwo\rthree"},
        {"runs of spaces kept", "a   b", "a   b"},
        {"empty paragraphs", "a<br><br>b<br>", "a\r\rb\r"},
        {"unknown tags dropped, content kept", "<span>in</span><img src=\"x\">side", "inside"},
        {"upper-case tags", "<B>bold</B> <FONT COLOR='#00ff00'>green</FONT>", "bold green"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = fieldWith(c.html);
        EXPECT_EQ(first->text(), c.text);
        // The source markup need not come back, since the writer has its own form. What must
        // survive is the look, so the first field's output is read again and compared.
        auto second = fieldWith(first->htmlText());
        expectSameLook(*first, *second);
    }
}

TEST(HtmlText, WritesLinksInTheFormTheKeyWordGamesRead) {
    auto f = fieldWith(
        "<font color=\"#000000\">Find <a href=\"event:ten\">ten</a> and "
        "<font color=\"#0000ff\"><a href=\"event:ten|2\" target=\"_CLICK_YES\">ten</a></font></font>");
    const std::string html = f->htmlText();
    // A link read without a target is written with an empty one, and it needs no font tag inside
    // because its format is that of the text around it.
    EXPECT_NE(html.find("<A HREF=\"event:ten\" TARGET=\"\">ten</A>"), std::string::npos) << html;
    // The source has the font around the link, but the writer puts it inside.
    EXPECT_NE(
        html.find("<A HREF=\"event:ten|2\" TARGET=\"_CLICK_YES\"><FONT COLOR=\"#0000FF\">ten</FONT></A>"),
        std::string::npos)
        << html;
}

TEST(HtmlText, WritesTheNormalisedFormOfAParagraph) {
    auto f = rt::make<rt::TextField>();
    rt::TextFormat base;
    base.font = "Andika";
    base.size = 18;
    f->setDefaultTextFormat(base);
    f->setHtmlText("Hi <b>there</b> it's");
    // The whole string is compared, so attribute order, the empty tab stops and the apostrophe
    // written as an entity are all part of the fixed form.
    EXPECT_EQ(f->htmlText(),
              "<TEXTFORMAT LEFTMARGIN=\"0\" RIGHTMARGIN=\"0\" INDENT=\"0\" BLOCKINDENT=\"0\" LEADING=\"0\" "
              "TABSTOPS=\"\">"
              "<P ALIGN=\"LEFT\"><FONT FACE=\"Andika\" SIZE=\"18\" COLOR=\"#000000\" LETTERSPACING=\"0\" "
              "KERNING=\"0\">"
              "Hi <B>there</B> it&apos;s</FONT></P></TEXTFORMAT>");
}

TEST(HtmlText, KeepsTheDisplayOfEachParagraph) {
    auto f = rt::make<rt::TextField>();
    f->setText("one\rtwo");
    rt::TextFormat inl;
    inl.display = "inline";
    // Display belongs to the paragraph: setting it on the first character alone is enough for the
    // copy to report inline for the whole of "one".
    f->setTextFormat(inl, 0, 1);
    const std::string html = f->htmlText();
    EXPECT_NE(html.find("<P ALIGN=\"LEFT\" DISPLAY=\"inline\">"), std::string::npos) << html;
    EXPECT_EQ(html.find("DISPLAY=\"block\""), std::string::npos) << "a block is what P means: " << html;
    auto copy = fieldWith(html);
    EXPECT_EQ(copy->getTextFormat(0, 3).display, "inline");
    EXPECT_EQ(copy->getTextFormat(4, 7).display, "block");
    EXPECT_EQ(copy->getTextFormat(0, 7).display, std::nullopt) << "the paragraphs differ";
}

TEST(HtmlText, UnsetPropertiesComeFromTheDefaultFormat) {
    auto f = rt::make<rt::TextField>();
    rt::TextFormat d;
    d.size = 24;
    d.color = 0x336699;
    d.leading = -4;
    f->setDefaultTextFormat(d);
    // The markup gives one word a colour and nothing else, so size 24 and leading -4 must still
    // reach that word.
    f->setHtmlText("<font color=\"#ff0000\">red</font> rest");
    auto red = f->getTextFormat(0, 3);
    EXPECT_EQ(red.color, 0xFF0000u);
    EXPECT_EQ(red.size, 24);
    EXPECT_EQ(red.leading, -4);
    EXPECT_EQ(f->getTextFormat(4, 8).color, 0x336699u);
}

TEST(HtmlText, CondenseWhiteReadsRunsOfWhiteSpaceAsOneSpace) {
    auto f = rt::make<rt::TextField>();
    f->setCondenseWhite(true);
    // Five white characters stand between a and b and become one space, while the break tag still
    // starts a new line.
    f->setHtmlText("a  \n  b<br>c");
    EXPECT_EQ(f->text(), "a b\rc");
}

// The karaoke colours a growing range with a copy of the default format and then puts back the HTML it
// saved: the field must read exactly as before.
TEST(HtmlText, KaraokeColouringByRangeThenRestoringGivesTheSameField) {
    auto f = rt::make<rt::TextField>();
    f->setWidth(300);
    f->setWordWrap(true);
    f->setHtmlText("<font color=\"#000000\">Say <b>hello</b> to <a href=\"event:cow\">the cow</a></font>");
    const std::string saved = f->htmlText();
    const auto savedFormats = formatsOf(*f);
    rt::TextFormat highlight = f->defaultTextFormat();
    highlight.color = 0x0000FF;
    // The text is 20 characters long, so count runs 1, 4, 7 and on to 19, and each range covers
    // the one before it.
    for (int count = 1; count <= f->length(); count += 3) {
        f->setTextFormat(highlight, 0, count);
        EXPECT_EQ(f->getTextFormat(0, count).color, 0x0000FFu);
    }
    EXPECT_NE(f->htmlText(), saved);
    f->setHtmlText(saved);
    EXPECT_EQ(f->htmlText(), saved);
    EXPECT_TRUE(formatsOf(*f) == savedFormats);
    EXPECT_EQ(f->getTextFormat(14, 21).url, "event:cow");
}

TEST(HtmlText, PlainTextSetterUsesParagraphMarksForAnyLineBreak) {
    auto f = rt::make<rt::TextField>();
    f->setText("a\nb\r\nc\rd");
    // The pair \r\n counts as one break, so eight characters in give seven out.
    EXPECT_EQ(f->text(), "a\rb\rc\rd");
    EXPECT_EQ(f->length(), 7);
}

TEST(HtmlText, ManyStylesBeforeANewParagraphKeepTheLastStyleOnItsMark) {
    // Enough distinct formats for the format table to be compacted while the paragraph mark takes the
    // format of the character before it.
    std::string html, text;
    for (int i = 0; i < 300; ++i) {
        // Room for the hash, six hex digits and the terminating null; the largest value, 299,
        // prints as 00012b.
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%06x", i);
        html += std::string("<font color=\"") + colour + "\">x</font>";
        text += "x";
    }
    auto f = fieldWith("<p>" + html + "</p><p>next</p>");
    EXPECT_EQ(f->text(), text + "\rnext");
    // The last x is at 299 and the paragraph mark at 300, and both must carry colour 299.
    EXPECT_EQ(f->getTextFormat(300, 301).color, 299u);
    EXPECT_EQ(f->getTextFormat(299, 300).color, 299u);
}

// A size reads relative to the size around it; the written form states sizes absolutely, so a size
// that came out below the smallest drawn size must not be written as a negative (relative) one.
TEST(HtmlText, SizesBelowOnePointReadAsOnePointAndReadBackTheSame) {
    struct Case {
        const char* size;
        double read;
    };
    // A sign makes the size relative to the surrounding 12 points: "-2" gives 10, "+3" gives 15,
    // and "-20" gives -8, which is raised to 1. Without a sign the size is absolute, so "0"
    // becomes 1 while "-0" stays at 12.
    const Case cases[] = {{"-20", 1}, {"-12", 1}, {"-11.5", 1}, {"-2", 10}, {"+3", 15},
                          {"0", 1},   {"0.5", 1}, {"7", 7},     {"-0", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        auto first = fieldWith(std::string("<font size='") + c.size + "'>petit</font> élève");
        EXPECT_EQ(first->getTextFormat(0, 5).size, c.read);
        EXPECT_EQ(first->getTextFormat(6, 10).size, 12);
        auto second = fieldWith(first->htmlText());
        expectSameLook(*first, *second);
    }
}

TEST(HtmlText, ASizeBelowOnePointSetInCodeIsWrittenAsOnePoint) {
    auto f = fieldWith("tiny text");
    rt::TextFormat tiny;
    // Set in code, the number is not relative to anything. Written out as -8 it would be read back
    // as 12 - 8 = 4, so the writer has to give 1 instead.
    tiny.size = -8;
    f->setTextFormat(tiny, 0, 4);
    const std::string html = f->htmlText();
    EXPECT_EQ(html.find("SIZE=\"-"), std::string::npos) << html;
    auto copy = fieldWith(html);
    EXPECT_EQ(copy->getTextFormat(0, 4).size, 1);
    EXPECT_EQ(copy->htmlText(), html);
}
