/*
 * Turns the event links in a text field's HTML into tappable words and tracks which of them were
 * tapped. A change is made by scanning the HTML for links, replacing some and writing the whole
 * string back, so the target attribute carries the state from one call to the next. Setup
 * normalises the links and attaches a listener; a tap passes through it to the marking step and
 * then to the caller's callback. Resetting, counting and blinking later work on the same targets,
 * and blinking puts the saved HTML back after each flash.
 */
#include "src/data/games/TextClick.hpp"

#include <algorithm>
#include <cctype>
#include <functional>

#include "runtime/display/Graphics.hpp"
#include "runtime/event/TextEvent.hpp"
#include "runtime/text/HtmlText.hpp"
#include "src/Global.hpp"
#include "src/display/ButtonControlHelp.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/text/FillText.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::data::games {
namespace {

using Fields = std::vector<rt::Ptr<rt::TextField>>;

using Link = TextClick::Link;

/// The five entities the field writes, back to characters.
std::string unescape(const std::string& html) {
    static const std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    // A single pass that never rescans its own output, so "&amp;lt;" becomes "&lt;" and not "<".
    // An ampersand that starts none of the listed entities is copied as it stands.
    for (std::size_t i = 0; i < html.size();) {
        bool done = false;
        if (html[i] == '&')
            for (const auto& [entity, c] : entities)
                if (html.compare(i, entity.size(), entity) == 0) {
                    out += c;
                    i += entity.size();
                    done = true;
                    break;
                }
        if (!done) out += html[i++];
    }
    return out;
}

bool startsWithNoCase(const std::string& s, std::size_t at, std::string_view what) {
    // Too few bytes left is simply no match, so callers may probe right up to the end. The casts
    // below are needed because tolower is undefined for negative values, which bytes of UTF-8 text
    // can be where char is signed.
    if (at + what.size() > s.size()) return false;
    for (std::size_t i = 0; i < what.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[at + i])) !=
            std::tolower(static_cast<unsigned char>(what[i])))
            return false;
    return true;
}

std::size_t findNoCase(const std::string& s, std::string_view what, std::size_t from) {
    // The bound is a sum because s.size() - what.size() would wrap around to a huge number when
    // the string is shorter than the pattern.
    for (std::size_t i = from; i + what.size() <= s.size(); ++i)
        if (startsWithNoCase(s, i, what)) return i;
    return std::string::npos;
}

/// The value of attribute `name` in the tag text `tag` (quoted either way or bare), or none.
std::optional<std::string> attribute(const std::string& tag, std::string_view name) {
    for (std::size_t at = findNoCase(tag, name, 0); at != std::string::npos;
         at = findNoCase(tag, name, at + 1)) {
        // The name must follow white space, so a search for "href" passes over the end of
        // "data-href" and goes on behind it.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        std::size_t i = at + name.size();
        while (i < tag.size() && tag[i] == ' ') ++i;
        // A name with no "=" after it is no attribute with a value; the search continues from the
        // next character.
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && tag[i] == ' ') ++i;
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
            // The value ends at the same kind of quote that opened it, so the other kind may occur
            // inside. Without a closing quote the attribute counts as absent.
            const std::size_t close = tag.find(tag[i], i + 1);
            if (close == std::string::npos) return std::nullopt;
            return tag.substr(i + 1, close - i - 1);
        }
        std::size_t e = i;
        while (e < tag.size() && !std::isspace(static_cast<unsigned char>(tag[e])) && tag[e] != '>') ++e;
        return tag.substr(i, e - i);
    }
    return std::nullopt;
}

// Splits "<B><I>word</I></B>" into open "<B><I>", visible "word" and close "</I></B>". Each early
// return leaves `simple` false, and setup, marking and resetting then pass the link over, because
// rebuilding it from the three parts would lose content.
void splitContent(Link& link) {
    const std::string& c = link.content;
    std::size_t i = 0;
    while (i < c.size() && c[i] == '<' && i + 1 < c.size() && c[i + 1] != '/') {
        const std::size_t e = c.find('>', i);
        if (e == std::string::npos) return;
        i = e + 1;
    }
    link.open = c.substr(0, i);
    const std::size_t textEnd = c.find('<', i);
    link.visible = c.substr(i, textEnd == std::string::npos ? std::string::npos : textEnd - i);
    std::size_t j = textEnd == std::string::npos ? c.size() : textEnd;
    const std::size_t closeBegin = j;
    while (j < c.size()) {
        // Only closing tags may follow the text: "one<B>two</B>" stops here at "<B>", with visible
        // "one" and no close part.
        if (c.compare(j, 2, "</") != 0) return;
        const std::size_t e = c.find('>', j);
        if (e == std::string::npos) return;
        j = e + 1;
    }
    link.close = c.substr(closeBegin);
    link.simple = link.visible.find('>') == std::string::npos;
}

/// The link with `target`, its visible text in `color`. The colour goes innermost, so it wins over any
/// colour of the formatting tags that the field writes directly inside the link.
std::string colouredLink(const Link& link, const std::string& target, const std::string& color,
                         const std::string& visible) {
    return TextClick::linkHtml(link, target, "<FONT COLOR=\"" + color + "\">" + visible + "</FONT>");
}

bool sameText(const std::string& a, const std::string& b, bool ignoreCase) {
    return ignoreCase ? rt::asciiLower(a) == rt::asciiLower(b) : a == b;
}

// Counts decoded characters and not bytes, because the result is compared and combined with
// positions in the field's decoded text.
int charCount(const std::string& s) {
    return static_cast<int>(rt::utf8ToChars(s).size());
}

std::string colorOption(const rt::Value& options, const char* fallback) {
    const rt::Value& c = TextClick::option(options, TextClick::PARAM_COLOR);
    // An absent, non-string or empty colour takes the fallback, so an empty COLOR attribute is
    // never written.
    return c.isString() && !c.asString().empty() ? c.asString() : fallback;
}

void showHelp(bool visible) {
    if (auto panel = Global::controlPanel<display::ControlPanel>(); panel && panel->btnHelp())
        panel->btnHelp()->setVisible(visible);
}

}  // namespace

std::vector<Link> TextClick::scanLinks(const std::string& html) {
    std::vector<Link> links;
    for (std::size_t at = findNoCase(html, "<a", 0); at != std::string::npos;
         at = findNoCase(html, "<a", at + 1)) {
        // White space must follow "<a", which keeps out longer tag names such as "<abbr" and a
        // bare "<a>", which has no href.
        if (at + 2 >= html.size() || !std::isspace(static_cast<unsigned char>(html[at + 2]))) continue;
        const std::size_t tagEnd = html.find('>', at);
        // A tag or link that is never closed ends the scan; the links found so far are still
        // returned.
        if (tagEnd == std::string::npos) break;
        const std::size_t closing = findNoCase(html, "</a>", tagEnd);
        if (closing == std::string::npos) break;
        const std::string tag = html.substr(at, tagEnd - at);
        const auto href = attribute(tag, "href");
        // Ordinary links are skipped. Unlike the tag and attribute names, the "event:" prefix must
        // be in lower case.
        if (!href || href->rfind("event:", 0) != 0) continue;
        Link link;
        link.begin = at;
        link.end = closing + 4;
        // The six characters of "event:" are cut off and the entities decoded. The event text is
        // thus held plain, and linkHtml escapes it again when the link is written.
        link.eventText = unescape(href->substr(6));
        link.target = attribute(tag, "target").value_or("");
        link.content = html.substr(tagEnd + 1, closing - tagEnd - 1);
        splitContent(link);
        links.push_back(std::move(link));
        // The search resumes behind the start of the closing tag, so a second "<a" inside an
        // accepted link is not reported. Links therefore come in order and never overlap, which
        // rewriteLinks needs for its copying.
        at = closing;
    }
    return links;
}

std::string TextClick::rewriteLinks(const std::string& html,
                                    const std::function<std::optional<std::string>(const Link&)>& replace) {
    std::string out;
    std::size_t from = 0;
    // The offsets all refer to the unchanged input, so replacements of a different length do not
    // shift later links. `replace` is called exactly once per link, in order, and markTapped
    // counts on that.
    for (const Link& link : scanLinks(html)) {
        auto with = replace(link);
        // A declined link needs no copying here: `from` stays where it is, so the next append
        // takes the link along unchanged.
        if (!with) continue;
        out.append(html, from, link.begin - from);
        out += *with;
        from = link.end;
    }
    out.append(html, from, std::string::npos);
    return out;
}

// Escapes the event text but inserts `target` and `visible` as given, so a caller with plain text
// must escape it first. Other attributes of the original tag are not carried over.
std::string TextClick::linkHtml(const Link& link, const std::string& target, const std::string& visible) {
    return "<A HREF=\"event:" + rt::HtmlText::escape(link.eventText) + "\" TARGET=\"" + target + "\">" +
           link.open + visible + link.close + "</A>";
}

std::string TextClick::plainOf(const std::string& content) {
    std::string text;
    for (std::size_t i = 0; i < content.size();) {
        if (content[i] == '<') {
            const std::size_t e = content.find('>', i);
            if (e == std::string::npos) break;
            i = e + 1;
        } else {
            const std::size_t e = content.find('<', i);
            text.append(content, i, e == std::string::npos ? std::string::npos : e - i);
            i = e == std::string::npos ? content.size() : e;
        }
    }
    // Decoding comes after the tags are removed; the other way round, a shown "&lt;" would turn
    // into "<" and be taken for the start of a tag.
    return unescape(text);
}

// Measures by altering the field: its HTML is swapped for a copy with markers and written back at
// the end. There is one record per scanned link, in order, and a link that does not count keeps
// startIndex -1.
std::vector<TextClick::LinkRecord> TextClick::linkRecords(const rt::Ptr<rt::TextField>& field, bool anyLink) {
    const std::string html = field->htmlText();
    const auto counts = [anyLink](const Link& link) {
        return !link.content.empty() && (anyLink || !link.target.empty());
    };
    const auto links = scanLinks(html);
    std::vector<LinkRecord> records;
    for (const Link& link : links) {
        LinkRecord r;
        r.whole = html.substr(link.begin, link.end - link.begin);
        r.eventText = link.eventText;
        r.target = link.target;
        r.content = link.content;
        r.position = static_cast<int>(link.begin);
        r.visibleLength = charCount(anyLink ? plainOf(link.content) : keyOf(link.eventText));
        records.push_back(std::move(r));
    }
    // Start indices: each counted link is a marker for a moment; marker by marker in order, the start
    // index is where the first one left stands, and it then becomes as many spaces as its link shows, so
    // the later indices are those of the text with the links.
    field->setHtmlText(rewriteLinks(html, [&](const Link& link) -> std::optional<std::string> {
        if (!counts(link)) return std::nullopt;
        return std::string(TEXT_REPLACER);
    }));
    std::u32string plain = rt::utf8ToChars(field->text());
    const std::u32string marker = rt::utf8ToChars(TEXT_REPLACER);
    // For "a cat, dog" with both words as links, the first marker is found at 2 and becomes three
    // spaces; the second is then found at 7, just where "dog" stands in the real text. Leaving the
    // marker at its own length would push every later index off.
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!counts(links[i])) continue;
        const std::size_t at = plain.find(marker);
        if (at == std::u32string::npos) break;
        records[i].startIndex = static_cast<int>(at);
        plain.replace(at, marker.size(), std::u32string(static_cast<std::size_t>(records[i].visibleLength), U' '));
    }
    field->setHtmlText(html);
    return records;
}

TextClick::TapArea TextClick::tapArea(const rt::DisplayObject& clip, const rt::TextField& field, int start, int length,
                                      bool twoLines) {
    const auto first = field.getCharBoundaries(start);
    const auto last = field.getCharBoundaries(start + length - 1);
    // The caller gets a TapArea whose `area` is null and must check for it before use.
    if (!first || !last) return {};
    TapArea tap;
    tap.area = rt::make<rt::Container>();
    tap.left = clip.x() + first->x - 2;
    tap.top = clip.y() + first->y - 2;
    // The 4 is the margin of 2 on both sides. With the first character at x 10 and the last at 40,
    // 8 wide, the width is 40 - 10 + 8 + 4 = 42, from 8 to 50 in the clip.
    tap.width = last->x - first->x + last->width + 4;
    // One fill per rectangle: the fill rule would cut a hole where the two lines' rectangles overlap.
    const auto rectangle = [&g = tap.area->graphics()](double x, double y, double w, double h) {
        g.beginFill(0xFF00EE, 0);
        g.drawRect(x, y, w, h);
        g.endFill();
    };
    const int line = field.getLineIndexOfChar(start);
    const auto end = field.getCharBoundaries(field.getLineOffset(line) + field.getLineLength(line) - 1);
    const auto next = field.getCharBoundaries(field.getLineOffset(line + 1));
    // The second rectangle needs a real wrap and boxes for both the first line's last character
    // and the next line's first. The container's origin already lies 2 points up and left of the
    // first character, so plain differences of positions give the second rectangle the same
    // margin.
    if (twoLines && last->y != first->y && end && next) {
        tap.width = end->x - first->x + end->width + 4;
        rectangle(0, 0, tap.width, first->height + 4);
        rectangle(next->x - first->x, next->y - first->y, last->x - next->x + last->width + 4, end->height + 4);
    } else {
        rectangle(0, 0, tap.width, first->height + 4);
    }
    tap.area->setX(tap.left);
    tap.area->setY(tap.top);
    tap.area->setButtonMode(true);
    return tap;
}

rt::Value TextClick::LinkRecord::toValue() const {
    return rt::Value::list({whole, eventText, target, content, position, visibleLength, startIndex});
}

rt::Ptr<rt::Container> TextClick::MASK() {
    // Made on first use and then shared by all hints; gc only detaches it, so the same object is
    // added again next time.
    if (!_mask) _mask = utils::Func::getMask(0, 0);
    return _mask;
}

const rt::Value& TextClick::option(const rt::Value& options, const char* key) {
    // The function returns a reference, so the absent case needs a value that outlives the call.
    // Options that are no dict behave like an empty one.
    static const rt::Value none;
    return options.isDict() && options.asDict().has(key) ? options.asDict().get(key) : none;
}

bool TextClick::flag(const rt::Value& options, const char* key, bool fallback) {
    // There is no conversion: a number or a string under the key gives the fallback, just like an
    // absent key.
    const rt::Value& v = option(options, key);
    return v.isBool() ? v.asBool() : fallback;
}

std::string TextClick::keyOf(const std::string& eventText) {
    // Without a "|" find returns npos and substr keeps the whole text, so "cat" and "cat|2" both
    // give "cat".
    return eventText.substr(0, eventText.find('|'));
}

bool TextClick::isLinkOfKey(const std::string& eventText, const std::string& key, bool ignoreCase) {
    if (eventText.size() < key.size() || !sameText(eventText.substr(0, key.size()), key, ignoreCase))
        return false;
    // What follows the key must be made up entirely of suffixes: for the key "cat", "cat|2|13"
    // matches, "cats" fails at the "s" and "cat|" fails because no digit follows. An exact match
    // skips the loop.
    for (std::size_t i = key.size(); i < eventText.size();) {
        if (eventText[i] != '|') return false;
        const std::size_t digits = ++i;
        while (i < eventText.size() && std::isdigit(static_cast<unsigned char>(eventText[i]))) ++i;
        if (i == digits) return false;
    }
    return true;
}

std::optional<std::vector<TextClick::LinkRecord>> TextClick::init(const rt::Value& textId,
                                                                  const rt::Ptr<rt::TextField>& field,
                                                                  const rt::Callback& callback,
                                                                  const rt::Value& options) {
    return setUp(textId, field, callback, options, COLOR_CLICK, false, false);
}

std::optional<std::vector<TextClick::LinkRecord>> TextClick::setUp(
    const rt::Value& textId, const rt::Ptr<rt::TextField>& field, const rt::Callback& callback,
    const rt::Value& options, const char* defaultColor, bool passEventText, bool pointerOff) {
    if (!field || !callback) return std::nullopt;
    // Filling comes first, since the links normalised below are read from the text it puts into
    // the field.
    if (flag(options, PARAM_FILL_TEXT, true)) text::FillText::fill(textId, field);
    field->setHtmlText(TextClick::rewriteLinks(field->htmlText(), [](const Link& link) -> std::optional<std::string> {
        // Links with nested or mixed content, or with no visible text, keep their HTML and their
        // target as they were.
        if (!link.simple || link.visible.empty()) return std::nullopt;
        return TextClick::linkHtml(link, KEY_CLICK_NO, rt::HtmlText::escape(keyOf(link.eventText)));
    }));
    // Setting up the same field again renews its text and links, but the callback, options and
    // default colour captured the first time stay in force.
    if (!field->hasEventListener(rt::TextEvent::LINK)) {
        if (pointerOff) field->setMouseEnabled(false);
        // The field holds the listener, so a strong pointer captured in it would make a cycle and
        // keep the field alive for good.
        std::weak_ptr<rt::TextField> weak = field;
        field->addEventListener(
            rt::TextEvent::LINK,
            rt::Callback([weak, callback, options, defaultColor, passEventText](const rt::Args& args) {
                auto tapped = weak.lock();
                auto event = args.empty() ? nullptr : args[0].as<rt::TextEvent>();
                // Taps are dropped without marking or callback while addShadeFlag is set.
                if (!tapped || !event || utils::Func::addShadeFlag) return rt::Value();
                event->stopPropagation();
                markTapped(tapped, event->text,
                           tapped->getCharIndexAtPoint(tapped->mouseX(), tapped->mouseY()), options,
                           defaultColor);
                // Called after the marking, so a callback that counts the untapped links reads the
                // updated targets.
                callback({passEventText ? rt::Value(event->text) : rt::Value(event)});
                return rt::Value();
            }));
    }
    // Taken after the normalising, so the positions match the HTML now in the field; a later
    // recolouring makes them out of date.
    return linkRecords(field);
}

void TextClick::markTapped(const rt::Ptr<rt::TextField>& field, const std::string& eventText, int charIndex,
                           const rt::Value& options, const char* defaultColor) {
    // The suffix is dropped here, so with "modifyAll" a tap on "cat|2" also marks "cat|3".
    const std::string key = keyOf(eventText);
    const bool ignoreCase = flag(options, PARAM_IGNORE_CASE, false);
    const std::string color = colorOption(options, defaultColor);
    const auto mark = [&](const Link& link) {
        return colouredLink(link, KEY_CLICK_YES, color, rt::HtmlText::escape(key));
    };
    const auto ofKey = [&](const Link& link) {
        // The event text alone is not enough: the visible text must be the key as well. It is
        // decoded first because the key is plain text.
        return link.simple && isLinkOfKey(link.eventText, key, ignoreCase) &&
               sameText(unescape(link.visible), key, ignoreCase);
    };
    if (flag(options, PARAM_MODIFY_ALL, true)) {
        Fields fields;
        // The tapped field is left out of this list and appended once below, so naming it among
        // the options does not rewrite it twice.
        if (const rt::Value& more = option(options, PARAM_MODIFY_FIELDS); more.isList())
            for (const rt::Value& f : more.asList())
                if (auto other = f.as<rt::TextField>(); other && other != field) fields.push_back(other);
        fields.push_back(field);
        for (const auto& f : fields)
            f->setHtmlText(TextClick::rewriteLinks(f->htmlText(), [&](const Link& link) -> std::optional<std::string> {
                if (!ofKey(link)) return std::nullopt;
                return mark(link);
            }));
        return;
    }
    // Only the tapped occurrence: the first one of the key at or after the pointer's character, less
    // the key's length, singled out among the links by its start index.
    const std::u32string plain = rt::utf8ToChars(ignoreCase ? rt::asciiLower(field->text()) : field->text());
    const std::u32string wanted = rt::utf8ToChars(ignoreCase ? rt::asciiLower(key) : key);
    // The pointer may be on any character of the word, so the search starts a key's length
    // earlier. In "a cat, cat" a tap at 8 searches from 5 and finds the second word at 7. The
    // lower bound of 0 covers taps near the start and the index -1.
    const int from = std::max(0, charIndex - static_cast<int>(wanted.size()));
    const std::size_t occurrence = plain.find(wanted, static_cast<std::size_t>(from));
    if (occurrence == std::u32string::npos) return;
    const std::string html = field->htmlText();
    const auto records = linkRecords(field);
    std::size_t n = 0;
    field->setHtmlText(TextClick::rewriteLinks(html, [&](const Link& link) -> std::optional<std::string> {
        // The counter moves on for declined links too. Records and links come from scans of the
        // same HTML, so the n-th record belongs to the n-th link only as long as no link is
        // skipped here.
        const auto& record = records[n++];
        if (!ofKey(link) || record.startIndex != static_cast<int>(occurrence)) return std::nullopt;
        return mark(link);
    }));
}

void TextClick::resetClicked(const Fields& fields, const rt::Value& options) {
    const rt::Value& key = option(options, PARAM_KEY);
    const bool ignoreCase = flag(options, PARAM_IGNORE_CASE, false);
    const std::string color = colorOption(options, COLOR_DEFAULT);
    for (const auto& field : fields) {
        if (!field) continue;
        field->setHtmlText(TextClick::rewriteLinks(field->htmlText(), [&](const Link& link) -> std::optional<std::string> {
            if (!link.simple || link.target != KEY_CLICK_YES) return std::nullopt;
            // Without a string key every tapped link is reset; with one, its suffixed forms are
            // included.
            if (key.isString() && !isLinkOfKey(link.eventText, key.asString(), ignoreCase))
                return std::nullopt;
            // The reset writes a colour explicitly, COLOR_DEFAULT unless the option names another;
            // it does not recover the one the word had before the tap.
            return colouredLink(link, KEY_CLICK_NO, color, rt::HtmlText::escape(keyOf(link.eventText)));
        }));
    }
}

int TextClick::numUnclicked(const Fields& fields) {
    int count = 0;
    for (const auto& field : fields)
        if (field)
            for (const Link& link : TextClick::scanLinks(field->htmlText()))
                if (link.target == KEY_CLICK_NO) ++count;
    utils::Debug::traceX("The number of un-clicked key texts is:", count);
    return count;
}

void TextClick::blinkUnclicked(const Fields& fields, const rt::Value& options) {
    if (fields.empty()) return;
    auto saved = std::make_shared<std::vector<std::string>>();
    // A null field gets an empty placeholder, so that an index means the same field in both lists
    // when the HTML is restored.
    for (const auto& field : fields) saved->push_back(field ? field->htmlText() : "");
    // Returning before the mask is added matters, because the step that takes it off would never
    // run. "onComplete" is not called in this case.
    if (numUnclicked(fields) < 1) return;
    const rt::Value& times = option(options, PARAM_TIMES);
    // Only a whole number is accepted: 2.5 falls back to BLINK_TIMES. A negative count is later
    // raised to 0, which finishes at once without a flash.
    const int blinks = times.isNumber() && times.asNumber() == static_cast<int>(times.asNumber())
                           ? times.toInt()
                           : BLINK_TIMES;
    // The mask goes up only when the first field exists and has a parent.
    if (fields.front() && fields.front()->parent()) utils::Func::addModuleItem(MASK());
    const rt::Value key = option(options, PARAM_KEY);
    auto step = std::make_shared<std::function<void(int)>>();
    *step = [fields, saved, options, key, weakStep = std::weak_ptr(step)](int n) {
        // The count starts at twice the number of flashes: for 3 it runs from 6 to 0, flashing at
        // 5, 3 and 1 and restoring at 6, 4, 2 and 0. An even start guarantees that the last step
        // restores.
        if (n % 2 == 1) {
            bool done = false;
            for (const auto& field : fields) {
                if (!field || done) continue;
                field->setHtmlText(
                    TextClick::rewriteLinks(field->htmlText(), [&](const Link& link) -> std::optional<std::string> {
                        // `done` is shared across links and fields, so one flash colours just the
                        // first match. The target is kept, so the link still counts as untapped
                        // meanwhile.
                        if (done || link.target != KEY_CLICK_NO) return std::nullopt;
                        if (key.isString() && !isLinkOfKey(link.eventText, key.asString(), false))
                            return std::nullopt;
                        done = true;
                        return colouredLink(link, link.target, COLOR_BLINK, link.visible);
                    }));
            }
        } else {
            // The complete HTML saved at the start is written back, so any other change made to
            // these fields while the hint runs is lost.
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (fields[i]) fields[i]->setHtmlText((*saved)[i]);
        }
        if (n == 0) {
            // The completion function runs while the mask is still up; the mask comes off last.
            if (options.isDict()) {
                const rt::Value& func = option(options, PARAM_FUNC_COMPLETE);
                const rt::Value& params = option(options, PARAM_FUNC_COMPLETE_PARAMS);
                utils::Func::runFunc(rt::Value::dict({{"func", func}, {"params", params}}));
            }
            showHelp(true);
            gc();
            return;
        }
        if (auto self = weakStep.lock())
            utils::Tween::delayedCall(BLINK_FREQ, rt::Callback([self, n](const rt::Args&) {
                                          (*self)(n - 1);
                                          return rt::Value();
                                      }));
    };
    (*step)(2 * std::max(0, blinks));
}

void TextClick::gc() {
    // May be called at any time: before the mask was ever made, or when it is already off the
    // display, nothing happens.
    if (_mask && _mask->parent()) _mask->parent()->removeChild(_mask);
}

std::string TextClick::getKong(int n) {
    return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : "";
}

std::optional<std::vector<TextClick::LinkRecord>> TextErrorSelect::init(const rt::Value& textId,
                                                                        const rt::Ptr<rt::TextField>& field,
                                                                        const rt::Callback& callback,
                                                                        const rt::Value& options) {
    // COLOR_CLICK here is this class's own black, not the blue of TextClick. The first true hands
    // the callback the event text in place of the event, the second turns off the field's own
    // pointer input.
    return TextClick::setUp(textId, field, callback, options, COLOR_CLICK, true, true);
}

}  // namespace lorvane::data::games
