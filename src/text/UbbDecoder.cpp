#include "src/text/UbbDecoder.hpp"

namespace lorvane::text {
namespace {

// ECMAScript's "." stops at line breaks, which keeps every span on one line.
constexpr auto FLAGS = std::regex::ECMAScript | std::regex::icase;

}  // namespace

const std::regex UbbDecoder::patternHtml{"<[^>]+>", FLAGS};
const std::regex UbbDecoder::patternColor{R"(\[color=(#?\w+)\](.+?)\[/color\])", FLAGS};
const std::regex UbbDecoder::patternEvent{R"(\[event=(.+?)\](.+?)\[/event\])", FLAGS};
const std::regex UbbDecoder::patternBold{R"(\[b\](.*?)\[/b\])", FLAGS};
const std::regex UbbDecoder::patternItalic{R"(\[i\](.+?)\[/i\])", FLAGS};
const std::regex UbbDecoder::patternUnderline{R"(\[u\](.+?)\[/u\])", FLAGS};
const std::regex UbbDecoder::patternNewline{R"(\\[nr])", FLAGS};
const std::regex UbbDecoder::patternImage{R"(\[img=([\w.,]+)/\])", FLAGS};

std::string UbbDecoder::decode(const std::string& text) {
    std::string html = std::regex_replace(text, patternHtml, "");
    html = std::regex_replace(html, patternColor, "<font color=\"$1\">$2</font>");
    html = std::regex_replace(html, patternEvent, "<a href=\"event:$1\">$2</a>");
    html = std::regex_replace(html, patternBold, "<b>$1</b>");
    html = std::regex_replace(html, patternItalic, "<i>$1</i>");
    html = std::regex_replace(html, patternUnderline, "<u>$1</u>");
    return std::regex_replace(html, patternNewline, "<br>");
}

}  // namespace lorvane::text
