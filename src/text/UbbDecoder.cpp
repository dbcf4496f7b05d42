#include "src/text/UbbDecoder.hpp"

#include <algorithm>
#include <string_view>

namespace lorvane::text {
namespace {

// ECMAScript's "." stops at line breaks, which keeps every span on one line.
constexpr auto FLAGS = std::regex::ECMAScript | std::regex::icase;

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool isImageSpecChar(char c) { return isWordChar(c) || c == '.' || c == ','; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// Whether `text` holds `tag` (lower case) at `at`, in any letter case.
bool tagAt(std::string_view text, std::size_t at, std::string_view tag) {
    if (at + tag.size() > text.size()) return false;
    for (std::size_t i = 0; i < tag.size(); ++i)
        if (lower(text[at + i]) != tag[i]) return false;
    return true;
}

/// The first position at or after a given one that `find` gives (the text's size for none). The last
/// answer is reused while it still holds, so the searches of one pass, whose starts mostly grow, read a
/// long line of unpaired tags once instead of once per tag.
template <class Find>
class NextMatch {
public:
    explicit NextMatch(Find find) : _find(std::move(find)) {}

    std::size_t operator()(std::size_t from) {
        if (_from <= from && _at >= from) return _at;
        _from = from;
        return _at = _find(from);
    }

private:
    Find _find;
    std::size_t _from = std::string::npos;
    std::size_t _at = 0;
};

/// `tag` starts with a character that has no letter case.
auto nextTag(std::string_view text, std::string_view tag) {
    return NextMatch([text, tag](std::size_t from) {
        for (std::size_t at = text.find(tag[0], from); at != std::string_view::npos; at = text.find(tag[0], at + 1))
            if (tagAt(text, at, tag)) return at;
        return text.size();
    });
}
auto nextLineBreak(std::string_view text) {
    return NextMatch([text](std::size_t from) { return std::min(text.find_first_of("\n\r", from), text.size()); });
}

/// One pass of a span rule: the opening tag, a head, "]", the shortest span X of at least `minLength`
/// characters, the closing tag, all on one line; `write` appends what the whole becomes. `headEnd`
/// gives the position of the "]" that ends the head read from a position (the text's size for none).
template <class HeadEnd, class Write>
std::string spanPass(const std::string& text, std::string_view open, std::string_view close, std::size_t minLength,
                     HeadEnd headEnd, Write write) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    auto closing = nextTag(text, close);
    auto lineBreak = nextLineBreak(text);
    std::size_t copied = 0;
    for (std::size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1)) {
        if (!tagAt(text, at, open)) continue;
        const std::size_t head = at + open.size();
        const std::size_t bracket = headEnd(text, head, lineBreak);
        if (bracket >= text.size()) continue;
        const std::size_t span = bracket + 1;
        const std::size_t lineEnd = lineBreak(span);
        if (span + minLength > lineEnd) continue;
        // The closing tag holds no line break, so it is on the line when it starts before its end.
        const std::size_t closeAt = closing(span + minLength);
        if (closeAt >= lineEnd) continue;
        out.append(text, copied, at - copied);
        const std::string_view all(text);
        write(out, all.substr(head, bracket - head), all.substr(span, closeAt - span));
        copied = closeAt + close.size();
        at = copied - 1;
    }
    out.append(text, copied);
    return out;
}

/// No head: the "]" follows the tag name at once.
template <class LineBreak>
std::size_t noHead(const std::string& text, std::size_t at, LineBreak&) {
    return at < text.size() && text[at] == ']' ? at : text.size();
}

/// Removes every "<" ... ">" with at least one character between them.
std::string removeRawTags(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        const std::size_t end = text.find('>', at + 1);
        if (end == std::string::npos) break;  // no later "<" closes either
        if (end == at + 1) continue;
        out.append(text, copied, at - copied);
        copied = end + 1;
        at = end;
    }
    out.append(text, copied);
    return out;
}

std::string simpleSpan(const std::string& text, std::string_view name, std::size_t minLength) {
    const std::string open = "[" + std::string(name);
    const std::string close = "[/" + std::string(name) + "]";
    return spanPass(text, open, close, minLength, [](const std::string& t, std::size_t at, auto& lineBreak) {
        return noHead(t, at, lineBreak);
    }, [&](std::string& out, std::string_view, std::string_view x) {
        out.append("<").append(name).append(">").append(x).append("</").append(name).append(">");
    });
}

}  // namespace

const std::regex UbbDecoder::patternHtml{"<[^>]+>", FLAGS};
const std::regex UbbDecoder::patternColor{R"(\[color=(#?\w+)\](.+?)\[/color\])", FLAGS};
const std::regex UbbDecoder::patternEvent{R"(\[event=(.+?)\](.+?)\[/event\])", FLAGS};
const std::regex UbbDecoder::patternBold{R"(\[b\](.*?)\[/b\])", FLAGS};
const std::regex UbbDecoder::patternItalic{R"(\[i\](.+?)\[/i\])", FLAGS};
const std::regex UbbDecoder::patternUnderline{R"(\[u\](.+?)\[/u\])", FLAGS};
const std::regex UbbDecoder::patternNewline{R"(\\[nr])", FLAGS};
const std::regex UbbDecoder::patternImage{R"(\[img=([\w.,]+)/\])", FLAGS};

// The passes match what the patterns above describe, scanned by hand: the standard regex engine
// recurses once per character of a span, which a long language text turns into a stack overflow.
std::string UbbDecoder::decode(const std::string& text) {
    std::string html = removeRawTags(text);

    html = spanPass(
        html, "[color=", "[/color]", 1,
        [](const std::string& t, std::size_t at, auto&) {
            std::size_t end = at < t.size() && t[at] == '#' ? at + 1 : at;
            const std::size_t word = end;
            while (end < t.size() && isWordChar(t[end])) ++end;
            return end > word && end < t.size() && t[end] == ']' ? end : t.size();
        },
        [](std::string& out, std::string_view colour, std::string_view x) {
            out.append("<font color=\"").append(colour).append("\">").append(x).append("</font>");
        });

    auto keyEnd = nextTag(html, "]");
    html = spanPass(
        html, "[event=", "[/event]", 1,
        [&keyEnd](const std::string& t, std::size_t at, auto& lineBreak) {
            // The shortest key: up to the first "]" after at least one character, on the same line.
            const std::size_t end = keyEnd(at + 1);
            return end < t.size() && lineBreak(at) >= end ? end : t.size();
        },
        [](std::string& out, std::string_view key, std::string_view x) {
            out.append("<a href=\"event:").append(key).append("\">").append(x).append("</a>");
        });

    html = simpleSpan(html, "b", 0);
    html = simpleSpan(html, "i", 1);
    html = simpleSpan(html, "u", 1);

    std::string out;
    out.reserve(html.size());
    std::size_t copied = 0;
    for (std::size_t at = html.find('\\'); at != std::string::npos; at = html.find('\\', at + 1)) {
        if (at + 1 >= html.size() || (lower(html[at + 1]) != 'n' && lower(html[at + 1]) != 'r')) continue;
        out.append(html, copied, at - copied).append("<br>");
        copied = at + 2;
        ++at;
    }
    out.append(html, copied);
    return out;
}

std::optional<UbbDecoder::ImageTag> UbbDecoder::findImage(std::string_view text) {
    constexpr std::string_view OPEN = "[img=", CLOSE = "/]";
    for (std::size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
        if (!tagAt(text, at, OPEN)) continue;
        // A SPEC holds no "[", so the runs read from two tags never overlap.
        std::size_t end = at + OPEN.size();
        while (end < text.size() && isImageSpecChar(text[end])) ++end;
        if (end == at + OPEN.size() || text.substr(end, CLOSE.size()) != CLOSE) continue;
        const std::size_t specStart = at + OPEN.size();
        return ImageTag{at, end + CLOSE.size() - at, std::string(text.substr(specStart, end - specStart))};
    }
    return std::nullopt;
}

}  // namespace lorvane::text
