/*
 * Lays out one input box per character of the answer, moves the caret between them and judges the
 * joined text. `render` builds everything anew from `_text` and the options, after `gc` has
 * cleared the earlier boxes. The box events all reach `onEvent`, which finds the box's index and
 * passes the work to `backspaceRule` or `onTextChange`; a change of the last box goes on to
 * `judge`. `_key` links these steps: it carries the last key or Backspace result over to the next
 * event, where it decides whether the caret moves on.
 */
#include "src/data/games/TextQueue.hpp"

#include <string_view>
#include <vector>

#include "runtime/display/Graphics.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/event/KeyboardEvent.hpp"
#include "runtime/event/TextEvent.hpp"
#include "runtime/text/StyledText.hpp"
#include "runtime/text/TextFormat.hpp"
#include "src/Global.hpp"
#include "src/events/TextQueueEvent.hpp"
#include "src/text/Letters.hpp"
#include "src/text/TextFieldCommon.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

namespace {

/// What a box takes: the Latin letters, with the accented ones of French and its neighbours.
constexpr const char* LETTERS = "a-zA-ZÀ-ÖØ-öø-ÿĀ-ſ";

// `render` adds and `gc` removes listeners by this one list, so the two stay matched.
constexpr const char* BOX_EVENTS[] = {rt::Event::CHANGE, rt::KeyboardEvent::KEY_DOWN, rt::KeyboardEvent::KEY_UP, rt::TextEvent::TEXT_INPUT};

std::string inCase(std::string_view text, bool upper) { return upper ? text::Letters::upper(text) : text::Letters::lower(text); }

}  // namespace

rt::Ptr<TextQueue> TextQueue::make(const std::string& text, const rt::Ptr<rt::Container>& parent, rt::Point position,
                                   const rt::Value& options) {
    auto queue = rt::make<TextQueue>();
    // Options come before `render`, which reads them, and before `_text`, so a "text" among the
    // options gives way to the `text` argument.
    queue->setOptions(options);
    queue->_text = text;
    queue->setX(position.x);
    queue->setY(position.y);
    if (parent) parent->addChild(queue);
    // Comes after the queue is in its parent, since `render` ends by placing the cursor in the
    // first box.
    queue->render();
    return queue;
}

void TextQueue::setOptions(const rt::Value& options) {
    if (!options.isDict()) return;
    // Names the object does not have are skipped. Values go through the setters in `describe`, so
    // a new option must be registered there before it can be given here.
    for (const auto& [name, value] : options.asDict())
        if (has(name)) set(name, value);
}

// Null at either end lets the arrow keys ask for `index - 1` or `index + 1` without a check, as
// `focusAndSelect` ignores null.
rt::Ptr<rt::TextField> TextQueue::box(int index) const {
    return index >= 0 && index < static_cast<int>(_boxes.size()) ? _boxes[static_cast<std::size_t>(index)] : nullptr;
}

// A null field gives -1 too, since no box is null.
int TextQueue::indexOf(const rt::Ptr<rt::TextField>& field) const {
    for (std::size_t i = 0; i < _boxes.size(); ++i)
        if (_boxes[i] == field) return static_cast<int>(i);
    return -1;
}

std::string TextQueue::typedWord() const {
    std::string word;
    for (const auto& b : _boxes) word += b->text();
    return word;
}

void TextQueue::render() {
    // Made once and kept over later renders, because `gc` must remove the same callback that was
    // added.
    if (!_onEvent) _onEvent = utils::weakCallback(*this, [](TextQueue& q, const rt::Args& a) {
        if (!a.empty()) q.onEvent(a[0]);
    });
    gc();
    _sp = rt::make<rt::Container>();
    _sp->setName("Sp");
    auto& lines = _sp->graphics();
    lines.lineStyle(lineThickness, lineColor, lineAlpha);
    rt::TextFormat format;
    format.leading = 0;
    format.font = Global::FONT_DEFAULT;
    format.size = fontSize;
    format.align = rt::TextAlign::Center;
    format.color = textColor;
    // Any direction other than "vertical" gives a row.
    const bool row = direction != DIR_VERTICAL;
    // Counts characters, not bytes: "É" takes two bytes in UTF-8 but gets one box.
    for (std::size_t at = 0; at < text::Letters::split(_text).size(); ++at) {
        const double i = static_cast<double>(at);
        auto field = rt::make<rt::TextField>();
        field->setName("text" + std::to_string(at));
        field->setType(rt::TextField::Type::Input);
        field->setWidth(textWidth);
        field->setHeight(textHeight);
        field->setMaxChars(1);
        field->setRestrict(LETTERS);
        field->setEmbedFonts(text::TextFieldCommon::checkEmbedFont(Global::FONT_DEFAULT));
        field->setDefaultTextFormat(format);
        if (row) {
            field->setX(i * (textWidth + textGap));
            const double start = i * textWidth + (i + 1) * textGap;
            lines.moveTo(start + lineIndent, textHeight + 1);
            lines.lineTo(start + textWidth - lineIndent, textHeight + 1);
        } else {
            field->setY(i * (textHeight + textGap));
            // The line runs one unit below its box. With height 28 and gap 4, box 1 starts at 32
            // and ends at 60, and its line is at 2 * 28 + 4 + 1 = 61. At width 18 and indent 2 it
            // goes from x 2 to 16.
            const double y = (i + 1) * textHeight + i * textGap + 1;
            lines.moveTo(lineIndent, y);
            lines.lineTo(textWidth - lineIndent, y);
        }
        for (const char* type : BOX_EVENTS) field->addEventListener(type, _onEvent);
        _sp->addChild(field);
        _boxes.push_back(field);
    }
    addChild(_sp);
    text::TextFieldCommon::setCursorPosition(box(0));
}

// Acts on the boxes that exist now, without a new `render`, and leaves their text alone.
void TextQueue::setBoxesEnabled(bool on) {
    _enabled = on;
    for (const auto& b : _boxes) {
        b->setType(on ? rt::TextField::Type::Input : rt::TextField::Type::Dynamic);
        b->setSelectable(on);
    }
}

void TextQueue::fillCorrectText() {
    const std::vector<std::string> letters = text::Letters::split(_text);
    // Both lengths are tested because `_text` may have been changed since the boxes were built.
    for (std::size_t i = 0; i < _boxes.size() && i < letters.size(); ++i) _boxes[i]->setText(letters[i]);
}

void TextQueue::clearText() {
    for (const auto& b : _boxes) b->setText("");
    text::TextFieldCommon::setCursorPosition(box(0));
}

// Leaves the answer and the options alone, so `render` can follow. A second call finds no boxes
// and no container and does nothing.
void TextQueue::gc() {
    for (const auto& b : _boxes)
        for (const char* type : BOX_EVENTS) b->removeEventListener(type, _onEvent);
    _boxes.clear();
    if (_sp && _sp->parent()) _sp->parent()->removeChild(_sp);
    _sp = nullptr;
}

// A box holds one character, so its letter is selected for the next one typed to replace it.
void TextQueue::focusAndSelect(const rt::Ptr<rt::TextField>& field) {
    if (!field) return;
    if (auto stage = field->stage()) stage->setFocus(field);
    field->setSelection(0, field->length());
}

void TextQueue::onEvent(const rt::Value& value) {
    auto event = value.as<rt::Event>();
    auto field = event ? std::dynamic_pointer_cast<rt::TextField>(event->currentTarget()) : nullptr;
    const int index = indexOf(field);
    // Also stops a value that is not an event: it gives a null field and so -1, before `event` is
    // used below.
    if (index < 0) return;
    const std::string type = event->type();
    if (type == rt::KeyboardEvent::KEY_DOWN) {
        auto key = std::dynamic_pointer_cast<rt::KeyboardEvent>(event);
        _key = static_cast<int>(key->keyCode);
        // Before the box deletes anything itself.
        if (key->keyCode == KEY_BACKSPACE) backspaceRule(index);
    } else if (type == rt::KeyboardEvent::KEY_UP) {
        auto key = std::dynamic_pointer_cast<rt::KeyboardEvent>(event);
        // Keeps one press to one step. In a box after the first, the key press has already run the
        // rule and changed `_key` to 0 or -1, so the release does not run it again.
        if (key->keyCode == KEY_BACKSPACE && _key == KEY_BACKSPACE) backspaceRule(index);
        // The arrows act on release; at the first or last box the neighbour is null and the focus
        // stays.
        if (key->keyCode == KEY_LEFT) focusAndSelect(box(index - 1));
        if (key->keyCode == KEY_RIGHT) focusAndSelect(box(index + 1));
    } else if (type == rt::TextEvent::TEXT_INPUT) {
        auto input = std::dynamic_pointer_cast<rt::TextEvent>(event);
        if (input->text.empty()) return;
        // A typed character comes with its key, even where no key press reached the box.
        _key = static_cast<int>(rt::utf8ToChars(input->text).front());
        // The letter that stands there again: the box takes nothing and would not change by itself.
        if (input->text == field->text() && field->selectionBeginIndex() == field->selectionEndIndex())
            field->dispatchEvent(rt::make<rt::Event>(rt::Event::CHANGE, true));
    } else if (type == rt::Event::CHANGE) {
        onTextChange(index);
    }
}

// One press either empties a filled box or moves back from an empty one. With "c", "a" and an
// empty third box, a press in the third goes to the second and sets `_key` to -1. A press that
// finds a letter in the second clears it, stays there and sets `_key` to 0. The first box is left
// to its own deletion, with `_key` still 8.
void TextQueue::backspaceRule(int index) {
    if (index == 0) return;
    auto field = box(index);
    if (!field->text().empty()) {
        field->setText("");
        text::TextFieldCommon::setCursorPosition(field);
        _key = BACKSPACE_EMPTIED;
    } else {
        text::TextFieldCommon::setCursorPosition(box(index - 1));
        _key = BACKSPACE_MOVED_BACK;
    }
}

void TextQueue::onTextChange(int index) {
    auto field = box(index);
    field->setSelection(field->length(), field->length());
    if (textCase == TEXT_CASE_LOWER || textCase == TEXT_CASE_UPPER) {
        // The text is written back only when the case differs: "A" becomes "a" under "lowercase",
        // while "a" is left as it is. With "normal" this step is skipped.
        const std::string cased = inCase(field->text(), textCase == TEXT_CASE_UPPER);
        if (cased != field->text()) field->setText(cased);
    }
    if (index + 1 < static_cast<int>(_boxes.size())) {
        // A deletion must not push the caret forward, so 8, -1 and 46 keep it in place. Typing "a"
        // stores its character code, 97, and moves on; Backspace in the first box leaves 8 and
        // stays.
        if (_key != KEY_BACKSPACE && _key != BACKSPACE_MOVED_BACK && _key != KEY_DELETE) focusAndSelect(box(index + 1));
        return;
    }
    text::TextFieldCommon::setCursorPosition(field);
    // Runs even while earlier boxes are empty. These add nothing to the word, so "c", an empty box
    // and "t" are judged as "ct", which is wrong for "cat".
    judge();
}

void TextQueue::judge() {
    const std::string word = typedWord();
    // Without `caseSensitive` both sides are lowered, so a typed "cat" matches the answer "CAT".
    // With it they must be equal as they stand, after `textCase` has already changed the typed
    // letters; the answer therefore has to be in that case.
    const bool right = caseSensitive ? word == _text : inCase(word, false) == inCase(_text, false);
    // Listeners get the event before the matching callback runs.
    dispatchEvent(rt::make<events::TextQueueEvent>(right ? events::TextQueueEvent::INPUT_RIGHT : events::TextQueueEvent::INPUT_WRONG));
    utils::Func::runFunc(right ? callFuncRight : callFuncWrong);
}

void TextQueue::describe(rt::ClassBuilder<TextQueue>& b) {
    using Q = TextQueue;
    using V = rt::Value;
    // Most setters only store a value for the next `render`, but "enabled" goes through
    // `setBoxesEnabled` and changes the present boxes at once. A new "text" is used by `judge`
    // straight away, while the number of boxes stays as it was until `render`.
    b.property("text", [](Q& q) { return V(q._text); }, [](Q& q, const V& v) { q._text = v.toString(); })
        .property("Sp", [](Q& q) { return V(q._sp); })
        .property("enabled", [](Q& q) { return V(q._enabled); }, [](Q& q, const V& v) { q.setBoxesEnabled(v.toBool()); })
        .property("textWidth", [](Q& q) { return V(q.textWidth); }, [](Q& q, const V& v) { q.textWidth = v.toNumber(); })
        .property("textHeight", [](Q& q) { return V(q.textHeight); }, [](Q& q, const V& v) { q.textHeight = v.toNumber(); })
        .property("textColor", [](Q& q) { return V(q.textColor); }, [](Q& q, const V& v) { q.textColor = static_cast<std::uint32_t>(v.toNumber()); })
        .property("textGap", [](Q& q) { return V(q.textGap); }, [](Q& q, const V& v) { q.textGap = v.toNumber(); })
        .property("textCase", [](Q& q) { return V(q.textCase); }, [](Q& q, const V& v) { q.textCase = v.toString(); })
        .property("fontSize", [](Q& q) { return V(q.fontSize); }, [](Q& q, const V& v) { q.fontSize = v.toNumber(); })
        .property("caseSensitive", [](Q& q) { return V(q.caseSensitive); }, [](Q& q, const V& v) { q.caseSensitive = v.toBool(); })
        .property("lineThickness", [](Q& q) { return V(q.lineThickness); }, [](Q& q, const V& v) { q.lineThickness = v.toNumber(); })
        .property("lineColor", [](Q& q) { return V(q.lineColor); }, [](Q& q, const V& v) { q.lineColor = static_cast<std::uint32_t>(v.toNumber()); })
        .property("lineAlpha", [](Q& q) { return V(q.lineAlpha); }, [](Q& q, const V& v) { q.lineAlpha = v.toNumber(); })
        .property("lineIndent", [](Q& q) { return V(q.lineIndent); }, [](Q& q, const V& v) { q.lineIndent = v.toNumber(); })
        .property("direction", [](Q& q) { return V(q.direction); }, [](Q& q, const V& v) { q.direction = v.toString(); })
        .property("callFuncRight", [](Q& q) { return q.callFuncRight; }, [](Q& q, const V& v) { q.callFuncRight = v; })
        .property("callFuncWrong", [](Q& q) { return q.callFuncWrong; }, [](Q& q, const V& v) { q.callFuncWrong = v; })
        .method("render", [](Q& q, const rt::Args&) { return q.render(), V(); })
        .method("fillCorrectText", [](Q& q, const rt::Args&) { return q.fillCorrectText(), V(); })
        .method("clearText", [](Q& q, const rt::Args&) { return q.clearText(), V(); })
        .method("gc", [](Q& q, const rt::Args&) { return q.gc(), V(); });
}

}  // namespace lorvane::data::games
