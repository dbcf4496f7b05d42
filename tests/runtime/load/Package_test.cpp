/*
 * Parses package XML written as string literals and compares the resulting Package, or the error
 * text, with expected values. Most tests go through `errorOf`, which turns a PackageError into its
 * message, so one table of cases can hold both good and failing input. Text is read either from a
 * copy or in place from a byte buffer, and both ways must agree on results, messages and line
 * numbers. Number reading is also checked directly, against `std::from_chars`. The tests hold no
 * state in common, and one of them checks that a parse leaves nothing behind for the next.
 */
#include "runtime/load/Package.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <functional>
#include <random>

#include "runtime/load/NumberText.hpp"

namespace rt {
namespace {

// Makes a separate buffer, so a test can hand it to `parseInPlace` or overwrite it while the
// source string stays intact for offsets and sizes.
std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// What a parse gives: the error text, or "" with the package.
std::string errorOf(const std::function<Package()>& parse, Package* out = nullptr) {
    // Only PackageError is turned into text; another exception passes through and fails the test.
    // When the parse throws, `out` keeps what it held, so callers look at it only after an empty
    // error.
    try {
        Package p = parse();
        if (out) *out = std::move(p);
        return "";
    } catch (const PackageError& e) {
        return e.message();
    }
}

TEST(Package, ReadsEntitiesCdataAccentsAndLineEndsAsWritten) {
    // Ordinary literals, not raw ones, so that `\r`, `\t` and `\n` reach the parser as real
    // control characters. Some line breaks lie inside the path data and the text, and they count
    // towards line numbers too.
    const std::string xml =
        "<package main=\"ñ.Été\">\r\n"
        "<symbol class=\"ñ.Été\" frames=\"\t3\">\r\n"
        "  <label frame=\" 2\" name=\"fin &amp; début\"/>\r\n"
        "  <child name=\"forme\" frames=\"1-3\" x=\"\t+1.5\" y=\"-.25\" alpha=\"0.30000000000000004\">\r\n"
        "    <shape><path d=\"M0\t0\r\nL10,0\n l-5-5.5z\" fill=\"#FFaa00\"/><rect w=\"4\" h=\"2\" r=\"1\"/></shape>\r\n"
        "    <key frame=\"3\" x=\"1e2\" tween=\"easeOut\"><color tint=\"#336699\"/></key>\r\n"
        "  </child>\r\n"
        "  <child name=\"texte\"><text font=\"Ändika\">Grüße &lt;3&gt;\r\n &#233;t&#xE9;</text></child>\r\n"
        "  <action frame=\"3\">\r\n\tstop\t\r\n</action>\r\n"
        "  <field name=\"quoi\"><![CDATA[12]]></field>\r\n"
        "  <field name=\"texte\">a &amp; b</field>\r\n"
        "</symbol>\r\n"
        "</package>\r\n";
    const Package p = Package::parse(xml, "Accents.pkg");
    const SymbolDef* s = p.symbol("ñ.Été");
    ASSERT_TRUE(s);
    EXPECT_EQ(p.mainClass, "ñ.Été");
    EXPECT_EQ(s->frames, 3);
    // The space before the 2 is skipped and `&amp;` in the name is decoded.
    EXPECT_EQ(std::vector(s->labels.begin(), s->labels.end()), (std::vector<std::pair<PackageText, int>>{{"fin & début", 2}}));
    ASSERT_EQ(s->children.size(), 2u);

    const ChildDef& shape = s->children[0];
    // The child has one `<key>` but two keys: its own placement attributes make the first, and
    // `<key frame="3">` makes the second.
    ASSERT_EQ(shape.keys.size(), 2u);
    EXPECT_EQ(shape.keys[0].x, 1.5);
    EXPECT_EQ(shape.keys[0].y, -0.25);
    // Compared exactly on purpose: this value is the double just above 0.3, so a reader that is
    // off by the last bit fails here.
    EXPECT_EQ(shape.keys[0].alpha, 0.30000000000000004);
    EXPECT_EQ(shape.keys[1].x, 100);
    EXPECT_EQ(shape.keys[1].tween, "easeOut");
    ASSERT_TRUE(shape.keys[1].color);
    EXPECT_EQ(shape.keys[1].color->color(), 0x336699u);
    ASSERT_EQ(shape.shape.size(), 2u);
    const auto& path = shape.shape[0].path;
    // Move, two lines and a close. A minus sign is enough to part two numbers, so `l-5-5.5` is the
    // step (-5, -5.5), which from (10, 0) ends at (5, -5.5): steps are kept as absolute points.
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path[1].op, PathCommand::Op::Line);
    EXPECT_EQ(path[1].v[0], 10);
    EXPECT_EQ(path[2].v[0], 5);
    EXPECT_EQ(path[2].v[1], -5.5);
    EXPECT_EQ(path[3].op, PathCommand::Op::Close);
    EXPECT_EQ(shape.shape[0].fill.color, 0xffaa00u);
    // The `r` attribute is what makes this rectangle a rounded one.
    EXPECT_EQ(shape.shape[1].kind, ShapeItem::Kind::RoundRect);

    const ChildDef& text = s->children[1];
    EXPECT_EQ(text.text.font, "Ändika");
    // The CRLF becomes a single `\n`, while the space that starts the next line stays. The decimal
    // and the hexadecimal reference both give é.
    EXPECT_EQ(text.text.text, "Grüße <3>\n été");
    ASSERT_EQ(s->actions.size(), 1u);
    // The tabs and line ends around `stop` are not part of the action's name.
    EXPECT_EQ(s->actions[0].kind, ActionDef::Kind::Stop);
    ASSERT_EQ(s->fields.size(), 2u);
    // CDATA does not force a text value: `12` inside it is still typed as a number.
    EXPECT_EQ(s->fields[0].value.type, FieldValue::Type::Number);
    EXPECT_EQ(s->fields[0].value.number, 12);
    EXPECT_EQ(s->fields[1].value.text, "a & b");
    // Errors name the line, counted over CRLF line ends.
    EXPECT_EQ(p.lineOf(xml.find("<action")), 12);
}

TEST(Package, ParsingInPlaceGivesWhatParsingACopyGives) {
    // Files cut short anywhere, the end of a tag included, give the same error at the same line either way.
    const std::string whole =
        "<package frameRate=\"30\">\n<symbol class=\"a\" frames=\"2\">\n<child x=\"1\"><shape><rect w=\"1\"/></shape></child>\n"
        "<field name=\"f\">x &amp; y</field></symbol>\n</package>";
    // The range takes in both the empty text and the whole file, so each possible cut is tried
    // once.
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        const std::string_view text(whole.data(), size);
        // A new buffer for each cut, so no round sees bytes that an earlier parse in place may
        // have changed.
        auto bytes = bytesOf(text);
        Package copied, inPlace;
        const std::string copyError = errorOf([&] { return Package::parse(text, "Cut.pkg"); }, &copied);
        // The two ways are compared with each other and not with fixed messages, so rewording an
        // error does not break this test.
        EXPECT_EQ(errorOf([&] { return Package::parseInPlace(bytes, "Cut.pkg"); }, &inPlace), copyError) << text;
        if (copyError.empty()) {
            // Only equality of the sizes is checked, so a cut that parses must hold a symbol with
            // a field for the next line to be in range. That field shrinks from nine characters to
            // five when `&amp;` is decoded.
            ASSERT_EQ(inPlace.symbols.size(), copied.symbols.size());
            EXPECT_EQ(inPlace.symbols[0].fields[0].value.text, "x & y");
        }
    }
}

TEST(Package, NumbersReadToTheLastBitAsTheLibraryReadsThem) {
    // The short forms read directly must give exactly what std::from_chars gives, where it stops included.
    std::vector<std::string> texts = {"0",    "-0",    "12",   "-12", "0.1",  "0.3",     ".5",    "-.5",   "5.",
                                      ".",    "-",     "",     "1e3", "1.5e", "0x10",    "00012", "nan",   "inf",
                                      "1-2",  "2.5.5", "9.99999999999999", "123456789012345", "1234567890123456",
                                      "0.000000000000001", "-999999999999.999", "Symbol 3", "x", "-x", "+1", " 1",
                                      "Infinity", "-INF", "NaN", "nan(1)", "i", "-n", "\xc3\xa9t\xc3\xa9"};
    // A fixed seed gives the same texts on each run. Digits come from remainders of the engine's
    // output, which the standard fixes, and not from a distribution, whose results may differ
    // between libraries.
    std::mt19937 random(35);
    for (int i = 0; i < 20000; ++i) {
        std::string t = random() % 2 ? "-" : "";
        // Each part has 0 to 8 digits, so the random texts include `""`, `-`, `.25` and forms with
        // up to 16 digits. A dot is written only before a fraction, which leaves `5.` to the fixed
        // list.
        const int whole = static_cast<int>(random() % 9), fraction = static_cast<int>(random() % 9);
        for (int d = 0; d < whole; ++d) t += static_cast<char>('0' + random() % 10);
        if (fraction) t += '.';
        for (int d = 0; d < fraction; ++d) t += static_cast<char>('0' + random() % 10);
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        // Both start at 7, since `std::from_chars` leaves its value alone when it reads nothing;
        // `readNumber` must then leave the 7 in place as well.
        double mine = 7, library = 7;
        const auto a = readNumber(t.data(), t.data() + t.size(), mine);
        const auto b = std::from_chars(t.data(), t.data() + t.size(), library);
        EXPECT_EQ(a.ec, b.ec) << t;
        // The end pointer shows how much was taken: `2.5.5` stops after `2.5`, `1.5e` after `1.5`,
        // and `0x10` after the first 0.
        EXPECT_EQ(a.ptr, b.ptr) << t;
        // Comparing bytes tells -0 from 0 and lets two equal NaNs match, neither of which `==`
        // would do.
        EXPECT_EQ(std::memcmp(&mine, &library, sizeof mine), 0) << t << ": " << mine << " against " << library;
    }
}

TEST(Package, AttributeValuesAndRepeatsReadAsBefore) {
    // An empty `error` means the child must parse, and only then is `x` compared. Numbers are
    // checked in the order they are written: with `tween='odd' y='worse' x='bad'` the message
    // names y, because the tween is looked at after the numbers. Unlike `readNumber`, an attribute
    // may start with a space or a plus sign.
    struct Case {
        std::string child, error;
        double x = 0;
    } cases[] = {
        {"<child x=' 7'><shape/></child>", "", 7},
        {"<child x='+7'><shape/></child>", "", 7},
        {"<child x='7 '><shape/></child>", "Odd.pkg:2: \"7 \" is not a number (x)"},
        {"<child x='0x7'><shape/></child>", "Odd.pkg:2: \"0x7\" is not a number (x)"},
        {"<child x=''><shape/></child>", "Odd.pkg:2: \"\" is not a number (x)"},
        // A placement given twice: the last counts, and each must read.
        {"<child x='1' x='2'><shape/></child>", "", 2},
        {"<child x='bad' x='2'><shape/></child>", "Odd.pkg:2: \"bad\" is not a number (x)"},
        // A child at fault in several ways names the same fault first as it always did: its own attributes
        // before its placement, the placement's numbers before its tween.
        {"<child x='bad' visible='maybe'><shape/></child>", "Odd.pkg:2: \"maybe\" is neither true nor false"},
        {"<child x='bad' frames='9'><shape/></child>", "Odd.pkg:2: frames \"9\" is not a span of 1-3"},
        {"<child x='bad' blend='odd'><shape/></child>", "Odd.pkg:2: unknown blend mode \"odd\""},
        {"<child tween='odd' y='worse' x='bad'><shape/></child>", "Odd.pkg:2: \"worse\" is not a number (y)"},
        {"<child x='1' x='bad' x='2'><shape/></child>", "Odd.pkg:2: \"bad\" is not a number (x)"},
        // A key's frame given twice: the first counts.
        {"<child frames='1-3'><key frame='2' frame='9' x='4'/><shape/></child>", "", 0},
        {"<child><shape><rect fill='#12345g'/></shape></child>", "Odd.pkg:2: \"#12345g\" is not a colour"},
        {"<child><shape><rect fill='#1234567'/></shape></child>", "Odd.pkg:2: \"#1234567\" is not a colour"},
        {"<child><shape><rect fill='0X'/></shape></child>", "Odd.pkg:2: \"0X\" is not a colour"},
    };
    for (const Case& c : cases) {
        const std::string xml = "<package><symbol class='a' frames='3'>\n" + c.child + "</symbol></package>";
        Package p;
        EXPECT_EQ(errorOf([&] { return Package::parse(xml, "Odd.pkg"); }, &p), c.error) << c.child;
        if (c.error.empty()) {
            // A key holds only the values that were written. In the case with the doubled key
            // frame the 4 belongs to the later key, so the child's first key has no x and reads as
            // 0 here.
            EXPECT_EQ(p.symbols[0].children[0].keys[0].x.value_or(0), c.x) << c.child;
        }
    }
}

TEST(Package, WholeNumbersReadInEveryFormANumberTakes) {
    // A symbol's frame count: plain digits, and every other form a number may be written in, its fraction cut.
    struct Case {
        // There are two kinds of refusal: text that is no number, and numbers that are no frame
        // count. 0 and -1 read well but are below one frame, and 2147483648, one past the largest
        // 32-bit int, gives an error and not a wrapped count.
        std::string frames, error;
        int count = 0;
    } cases[] = {
        {"7", "", 7},
        {"007", "", 7},
        {"+3", "", 3},
        {" 3", "", 3},
        {"3.9", "", 3},
        {"1e1", "", 10},
        {"999999999", "", 999999999},
        {"2147483647", "", 2147483647},
        {"2147483648", "Whole.pkg:1: \"2147483648\" is out of range (frames)"},
        {"0", "Whole.pkg:1: a symbol has at least one frame"},
        {"-1", "Whole.pkg:1: a symbol has at least one frame"},
        {"3a", "Whole.pkg:1: \"3a\" is not a number (frames)"},
        {"٣", "Whole.pkg:1: \"٣\" is not a number (frames)"},
        {"", "Whole.pkg:1: \"\" is not a number (frames)"},
    };
    for (const Case& c : cases) {
        const std::string xml = "<package><symbol class='a' frames='" + c.frames + "'/></package>";
        Package p;
        EXPECT_EQ(errorOf([&] { return Package::parse(xml, "Whole.pkg"); }, &p), c.error) << c.frames;
        if (c.error.empty()) {
            EXPECT_EQ(p.symbols[0].frames, c.count) << c.frames;
        }
    }
}

TEST(Package, TextsReadAsTheXmlLibraryReadsThem) {
    // Each case a file of its own: files with nothing unusual in them and files with tabs, line ends, CDATA,
    // references or markup in them must read alike.
    struct Case {
        // Raw field and label text, each followed by what must be read from it. A field takes its
        // first piece of text, so `a<!--c-->b` gives `a`, and blanks alone before a comment do not
        // count as one. In a field CRLF and a lone CR become `\n`; in a label each tab or line end
        // becomes one space.
        std::string field, fieldText, label, labelName;
    } cases[] = {
        {"a<!--c-->b", "a", "a\tb", "a b"},
        {"  <!--c-->  b ", "  b ", "it\"s", "it\"s"},
        {"<!--c-->", "", "x<y", "x<y"},
        {"x\r\ny\rz", "x\ny\nz", "n", "n"},
        {"<![CDATA[ <b> ]]>", " <b> ", "c\r\nd\ne", "c d e"},
        {"a &amp; b", "a & b", "&#233;t&#xE9;", "été"},
    };
    for (const Case& c : cases) {
        // The label stands in single quotes, so a case may hold a double quote but not a single
        // one.
        const std::string xml = "<package><symbol class='a'>\n<field name='f'>" + c.field + "</field><label name='" + c.label +
                                "'/></symbol></package>";
        Package p;
        // An assertion, because the lines below index into the package and a failed parse leaves
        // it empty.
        ASSERT_EQ(errorOf([&] { return Package::parse(xml, "Texts.pkg"); }, &p), "") << xml;
        EXPECT_EQ(p.symbols[0].fields[0].value.text, c.fieldText) << xml;
        EXPECT_EQ(p.symbols[0].labels[0].first, c.labelName) << xml;
    }
    // A declaration and comments around the root, and HTML written out again as the library writes it.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- a package -->\n<package main='m'>\n<symbol class='a'>\n"
        "<child><text><html><font color='#ff0000'>red</font> and <b>bold</b><br/></html></text></child>\n"
        "</symbol>\n</package>\n<!-- the end -->\n";
    const Package p = Package::parse(xml, "Html.pkg");
    EXPECT_EQ(p.mainClass, "m");
    // The declaration, the comment and the root element take up the first three lines.
    EXPECT_EQ(p.lineOf(p.symbols[0].offset), 4);
    // The `<html>` wrapper is dropped and the single quotes around the attribute come back as
    // double ones.
    EXPECT_EQ(p.symbols[0].children[0].text.text, "<font color=\"#ff0000\">red</font> and <b>bold</b><br/>");
}

TEST(Package, AFaultInTheMarkupIsNamedBeforeAnythingItHolds) {
    // A full matrix by itself, so the case that gives it twice fails only because the joined list
    // has 40 numbers.
    const std::string twenty = "1 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 1 0";
    struct Case {
        std::string xml, error;
    } cases[] = {
        // The unknown element comes first, but the file is not well formed.
        {"<package>\n<sprite/>\n<symbol class='a'>\n</package>\n", "Faults.pkg:4: Start-end tags mismatch"},
        {"<package>\n<sprite/>\n<symbol class='a'/>\n</package>\n", "Faults.pkg:2: unknown element <sprite> in <package>"},
        // Two matrix attributes make one list of numbers.
        {"<package><symbol class='a'><child><shape/><filters><colorMatrix matrix='" + twenty + "' matrix='" + twenty +
             "'/></filters></child></symbol></package>",
         "Faults.pkg:1: a colour matrix has 20 numbers"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf([&] { return Package::parse(c.xml, "Faults.pkg"); }), c.error) << c.xml;
}

TEST(Package, ItsTextsAndLinesStayWhenTheBytesAreReusedAndThePackageMoves) {
    const std::string xml = "<package main='first'>\n<symbol class='a.B'>\n<label name='start'/></symbol></package>";
    auto bytes = bytesOf(xml);
    // Refilling the buffer at its old size keeps its memory in place, so a text still pointing
    // into it would read as line ends, and lines counted from it later would come out wrong.
    Package moved = Package::parseInPlace(bytes, "Kept.pkg");
    // The loader's buffer is reused for the next file.
    bytes.assign(xml.size(), '\n');
    Package p = std::move(moved);
    EXPECT_EQ(p.mainClass, "first");
    ASSERT_TRUE(p.symbol("a.B"));
    EXPECT_EQ(p.symbol("a.B")->labels[0].first, "start");
    EXPECT_EQ(p.lineOf(p.symbol("a.B")->offset), 2);
    // An offset just past the last byte is allowed and gives the last line.
    EXPECT_EQ(p.where(xml.size(), "end"), "Kept.pkg:3: end");
    // Class names are matched with case: `a.B` exists, `a.b` does not.
    EXPECT_FALSE(p.symbol("a.b"));
}

TEST(Package, EachFileReadsAloneWhateverWasReadBefore) {
    // The first file is far bigger than the last, so symbols or children left over from it would
    // show up in the small one.
    std::string large = "<package main='large'>";
    for (int i = 0; i < 50; ++i)
        large += "<symbol class='s" + std::to_string(i) + "'><child name='c'><shape><rect w='1'/></shape></child></symbol>";
    large += "</package>";
    const std::string broken = "<package><symbol class='x'><child name='d'/></symbol></package>";
    const std::string small = "<package main='small'><symbol class='t'><label name='l'/></symbol></package>";
    EXPECT_EQ(Package::parse(large, "Large.pkg").symbols.size(), 50u);
    // This parse stops inside a child, with a symbol already begun, before the last file is read.
    EXPECT_EQ(errorOf([&] { return Package::parse(broken, "Broken.pkg"); }), "Broken.pkg:1: a child needs a symbol, shape, text or image");
    auto bytes = bytesOf(small);
    const Package p = Package::parseInPlace(bytes, "Small.pkg");
    EXPECT_EQ(p.mainClass, "small");
    ASSERT_EQ(p.symbols.size(), 1u);
    EXPECT_EQ(p.symbols[0].className, "t");
    // The symbol has only a label, so a child here could only come from an earlier file.
    EXPECT_TRUE(p.symbols[0].children.empty());
    EXPECT_FALSE(p.symbol("s0"));
}

}  // namespace
}  // namespace rt
