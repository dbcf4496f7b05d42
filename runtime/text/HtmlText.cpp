/*
 * Converts HTML text to StyledText and back. Parsing walks the characters once: tagAt and entityAt
 * recognise the markup, and Reader keeps a stack of formats whose top applies to each character
 * added. Closing a paragraph only notes a pending break, which is written when more content
 * follows, so a closing tag at the very end adds no mark. Writing goes from paragraphs to links to
 * runs of equal format, and a run names font attributes only where they differ from the
 * paragraph's first character. A "<" or "&" that starts no comment, tag or entity is kept as text.
 */
#include "runtime/text/HtmlText.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "runtime/core/Value.hpp"

namespace rt {
namespace {

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f';
}

// An entity at `i` (which holds "&"): the characters it stands for and its length, or none for a
// stray "&".
std::optional<std::pair<std::u32string, std::size_t>> entityAt(const std::u32string& s, std::size_t i) {
    std::size_t semi = s.find(U';', i + 1);
    // Up to nine characters may stand between the two signs, enough for &#x10FFFF; whose semicolon
    // is 9 places after the ampersand. With a semicolon farther away the ampersand is ordinary
    // text.
    if (semi == std::u32string::npos || semi - i > 10) return std::nullopt;
    std::string name;
    for (std::size_t k = i + 1; k < semi; ++k) {
        if (s[k] > 0x7F) return std::nullopt;
        name.push_back(static_cast<char>(s[k]));
    }
    std::size_t len = semi - i + 1;
    std::string n = asciiLower(name);
    if (n == "lt") return std::pair{std::u32string(U"<"), len};
    if (n == "gt") return std::pair{std::u32string(U">"), len};
    if (n == "amp") return std::pair{std::u32string(U"&"), len};
    if (n == "quot") return std::pair{std::u32string(U"\""), len};
    if (n == "apos") return std::pair{std::u32string(U"'"), len};
    if (n == "nbsp") return std::pair{std::u32string(U"\u00A0"), len};
    if (n.size() > 1 && n[0] == '#') {
        // The name is already in lower case, so &#X41; is read as hex too: 0x41 is 65, the letter
        // A, with a length of 6.
        bool hex = n[1] == 'x';
        std::string digits = n.substr(hex ? 2 : 1);
        if (digits.empty()) return std::nullopt;
        for (char c : digits)
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(c))
                      : std::isdigit(static_cast<unsigned char>(c))))
                return std::nullopt;
        unsigned long code = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
        if (code == 0 || code > 0x10FFFF) return std::nullopt;
        return std::pair{std::u32string(1, static_cast<char32_t>(code)), len};
    }
    return std::nullopt;
}

std::u32string decodeEntities(const std::u32string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == U'&')
            if (auto e = entityAt(s, i)) {
                out += e->first;
                // The loop adds one more, so this lands on the character after the semicolon.
                i += e->second - 1;
                continue;
            }
        out.push_back(s[i]);
    }
    return out;
}

// Takes up to eight hex digits, bare or after "#" or "0x". Three digits are doubled, so #1AF is
// 0x11AAFF; of eight the mask cuts off the first two, so 0xFF336699 gives 0x336699. A character
// that is no hex digit gives none, and the caller keeps the colour it had.
std::optional<std::uint32_t> parseColor(std::string v) {
    std::size_t start = 0;
    if (!v.empty() && v[0] == '#')
        start = 1;
    else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
        start = 2;
    std::string hex = v.substr(start);
    if (hex.empty() || hex.size() > 8) return std::nullopt;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    return static_cast<std::uint32_t>(std::strtoul(hex.c_str(), nullptr, 16)) & 0xFFFFFF;
}

// Reads the leading number and ignores what follows it, so "12px" is 12; text with no number at
// its start gives none.
std::optional<double> parseNumber(const std::string& v) {
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    if (end == v.c_str()) return std::nullopt;
    return d;
}

// The layout draws no font smaller than one point. Sizes are written absolutely, and a written size
// with a sign would read back as relative: one below a point is one point, read or written.
double visibleSize(double size) {
    return std::max(MIN_FONT_SIZE, size);
}

std::optional<bool> parseFlag(const std::string& v) {
    auto l = asciiLower(v);
    if (l == "1" || l == "true" || l == "yes") return true;
    if (l == "0" || l == "false" || l == "no") return false;
    return std::nullopt;
}

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    bool selfClosing = false;
    std::vector<std::pair<std::string, std::string>> attributes;  // names in lower case, values decoded

    [[nodiscard]] std::optional<std::string> attribute(std::string_view n) const {
        for (auto& [k, v] : attributes)
            if (k == n) return v;
        return std::nullopt;
    }
};

// A tag at `i` (which holds "<"): the tag and the index after its ">", or none when what follows is
// no tag (a stray "<" reads as text).
std::optional<std::pair<Tag, std::size_t>> tagAt(const std::u32string& s, std::size_t i) {
    std::size_t k = i + 1;
    Tag tag;
    if (k < s.size() && s[k] == U'/') {
        tag.closing = true;
        ++k;
    }
    auto isNameChar = [](char32_t c) {
        return c < 0x80 && (std::isalnum(static_cast<int>(c)) || c == U'-' || c == U'_' || c == U':');
    };
    // A letter must follow directly, so "a < b" and "<3" stay text. The check against 0x80 comes
    // first because isalpha is not defined for larger character values.
    if (k >= s.size() || s[k] >= 0x80 || !std::isalpha(static_cast<int>(s[k]))) return std::nullopt;
    while (k < s.size() && isNameChar(s[k]))
        tag.name.push_back(static_cast<char>(std::tolower(static_cast<int>(s[k++]))));
    while (true) {
        while (k < s.size() && isSpace(s[k])) ++k;
        // Input that ends before the ">" is no tag, and the caller then keeps the "<" as text.
        if (k >= s.size()) return std::nullopt;
        if (s[k] == U'>') return std::pair{tag, k + 1};
        if (s[k] == U'/') {
            tag.selfClosing = true;
            ++k;
            continue;
        }
        std::string name;
        while (k < s.size() && !isSpace(s[k]) && s[k] != U'=' && s[k] != U'>' && s[k] != U'/')
            name.push_back(static_cast<char>(s[k] < 0x80 ? std::tolower(static_cast<int>(s[k])) : '?')), ++k;
        if (name.empty()) return std::nullopt;
        while (k < s.size() && isSpace(s[k])) ++k;
        std::u32string value;
        if (k < s.size() && s[k] == U'=') {
            ++k;
            while (k < s.size() && isSpace(s[k])) ++k;
            if (k < s.size() && (s[k] == U'"' || s[k] == U'\'')) {
                // A quoted value runs to the next quote of the same kind, so it may hold ">" and
                // the other quote; without a closing one the whole tag is read as text.
                char32_t quote = s[k++];
                std::size_t close = s.find(quote, k);
                if (close == std::u32string::npos) return std::nullopt;
                value = s.substr(k, close - k);
                k = close + 1;
            } else {
                while (k < s.size() && !isSpace(s[k]) && s[k] != U'>') value.push_back(s[k++]);
            }
        }
        tag.attributes.emplace_back(name, charsToUtf8(decodeEntities(value)));
    }
}

// Builds the styled text in one pass and is good for one use, as read moves the result out. A
// frame holds the full format at its depth, not just the change, so closing a tag returns to the
// format below by dropping frames. The bottom frame holds the defaults and is never dropped, so
// current() always has a format to give.
class Reader {
public:
    Reader(const TextFormat& defaults, bool condenseWhite) : _condense(condenseWhite) {
        _stack.push_back({"", defaults});
        startParagraph();
    }

    StyledText read(const std::u32string& s) {
        for (std::size_t i = 0; i < s.size();) {
            char32_t c = s[i];
            if (c == U'<') {
                if (s.compare(i, 4, U"<!--") == 0) {
                    std::size_t end = s.find(U"-->", i + 4);
                    i = end == std::u32string::npos ? s.size() : end + 3;
                    continue;
                }
                if (auto tag = tagAt(s, i)) {
                    handle(tag->first);
                    i = tag->second;
                    continue;
                }
            }
            if (c == U'&')
                if (auto e = entityAt(s, i)) {
                    // A line break written as an entity is one as well: the text's only break is the mark.
                    for (char32_t x : e->first) {
                        // Characters from entities do not pass through addRaw, so with white space
                        // condensed an &#32; is still kept, even right after another space.
                        if (x == U'\n' || x == U'\r') lineBreak();
                        else addChar(x);
                    }
                    i += e->second;
                    continue;
                }
            // CR LF counts as one break: the CR is stepped over and the LF that is left turns into
            // a CR, the one form addRaw looks for.
            if (c == U'\r' && i + 1 < s.size() && s[i + 1] == U'\n') ++i;
            addRaw(s[i] == U'\n' ? U'\r' : s[i]);
            ++i;
        }
        finishParagraphs();
        return std::move(_out);
    }

private:
    struct Frame {
        std::string tag;
        TextFormat format;
    };

    const TextFormat& current() const { return _stack.back().format; }

    void push(const std::string& tag, const TextFormat& f) {
        _stack.push_back({tag, f});
        // A tag after a closed paragraph (the next paragraph's TEXTFORMAT) leaves that paragraph's mark.
        if (!_paragraphHasText && !_pendingBreak) _markFormat = f;
    }

    // Closes the innermost open tag of this name together with those opened inside it: in
    // <b><i>x</b>y the y is neither bold nor italic. With no such tag open nothing changes, and
    // index 0, the defaults, is out of reach.
    void pop(const std::string& tag) {
        for (std::size_t k = _stack.size(); k-- > 1;)
            if (_stack[k].tag == tag) {
                _stack.resize(k);
                return;
            }
    }

    void startParagraph() {
        _paragraphHasText = false;
        _markFormat = current();
    }

    // Ends the paragraph now being read with its mark.
    void breakParagraph(bool fromBreakTag) {
        // The mark's format follows the cause: a break in the text uses the format now in force, a
        // closed paragraph that of its last character, and one without text the format remembered
        // in _markFormat, since its own frame may already be popped.
        const TextFormat& mark = fromBreakTag        ? current()
                                 : _paragraphHasText ? _out.formatAt(_out.size() - 1)
                                                     : _markFormat;
        _out.append(PARAGRAPH_MARK, mark);
        _pendingBreak = false;
        startParagraph();
    }

    void addChar(char32_t c) {
        if (_pendingBreak) breakParagraph(false);
        _out.append(c, current());
        _paragraphHasText = true;
        _lastWasSpace = false;
    }

    // With condensing on, a run of white space becomes a single space, and a CR in it is such
    // white space, not a break; otherwise a CR ends the paragraph.
    void addRaw(char32_t c) {
        if (_condense && isSpace(c)) {
            if (!_lastWasSpace) addChar(U' ');
            // Set after addChar, which clears the flag.
            _lastWasSpace = true;
            return;
        }
        if (c == U'\r') return lineBreak();
        addChar(c);
    }

    // A break in the text (CR, LF, <br>): ends a paragraph closed before it, then the current one.
    void lineBreak() {
        if (_pendingBreak) breakParagraph(false);
        breakParagraph(true);
    }

    void openParagraph(const Tag& tag, bool bullet) {
        // No break is added at the start of the text or right after a mark, so a<br><p>b has one
        // mark and not two. A paragraph that was closed but still lacks its mark gets it here,
        // with or without text.
        if ((!_out.empty() && _out.chars().back() != PARAGRAPH_MARK) || _pendingBreak) breakParagraph(false);
        TextFormat f = current();
        if (auto a = tag.attribute("align"))
            if (auto align = textAlignFromName(*a)) f.align = align;
        f.bullet = bullet;
        // A paragraph element is a block unless it says otherwise.
        auto display = tag.attribute("display");
        f.display = display ? *display : "block";
        push(tag.name, f);
        _markFormat = f;
    }

    void handle(const Tag& tag) {
        const std::string& n = tag.name;
        if (tag.closing) {
            if (n == "p" || n == "li") {
                pop(n);
                // The mark waits until something follows: <p>a</p><p>b</p> gives one mark, between
                // a and b.
                _pendingBreak = true;
            } else {
                pop(n);
            }
            return;
        }
        if (n == "br") return lineBreak();
        if (n == "p" || n == "li") {
            openParagraph(tag, n == "li");
            // An empty <p/> still counts as a paragraph; its format stays in _markFormat for the
            // mark written later.
            if (tag.selfClosing) pop(n), _pendingBreak = true;
            return;
        }
        TextFormat f = current();
        if (n == "b")
            f.bold = true;
        else if (n == "i")
            f.italic = true;
        else if (n == "u")
            f.underline = true;
        else if (n == "font")
            fontAttributes(tag, f);
        else if (n == "a") {
            f.url = tag.attribute("href").value_or("");
            f.target = tag.attribute("target").value_or("");
        } else if (n == "textformat") {
            textFormatAttributes(tag, f);
        } else {
            return;  // other tags are left out, their content kept
        }
        // A self-closing tag has no content to style and no closing tag that would pop its frame.
        if (!tag.selfClosing) push(n, f);
    }

    static void fontAttributes(const Tag& tag, TextFormat& f) {
        if (auto face = tag.attribute("face"); face && !face->empty()) f.font = *face;
        if (auto size = tag.attribute("size"))
            if (auto v = parseNumber(*size)) {
                // A leading sign makes the size relative to the one in force: "+2" on 12 gives 14,
                // while "-20" gives -8, which is raised to the smallest size.
                bool relative = !size->empty() && ((*size)[0] == '+' || (*size)[0] == '-');
                f.size = visibleSize(relative ? f.size.value_or(12) + *v : *v);
            }
        if (auto color = tag.attribute("color"))
            if (auto v = parseColor(*color)) f.color = v;
        if (auto spacing = tag.attribute("letterspacing"))
            if (auto v = parseNumber(*spacing)) f.letterSpacing = v;
        if (auto kerning = tag.attribute("kerning"))
            if (auto v = parseFlag(*kerning)) f.kerning = v;
    }

    static void textFormatAttributes(const Tag& tag, TextFormat& f) {
        // A missing or unreadable attribute leaves the inherited value alone.
        auto number = [&](const char* name, std::optional<double>& into) {
            if (auto a = tag.attribute(name))
                if (auto v = parseNumber(*a)) into = v;
        };
        number("leftmargin", f.leftMargin);
        number("rightmargin", f.rightMargin);
        number("indent", f.indent);
        number("blockindent", f.blockIndent);
        number("leading", f.leading);
        if (auto tabs = tag.attribute("tabstops")) {
            std::vector<double> stops;
            std::size_t start = 0;
            // The bound includes the size, so an empty last part is still looked at and ends the
            // loop. Parts without a number are skipped: "36,,72" gives 36 and 72, and an empty
            // attribute clears the inherited stops.
            while (start <= tabs->size()) {
                std::size_t comma = tabs->find(',', start);
                std::string part =
                    tabs->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (auto v = parseNumber(part)) stops.push_back(*v);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            f.tabStops = stops;
        }
    }

    // A paragraph's alignment, margins, indents and leading are those of its first character.
    void finishParagraphs() {
        for (int start = 0; start < _out.size();) {
            int end = _out.paragraphEnd(start);
            _out.overlayParagraph(start + 1, end, _out.formatAt(start));
            start = end;
        }
    }

    std::vector<Frame> _stack;
    StyledText _out;
    bool _condense;
    bool _pendingBreak = false;
    bool _paragraphHasText = false;
    bool _lastWasSpace = false;
    TextFormat _markFormat;
};

std::string colorText(std::uint32_t c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", c & 0xFFFFFFu);
    return buf;
}

// Apostrophes stay as they are in double-quoted attribute values.
std::string escapeChars(std::string_view v, bool apostrophe) {
    std::string out;
    for (char c : v) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                if (apostrophe) {
                    out += "&apos;";
                    break;
                }
                [[fallthrough]];
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::string attributeText(std::string_view v) {
    return escapeChars(v, false);
}

// Without a format to compare with, all five attributes are written; with one, only those that
// differ from it. An unset value and a set one count as different even when both print the same,
// as with an unset size and 12.
std::string fontAttributesOf(const TextFormat& f, const TextFormat* relativeTo) {
    std::string out;
    auto differs = [&](auto member) { return !relativeTo || f.*member != relativeTo->*member; };
    if (differs(&TextFormat::font)) out += " FACE=\"" + attributeText(f.font.value_or("")) + "\"";
    if (differs(&TextFormat::size)) out += " SIZE=\"" + numberToString(visibleSize(f.size.value_or(12))) + "\"";
    if (differs(&TextFormat::color)) out += " COLOR=\"" + colorText(f.color.value_or(0)) + "\"";
    if (differs(&TextFormat::letterSpacing))
        out += " LETTERSPACING=\"" + numberToString(f.letterSpacing.value_or(0)) + "\"";
    if (differs(&TextFormat::kerning))
        out += std::string(" KERNING=\"") + (f.kerning.value_or(false) ? "1" : "0") + "\"";
    return out;
}

// Each attribute is written, unset ones as 0 or, for tab stops, as an empty list, so reading the
// tag back overrides whatever was inherited from outside it.
std::string textFormatTag(const TextFormat& f) {
    std::string tabs;
    for (double t : f.tabStops.value_or(std::vector<double>{})) {
        if (!tabs.empty()) tabs += ',';
        tabs += numberToString(t);
    }
    return "<TEXTFORMAT LEFTMARGIN=\"" + numberToString(f.leftMargin.value_or(0)) + "\" RIGHTMARGIN=\"" +
           numberToString(f.rightMargin.value_or(0)) + "\" INDENT=\"" + numberToString(f.indent.value_or(0)) +
           "\" BLOCKINDENT=\"" + numberToString(f.blockIndent.value_or(0)) + "\" LEADING=\"" +
           numberToString(f.leading.value_or(0)) + "\" TABSTOPS=\"" + tabs + "\">";
}

void upper(std::string& s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

StyledText HtmlText::parse(std::string_view html, const TextFormat& defaults, bool condenseWhite) {
    Reader reader(defaults, condenseWhite);
    return reader.read(utf8ToChars(html));
}

std::string HtmlText::escape(std::string_view plain) {
    return escapeChars(plain, true);
}

// For each paragraph, nests TEXTFORMAT, P or LI, FONT, A and the run's tags in this order. A mark
// is not written as a character; the end of the paragraph element stands for it. The text "a" with
// a mark after it gives two paragraphs, the second empty, and reading these back gives one mark
// again.
std::string HtmlText::write(const StyledText& text) {
    std::string out;
    const auto& chars = text.chars();
    for (int start = 0; start <= text.size();) {
        int end = text.paragraphEnd(start);
        int contentEnd = end > start && chars[end - 1] == PARAGRAPH_MARK ? end - 1 : end;
        // The trailing empty paragraph after a final mark takes that mark's format.
        int formatIndex = start < text.size() ? start : start - 1;
        if (formatIndex < 0) break;
        const TextFormat& first = text.formatAt(formatIndex);
        std::string paragraphTag = first.bullet.value_or(false) ? "LI" : "P";
        std::string align = textAlignName(first.align.value_or(TextAlign::Left));
        upper(align);
        const std::string display = first.display.value_or("block");
        out += textFormatTag(first) + "<" + paragraphTag + " ALIGN=\"" + align + "\"" +
               (display == "block" ? "" : " DISPLAY=\"" + attributeText(display) + "\"") + "><FONT" +
               fontAttributesOf(first, nullptr) + ">";

        for (int i = start; i < contentEnd;) {
            const TextFormat& linkFormat = text.formatAt(i);
            std::string url = linkFormat.url.value_or(""), target = linkFormat.target.value_or("");
            int linkEnd = i;
            // A link spans all neighbouring characters with the same address and target, whatever
            // their fonts, so a link with several formats stays one A element.
            while (linkEnd < contentEnd && text.formatAt(linkEnd).url.value_or("") == url &&
                   text.formatAt(linkEnd).target.value_or("") == target)
                ++linkEnd;
            if (!url.empty())
                out += "<A HREF=\"" + attributeText(url) + "\" TARGET=\"" + attributeText(target) + "\">";
            for (int r = i; r < linkEnd;) {
                int runEnd = r + 1;
                while (runEnd < linkEnd && text.sameFormat(r, runEnd)) ++runEnd;
                const TextFormat& f = text.formatAt(r);
                // Compared with the paragraph's first character, whose values the outer FONT
                // already gives. Bold, italic and underline have no such outer tag and are written
                // for each run that has them.
                std::string font = fontAttributesOf(f, &first);
                std::string open, close;
                if (!font.empty()) open += "<FONT" + font + ">", close = "</FONT>" + close;
                if (f.bold.value_or(false)) open += "<B>", close = "</B>" + close;
                if (f.italic.value_or(false)) open += "<I>", close = "</I>" + close;
                if (f.underline.value_or(false)) open += "<U>", close = "</U>" + close;
                out += open + escape(charsToUtf8(std::u32string_view(chars).substr(r, runEnd - r))) + close;
                r = runEnd;
            }
            if (!url.empty()) out += "</A>";
            i = linkEnd;
        }
        out += "</FONT></" + paragraphTag + "></TEXTFORMAT>";
        // The end of the text stops the loop unless a mark was just there; then one more round,
        // with start at the text's size, writes the empty last paragraph.
        if (end >= text.size() && !(end > start && chars[end - 1] == PARAGRAPH_MARK)) break;
        start = end;
    }
    return out;
}

}  // namespace rt
