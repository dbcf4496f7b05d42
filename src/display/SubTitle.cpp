/*
 * Lays out one work item at a time as subtitle text with inline pictures and has it read as
 * karaoke. Most entry points clear the last reading and then go through `layout`, which fills the
 * field, the pictures and the hit area. `read` or `showText` then puts the text on display. The
 * queue is only a source of items: `init` adds to it, `start` reads its front and `nextTitle`
 * drops that front. The pointer is off during a reading and comes back in `readEnded`.
 */
#include "src/display/SubTitle.hpp"

#include <cmath>

#include "runtime/core/Error.hpp"
#include "runtime/display/GlowFilter.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "src/Global.hpp"
#include "src/text/FillText.hpp"
#include "src/text/TextFieldCommon.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/text/UbbDecoder.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::display {
namespace {

using text::FillText;
using text::TextFieldCommon;
using text::UbbDecoder;

// Only a missing or nil entry takes the fallback, so a given 0 counts, and the text "40" is
// converted to a number.
double numberOr(const rt::Dict& item, const char* key, double fallback) {
    return item.has(key) && !item.get(key).isNil() ? item.get(key).toNumber() : fallback;
}

std::string inBlack(const std::string& html) { return "<font color=\"#000000\">" + html + "</font>"; }

/// The picture an image tag names: a new instance of the display object at the end of its path.
rt::Ptr<rt::DisplayObject> imageFor(const std::string& spec) {
    // The text has the form "root,path": the first part selects the root, the second is looked up
    // below it, and further parts are ignored. Too few parts, an unknown root or no resulting
    // picture throws.
    const std::vector<std::string> parts = TextFieldCommon::split(spec, ',');
    auto root = parts.size() >= 2 ? FillText::pictureRoot(parts[0]) : nullptr;
    if (!root) throw rt::Error("param is Error");
    auto image = FillText::newPicture(FillText::getObject(rt::Value(root), parts[1]));
    if (!image) throw rt::Error("param is Error");
    return image;
}

}  // namespace

SubTitle::SubTitle()
    : _field(rt::make<rt::TextField>()),
      _textSprite(rt::make<rt::Container>()),
      _imageContainer(rt::make<rt::Container>()),
      _clickArea(rt::make<rt::Shape>()) {
    rt::TextFormat format;
    format.font = Global::FONT_DEFAULT;
    format.size = FONT_SIZE;
    format.color = 0x000000;
    format.align = rt::TextAlign::Left;
    format.leading = -4;
    _field->setDefaultTextFormat(format);
    _field->setEmbedFonts(true);
    _field->setFilters({rt::make<rt::GlowFilter>(0xFFFFFF, 1, 6, 6, 5)});
    _field->setSelectable(false);
    _field->setWordWrap(true);
    _field->setMultiline(true);
    _field->setWidth(TEXT_WIDTH);
    _clickArea->setVisible(false);
}

void SubTitle::onCreate() {
    set("tabEnabled", false);
    setTabChildren(false);
    setMouseEnabled(false);
    setMouseChildren(false);
    addChild(_clickArea);
    // The text sprite is not added here, so text laid out by `init` stays off the display until
    // `showText`.
    addChild(_imageContainer);
}

void SubTitle::describe(rt::ClassBuilder<SubTitle>& b) {
    b.property("endFunc", [](SubTitle& s) { return s.endFunc; }, [](SubTitle& s, const rt::Value& v) { s.endFunc = v; })
        .property("karaoke", [](SubTitle& s) { return rt::Value(s._karaoke); },
                  [](SubTitle& s, const rt::Value& v) { s._karaoke = v.as<text::TextKaraoke>(); })
        .property("TitleID", [](SubTitle& s) {
            rt::Value ids = rt::Value::list();
            for (const auto& id : s._titleID) ids.asList().push_back(id);
            return ids;
        }, [](SubTitle& s, const rt::Value& v) { s.setTitleID(v); })
        .method("init", [](SubTitle& s, const rt::Args& a) { s.init(a.empty() ? rt::Value() : a[0]); return rt::Value(); })
        .method("start", [](SubTitle& s, const rt::Args&) { s.start(); return rt::Value(); })
        .method("nextTitle", [](SubTitle& s, const rt::Args&) { s.nextTitle(); return rt::Value(); })
        .method("showSub", [](SubTitle& s, const rt::Args& a) { s.showSub(a.empty() ? rt::Value() : a[0]); return rt::Value(); })
        .method("replay", [](SubTitle& s, const rt::Args&) { s.replay(); return rt::Value(); })
        .method("clear", [](SubTitle& s, const rt::Args&) { s.clear(); return rt::Value(); })
        .method("gc", [](SubTitle& s, const rt::Args&) { s.gc(); return rt::Value(); });
}

void SubTitle::install() { Global::subTitleSlot().install<SubTitle>(); }

// ---- the queue

void SubTitle::init(const rt::Value& item) {
    // The new item goes to the back but the front is laid out, so calling this with A and then B
    // leaves A laid out both times.
    clear();
    _workList.push_back(item);
    layout(_workList.front());
}

// The item stays in the queue, so a second call reads the same one again until `nextTitle` drops
// it.
void SubTitle::start() {
    if (_workList.empty()) return;
    clear();
    if (!layout(_workList.front())) return;
    read();
}

void SubTitle::nextTitle() {
    if (!_workList.empty()) _workList.pop_front();
}

void SubTitle::showSub(const rt::Value& item) {
    clear();
    if (layout(item)) showText();
}

// This and `swiftStart` take their item directly and leave the queue as it is.
void SubTitle::swiftInit(const rt::Value& item) {
    clear();
    layout(item);
}

void SubTitle::swiftStart(const rt::Value& item) {
    clear();
    if (layout(item)) read();
}

void SubTitle::replay() { dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK)); }

// Pictures, ids and the queue survive this. The pictures are replaced only by the next layout.
void SubTitle::clear() {
    if (_karaoke) _karaoke->removeEvent();
    _field->setText("");
}

void SubTitle::gc() {
    clear();
    _workList.clear();
    setMouseEnabled(true);
    setMouseChildren(true);
}

// Changes which ids the next `read` hands to the karaoke, not the text already in the field. The
// next successful layout overwrites them.
void SubTitle::setTitleID(const rt::Value& ids) {
    if (!ids.isList()) return;
    _titleID.clear();
    for (const auto& id : ids.asList()) _titleID.push_back(id.toString());
}

// ---- layout and reading

bool SubTitle::layout(const rt::Value& item) {
    // A refused item returns before anything is changed, so callers must test the result before
    // showing or reading.
    if (!item.isDict() || item.asDict().get("name").isNil()) {
        utils::Debug::traceX("Error");
        return false;
    }
    const rt::Dict& record = item.asDict();
    _titleID = TextFieldCommon::split(record.get("name").toString(), '|');
    // Visibility is reset first, so that an earlier item's `hideBefore` does not carry over. Any
    // non-empty text hides the subtitle, even "false".
    setVisible(true);
    if (record.has("hideBefore") && !record.get("hideBefore").isNil() && !record.get("hideBefore").toString().empty())
        setVisible(false);

    std::string html;
    // Each text escaped as the language-text fill escapes it, so "3 < 5 and 7 > 2" keeps its middle.
    for (const auto& id : _titleID) html += TextFieldCommon::filterSpecialChar(FillText::fill(id)) + " ";
    html = UbbDecoder::decode(html);

    // This replaces the picture tags in `html` with spaces, so it has to run before the final text
    // is set.
    placeImages(html);
    _field->setHtmlText(inBlack(html));

    // The sprite shown for the last item goes: the field moves into a new one, shown when read.
    removeChild(_textSprite);
    _textSprite = rt::make<rt::Container>();
    _textSprite->addChild(_field);
    setX(numberOr(record, "x", DEFAULT_X));
    setY(numberOr(record, "y", DEFAULT_Y));
    setScaleX(numberOr(record, "scaleX", 1));
    setScaleY(numberOr(record, "scaleY", 1));
    drawClickArea();
    return true;
}

// Handles one tag per round: the tag is found in the field's text, replaced by a gap of spaces,
// and the picture is placed at that gap. Each round removes a tag from `html`, which is what ends
// the loop.
void SubTitle::placeImages(std::string& html) {
    removeChild(_imageContainer);
    _imageContainer = rt::make<rt::Container>();
    addChild(_imageContainer);
    _imageList.clear();

    while (const auto tag = UbbDecoder::findImage(html)) {
        auto image = imageFor(tag->spec);
        _imageContainer->addChild(image);
        _imageList.push_back(image);

        _field->setHtmlText(inBlack(html));
        // The index is taken while the tag is still in the field, since afterwards there is
        // nothing left to search for. The spaces then start at the same index.
        const int index = TextFieldCommon::charIndexOf(*_field, html.substr(tag->position, tag->length));

        // The gap: one space less than a fifth of the image's width, rounded up.
        const int spaces = std::max(0, static_cast<int>(std::ceil(image->width() / 5)) - 1);
        html.replace(tag->position, tag->length, std::string(static_cast<std::size_t>(spaces), ' '));
        _field->setHtmlText(inBlack(html));
        image->setX(FillText::characterCorner(*_field, index).x + 2);
        // The picture is raised by a quarter of its height, so one 40 high starts at y -10.
        image->setY(-image->height() / 4);
    }
}

// Draws a rectangle for each line from the place of its first character and the line's measured
// width. The field and its sprite stay at their origins, so field coordinates also fit the click
// area. Lines without a box or metrics are skipped.
void SubTitle::drawClickArea() {
    auto& g = _clickArea->graphics();
    g.clear();
    _field->setHeight(30);
    for (int line = 0; line < _field->numLines(); ++line) {
        const auto box = _field->getCharBoundaries(_field->getLineOffset(line));
        const auto metrics = _field->getLineMetrics(line);
        if (!box || !metrics) continue;
        g.beginFill(0x000000);
        g.drawRect(box->x, box->y, metrics->width, metrics->height + 8);
        g.endFill();
        // The field is stretched line by line to end 3 below the line just measured: a box at y 22
        // with height 20 makes it 45 high.
        _field->setHeight(box->y + box->height + 3);
    }
    _clickArea->setVisible(false);
    setHitArea(_clickArea);
    setButtonMode(false);
    // `layout` makes a new sprite each time, so this has to be set again for each item.
    _textSprite->setMouseEnabled(false);
}

void SubTitle::showText() { addChild(_textSprite); }

// Expects a successful `layout` before it, as it uses the field and the ids left there.
void SubTitle::read() {
    setButtonMode(true);
    // Keeps a click from starting the text again while it is being read.
    setMouseEnabled(false);
    setMouseChildren(false);
    showText();

    rt::Value ids = rt::Value::list();
    for (const auto& id : _titleID) ids.asList().push_back(id);
    // The callback holds only a weak pointer, so it does not itself keep the subtitle alive and
    // does nothing once the subtitle is gone.
    std::weak_ptr<SubTitle> weak = std::static_pointer_cast<SubTitle>(shared_from_this());
    text::TextKaraoke::play(ids, _field,
                            rt::Value::dict({{"hit", rt::Value(shared_from_this())},
                                             {"fill", "no"},
                                             {"color", KARAOKE_COLOR},
                                             {"onComplete", rt::Callback::from([weak] {
                                                  if (auto me = weak.lock()) me->readEnded();
                                              })}}));
}

void SubTitle::readEnded() {
    // The pointer is restored before `endFunc` runs, because that function may start the next
    // reading, which turns it off again. In the reverse order the new reading would be clickable.
    setMouseEnabled(true);
    setMouseChildren(true);
    utils::Func::runFunc(endFunc);
}

}  // namespace lorvane::display
