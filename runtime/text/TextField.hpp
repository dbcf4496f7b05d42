#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/DisplayObject.hpp"
#include "runtime/event/Connection.hpp"
#include "runtime/text/TextFormat.hpp"

namespace rt {

class KeyboardEvent;
class TextEvent;
class StyledText;
class TextLayout;

/// Metrics of one laid-out line, in the field's own points.
struct TextLineMetrics {
    /// Left edge of the line's text (gutter, margins, indents and alignment included).
    double x = 0;
    double width = 0;
    /// ascent + descent + leading.
    double height = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

/// A text field: plain or HTML text in per-character formats, laid out with pango, drawn in its own
/// width x height box (with a 2-point gutter inside), scrolled by whole lines vertically and by points
/// horizontally. A dynamic field shows text; an input field also takes the learner's typing: a "keyDown"
/// or "textInput" event dispatched on the field is handled (`handleKeyDown`, `handleTextInput`) after the
/// field's other listeners of it, so the input layer only dispatches; calling the entry points after the
/// dispatch as well still handles each event once. Character indices count Unicode characters; the
/// paragraph mark is a carriage return (13).
///
///     auto field = rt::make<rt::TextField>();
///     field->setWidth(300);
///     field->setWordWrap(true);
///     field->setHtmlText("Tap <a href=\"event:ten\">ten</a> and <font color=\"#ff0000\">five</font>");
///     field->addEventListener(rt::TextEvent::LINK, onLink);   // e.text == "ten"
///     field->getCharBoundaries(4);                           // the box of "t"
///
/// Events: "link" (TextEvent, bubbling) for a click on an "event:" link; "change" (bubbling) after an
/// edit by the learner, never for text set by code; "scroll" when the scroll position or its maximum
/// changed; "textInput" is the input layer's, sent before the field inserts the text. The field listens
/// to its own pointer events (selection, a double click selecting a word, links, wheel) and focus events
/// (a focused input field's caret blinks on the frames, restarting at each key and caret move).
class TextField : public DisplayObject {
    RT_OBJECT(TextField, DisplayObject)

public:
    enum class Type { Dynamic, Input };
    enum class AutoSize { None, Left, Center, Right };
    enum class AntiAliasType { Normal, Advanced };

    TextField();
    ~TextField() override;
    void onCreate() override;
    static void describe(ClassBuilder<TextField>& b);

    // ---- text
    /// The plain text, paragraphs separated by CR. Setting it gives every character the default format.
    [[nodiscard]] virtual std::string text() const;
    virtual void setText(const std::string& text);
    /// The text in the normalised HTML form (runtime/text/HTML_FORM.md). Setting it reads the subset.
    [[nodiscard]] virtual std::string htmlText() const;
    virtual void setHtmlText(const std::string& html);
    /// The number of characters.
    [[nodiscard]] virtual int length() const;
    /// Adds `text` at the end, in the format of the last character.
    void appendText(const std::string& text);
    /// Replaces the characters from `begin` to `end` (excluded) by `text`, which takes the format of the
    /// first replaced character (of the one before `begin` when nothing is replaced).
    void replaceText(int begin, int end, const std::string& text);
    /// Replaces the selection by `text` in the default format; the caret goes after it.
    void replaceSelectedText(const std::string& text);

    // ---- formats
    /// A copy of the format new text takes.
    [[nodiscard]] TextFormat defaultTextFormat() const { return _defaultFormat; }
    /// Sets the properties that `format` sets; the others keep their values.
    void setDefaultTextFormat(const TextFormat& format);
    /// Lays the set properties of `format` on the characters from `begin` to `end` (excluded); -1 as
    /// `begin` means the whole text, -1 as `end` the one character at `begin`. Paragraph properties
    /// (align, margins, indents, leading, bullet, tab stops) go to every paragraph the range touches.
    virtual void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
    /// The properties that every character from `begin` to `end` shares (others unset); the same
    /// defaults as setTextFormat. An empty text gives the default format.
    [[nodiscard]] TextFormat getTextFormat(int begin = -1, int end = -1) const;
    /// The colour of the first character (the default colour for an empty text); setting it colours all.
    [[nodiscard]] std::uint32_t textColor() const;
    void setTextColor(std::uint32_t color);

    // ---- kind and flags
    [[nodiscard]] Type type() const { return _type; }
    void setType(Type t);
    [[nodiscard]] bool selectable() const { return _selectable; }
    void setSelectable(bool v);
    [[nodiscard]] bool multiline() const { return _multiline; }
    void setMultiline(bool v) { _multiline = v; }
    [[nodiscard]] bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool v);
    [[nodiscard]] AutoSize autoSize() const { return _autoSize; }
    void setAutoSize(AutoSize a);
    [[nodiscard]] bool border() const { return _border; }
    void setBorder(bool v);
    [[nodiscard]] std::uint32_t borderColor() const { return _borderColor; }
    void setBorderColor(std::uint32_t c);
    [[nodiscard]] bool background() const { return _background; }
    void setBackground(bool v);
    [[nodiscard]] std::uint32_t backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(std::uint32_t c);
    /// Kept for callers: registered fonts are used by name whether or not it is set.
    [[nodiscard]] bool embedFonts() const { return _embedFonts; }
    void setEmbedFonts(bool v) { _embedFonts = v; }
    /// A hint for the renderer; layout and metrics are the same either way.
    [[nodiscard]] AntiAliasType antiAliasType() const { return _antiAliasType; }
    void setAntiAliasType(AntiAliasType t) {
        _antiAliasType = t;
        invalidate();
    }
    /// The most characters the learner can type (0: no limit); text set by code is not cut.
    [[nodiscard]] int maxChars() const { return _maxChars; }
    void setMaxChars(int n) { _maxChars = n < 0 ? 0 : n; }
    /// The characters the learner may type, as ranges ("a-zA-Z"), "^" excluding what follows and "\"
    /// escaping; empty: any.
    [[nodiscard]] const std::string& restrict() const { return _restrict; }
    void setRestrict(std::string pattern) { _restrict = std::move(pattern); }
    [[nodiscard]] bool displayAsPassword() const { return _displayAsPassword; }
    void setDisplayAsPassword(bool v);
    [[nodiscard]] bool mouseWheelEnabled() const { return _mouseWheelEnabled; }
    void setMouseWheelEnabled(bool v) { _mouseWheelEnabled = v; }
    /// When set, the HTML setter reads runs of white space (line breaks included) as one space.
    [[nodiscard]] bool condenseWhite() const { return _condenseWhite; }
    void setCondenseWhite(bool v) { _condenseWhite = v; }
    /// When set, the pointer shows the hand cursor anywhere over the field, not only over its links.
    [[nodiscard]] bool useHandCursor() const { return _useHandCursor; }
    void setUseHandCursor(bool v) { _useHandCursor = v; }

    // ---- box (width and height are the field's own, not a scale)
    [[nodiscard]] double fieldWidth() const { return _width; }
    [[nodiscard]] double fieldHeight() const { return _height; }
    void setWidth(double w) override;
    void setHeight(double h) override;

    // ---- layout queries (field points; every line, scrolled out or not)
    [[nodiscard]] int numLines() const;
    /// The index of the first character of `line`; -1 outside the lines.
    [[nodiscard]] int getLineOffset(int line) const;
    /// The characters of `line`, its paragraph mark included; -1 outside the lines.
    [[nodiscard]] int getLineLength(int line) const;
    [[nodiscard]] std::string getLineText(int line) const;
    [[nodiscard]] std::optional<TextLineMetrics> getLineMetrics(int line) const;
    /// The line that holds character `index` (the last line for the index after the text); -1 outside.
    [[nodiscard]] int getLineIndexOfChar(int index) const;
    /// The box of character `index` where it is drawn now (scroll applied); none outside the text.
    [[nodiscard]] std::optional<Rectangle> getCharBoundaries(int index) const;
    /// The character whose box holds the point; -1 when none does.
    [[nodiscard]] int getCharIndexAtPoint(double x, double y) const;
    /// The line whose band holds the point, among the lines shown; -1 when none does.
    [[nodiscard]] int getLineIndexAtPoint(double x, double y) const;
    /// The index where a caret goes for the point (nearest character edge, clamped to the lines shown).
    [[nodiscard]] int caretIndexAtPoint(double x, double y) const;
    /// The size of the laid-out text, gutter excluded.
    [[nodiscard]] double textWidth() const;
    [[nodiscard]] double textHeight() const;

    // ---- scrolling (lines count from 1; scrollH in points)
    [[nodiscard]] int scrollV() const;
    void setScrollV(int line);
    [[nodiscard]] int maxScrollV() const;
    /// The last line wholly shown.
    [[nodiscard]] int bottomScrollV() const;
    [[nodiscard]] double scrollH() const;
    void setScrollH(double points);
    [[nodiscard]] double maxScrollH() const;

    // ---- caret and selection (input and selectable fields)
    [[nodiscard]] int caretIndex() const { return _caret; }
    [[nodiscard]] int selectionBeginIndex() const { return std::min(_anchor, _caret); }
    [[nodiscard]] int selectionEndIndex() const { return std::max(_anchor, _caret); }
    /// Selects from `begin` to `end` (clamped); the caret goes to `end`.
    void setSelection(int begin, int end);
    /// True while the field has the keyboard focus (from focusIn to focusOut).
    [[nodiscard]] bool focused() const { return _focused; }

    // ---- input: the field's own handling of a key or text event dispatched to it
    /// The field's own handling of a key (caret moves, deletion, Enter, clipboard), unless a listener
    /// prevented the event's default action. Input fields edit; selectable fields move the selection.
    void handleKeyDown(KeyboardEvent& event);
    /// Inserts the event's text at the caret (restrict and maxChars applied), unless prevented; sends
    /// "change" when the text changed.
    void handleTextInput(TextEvent& event);

    // ---- display
    [[nodiscard]] Rectangle contentBounds() const override { return {0, 0, _width, _height}; }
    /// True over an "event:" link, or anywhere with `useHandCursor`.
    [[nodiscard]] bool handCursorAt(const Point& local) const override;
    void drawContent(DrawContext& context) const override;

private:
    /// The number of characters of the field's own text: what the field's own operations count, also
    /// in a class that gives `length` another meaning.
    [[nodiscard]] int ownLength() const;
    void changed(bool layoutToo = true);
    void replaceRange(int begin, int end, const std::u32string& chars, const TextFormat& format);
    TextLayout& layout() const;
    void noteScroll();
    void clampCaret();
    bool editKey(unsigned keyCode, bool ctrl, bool shift);
    void moveCaret(int index, bool extend);
    void deleteRange(int begin, int end);
    bool insertTyped(std::u32string chars);
    [[nodiscard]] bool allowed(char32_t c) const;
    void scrollToCaret();
    void onPointerDown(double x, double y, bool shift);
    void onPointerMove(double x, double y);
    void onLinkClick(double x, double y);
    void selectWordAt(double x, double y);
    [[nodiscard]] std::optional<std::string> eventLinkAt(double x, double y) const;
    void updateBlink();
    void restartBlink();
    [[nodiscard]] long blinkPhase() const;
    void onWheel(int delta);
    bool firstHandling(Event& event);

    std::unique_ptr<StyledText> _text;
    TextFormat _defaultFormat;
    mutable std::unique_ptr<TextLayout> _layout;
    mutable unsigned _layoutFonts = 0;  // the fonts' revision the layout was made with

    Type _type = Type::Dynamic;
    AutoSize _autoSize = AutoSize::None;
    AntiAliasType _antiAliasType = AntiAliasType::Normal;
    bool _selectable = true;
    bool _multiline = false;
    bool _wordWrap = false;
    bool _border = false;
    bool _background = false;
    bool _embedFonts = false;
    bool _displayAsPassword = false;
    bool _mouseWheelEnabled = true;
    bool _condenseWhite = false;
    bool _useHandCursor = false;
    std::uint32_t _borderColor = 0x000000;
    std::uint32_t _backgroundColor = 0xFFFFFF;
    int _maxChars = 0;
    std::string _restrict;
    double _width = 100;
    double _height = 100;

    // Kept within the new maximum each time the text is laid out again.
    mutable int _scrollV = 1;
    mutable double _scrollH = 0;
    int _caret = 0;
    int _anchor = 0;
    bool _focused = false;
    bool _dragging = false;
    // The caret blinks while the field is a focused input field: a frame listener redraws it when the
    // blink phase turns, counted from the last key or caret move.
    Connection _blinkFrames;
    double _blinkFrom = 0;
    long _blinkShown = 0;
    std::weak_ptr<Object> _handled;  // the key or text event handled last
    struct ScrollState {
        int v = 1, maxV = 1;
        double h = 0, maxH = 0;
        bool operator==(const ScrollState&) const = default;
    };
    ScrollState _notified;
};

}  // namespace rt
