/*
 * Builds a speech bubble from text ids once, in `onCreate`, and reads it aloud later on request.
 * The options are read first, then the text is filled in, the field is widened until its lines
 * fit, and the body is drawn around the final field size and moved so that the tail tip falls on
 * the origin. Each step uses what the earlier ones left behind, so their order matters. The field
 * and the body are the shared state: `start` needs both, and `gc` drops them for good.
 */
#include "src/display/SpeechBubble.hpp"

#include <cmath>

#include "runtime/core/Error.hpp"
#include "runtime/display/GlowFilter.hpp"
#include "runtime/display/Graphics.hpp"
#include "src/Global.hpp"
#include "src/media/Audio.hpp"
#include "src/text/FillText.hpp"
#include "src/text/TextFieldCommon.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/text/UbbDecoder.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::display {

using text::TextFieldCommon;

namespace {

constexpr int HIGH_QUALITY = 3;

/// True only for the yes-no true or the exact text "true".
bool isTrue(const rt::Value& v) { return v.isBool() ? v.toBool() : v.isString() && v.toString() == "true"; }

/// The option as a number: the default when it is absent or no number, and for 0 unless `keepZero`.
double numberOption(const rt::Value& options, const char* key, double fallback, bool keepZero = false) {
    if (!options.isDict() || !options.asDict().has(key)) return fallback;
    const rt::Value v = options.asDict().get(key);
    if (v.isNil()) return fallback;
    const double n = v.toNumber();
    // NaN covers a value that is no number. A `gap` of 0 therefore becomes 15, while an
    // `arrowWidth` of 0 stays 0 because its caller passes `keepZero`.
    if (std::isnan(n) || (n == 0 && !keepZero)) return fallback;
    return n;
}

// Counts runs of characters between spaces: a run adds one at its first character, so "a  b" gives
// 2 and an empty text 0. Other blanks, such as a line break, do not separate words.
int wordCount(const std::string& text) {
    int words = 0;
    bool inWord = false;
    for (char c : text) {
        if (c == ' ') inWord = false;
        else if (!inWord) inWord = true, ++words;
    }
    return words;
}

}  // namespace

SpeechBubble::SpeechBubble(rt::Value ids, std::string orientation, rt::Value options)
    : _idsValue(std::move(ids)), _options(std::move(options)), _orientation(std::move(orientation)) {}

SpeechBubble::~SpeechBubble() = default;

void SpeechBubble::describe(rt::ClassBuilder<SpeechBubble>& b) {
    b.field("arrowWidth", &SpeechBubble::arrowWidth);
    b.field("arrowHeight", &SpeechBubble::arrowHeight);
    b.field("arrowOffset", &SpeechBubble::arrowOffset);
    b.field("gap", &SpeechBubble::gap);
    // `midSpace` can only be read and `space` only written (reading it gives nil), though both
    // stand for `_space`.
    b.property("midSpace", [](SpeechBubble& s) { return rt::Value(s.midSpace()); }, nullptr)
        .property("space", [](SpeechBubble&) { return rt::Value(); },
                  [](SpeechBubble& s, const rt::Value& v) { s.setSpace(v.toNumber()); });
    b.field("line", &SpeechBubble::line);
    b.field("lastLineWord", &SpeechBubble::lastLineWord);
    b.property("Sound", [](SpeechBubble& s) { return rt::Value(s.Sound); },
               [](SpeechBubble& s, const rt::Value& v) { s.Sound = v.toBool(); })
        .property("Karaoke", [](SpeechBubble& s) { return rt::Value(s.Karaoke); },
                  [](SpeechBubble& s, const rt::Value& v) { s.Karaoke = v.toBool(); })
        .property("callback", [](SpeechBubble& s) { return s.callback; },
                  [](SpeechBubble& s, const rt::Value& v) { s.callback = v; });
    b.field("gapH", &SpeechBubble::gapH);
    b.method("start", [](SpeechBubble& s, const rt::Args&) { s.start(); return rt::Value(); })
        .method("gc", [](SpeechBubble& s, const rt::Args&) { s.gc(); return rt::Value(); });
}

void SpeechBubble::onCreate() {
    setMouseEnabled(false);
    setMouseChildren(true);
    const std::string name = _options.isDict() && _options.asDict().has("name") && !_options.asDict().get("name").isNil()
                                 ? _options.asDict().get("name").toString()
                                 : std::string();
    setName(name.empty() ? "no_name" : name);
    std::string idText = _idsValue.isNil() ? std::string() : _idsValue.toString();
    // Nil ids and an empty text both end here, so the text lookup has at least this one entry to
    // work on.
    if (idText.empty()) idText = NO_TEXT;
    _ids = TextFieldCommon::split(idText, '|');
    readSettings();

    _field = rt::make<rt::TextField>();
    rt::TextFormat format;
    format.font = Global::FONT_DEFAULT;
    format.size = FONT_SIZE;
    format.align = rt::TextAlign::Left;
    _field->setDefaultTextFormat(format);
    _field->setEmbedFonts(true);
    _field->setSelectable(false);
    _field->setMultiline(true);
    _field->setWordWrap(true);
    _field->setWidth(START_WIDTH);
    _field->setAutoSize(rt::TextField::AutoSize::Left);
    fillText();
    fitWidth();
    _body = rt::make<rt::Container>();
    drawBody();
    place();
    // The body goes in before the field, so that the text lies on top of the white fill.
    addChild(_body);
    addChild(_field);
}

void SpeechBubble::readSettings() {
    const rt::Value& o = _options;
    arrowWidth = numberOption(o, "arrowWidth", 10, true);
    arrowHeight = numberOption(o, "arrowHeight", 50, true);
    arrowOffset = numberOption(o, "arrowOffset", 25);
    gap = numberOption(o, "gap", 15);
    gapH = numberOption(o, "gapH", 10);
    _space = numberOption(o, "space", 15);
    line = numberOption(o, "line", 0);
    lastLineWord = numberOption(o, "lastLineWord", 0);
    setX(numberOption(o, "x", 0));
    setY(numberOption(o, "y", 0));
    if (o.isDict()) {
        const rt::Dict& d = o.asDict();
        // A key that is present turns the setting off unless it holds true or "true", even when
        // its value is nil. Without the key the member's default stands.
        if (d.has("sound")) Sound = isTrue(d.get("sound"));
        if (d.has("karaoke")) Karaoke = isTrue(d.get("karaoke"));
        if (d.has("click") && !d.get("click").isNil()) _click = d.get("click").toString();
    }
}

void SpeechBubble::fillText() {
    std::string html;
    // Escaped as every language text is before its markup is decoded, so "3 < 5" keeps its "<".
    for (const auto& id : _ids) html += TextFieldCommon::filterSpecialChar(text::FillText::fill(id)) + " ";
    _field->setHtmlText(text::UbbDecoder::decode(html));
    // Blanks alone take no room worth showing: the ids stand in for texts that are missing.
    if (_field->textWidth() <= 0 || TextFieldCommon::trim(_field->text()).empty()) {
        // The ids are shown joined by commas, so "A|B" appears as "A,B". They are escaped too, but
        // not decoded as markup.
        std::string joined;
        for (const auto& id : _ids) joined += (joined.empty() ? "" : ",") + id;
        _field->setHtmlText(TextFieldCommon::filterSpecialChar(joined));
    }
    // The field's own markup is kept because `fitWidth` sets it again after every widening.
    _html = _field->htmlText();
}

int SpeechBubble::filledLines() const {
    // A space follows each id's text, and blank lines at the end would otherwise make `fitWidth`
    // widen the field for nothing.
    int n = _field->numLines();
    while (n > 0 && TextFieldCommon::trim(_field->getLineText(n - 1)).empty()) --n;
    return n;
}

// Widens the field in two passes: first until the filled lines are no more than wanted, then, if
// asked, until the last wanted line holds few enough words. The width only grows, starting from
// START_WIDTH.
void SpeechBubble::fitWidth() {
    int wanted = 1;
    for (char c : TextFieldCommon::trim(_field->text())) wanted += c == '\r' || c == '\n';
    // The text's own breaks set the minimum: with two breaks 3 lines are wanted, and a `line` of 2
    // does not lower that, while a `line` of 4 raises it.
    if (line > wanted) wanted = static_cast<int>(line);

    const auto grow = [this](double by) {
        // The step follows the excess: 5 lines where 2 are wanted add 5 * 3 = 15 to the width, so
        // a long text gets there in fewer rounds.
        _field->setWidth(_field->fieldWidth() + GROW_STEP * by);
        _field->setHtmlText(_html);
    };
    const auto roundUp = [this] { _field->setWidth(std::ceil(_field->fieldWidth())); };

    _field->setHtmlText(_html);
    // The limit ends the search for a text that never fits. By then the width has grown by at
    // least 159 * 5 = 795, and it is kept as it is.
    for (int step = 0; step < MAX_FIT_STEPS; ++step) {
        const int n = filledLines();
        if (n <= wanted) {
            roundUp();
            break;
        }
        grow(n - wanted);
    }
    // The word limit applies only when `line` was given too, as 0 means that no line count was
    // asked for.
    if (lastLineWord <= 0 || line == 0) return;
    for (int step = 0; step < MAX_FIT_STEPS; ++step) {
        // A text with fewer lines than wanted has no such line: it counts no words there.
        const int words = wordCount(TextFieldCommon::trim(_field->getLineText(wanted - 1)));
        if (words <= lastLineWord) {
            roundUp();
            break;
        }
        // With 4 words on that line and a limit of 2 the field grows by 10, which lets words move
        // up to earlier lines.
        grow(words - lastLineWord);
    }
}

// Draws the outline clockwise in the body's own coordinates, with the tail leaving the top edge.
// By default the tail's base runs from x 40 to 55 and its tip is at (-10, -50). `place` mirrors
// this single shape for the other orientations.
void SpeechBubble::drawBody() {
    const double w = _field->fieldWidth() + 2 * gap;
    const double h = _field->fieldHeight() + 2 * gapH;
    const double tailStart = gap + arrowOffset;
    rt::Graphics& g = _body->graphics();
    g.clear();
    g.beginFill(0xFFFFFF, 1);
    g.moveTo(gap, 0);
    g.lineTo(tailStart, 0);
    g.lineTo(-arrowWidth, -arrowHeight);
    g.lineTo(tailStart + _space, 0);
    g.lineTo(w - gap, 0);
    // The curve's control point is the corner itself, and `gap` is the corner's size in both
    // directions, not only the side margin of the text.
    g.curveTo(w, 0, w, gap);
    g.lineTo(w, h - gap);
    g.curveTo(w, h, w - gap, h);
    g.lineTo(gap, h);
    g.curveTo(0, h, 0, h - gap);
    g.lineTo(0, gap);
    g.curveTo(0, 0, gap, 0);
    g.endFill();
    _body->setFilters({rt::make<rt::GlowFilter>(0x333333, 1, 5, 5, 3, HIGH_QUALITY)});
}

// Puts the tail tip on the origin by offsetting the body by the arrow size and flipping it with a
// negative scale. The field is a sibling of the body, so its text is not mirrored and needs a
// position of its own.
void SpeechBubble::place() {
    const double fw = _field->fieldWidth(), fh = _field->fieldHeight();
    const auto at = [this](double bx, double by, double sx, double sy, double fx, double fy) {
        _body->setX(bx);
        _body->setY(by);
        _body->setScaleX(sx);
        _body->setScaleY(sy);
        _field->setX(fx);
        _field->setY(fy);
    };
    const std::string& o = _orientation;
    if (o == SpeechBubbleType::UpperLeft)
        at(-arrowWidth, arrowHeight, -1, 1, -(fw + gap + arrowWidth), arrowHeight + gapH);
    else if (o == SpeechBubbleType::UpperRight)
        at(arrowWidth, arrowHeight, 1, 1, arrowWidth + gap, arrowHeight + gapH);
    else if (o == SpeechBubbleType::LowerLeft)
        at(-arrowWidth, -arrowHeight, -1, -1, -(fw + gap + arrowWidth), -arrowHeight - gapH - fh);
    else if (o == SpeechBubbleType::LowerRight)
        at(arrowWidth, -arrowHeight, 1, -1, arrowWidth + gap, -arrowHeight - gapH - fh);
    else
        at(0, 0, 1, 1, gap, gapH);
}

void SpeechBubble::start() {
    if (!_field || !_body) throw rt::Error("The speech bubble was taken apart: it cannot start.");
    std::string joined;
    for (const auto& id : _ids) joined += (joined.empty() ? "" : "|") + id;
    if (Karaoke) {
        // The field lies over the body, which is the karaoke's hit object, so it must not take the
        // pointer itself.
        _field->setMouseEnabled(false);
        // A second `start` detaches the previous karaoke before its pointer is replaced.
        if (_karaoke) _karaoke->removeEvent();
        rt::Value options = rt::Value::dict({{"hit", rt::Value(_body)}, {"fill", "no"}, {"click", _click}});
        if (callback.isCallback()) options.asDict().set("onComplete", callback);
        _karaoke = text::TextKaraoke::play(joined, _field, options);
        return;
    }
    if (Sound) {
        rt::Value names = rt::Value::list();
        for (const auto& id : _ids) names.asList().push_back(id);
        if (auto audio = Global::audio()) audio->playAudio(names, callback);
        return;
    }
    if (callback.isCallback()) utils::Func::runFunc(callback);
}

// Stops the karaoke before letting go of the field it works on. A child is removed only while this
// bubble is still its parent, and the null checks make a second call do nothing.
void SpeechBubble::gc() {
    if (_karaoke) {
        _karaoke->removeEvent();
        _karaoke.reset();
    }
    if (_body && _body->parent().get() == this) removeChild(_body);
    if (_field && _field->parent().get() == this) removeChild(_field);
    _body.reset();
    _field.reset();
}

}  // namespace lorvane::display
