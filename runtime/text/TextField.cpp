/*
 * Keeps a styled text, its caret and its scroll position, and turns pointer, keyboard and text
 * events into edits, selections and redraws. An edit replaces characters in the styled text and
 * then calls changed(), which drops the cached layout, resizes an auto-sized field, brings caret
 * and anchor back into range and asks for a redraw. The layout is made again when something next
 * needs a measure, so queries between edits share one. Points arrive in field coordinates and gain
 * the scroll offset before they reach the layout. Caret and anchor are character indices, and the
 * characters between them are the selection.
 */
#include "runtime/text/TextField.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "runtime/display/DrawContext.hpp"
#include "runtime/event/FocusEvent.hpp"
#include "runtime/event/Keyboard.hpp"
#include "runtime/event/KeyboardEvent.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/event/TextEvent.hpp"
#include "runtime/text/Clipboard.hpp"
#include "runtime/text/Fonts.hpp"
#include "runtime/text/HtmlText.hpp"
#include "runtime/text/StyledText.hpp"
#include "runtime/text/TextLayout.hpp"
#include "runtime/time/Loop.hpp"

namespace rt {
namespace {

constexpr double GUTTER = TextLayout::GUTTER;
constexpr const char* EVENT_PREFIX = "event:";
// The caret is shown, then hidden, this long each.
constexpr double BLINK_MS = 500;

// Key codes of the keys a field handles.
constexpr unsigned BACKSPACE = Keyboard::BACKSPACE, ENTER = Keyboard::ENTER, END = Keyboard::END,
                   HOME = Keyboard::HOME, LEFT = Keyboard::LEFT, UP = Keyboard::UP, RIGHT = Keyboard::RIGHT,
                   DOWN = Keyboard::DOWN, DELETE = Keyboard::DELETE;
// Letters with Control: select all, copy, paste, cut.
constexpr unsigned KEY_A = 'A', KEY_C = 'C', KEY_V = 'V', KEY_X = 'X';

// Line breaks of any kind become paragraph marks.
std::u32string withMarks(std::u32string s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A carriage return before a line feed is skipped because the line feed gives the mark:
        // "a\r\nb" becomes three characters, not four. A carriage return on its own is already the
        // mark and is copied as it is.
        if (s[i] == U'\r' && i + 1 < s.size() && s[i + 1] == U'\n') continue;
        out.push_back(s[i] == U'\n' ? PARAGRAPH_MARK : s[i]);
    }
    return out;
}

// Control with an arrow key moves by this test, which counts punctuation as part of a word. The
// double click uses the finer kindOf instead.
bool isWordChar(char32_t c) {
    return c != U' ' && c != U'\t' && c != PARAGRAPH_MARK;
}

// What a double click selects as one: a run of letters and digits (any character beyond ASCII counts as
// a letter), of white space or of punctuation; never a paragraph mark.
enum class CharKind { Word, Space, Punctuation, Mark };

CharKind kindOf(char32_t c) {
    if (c == PARAGRAPH_MARK) return CharKind::Mark;
    if (c == U' ' || c == U'\t') return CharKind::Space;
    // The test for c < 128 must come first, since std::isalnum is undefined for values that do not
    // fit an unsigned char. The underscore is let through to Word, so "my_name" is one run.
    if (c < 128 && !std::isalnum(static_cast<int>(c)) && c != U'_') return CharKind::Punctuation;
    return CharKind::Word;
}

Value boxValue(const std::optional<Rectangle>& r) {
    if (!r) return Value(Value::null);
    return Value::dict({{"x", r->x}, {"y", r->y}, {"width", r->width}, {"height", r->height}});
}

const char* autoSizeName(TextField::AutoSize a) {
    switch (a) {
        case TextField::AutoSize::Left:
            return "left";
        case TextField::AutoSize::Center:
            return "center";
        case TextField::AutoSize::Right:
            return "right";
        case TextField::AutoSize::None:
            break;
    }
    return "none";
}

// Accepts "true" for left and the spelling "centre". Any other string, "false" included, turns
// auto-sizing off.
TextField::AutoSize autoSizeFromName(const std::string& n) {
    if (n == "left" || n == "true") return TextField::AutoSize::Left;
    if (n == "center" || n == "centre") return TextField::AutoSize::Center;
    if (n == "right") return TextField::AutoSize::Right;
    return TextField::AutoSize::None;
}

}  // namespace

// The default format starts from the base format and is later changed by overlays, so that the
// formats taken from it for new characters are complete.
TextField::TextField() : _text(std::make_unique<StyledText>()), _defaultFormat(TextFormat::base()) {}

// Defined here, where StyledText and TextLayout are complete types, because a std::unique_ptr
// needs the complete type to delete what it owns.
TextField::~TextField() = default;

// This cannot be done in the constructor, since shared_from_this needs a shared owner to exist.
// The listeners are kept by the field itself, so they hold it weakly; a shared pointer in them
// would keep the field alive for as long as it has listeners.
void TextField::onCreate() {
    std::weak_ptr<TextField> weak = std::static_pointer_cast<TextField>(shared_from_this());
    auto own = [weak](auto fn) {
        return [weak, fn](auto& e) {
            if (auto self = weak.lock()) fn(*self, e);
        };
    };
    addEventListener(MouseEvent::MOUSE_DOWN, listener<MouseEvent>(own([](TextField& f, MouseEvent& e) {
                         f.onPointerDown(e.localX, e.localY, e.shiftKey);
                     })));
    addEventListener(MouseEvent::MOUSE_MOVE, listener<MouseEvent>(own([](TextField& f, MouseEvent& e) {
                         // The button may be released where the field gets no MOUSE_UP. A move
                         // without the button therefore ends the drag too, or the selection would
                         // go on following the pointer.
                         if (e.buttonDown)
                             f.onPointerMove(e.localX, e.localY);
                         else
                             f._dragging = false;
                     })));
    addEventListener(MouseEvent::MOUSE_UP,
                     listener<MouseEvent>(own([](TextField& f, MouseEvent&) { f._dragging = false; })));
    addEventListener(
        MouseEvent::CLICK,
        listener<MouseEvent>(own([](TextField& f, MouseEvent& e) { f.onLinkClick(e.localX, e.localY); })));
    addEventListener(
        MouseEvent::DOUBLE_CLICK,
        listener<MouseEvent>(own([](TextField& f, MouseEvent& e) { f.selectWordAt(e.localX, e.localY); })));
    // Last of all the field's wheel listeners, so that one of them can change the line count first.
    addEventListener(MouseEvent::MOUSE_WHEEL,
                     listener<MouseEvent>(own([](TextField& f, MouseEvent& e) { f.onWheel(e.delta); })),
                     false, INT_MIN);
    // The field edits after every other listener of its own, unless the input layer already had it do so.
    addEventListener(KeyboardEvent::KEY_DOWN, listener<KeyboardEvent>(own([](TextField& f, KeyboardEvent& e) {
                         // A key event that has another object as its target is not an edit of
                         // this field.
                         if (e.target().get() == &f) f.handleKeyDown(e);
                     })),
                     false, INT_MIN);
    addEventListener(TextEvent::TEXT_INPUT, listener<TextEvent>(own([](TextField& f, TextEvent& e) {
                         if (e.target().get() == &f) f.handleTextInput(e);
                     })),
                     false, INT_MIN);
    addEventListener(FocusEvent::FOCUS_IN, listener<FocusEvent>(own([](TextField& f, FocusEvent& e) {
                         if (e.target().get() != &f) return;
                         // The flag is set before updateBlink, which reads it to decide whether
                         // the frame listener is needed.
                         f._focused = true;
                         f.updateBlink();
                         f.invalidate();
                     })));
    addEventListener(FocusEvent::FOCUS_OUT, listener<FocusEvent>(own([](TextField& f, FocusEvent& e) {
                         if (e.target().get() != &f) return;
                         f._focused = false;
                         f._dragging = false;
                         f.updateBlink();
                         f.invalidate();
                     })));
}

// ---- text

std::string TextField::text() const {
    return charsToUtf8(_text->chars());
}

// All characters take the default format, so earlier formatting is lost. The caret is not reset:
// changed() merely clamps it to the new length.
void TextField::setText(const std::string& text) {
    _text->clear();
    _text->insert(0, withMarks(utf8ToChars(text)), _defaultFormat);
    changed();
}

std::string TextField::htmlText() const {
    return HtmlText::write(*_text);
}

void TextField::setHtmlText(const std::string& html) {
    *_text = HtmlText::parse(html, _defaultFormat, _condenseWhite);
    // The old layout describes the characters that were just replaced, so it has to go before
    // anything measures the field again.
    changed();
}

int TextField::length() const {
    return ownLength();
}

int TextField::ownLength() const {
    return _text->size();
}

void TextField::appendText(const std::string& text) {
    replaceText(ownLength(), ownLength(), text);
}

// The new text takes the format of the first character it replaces, or for a pure insertion that
// of the character before it, or else the default format. Replacing 2 to 4 in "abcdef" uses the
// format of "c", and inserting at 2 uses that of "b". Indices out of range are clamped, and an end
// before begin means an insertion at begin.
void TextField::replaceText(int begin, int end, const std::string& text) {
    int n = ownLength();
    begin = std::clamp(begin, 0, n);
    end = std::clamp(end, begin, n);
    const TextFormat& format = begin < end ? _text->formatAt(begin)
                               : begin > 0 ? _text->formatAt(begin - 1)
                                           : _defaultFormat;
    // formatAt gives a reference into the text's format table, which an insertion may reallocate
    // or compact. The copy does not depend on that table.
    TextFormat copy = format;
    replaceRange(begin, end, withMarks(utf8ToChars(text)), copy);
    changed();
}

void TextField::replaceSelectedText(const std::string& text) {
    int begin = selectionBeginIndex(), end = selectionEndIndex();
    std::u32string chars = withMarks(utf8ToChars(text));
    // Unlike replaceText, this takes the default format rather than that of the characters being
    // replaced.
    replaceRange(begin, end, chars, _defaultFormat);
    // Set after replaceRange, which leaves an index at the start of a replaced range where it was.
    // This puts both ends behind the new characters, so nothing stays selected.
    _caret = _anchor = begin + static_cast<int>(chars.size());
    changed();
}

// New characters join the paragraph they are put into, so its alignment and margins stay as they are.
void TextField::replaceRange(int begin, int end, const std::u32string& chars, const TextFormat& format) {
    // Callers pass a range that lies within the text with begin <= end, since the index adjustment
    // below relies on it. The erasure comes first so that the paragraph properties are read from a
    // character that remains.
    _text->erase(begin, end);
    TextFormat f = format;
    // The neighbour is the character now at begin, or the last one when begin is the end of the
    // text. With no characters left there is no paragraph to join, and the properties of the given
    // format stand.
    if (!_text->empty()) f.overlayParagraph(_text->formatAt(begin < _text->size() ? begin : begin - 1));
    _text->insert(begin, chars, f);
    // Keeps caret and anchor on the same characters. When 2 to 4 is replaced by three characters,
    // an index of 5 becomes 6, an index of 3 falls back to 2, and 2 stays. For an insertion begin
    // equals end, so an index exactly there moves behind the new characters.
    auto shift = [&](int& i) {
        if (i >= end)
            i += static_cast<int>(chars.size()) - (end - begin);
        else if (i > begin)
            i = begin;
    };
    shift(_caret);
    shift(_anchor);
}

// ---- formats

void TextField::setDefaultTextFormat(const TextFormat& format) {
    // Lays the set properties over the default and leaves the rest of it alone. Existing
    // characters keep their own formats, so a new layout is needed just when the text is empty.
    _defaultFormat.overlay(format);
    if (_text->empty()) changed();
}

// A negative begin means the whole text, and a negative end with a valid begin means the one
// character at begin. A begin at or past the end of the text leaves an empty range and changes
// nothing.
void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    int n = ownLength();
    if (begin < 0)
        begin = 0, end = n;
    else if (end < 0)
        end = begin + 1;
    begin = std::clamp(begin, 0, n);
    end = std::clamp(end, begin, n);
    if (begin >= end) return;
    _text->overlay(begin, end, format);
    // Paragraph properties must agree over a whole paragraph, so they spread to the full
    // paragraphs touched. In "ab\rcd" formatting 0 to 1 applies them to 0 to 3. The end is
    // exclusive, hence end - 1: with an end of 3, asking for paragraphEnd(3) would reach into the
    // second paragraph.
    _text->overlayParagraph(_text->paragraphStart(begin), _text->paragraphEnd(end - 1), format);
    changed();
}

TextFormat TextField::getTextFormat(int begin, int end) const {
    int n = ownLength();
    if (n == 0) return _defaultFormat;
    if (begin < 0)
        begin = 0, end = n;
    else if (end < 0)
        end = begin + 1;
    // Clamped to n - 1, not n, so that at least one character is read even when begin lies past
    // the end. This differs from setTextFormat, where such a range is empty.
    begin = std::clamp(begin, 0, n - 1);
    end = std::clamp(end, begin + 1, n);
    TextFormat common = _text->formatAt(begin);
    // Neighbours that share a table index cannot change the result, so the intersection is made
    // just where the format changes from one character to the next.
    for (int i = begin + 1; i < end; ++i)
        if (!_text->sameFormat(i, i - 1)) common.intersect(_text->formatAt(i));
    return common;
}

std::uint32_t TextField::textColor() const {
    // The first character speaks for the whole text, and a format without a colour reads as 0.
    return (_text->empty() ? _defaultFormat : _text->formatAt(0)).color.value_or(0);
}

void TextField::setTextColor(std::uint32_t color) {
    TextFormat f;
    // The mask keeps the 24 bits of red, green and blue and drops anything above them.
    f.color = color & 0xFFFFFF;
    _defaultFormat.overlay(f);
    _text->overlay(0, ownLength(), f);
    // A colour changes no measure, so the layout is kept. drawContent hands the text to the layout
    // at each drawing, formats included.
    changed(false);
}

// ---- kind and flags

void TextField::setType(Type t) {
    _type = t;
    updateBlink();
    invalidate();
}

void TextField::setSelectable(bool v) {
    _selectable = v;
    // Collapses the selection onto the caret, so a field that can no longer be selected in does
    // not keep a range.
    if (!v) _anchor = _caret;
    invalidate();
}

void TextField::setWordWrap(bool v) {
    _wordWrap = v;
    changed();
}

void TextField::setAutoSize(AutoSize a) {
    _autoSize = a;
    changed();
}

void TextField::setBorder(bool v) {
    _border = v, invalidate();
}
void TextField::setBorderColor(std::uint32_t c) {
    _borderColor = c & 0xFFFFFF, invalidate();
}
void TextField::setBackground(bool v) {
    _background = v, invalidate();
}
void TextField::setBackgroundColor(std::uint32_t c) {
    _backgroundColor = c & 0xFFFFFF, invalidate();
}

void TextField::setDisplayAsPassword(bool v) {
    _displayAsPassword = v;
    changed();
}

void TextField::setWidth(double w) {
    // When the field sizes itself without word wrap, changed() replaces this width by that of the
    // text at once. The width given here still counts as the old box from which a centred or
    // right-aligned field is moved.
    _width = std::max(0.0, w);
    changed();
}

void TextField::setHeight(double h) {
    _height = std::max(0.0, h);
    // The height is not among the layout's settings, so the layout stays valid. An auto-sized
    // field takes its height back from the text in changed().
    changed(false);
}

// ---- layout

TextLayout& TextField::layout() const {
    // Fonts registered since the layout was made may change its faces.
    if (_layout && _layoutFonts != Fonts::revision()) _layout.reset();
    if (!_layout) {
        // Recorded before the layout is used, because maxScrollV and maxScrollH below call
        // layout() again. With the old revision still stored, that nested call would throw the new
        // layout away.
        _layoutFonts = Fonts::revision();
        TextLayout::Settings s;
        s.width = _width;
        s.wordWrap = _wordWrap;
        s.password = _displayAsPassword;
        _layout = std::make_unique<TextLayout>(*_text, _defaultFormat, s);
        _scrollV = std::clamp(_scrollV, 1, maxScrollV());
        _scrollH = std::clamp(_scrollH, 0.0, maxScrollH());
    }
    return *_layout;
}

// Every change that may affect size or content ends here. Pass false when the lines stay as they
// are, so that the existing layout is reused.
void TextField::changed(bool layoutToo) {
    if (layoutToo) _layout.reset();
    if (_autoSize != AutoSize::None) {
        TextLayout& l = layout();
        double h = l.textHeight() + 2 * GUTTER;
        if (!_wordWrap) {
            double w = std::ceil(l.textWidth()) + 2 * GUTTER;
            // The shift keeps the centre or the right edge in place. A box 100 wide whose text
            // needs 60 moves right by 20 when centred and by 40 when right-aligned; a box that
            // grows moves left by the same rule.
            double dx = _autoSize == AutoSize::Center  ? (_width - w) / 2
                        : _autoSize == AutoSize::Right ? _width - w
                                                       : 0;
            if (dx != 0) DisplayObject::setX(x() + dx);
            _width = w;
            // The layout was built with the old width, so it is told the new one to stay in step
            // with _width without being built again.
            l.setBoxWidth(w);
        }
        // The height follows the text even with word wrap, where the width stays as it was set.
        _height = h;
    }
    // The text may have become shorter, and later code indexes the characters by these positions.
    clampCaret();
    invalidate();
    // Listeners hear of a new scroll position or maximum on the next turn (once: later checks find no
    // change).
    std::weak_ptr<Object> weak = weak_from_this();
    // A field that no shared pointer owns, as during construction, has an expired weak pointer and
    // cannot be called back. The deferred call holds the field weakly too, as it may be gone by
    // the next turn.
    if (!weak.expired() && hasEventListener(Event::SCROLL))
        Loop::main().callLater([weak] {
            if (auto self = std::static_pointer_cast<TextField>(weak.lock())) self->noteScroll();
        });
}

void TextField::clampCaret() {
    _caret = std::clamp(_caret, 0, ownLength());
    _anchor = std::clamp(_anchor, 0, ownLength());
}

void TextField::noteScroll() {
    ScrollState now{scrollV(), maxScrollV(), scrollH(), maxScrollH()};
    if (now == _notified) return;
    // Stored before the event is sent. A listener that scrolls the field comes back in here, and
    // the comparison must then be with the state already reported, or the same event would go out
    // again.
    _notified = now;
    dispatchEvent(make<Event>(Event::SCROLL));
}

int TextField::numLines() const {
    return static_cast<int>(layout().lines().size());
}

int TextField::getLineOffset(int line) const {
    const auto& lines = layout().lines();
    // Lines count from 0 here and in the other line queries, while scrollV counts from 1. A line
    // out of range gives -1, which getLineText relies on.
    if (line < 0 || line >= static_cast<int>(lines.size())) return -1;
    return lines[static_cast<std::size_t>(line)].begin;
}

int TextField::getLineLength(int line) const {
    const auto& lines = layout().lines();
    if (line < 0 || line >= static_cast<int>(lines.size())) return -1;
    return lines[static_cast<std::size_t>(line)].length;
}

std::string TextField::getLineText(int line) const {
    int offset = getLineOffset(line);
    if (offset < 0) return "";
    return charsToUtf8(
        std::u32string_view(_text->chars())
            .substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(getLineLength(line))));
}

std::optional<TextLineMetrics> TextField::getLineMetrics(int line) const {
    const auto& lines = layout().lines();
    if (line < 0 || line >= static_cast<int>(lines.size())) return std::nullopt;
    const auto& l = lines[static_cast<std::size_t>(line)];
    return TextLineMetrics{l.left(), l.width, l.height(), l.ascent, l.descent, l.leading};
}

int TextField::getLineIndexOfChar(int index) const {
    // An index equal to the length is accepted, as it is the caret position behind the last
    // character.
    if (index < 0 || index > ownLength()) return -1;
    return layout().lineOfChar(index);
}

namespace {
// Gives the distance by which the layout is moved up so that line scrollV, counted from 1, comes
// first. GUTTER is taken off to keep the margin above that line: a line whose top equals GUTTER
// gives 0, so nothing moves.
double scrollTop(const TextLayout& l, int scrollV) {
    const auto& lines = l.lines();
    if (lines.empty()) return 0;
    return lines[static_cast<std::size_t>(std::clamp(scrollV, 1, static_cast<int>(lines.size())) - 1)].top -
           GUTTER;
}
}  // namespace

std::optional<Rectangle> TextField::getCharBoundaries(int index) const {
    auto box = layout().charBox(index);
    if (box) {
        // The layout knows nothing of scrolling. Its coordinates lose the scroll offset on the way
        // out, and the points given to the hit tests below gain it on the way in.
        box->x -= scrollH();
        box->y -= scrollTop(layout(), scrollV());
    }
    return box;
}

int TextField::getCharIndexAtPoint(double x, double y) const {
    return layout().charAt(x + scrollH(), y + scrollTop(layout(), scrollV()));
}

int TextField::getLineIndexAtPoint(double x, double y) const {
    // Points on the right or bottom edge count as outside. The other hit tests make no such check,
    // so a drag that leaves the field can still move the caret.
    if (x < 0 || x >= _width || y < 0 || y >= _height) return -1;
    return layout().lineAtY(y + scrollTop(layout(), scrollV()));
}

int TextField::caretIndexAtPoint(double x, double y) const {
    return layout().caretAt(x + scrollH(), y + scrollTop(layout(), scrollV()));
}

double TextField::textWidth() const {
    return layout().textWidth();
}
double TextField::textHeight() const {
    return layout().textHeight();
}

// ---- scrolling

int TextField::maxScrollV() const {
    const auto& lines = layout().lines();
    if (lines.empty()) return 1;
    double visible = _height - 2 * GUTTER;
    const auto& last = lines.back();
    double bottom = last.top + last.ascent + last.descent;
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (bottom - lines[k].top <= visible + 1e-9) return static_cast<int>(k) + 1;
    // Not even the last line fits by itself, so the field may scroll until that line is the first.
    return static_cast<int>(lines.size());
}

int TextField::scrollV() const {
    // Clamped at reading as well, because a new height or text changes the maximum without
    // touching the stored position.
    return std::clamp(_scrollV, 1, maxScrollV());
}

void TextField::setScrollV(int line) {
    _scrollV = std::clamp(line, 1, maxScrollV());
    invalidate();
    noteScroll();
}

int TextField::bottomScrollV() const {
    const auto& lines = layout().lines();
    int first = scrollV();
    if (lines.empty()) return 1;
    double top = lines[static_cast<std::size_t>(first - 1)].top;
    double visible = _height - 2 * GUTTER;
    int bottom = first;
    for (std::size_t k = static_cast<std::size_t>(first); k < lines.size(); ++k)
        if (lines[k].top + lines[k].ascent + lines[k].descent - top <= visible + 1e-9)
            bottom = static_cast<int>(k) + 1;
        else
            break;
    return bottom;
}

double TextField::maxScrollH() const {
    // Rounded up to whole points so that the end of the longest line can be reached: a text 130.2
    // wide in a space of 100 gives 31.
    return std::max(0.0, std::ceil(textWidth() - (_width - 2 * GUTTER)));
}
double TextField::scrollH() const {
    return std::clamp(_scrollH, 0.0, maxScrollH());
}

void TextField::setScrollH(double points) {
    _scrollH = std::clamp(points, 0.0, maxScrollH());
    invalidate();
    noteScroll();
}

void TextField::scrollToCaret() {
    // Made to count from 1 like scrollV. A layout that has no line for the caret gives 0 or less,
    // and the field stays where it is.
    int line = layout().lineOfChar(_caret) + 1;
    if (line < 1) return;
    if (line < scrollV()) setScrollV(line);
    while (line > bottomScrollV() && scrollV() < maxScrollV()) setScrollV(scrollV() + 1);
    // Horizontally the field moves just far enough, with one point kept for the caret itself. With
    // 100 visible, no scroll and the caret at 120, the new position is 120 + 1 - 100 = 21.
    double visible = _width - 2 * GUTTER;
    double x = layout().caretBox(_caret).x - GUTTER;
    if (x < scrollH())
        setScrollH(x);
    else if (x + 1 > scrollH() + visible)
        setScrollH(x + 1 - visible);
}

// ---- caret, selection and editing

void TextField::setSelection(int begin, int end) {
    // begin becomes the anchor and end the caret, so a begin greater than end selects backwards,
    // and extending with Shift moves the end that was given second. The field is not scrolled.
    _anchor = std::clamp(begin, 0, ownLength());
    _caret = std::clamp(end, 0, ownLength());
    restartBlink();
}

// With extend the anchor stays, so the selection grows or shrinks towards the new caret. Callers
// may pass an index one off either end, as it is clamped here.
void TextField::moveCaret(int index, bool extend) {
    _caret = std::clamp(index, 0, ownLength());
    if (!extend) _anchor = _caret;
    restartBlink();
    scrollToCaret();
}

void TextField::updateBlink() {
    const bool blinking = _focused && _type == Type::Input;
    // The connection itself records whether the caret is blinking, so repeated calls neither add a
    // second listener nor restart the phase.
    if (blinking == _blinkFrames.connected()) return;
    if (!blinking) {
        _blinkFrames.disconnect();
        return;
    }
    restartBlink();
    std::weak_ptr<TextField> weak = std::static_pointer_cast<TextField>(shared_from_this());
    _blinkFrames = addEventListener(Event::ENTER_FRAME, Callback::from([weak] {
                                        auto self = weak.lock();
                                        // A field taken off the stage with the focus draws nothing.
                                        if (!self || !self->stage()) return;
                                        const long phase = self->blinkPhase();
                                        // Frames come far more often than the caret changes, so a
                                        // redraw is asked for just when the phase has moved on.
                                        if (phase == self->_blinkShown) return;
                                        self->_blinkShown = phase;
                                        self->invalidate();
                                    }));
}

void TextField::restartBlink() {
    // Starting again from phase 0 shows the caret at once, so it does not vanish while the user
    // types or moves it.
    _blinkFrom = Loop::main().now();
    _blinkShown = 0;
    invalidate();
}

// Even phases show the caret and odd ones hide it: 1200 ms after the start the phase is 2, so it
// is shown. The lower bound of 0 covers a clock that reads earlier than the start.
long TextField::blinkPhase() const {
    return static_cast<long>(std::max(0.0, std::floor((Loop::main().now() - _blinkFrom) / BLINK_MS)));
}

void TextField::deleteRange(int begin, int end) {
    replaceRange(begin, end, U"", _defaultFormat);
    _caret = _anchor = begin;
    changed();
}

// Reads the pattern anew for each character. Single characters and ranges are allowed until a "^"
// switches to forbidding, and the next "^" switches back. "A-Z^Q" takes the capitals except Q, and
// "^0-9" takes everything but digits. The comparison is by code, so the case of letters matters.
bool TextField::allowed(char32_t c) const {
    if (_restrict.empty()) return true;
    std::u32string r = utf8ToChars(_restrict);
    bool include = true, anyInclude = false, included = false, excluded = false;
    for (std::size_t i = 0; i < r.size(); ++i) {
        char32_t from = r[i];
        if (from == U'^') {
            include = !include;
            continue;
        }
        // A backslash makes the next character literal, so "^", "-" and the backslash itself can
        // be listed. As the last character it has nothing to escape and stands for itself.
        if (from == U'\\' && i + 1 < r.size()) from = r[++i];
        char32_t to = from;
        if (i + 2 < r.size() && r[i + 1] == U'-') {
            to = r[i + 2];
            // The upper end of a range may be escaped too. The index moves on by one here and by
            // two below, which leaves it on the escaped character, ready for the loop's own step.
            if (to == U'\\' && i + 3 < r.size()) to = r[++i + 2];
            i += 2;
        }
        bool match = c >= from && c <= to;
        if (include)
            anyInclude = true, included = included || match;
        else
            excluded = excluded || match;
    }
    // With nothing but exclusions in the pattern, whatever is not excluded passes. A character
    // that is both included and excluded is refused.
    return (!anyInclude || included) && !excluded;
}

bool TextField::insertTyped(std::u32string chars) {
    std::u32string kept;
    for (char32_t c : chars) {
        // A paragraph mark depends on multiline alone and is not checked against the restriction.
        // Control characters, tab included, and the delete character are dropped.
        if (c == PARAGRAPH_MARK ? _multiline : (c >= 0x20 && c != 0x7F && allowed(c))) kept.push_back(c);
    }
    int begin = selectionBeginIndex(), end = selectionEndIndex();
    if (_maxChars > 0) {
        // The selected characters are about to go, so their room counts as free: with a maximum of
        // 10, a length of 9 and 3 selected, 4 more fit. What exceeds the room is cut off at the
        // end. Text set by the program does not pass through here and is not limited.
        int room = std::max(0, _maxChars - (ownLength() - (end - begin)));
        if (static_cast<int>(kept.size()) > room) kept.resize(static_cast<std::size_t>(room));
    }
    // Nothing to insert and nothing selected leaves the text as it is, and false keeps the caller
    // from sending CHANGE.
    if (kept.empty() && begin == end) return false;
    replaceRange(begin, end, kept, _defaultFormat);
    _caret = _anchor = begin + static_cast<int>(kept.size());
    changed();
    scrollToCaret();
    return true;
}

// An event is handled once, whether its own listener or the input layer comes first.
bool TextField::firstHandling(Event& event) {
    // Two weak pointers name the same event when neither orders before the other by owner.
    // Comparing owners rather than addresses matters because a new event may be created where an
    // old one was freed; the weak pointer kept in _handled keeps the owner record distinct. Events
    // without a shared owner all compare equal, so an expired pointer counts as new each time.
    auto self = event.weak_from_this();
    if (!self.owner_before(_handled) && !_handled.owner_before(self) && !self.expired()) return false;
    _handled = self;
    return true;
}

void TextField::handleTextInput(TextEvent& event) {
    // firstHandling comes first in the condition so that the event is marked as seen even when it
    // is then ignored.
    if (!firstHandling(event) || event.isDefaultPrevented() || _type != Type::Input) return;
    restartBlink();
    // CHANGE tells of edits made by the user. setText, replaceText and the other calls from the
    // program do not send it.
    if (insertTyped(withMarks(utf8ToChars(event.text)))) dispatchEvent(make<Event>(Event::CHANGE, true));
}

void TextField::handleKeyDown(KeyboardEvent& event) {
    if (!firstHandling(event) || event.isDefaultPrevented()) return;
    // A field that is not for input but can be selected in still takes keys, for moving the caret
    // and copying; editKey refuses the edits.
    if (_type != Type::Input && !_selectable) return;
    restartBlink();
    if (editKey(event.keyCode, event.ctrlKey, event.shiftKey))
        dispatchEvent(make<Event>(Event::CHANGE, true));
}

// Returns true when the text changed.
bool TextField::editKey(unsigned keyCode, bool ctrl, bool shift) {
    // Works in three stages: movement keys for both types of field, then the Control letters, then
    // the editing keys, which need an input field. A key handled in an earlier stage does not
    // reach the later ones.
    bool input = _type == Type::Input;
    int begin = selectionBeginIndex(), end = selectionEndIndex();
    // A reference to the live characters, not a copy, so it shows the new text after an edit. The
    // cut below therefore copies the selection before it deletes.
    const auto& chars = _text->chars();
    auto lineStart = [&](int i) {
        int l = layout().lineOfChar(i);
        return l < 0 ? 0 : layout().lines()[static_cast<std::size_t>(l)].begin;
    };
    auto lineEnd = [&](int i) {
        int l = layout().lineOfChar(i);
        if (l < 0) return ownLength();
        const auto& line = layout().lines()[static_cast<std::size_t>(l)];
        // The caret has to stop before the line's paragraph mark, since the position behind it
        // belongs to the next line. In "ab\rcd" a first line of length 3 ends at 2.
        int e = line.begin + line.length;
        return e > line.begin && e <= ownLength() && chars[static_cast<std::size_t>(e - 1)] == PARAGRAPH_MARK
                   ? e - 1
                   : e;
    };
    // Skips the white space before the caret and then the word before that: from the end of "one
    // two " it goes from 8 to 4. wordRight mirrors this by passing the word first and then the
    // space, so both stop at the start of a word.
    auto wordLeft = [&](int i) {
        while (i > 0 && !isWordChar(chars[static_cast<std::size_t>(i - 1)])) --i;
        while (i > 0 && isWordChar(chars[static_cast<std::size_t>(i - 1)])) --i;
        return i;
    };
    auto wordRight = [&](int i) {
        int n = ownLength();
        while (i < n && isWordChar(chars[static_cast<std::size_t>(i)])) ++i;
        while (i < n && !isWordChar(chars[static_cast<std::size_t>(i)])) ++i;
        return i;
    };
    auto verticalMove = [&](int direction) {
        int l = layout().lineOfChar(_caret);
        int target = l + direction;
        // Up from the first line goes to the start of the text, and down from the last line goes
        // to its end.
        if (l < 0 || target < 0 || target >= numLines()) return direction < 0 ? 0 : ownLength();
        double x = layout().caretBox(_caret).x;
        const auto& line = layout().lines()[static_cast<std::size_t>(target)];
        // Aims at a height inside the target line, so that caretAt picks that line and the column
        // nearest to x. These are layout coordinates, so no scroll offset is added. x comes from
        // the present caret at each press; after a short line the earlier column is not restored.
        return layout().caretAt(x, line.top + line.ascent / 2);
    };

    switch (keyCode) {
        case LEFT:
            // Without Shift, a selection collapses to the side of the arrow and the caret goes no
            // further, even with Control.
            if (!shift && begin != end)
                moveCaret(begin, false);
            else
                moveCaret(ctrl ? wordLeft(_caret) : _caret - 1, shift);
            return false;
        case RIGHT:
            if (!shift && begin != end)
                moveCaret(end, false);
            else
                moveCaret(ctrl ? wordRight(_caret) : _caret + 1, shift);
            return false;
        case UP:
            moveCaret(verticalMove(-1), shift);
            return false;
        case DOWN:
            moveCaret(verticalMove(1), shift);
            return false;
        case HOME:
            moveCaret(ctrl ? 0 : lineStart(_caret), shift);
            return false;
        case END:
            moveCaret(ctrl ? ownLength() : lineEnd(_caret), shift);
            return false;
        default:
            break;
    }
    if (ctrl) {
        switch (keyCode) {
            case KEY_A:
                setSelection(0, ownLength());
                return false;
            case KEY_C:
                // The characters of a password field must not leave it through the clipboard,
                // neither here nor by cutting.
                if (begin != end && !_displayAsPassword)
                    Clipboard::setText(charsToUtf8(std::u32string_view(chars).substr(
                        static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin))));
                return false;
            case KEY_X:
                if (!input || begin == end || _displayAsPassword) return false;
                Clipboard::setText(charsToUtf8(std::u32string_view(chars).substr(
                    static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin))));
                deleteRange(begin, end);
                return true;
            case KEY_V: {
                if (!input) return false;
                std::u32string pasted = withMarks(utf8ToChars(Clipboard::text()));
                if (!_multiline)
                    pasted.erase(std::remove(pasted.begin(), pasted.end(), PARAGRAPH_MARK), pasted.end());
                // A paste goes through the same filter as typing, so the restriction and the
                // maximum length hold for it as well.
                return insertTyped(pasted);
            }
            default:
                // Control with any other key ends here, so that Control with Backspace, Delete or
                // Enter does not edit.
                return false;
        }
    }
    if (!input) return false;
    switch (keyCode) {
        case BACKSPACE:
            if (begin != end)
                deleteRange(begin, end);
            else if (_caret > 0)
                deleteRange(_caret - 1, _caret);
            else
                return false;
            // deleteRange does not scroll, and the caret has moved back and may now lie outside
            // the visible part.
            scrollToCaret();
            return true;
        case DELETE:
            if (begin != end)
                deleteRange(begin, end);
            else if (_caret < ownLength())
                deleteRange(_caret, _caret + 1);
            else
                return false;
            return true;
        case ENTER:
            // A single-line field reports no change, which leaves Enter to the field's own
            // listeners.
            return _multiline && insertTyped(std::u32string(1, PARAGRAPH_MARK));
        default:
            return false;
    }
}

// ---- pointer

void TextField::onPointerDown(double x, double y, bool shift) {
    if (!_selectable && _type != Type::Input) return;
    moveCaret(caretIndexAtPoint(x, y), shift);
    // Set after moveCaret has placed the anchor, from which onPointerMove then extends the
    // selection.
    _dragging = true;
}

void TextField::onPointerMove(double x, double y) {
    if (!_dragging) return;
    moveCaret(caretIndexAtPoint(x, y), true);
}

void TextField::selectWordAt(double x, double y) {
    if (!_selectable && _type != Type::Input) return;
    const auto& chars = _text->chars();
    const int n = ownLength();
    int index = getCharIndexAtPoint(x, y);
    // A point beside the text has no character, so the nearest caret position stands in for it.
    if (index < 0) index = caretIndexAtPoint(x, y);
    // Past the end of a line: the last character before its mark.
    if (index >= n || (index > 0 && chars[static_cast<std::size_t>(index)] == PARAGRAPH_MARK)) --index;
    if (index < 0 || index >= n) return;
    const CharKind kind = kindOf(chars[static_cast<std::size_t>(index)]);
    // Stepping back in an empty paragraph lands on the mark of the one before, and there is
    // nothing to select.
    if (kind == CharKind::Mark) return;
    // Grows in both directions while the kind stays the same: a double click on the "b" of
    // "foo-bar" selects 4 to 7, as the hyphen is punctuation.
    int begin = index, end = index + 1;
    while (begin > 0 && kindOf(chars[static_cast<std::size_t>(begin - 1)]) == kind) --begin;
    while (end < n && kindOf(chars[static_cast<std::size_t>(end)]) == kind) ++end;
    // The button may still be down after the double click, and a small move would otherwise
    // replace the word by a dragged selection.
    _dragging = false;
    setSelection(begin, end);
}

// The text of the "event:" link at the point; only those links do anything, other addresses are not
// opened.
std::optional<std::string> TextField::eventLinkAt(double x, double y) const {
    int index = getCharIndexAtPoint(x, y);
    if (index < 0) return std::nullopt;
    // value_or returns a new string, and binding it to a const reference keeps it alive to the end
    // of the function.
    const std::string& url = _text->formatAt(index).url.value_or("");
    if (url.rfind(EVENT_PREFIX, 0) != 0) return std::nullopt;
    // Just what follows the prefix is handed on: "event:item5" gives "item5".
    return url.substr(std::char_traits<char>::length(EVENT_PREFIX));
}

bool TextField::handCursorAt(const Point& local) const {
    return _useHandCursor || eventLinkAt(local.x, local.y).has_value();
}

void TextField::onLinkClick(double x, double y) {
    auto link = eventLinkAt(x, y);
    if (!link) return;
    auto e = make<TextEvent>(TextEvent::LINK, true);
    e->text = std::move(*link);
    dispatchEvent(e);
}

void TextField::onWheel(int delta) {
    // Fields that take no selection leave the wheel to their owner (a scroll bar moves them itself).
    if (!_mouseWheelEnabled || !_selectable || delta == 0) return;
    setScrollV(scrollV() - delta);
}

// ---- drawing

void TextField::drawContent(DrawContext& context) const {
    cairo_t* cr = context.cr;
    // The field's own colours pass through the colour transform here, while the text gets it
    // through look. A channel of 200 with multiplier 0.5 and offset 10 becomes 110 of 255; results
    // out of range are clamped, since cairo takes 0 to 1.
    auto fill = [&](std::uint32_t rgb) {
        const auto& ct = context.colorTransform;
        auto ch = [](double v) { return std::clamp(v, 0.0, 255.0) / 255.0; };
        cairo_set_source_rgba(cr, ch(((rgb >> 16) & 0xFF) * ct.redMultiplier + ct.redOffset),
                              ch(((rgb >> 8) & 0xFF) * ct.greenMultiplier + ct.greenOffset),
                              ch((rgb & 0xFF) * ct.blueMultiplier + ct.blueOffset),
                              ch(255 * ct.alphaMultiplier + ct.alphaOffset));
    };
    cairo_save(cr);
    if (_background) {
        fill(_backgroundColor);
        cairo_rectangle(cr, 0, 0, _width, _height);
        cairo_fill(cr);
    }
    // Lines that are scrolled partly out of view must not be drawn outside the box.
    cairo_rectangle(cr, 0, 0, _width, _height);
    cairo_clip(cr);
    TextLayout::Look look;
    look.colorTransform = context.colorTransform;
    look.firstLine = scrollV() - 1;
    // Without the focus the selection is kept but not drawn.
    if (_focused && (_selectable || _type == Type::Input)) {
        look.selectionBegin = selectionBeginIndex();
        look.selectionEnd = selectionEndIndex();
    }
    // The caret shows in an input field with nothing selected, and then in the even blink phases
    // alone.
    if (_focused && _type == Type::Input && look.selectionBegin == look.selectionEnd && blinkPhase() % 2 == 0)
        look.caret = _caret;
    const TextLayout& l = layout();
    l.draw(cr, *_text, look, -scrollH(), -scrollTop(l, scrollV()), _height);
    // Also lifts the clip, so the border below is drawn over the text and not cut by it.
    cairo_restore(cr);
    if (_border) {
        fill(_borderColor);
        cairo_set_line_width(cr, 1);
        // The line is 1 wide and centred on its path, so insetting the path by 0.5 keeps it inside
        // the box, covering 0 to 1 at the left and _width - 1 to _width at the right.
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, _width - 1), std::max(0.0, _height - 1));
        cairo_stroke(cr);
    }
}

// ---- members by name

void TextField::describe(ClassBuilder<TextField>& b) {
    b.property("text", &TextField::text, [](TextField& f, const Value& v) { f.setText(v.toString()); })
        .property("htmlText", &TextField::htmlText,
                  [](TextField& f, const Value& v) { f.setHtmlText(v.toString()); })
        .property("length", &TextField::length)
        .property(
            "width", [](TextField& f) { return Value(f.width()); }, &TextField::setWidth)
        .property(
            "height", [](TextField& f) { return Value(f.height()); }, &TextField::setHeight)
        .property(
            "type", [](TextField& f) { return Value(f.type() == Type::Input ? "input" : "dynamic"); },
            [](TextField& f, const Value& v) {
                // Any string other than "input" gives a dynamic field; unknown names raise no
                // error.
                f.setType(v.toString() == "input" ? Type::Input : Type::Dynamic);
            })
        .property("selectable", &TextField::selectable, &TextField::setSelectable)
        .property("multiline", &TextField::multiline, &TextField::setMultiline)
        .property("wordWrap", &TextField::wordWrap, &TextField::setWordWrap)
        .property(
            "autoSize", [](TextField& f) { return Value(autoSizeName(f.autoSize())); },
            [](TextField& f, const Value& v) { f.setAutoSize(autoSizeFromName(v.toString())); })
        .property("border", &TextField::border, &TextField::setBorder)
        .property("borderColor", &TextField::borderColor, &TextField::setBorderColor)
        .property("background", &TextField::background, &TextField::setBackground)
        .property("backgroundColor", &TextField::backgroundColor, &TextField::setBackgroundColor)
        .property("embedFonts", &TextField::embedFonts, &TextField::setEmbedFonts)
        .property(
            "antiAliasType",
            [](TextField& f) {
                return Value(f.antiAliasType() == AntiAliasType::Advanced ? "advanced" : "normal");
            },
            [](TextField& f, const Value& v) {
                f.setAntiAliasType(v.toString() == "advanced" ? AntiAliasType::Advanced
                                                              : AntiAliasType::Normal);
            })
        .property("maxChars", &TextField::maxChars, &TextField::setMaxChars)
        .property(
            "restrict", [](TextField& f) { return Value(f.restrict()); },
            [](TextField& f, const Value& v) { f.setRestrict(v.isNil() ? "" : v.toString()); })
        .property("displayAsPassword", &TextField::displayAsPassword, &TextField::setDisplayAsPassword)
        .property("mouseWheelEnabled", &TextField::mouseWheelEnabled, &TextField::setMouseWheelEnabled)
        .property("condenseWhite", &TextField::condenseWhite, &TextField::setCondenseWhite)
        .property("textColor", &TextField::textColor, &TextField::setTextColor)
        .property(
            "defaultTextFormat", [](TextField& f) { return Value(make<TextFormat>(f.defaultTextFormat())); },
            [](TextField& f, const Value& v) {
                // A value that is not a TextFormat is ignored. Reading the property makes a new
                // object, so changing that object has no effect on the field until it is assigned
                // back.
                if (auto tf = v.as<TextFormat>()) f.setDefaultTextFormat(*tf);
            })
        .property("numLines", &TextField::numLines)
        .property("textWidth", &TextField::textWidth)
        .property("textHeight", &TextField::textHeight)
        .property("scrollV", &TextField::scrollV, &TextField::setScrollV)
        .property("maxScrollV", &TextField::maxScrollV)
        .property("bottomScrollV", &TextField::bottomScrollV)
        .property("scrollH", &TextField::scrollH, &TextField::setScrollH)
        .property("maxScrollH", &TextField::maxScrollH)
        .property("caretIndex", &TextField::caretIndex)
        .property("selectionBeginIndex", &TextField::selectionBeginIndex)
        .property("selectionEndIndex", &TextField::selectionEndIndex);
    // A missing or nil argument gives the fallback. The fallback of -1 has a meaning further on:
    // the whole text for the format methods, and no such line or character for the queries.
    auto arg = [](const Args& a, std::size_t i, int fallback) {
        return i < a.size() && !a[i].isNil() ? a[i].toInt() : fallback;
    };
    auto number = [](const Args& a, std::size_t i) { return i < a.size() ? a[i].toNumber() : 0.0; };
    auto textArg = [](const Args& a, std::size_t i) {
        return i < a.size() ? a[i].toString() : std::string();
    };
    b.method("appendText",
             [textArg](TextField& f, const Args& a) {
                 f.appendText(textArg(a, 0));
                 return Value();
             })
        .method("replaceText",
                [arg, textArg](TextField& f, const Args& a) {
                    f.replaceText(arg(a, 0, 0), arg(a, 1, 0), textArg(a, 2));
                    return Value();
                })
        .method("replaceSelectedText",
                [textArg](TextField& f, const Args& a) {
                    f.replaceSelectedText(textArg(a, 0));
                    return Value();
                })
        .method("setSelection",
                [arg](TextField& f, const Args& a) {
                    f.setSelection(arg(a, 0, 0), arg(a, 1, 0));
                    return Value();
                })
        .method("setTextFormat",
                [arg](TextField& f, const Args& a) {
                    if (auto tf = a.empty() ? nullptr : a[0].as<TextFormat>())
                        f.setTextFormat(*tf, arg(a, 1, -1), arg(a, 2, -1));
                    return Value();
                })
        .method("getTextFormat",
                [arg](TextField& f, const Args& a) {
                    return Value(make<TextFormat>(f.getTextFormat(arg(a, 0, -1), arg(a, 1, -1))));
                })
        .method("getCharBoundaries",
                [arg](TextField& f, const Args& a) { return boxValue(f.getCharBoundaries(arg(a, 0, -1))); })
        .method("getCharIndexAtPoint",
                [number](TextField& f, const Args& a) {
                    return Value(f.getCharIndexAtPoint(number(a, 0), number(a, 1)));
                })
        .method("getLineIndexAtPoint",
                [number](TextField& f, const Args& a) {
                    return Value(f.getLineIndexAtPoint(number(a, 0), number(a, 1)));
                })
        .method("getLineIndexOfChar",
                [arg](TextField& f, const Args& a) { return Value(f.getLineIndexOfChar(arg(a, 0, -1))); })
        .method("getLineOffset",
                [arg](TextField& f, const Args& a) { return Value(f.getLineOffset(arg(a, 0, -1))); })
        .method("getLineLength",
                [arg](TextField& f, const Args& a) { return Value(f.getLineLength(arg(a, 0, -1))); })
        .method("getLineText",
                [arg](TextField& f, const Args& a) { return Value(f.getLineText(arg(a, 0, -1))); })
        .method("getLineMetrics", [arg](TextField& f, const Args& a) {
            auto m = f.getLineMetrics(arg(a, 0, -1));
            if (!m) return Value(Value::null);
            return Value::dict({{"x", m->x},
                                {"width", m->width},
                                {"height", m->height},
                                {"ascent", m->ascent},
                                {"descent", m->descent},
                                {"leading", m->leading}});
        });
}

}  // namespace rt
