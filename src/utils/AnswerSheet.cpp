/*
 * Turns markers in a text into underscore gaps, then either has the text read aloud (`fillGap`) or
 * lets dropped answers fill the gaps (`fillMoreGap`). For answers, `layOut` finds the gaps and
 * places areas and boxes, `onPress` remembers the object last pressed, and `isRight` sends an
 * event whose listener, `onRight`, writes that object's text and lays everything out again. That
 * listener is added only by `fillMoreGap`, so `isRight` fills nothing before it. Gap i and open
 * box i belong together by index, so a filled gap and its box must leave together. `gc` undoes
 * both uses and leaves the sheet ready for another call.
 */
#include "src/utils/AnswerSheet.hpp"

#include <algorithm>
#include <regex>

#include "runtime/core/Error.hpp"
#include "runtime/display/Graphics.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/StyledText.hpp"
#include "src/data/games/TemplateSound.hpp"
#include "src/text/FillText.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/OwnerCallback.hpp"

namespace lorvane::utils {
namespace {

constexpr const char* OWNER = "AnswerSheet";
// A filled box is moved to this y, not taken off its parent, and it stays in `allDropBoxs`.
constexpr double BOX_AWAY = 1000;

// Field positions and `Gap::start` count characters, so a byte length would be too large for text
// beyond ASCII.
int characters(const std::string& text) { return static_cast<int>(rt::utf8ToChars(text).size()); }

// Looks at direct children only, in child order. An object that is no container gives null, which
// `onRight` treats as an answer without text.
rt::Ptr<rt::TextField> firstTextField(const rt::DisplayObject& object) {
    const auto* box = dynamic_cast<const rt::Container*>(&object);
    if (!box) return nullptr;
    for (int i = 0; i < box->numChildren(); ++i)
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(box->getChildAt(i))) return field;
    return nullptr;
}

}  // namespace

AnswerSheet::AnswerSheet(bool needClick, bool needKaraoke, std::uint32_t color)
    : needClick(needClick), needKaraoke(needKaraoke), _color(color) {}

AnswerSheet::~AnswerSheet() = default;

void AnswerSheet::describe(rt::ClassBuilder<AnswerSheet>& b) {
    using S = AnswerSheet;
    // These three helpers treat nil like a missing argument, so a caller can pass nil for a middle
    // argument and still set a later one.
    const auto text = [](const rt::Args& a, std::size_t i, const char* fallback) {
        return a.size() > i && !a[i].isNil() ? a[i].toString() : std::string(fallback);
    };
    const auto number = [](const rt::Args& a, std::size_t i, double fallback) {
        return a.size() > i && !a[i].isNil() ? a[i].toNumber() : fallback;
    };
    const auto yesNo = [](const rt::Args& a, std::size_t i, bool fallback) {
        return a.size() > i && !a[i].isNil() ? a[i].toBool() : fallback;
    };
    b.property("needClick", [](S& s) { return rt::Value(s.needClick); }, [](S& s, const rt::Value& v) { s.needClick = v.toBool(); })
        .property("needKaraoke", [](S& s) { return rt::Value(s.needKaraoke); },
                  [](S& s, const rt::Value& v) { s.needKaraoke = v.toBool(); })
        .property("allDropBoxs", [](S& s) { return s.allDropBoxs; })
        .property("content", [](S& s) { return rt::Value(s.content()); })
        .method("fillGap",
                [=](S& s, const rt::Args& a) {
                    s.fillGap(a.empty() ? nullptr : a[0].as<rt::TextField>(), text(a, 1, ""), yesNo(a, 2, true),
                              a.size() > 3 ? a[3] : rt::Value(), yesNo(a, 4, false),
                              static_cast<int>(number(a, 5, DEFAULT_GAP_LENGTH)), text(a, 6, DEFAULT_MARKER));
                    return rt::Value();
                })
        .method("fillMoreGap",
                [=](S& s, const rt::Args& a) {
                    s.fillMoreGap(a.empty() ? nullptr : a[0].as<rt::TextField>(), text(a, 1, ""), a.size() > 2 ? a[2] : rt::Value(),
                                  static_cast<int>(number(a, 3, DEFAULT_GAP_LENGTH)),
                                  static_cast<std::uint32_t>(number(a, 4, DEFAULT_COLOR)), text(a, 5, DEFAULT_MARKER));
                    return rt::Value();
                })
        .method("isRight", [](S& s, const rt::Args&) { return s.isRight(), rt::Value(); })
        .method("gc", [](S& s, const rt::Args&) { return s.gc(), rt::Value(); });
}

// ---- the text

std::string AnswerSheet::markGaps(const std::string& text, const std::string& marker, const std::string& gap) {
    std::regex pattern;
    try {
        pattern = std::regex(marker);
    } catch (const std::regex_error&) {
        throw rt::Error("[AnswerSheet] The gap marker \"" + marker + "\" is not a valid pattern.");
    }
    // In the default marker the parentheses form a regex group, so only the word matches: with a
    // gap of three, "cat (pause) on" becomes "cat (___) on", and the erase below leaves "cat ___
    // on". `gap` is a replacement format in which "$" would be special; `gapOf` yields underscores
    // only.
    std::string marked = std::regex_replace(text, pattern, gap);
    // Parentheses are single ASCII bytes, so erasing bytes cannot cut a multi-byte UTF-8
    // character.
    std::erase_if(marked, [](char c) { return c == '(' || c == ')'; });
    return marked;
}

std::vector<AnswerSheet::Gap> AnswerSheet::findGaps(const std::string& text) {
    const std::u32string chars = rt::utf8ToChars(text);
    std::vector<Gap> gaps;
    // Any underscore counts, including those already in the text, and two markers with nothing
    // between them merge into one gap. "a __ b" gives one gap, "__" at 2.
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] != U'_') continue;
        const std::size_t start = i;
        while (i < chars.size() && chars[i] == U'_') ++i;
        gaps.push_back({std::string(i - start, '_'), static_cast<int>(start)});
    }
    return gaps;
}

bool AnswerSheet::isTextId(const std::string& content) {
    // Only the length and the first character decide; the id is not looked up here.
    return characters(content) == 13 || content.starts_with('E');
}

// Clamping comes before the cast, since a negative length would turn into a huge size. 60 gives 50
// underscores; -1 gives none, so the markers simply disappear.
std::string AnswerSheet::gapOf(int length) { return std::string(static_cast<std::size_t>(std::clamp(length, 0, MAX_GAP_LENGTH)), '_'); }

// ---- reading

void AnswerSheet::fillGap(const rt::Ptr<rt::TextField>& field, const std::string& textId, bool readNow,
                          const rt::Value& completion, bool needFill, int gapLength, const std::string& marker) {
    // `_field` and `_gaps` are not touched here, so this call alone prepares nothing for
    // `onRight`.
    _content = textId;
    if (!field) return;
    field->setText(markGaps(text::FillText::fill(rt::Value(textId)), marker, gapOf(gapLength)));
    auto parent = field->parent();
    if (!needKaraoke) {
        // Stored before the first reading because each later tap plays from these members, not
        // from the arguments.
        _readId = textId;
        _readCompletion = completion;
        if (readNow) readPlain();
        if (!parent) return;
        // Made once and kept, because the same callback must be handed to `removeEventListener`
        // later.
        if (!_onTap) _onTap = ownerCallback(*this, [](AnswerSheet& s, const rt::Ptr<rt::Event>&) { s.onTap(); });
        // A former parent left listening would play the new text when tapped.
        if (auto before = _tapTarget.lock(); before && before != parent) before->removeEventListener(rt::MouseEvent::CLICK, _onTap);
        parent->setMouseChildren(false);
        parent->setButtonMode(true);
        parent->addEventListener(rt::MouseEvent::CLICK, _onTap);
        _tapTarget = parent;
        return;
    }
    text::TextKaraoke::gc();
    // `readNow` is passed inverted as "noStart", and the click function raises the shade just as
    // `onTap` does for the plain reading.
    rt::Value options = rt::Value::dict({{"noStart", !readNow},
                                         {"color", static_cast<double>(_color)},
                                         {"fill", needFill ? "yes" : "no"},
                                         {"click", needClick ? "yes" : "no"},
                                         {"clickFunc", rt::Callback::from([] { Func::addShade(); })},
                                         {"onComplete", completion}});
    if (parent) options.asDict().set("hit", rt::Value(parent));
    text::TextKaraoke::play(rt::Value(textId), field, options);
}

void AnswerSheet::readPlain() {
    // The local copy ties the completion to this reading: a later `fillGap` or `gc` may replace
    // the member while the sound still plays.
    const rt::Value completion = _readCompletion;
    data::games::TemplateSound::speech(OWNER, _readId, [completion] { Func::runFunc(completion); });
}

void AnswerSheet::onTap() {
    // Only a tap raises the shade; the first reading goes from `fillGap` straight to `readPlain`.
    Func::addShade();
    readPlain();
}

// ---- gaps and boxes

void AnswerSheet::fillMoreGap(const rt::Ptr<rt::TextField>& field, const std::string& content, const rt::Value& boxes,
                              int gapLength, std::uint32_t answerColor, const std::string& marker) {
    _answerColor = answerColor;
    // Old areas and gaps go before the null check, so a call without a field still clears the
    // previous layout.
    removeGapAreas();
    _gaps.clear();
    _content = content;
    _field = field;
    _boxes = boxes;
    // This list grows with each call until `gc`, whereas `_boxes` holds only the latest list.
    if (boxes.isList())
        for (const rt::Value& box : boxes.asList()) allDropBoxs.asList().push_back(box);
    _gapLength = gapLength;
    _marker = marker;
    if (!field) return;
    // Content that is no text id is just kept for `content()`; the field's own text is used.
    if (isTextId(content)) field->setText(text::FillText::fill(rt::Value(content)));
    layOut();
    watchPresses();
}

void AnswerSheet::layOut() {
    // Setting the text would drop the colours of the answers written so far.
    const std::string marked = markGaps(_field->text(), _marker, gapOf(_gapLength));
    if (marked != _field->text()) _field->setText(marked);
    // Positions are searched anew because an answer's length shifts later gaps. In "The cat
    // _________ on the _________." the second gap starts at 25; once "sat" replaces the first nine
    // underscores, it starts at 19.
    _gaps = findGaps(_field->text());
    removeGapAreas();
    auto parent = _field->parent();
    // The first character supplies the height of every area and the one-character shift to the
    // left; without one, both are zero.
    const rt::Rectangle first = _field->getCharBoundaries(0).value_or(rt::Rectangle{});
    // The first gap's length serves for all areas: nine underscores, each 10 wide, make areas 90
    // wide.
    const double width = _gaps.empty() ? 0 : characters(_gaps.front().text);
    for (std::size_t i = 0; i < _gaps.size(); ++i) {
        const auto b = _field->getCharBoundaries(_gaps[i].start);
        // A gap without boundaries gets no area, so `_gapAreas` can be shorter than `_gaps` and
        // must not be indexed by gap number.
        if (!b) continue;
        if (parent) {
            auto area = rt::make<rt::Shape>();
            // Alpha 0 keeps the area invisible while its rectangle still gives it bounds for the
            // hit test in `onPress`.
            area->graphics().beginFill(GAP_AREA_COLOR, 0);
            area->graphics().drawRect(0, 0, b->width * width, first.height);
            area->graphics().endFill();
            area->setX(b->x + _field->x() - first.width);
            area->setY(b->y + _field->y());
            parent->addChild(area);
            _gapAreas.push_back(area);
        }
        // Gaps beyond the list get no box, and boxes beyond the last gap stay where they are.
        if (!_boxes.isList() || i >= _boxes.asList().size()) continue;
        if (auto box = _boxes.asList()[i].as<rt::DisplayObject>()) {
            box->setX(b->x + (parent ? parent->x() : 0) - first.width);
            box->setY(b->y + (parent ? parent->y() : 0));
        }
    }
}

void AnswerSheet::removeGapAreas() {
    // Each area is taken off its own parent, not the field's, so this also works after `_field`
    // has changed or been reset.
    for (const auto& area : _gapAreas)
        if (auto parent = area->parent()) parent->removeChild(area);
    _gapAreas.clear();
}

void AnswerSheet::watchPresses() {
    if (!_onPress) {
        _onPress = ownerCallback(*this, [](AnswerSheet& s, const rt::Ptr<rt::Event>& e) { s.onPress(e); });
        _onRight = ownerCallback(*this, [](AnswerSheet& s, const rt::Ptr<rt::Event>&) { s.onRight(); });
    }
    // Needs a field; `fillMoreGap` returns earlier without one. A changed root loses its listener
    // before the new one gets it.
    auto top = _field->root();
    if (auto before = _top.lock(); before && before != top) before->removeEventListener(rt::MouseEvent::MOUSE_DOWN, _onPress);
    top->addEventListener(rt::MouseEvent::MOUSE_DOWN, _onPress);
    _top = top;
    addEventListener(RIGHT, _onRight);
}

void AnswerSheet::onPress(const rt::Ptr<rt::Event>& event) {
    auto pressed = event ? std::dynamic_pointer_cast<rt::DisplayObject>(event->target()) : nullptr;
    if (!pressed) return;
    // A press on something overlapping a gap, such as a box lying there, leaves the earlier
    // pressed object in place, so the answer just dropped is still known when `isRight` comes.
    for (const auto& area : _gapAreas)
        if (pressed->hitTestObject(*area)) return;
    _pressed = pressed;
}

void AnswerSheet::isRight() { dispatchEvent(RIGHT); }

void AnswerSheet::onRight() {
    auto pressed = _pressed.lock();
    if (!pressed || !_field || !_boxes.isList()) return;
    rt::List& open = _boxes.asList();
    for (std::size_t i = 0; i < open.size(); ++i) {
        auto box = open[i].as<rt::DisplayObject>();
        if (!box || !box->hitTestObject(*pressed) || i >= _gaps.size()) continue;
        // An answer without a text has nothing to write: its box and gap stay as they are.
        auto answerField = firstTextField(*pressed);
        if (!answerField) continue;
        box->setY(BOX_AWAY);
        // Erasing box i matches the loss of gap i from the text, so the remaining boxes and gaps
        // pair up again in `layOut`. The list is the caller's own, so the caller sees it shrink.
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
        // A copy, because `layOut` replaces `_gaps` before the start is used again for the colour.
        const Gap gap = _gaps[i];
        const std::string answer = answerField->text();
        _field->replaceText(gap.start, gap.start + characters(gap.text), answer);
        // Runs before the colouring, since it may set the whole text again and lose colours. The
        // answer's start is still right, as only text from there on has changed.
        layOut();
        rt::TextFormat colour;
        colour.color = _answerColor;
        if (const int length = characters(answer); length > 0) _field->setTextFormat(colour, gap.start, gap.start + length);
        // The box that moved up into place i is not tested in this pass: the loop steps past it.
    }
}

void AnswerSheet::gc() {
    _gaps.clear();
    removeGapAreas();
    // The open boxes are the screen's own list: forgotten, not emptied.
    _boxes = rt::Value();
    allDropBoxs.asList().clear();
    _pressed.reset();
    _content.clear();
    _field.reset();
    stopWatching();
}

// The callbacks themselves are kept, so a later `fillGap` or `fillMoreGap` can add them again.
// `_top` and `_tapTarget` are set only once their callbacks exist, so a successful lock means
// there is one to remove.
void AnswerSheet::stopWatching() {
    if (auto top = _top.lock()) top->removeEventListener(rt::MouseEvent::MOUSE_DOWN, _onPress);
    _top.reset();
    if (_onRight) removeEventListener(RIGHT, _onRight);
    if (auto target = _tapTarget.lock()) target->removeEventListener(rt::MouseEvent::CLICK, _onTap);
    _tapTarget.reset();
    // Lets go of whatever the screen's completion holds; a reading already begun has its own copy
    // and is not stopped here.
    _readCompletion = rt::Value();
}

}  // namespace lorvane::utils
