/*
 * Cuts a field's text into sentences by character index and keeps one background shape for each at
 * the same position in `_sentences` and `_backgrounds`, so an index from `clickedItem` fits
 * `highlightSentence` and `startSmooth`. `setTextField` has to come first: it splits the text,
 * draws the shapes and slips the component beneath the field. After that, pointer events on the
 * shapes change their alpha or send CLICK while `_active` holds. A paced recolouring runs on
 * ENTER_FRAME from `startSmooth` until `smoothStep` reaches the end or `stopSmooth` cuts it off.
 */
#include "src/text/HighlightText.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/display/Graphics.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/StyledText.hpp"
#include "src/utils/OwnerCallback.hpp"

namespace lorvane::text {
namespace {

constexpr char32_t LINE_BREAK = 13;
constexpr char32_t QUOTE = U'"';
constexpr double DEFAULT_FRAME_RATE = 30;

bool isDelimiter(char32_t c) { return c == U'.' || c == U'?' || c == U'!'; }

}  // namespace

// One pass over the text. "Hi. Yo" gives a sentence from 0 with end 4 (the full stop is at 2),
// then one from 4 with no end. Text of spaces alone gives no sentence.
std::vector<HighlightText::Sentence> HighlightText::split(const std::u32string& text, const CharBox& box) {
    std::vector<Sentence> sentences;
    const int n = static_cast<int>(text.size());
    const auto at = [&](int i) { return text[static_cast<std::size_t>(i)]; };
    int i = 0;
    while (i < n) {
        while (i < n && at(i) == U' ') ++i;
        if (i >= n) break;
        Sentence sentence{i, std::nullopt, {}};
        for (; i < n; ++i) {
            const char32_t c = at(i);
            // A line break has no box to collect and does not end the sentence, which may run over
            // several lines.
            if (c == LINE_BREAK) continue;
            if (auto b = box(i)) sentence.boxes.push_back(*b);
            // The `i >= 2` test keeps the look back for "Mr" inside the text.
            if (!isDelimiter(c) || (c == U'.' && i >= 2 && at(i - 2) == U'M' && at(i - 1) == U'r')) continue;
            if (i + 1 < n && at(i + 1) == QUOTE) {
                auto quote = box(i + 1);
                if (!quote) continue;  // an undrawn quote: the sentence goes on with it
                sentence.boxes.push_back(*quote);
            }
            // May lie one past the text: "Hi." has length 3 and end 4. Code that uses `end` on the
            // field has to clamp it.
            sentence.end = i + 2;
            i += 2;
            break;
        }
        // Also reached when the text runs out before a delimiter; `end` is then still empty.
        sentences.push_back(std::move(sentence));
    }
    return sentences;
}

HighlightText::HighlightText() = default;
HighlightText::~HighlightText() = default;

void HighlightText::describe(rt::ClassBuilder<HighlightText>& b) {
    using H = HighlightText;
    b.property("textField", [](H& h) { return rt::Value(h.textField()); },
               [](H& h, const rt::Value& v) { h.setTextField(v.as<rt::TextField>()); })
        .property("active", &H::active, [](H& h, const rt::Value& v) { h.setActive(v.toBool()); })
        .property("txtHColor", [](H& h) { return rt::Value(h._highlightColor); },
                  [](H& h, const rt::Value& v) { h.setTxtHColor(static_cast<std::uint32_t>(v.toNumber())); })
        .property("bgHColor", [](H& h) { return rt::Value(h._backgroundColor); },
                  [](H& h, const rt::Value& v) { h.setBgHColor(static_cast<std::uint32_t>(v.toNumber())); })
        .property("clickedItem", [](H& h) { return rt::Value(h.clickedItem()); })
        .method("highlightSentence", [](H& h, const rt::Args& a) {
            // A missing argument becomes -1, which clears the highlight here and makes
            // `startSmooth` below return at once.
            h.highlightSentence(a.empty() ? -1 : a[0].toInt());
            return rt::Value();
        })
        .method("startSmooth", [](H& h, const rt::Args& a) {
            h.startSmooth(a.empty() ? -1 : a[0].toInt(), a.size() > 1 ? a[1].toNumber() : -1);
            return rt::Value();
        })
        .method("stopSmooth", [](H& h, const rt::Args&) { return h.stopSmooth(), rt::Value(); })
        .method("cleanup", [](H& h, const rt::Args&) { return h.cleanup(), rt::Value(); });
}

void HighlightText::setTextField(const rt::Ptr<rt::TextField>& field) {
    // Rejected before anything changes, so an earlier set-up stays in force.
    if (!field || !field->parent()) return;
    // The old recolouring and shapes belong to the sentences about to be replaced, so both go
    // first.
    stopSmooth();
    removeBackgrounds();
    _field = field;
    _owner = field->parent();
    _setUpFormat = field->getTextFormat();
    _pacedFormat = _setUpFormat;
    _pacedFormat.color = 0;
    field->setMouseEnabled(false);
    std::weak_ptr<rt::TextField> weakField = field;
    _sentences = split(rt::utf8ToChars(field->text()), [weakField](int index) {
        auto f = weakField.lock();
        return f ? f->getCharBoundaries(index) : std::nullopt;
    });
    drawBackgrounds();
    // The boxes are in the field's space; sharing its position puts each background behind its own
    // characters.
    setX(field->x());
    setY(field->y());
    const auto self = std::static_pointer_cast<rt::DisplayObject>(shared_from_this());
    // Leaves the old parent before the field's index is read, as the removal can shift it. With
    // [A, this, field] the field moves to 1, and inserting there gives [A, this, field] again; the
    // earlier index 2 would have put the component above the field.
    if (auto before = parent()) before->removeChild(self);
    auto owner = field->parent();
    owner->addChildAt(self, owner->getChildIndex(field.get()));
}

void HighlightText::drawBackgrounds() {
    // Made once and kept, because `removeBackgrounds` has to pass the same callbacks to take the
    // listeners off.
    if (!_onOver) {
        _onOver = utils::ownerCallback(*this, [](HighlightText& h, const rt::Ptr<rt::Event>& e) {
            if (auto bg = e ? std::dynamic_pointer_cast<rt::DisplayObject>(e->currentTarget()) : nullptr; bg && h._active)
                bg->setAlpha(1);
        });
        _onOut = utils::ownerCallback(*this, [](HighlightText& h, const rt::Ptr<rt::Event>& e) {
            if (auto bg = e ? std::dynamic_pointer_cast<rt::DisplayObject>(e->currentTarget()) : nullptr; bg && h._active)
                bg->setAlpha(0);
        });
        // The tap ends at its background: the component's own "click" is the one its listeners hear.
        _onTap = utils::ownerCallback(*this, [](HighlightText& h, const rt::Ptr<rt::Event>& e) {
            if (e) e->stopPropagation();
            if (h._active) h.dispatchEvent(CLICK);
        });
    }
    for (const Sentence& sentence : _sentences) {
        auto background = rt::make<rt::Container>();
        background->graphics().beginFill(_backgroundColor, 1);
        for (const rt::Rectangle& box : sentence.boxes) background->graphics().drawRect(box.x, box.y, box.width, box.height);
        background->graphics().endFill();
        background->setAlpha(0);
        background->addEventListener(rt::MouseEvent::ROLL_OVER, _onOver);
        background->addEventListener(rt::MouseEvent::ROLL_OUT, _onOut);
        background->addEventListener(rt::MouseEvent::CLICK, _onTap);
        // Each shape goes in at the bottom, so earlier sentences stay above later ones, in the
        // order `clickedItem` tests them.
        addChildAt(background, 0);
        _backgrounds.push_back(background);
    }
}

void HighlightText::removeBackgrounds() {
    for (const auto& background : _backgrounds) {
        background->removeEventListener(rt::MouseEvent::ROLL_OVER, _onOver);
        background->removeEventListener(rt::MouseEvent::ROLL_OUT, _onOut);
        background->removeEventListener(rt::MouseEvent::CLICK, _onTap);
        removeChild(background);
    }
    _backgrounds.clear();
}

void HighlightText::setActive(bool active) {
    _active = active;
    setButtonMode(active);
    setUseHandCursor(active);
    // The roll-out handler does nothing while inactive, so a background shown at this moment would
    // otherwise stay visible.
    if (!active)
        for (const auto& background : _backgrounds) background->setAlpha(0);
}

// Reads the pointer position of the moment, so call it while handling the tap. Without a stage
// there is no pointer to test.
int HighlightText::clickedItem() const {
    auto stage = this->stage();
    if (!stage) return -1;
    const double x = stage->mouseX(), y = stage->mouseY();
    for (std::size_t i = 0; i < _backgrounds.size(); ++i)
        if (_backgrounds[i]->hitTestPoint(x, y, true)) return static_cast<int>(i);
    return -1;
}

void HighlightText::highlightSentence(int index) {
    if (!_field) return;
    const int length = _field->length();
    // Clears before the index is checked, so an invalid index still removes the previous
    // highlight.
    if (length > 0) _field->setTextFormat(_setUpFormat, 0, length);
    if (index < 0 || index >= static_cast<int>(_sentences.size())) return;
    const Sentence& sentence = _sentences[static_cast<std::size_t>(index)];
    if (!sentence.end) return;
    // `end` can lie beyond the last character, and the field may hold less text than when it was
    // split.
    const int end = std::min(*sentence.end, length);
    if (sentence.start >= end) return;
    // Only the colour is set here, unlike `_pacedFormat`, which is a full copy of the field's
    // format.
    rt::TextFormat colour;
    colour.color = _highlightColor;
    _field->setTextFormat(colour, sentence.start, end);
}

void HighlightText::startSmooth(int index, double time) {
    if (time < 0 || index < 0 || index >= static_cast<int>(_sentences.size()) || !_field) return;
    stopSmooth();
    const Sentence& sentence = _sentences[static_cast<std::size_t>(index)];
    _smoothStart = _smoothChar = sentence.start;
    // A last sentence without a delimiter can be paced too, up to the end of the field.
    _smoothEnd = sentence.end.value_or(_field->length());
    const int length = std::max(_smoothEnd - _smoothStart, 1);
    const double step = std::floor(time / length);
    auto stage = this->stage();
    const double frameRate = stage ? stage->frameRate() : DEFAULT_FRAME_RATE;
    _smoothThresholds.clear();
    // Frame numbers at which the characters fall due. With time 3000, 10 characters and frame rate
    // 30 the step is 300, giving 0, 10, 20 and so on to 100. The eleventh entry times the closing
    // step.
    for (int k = 0; k <= _smoothEnd - _smoothStart; ++k)
        _smoothThresholds.push_back(static_cast<int>(std::floor(step * k / frameRate)));
    // `smoothStep` counts up before it compares, so the first frame is number 0 and meets the
    // first threshold.
    _frameCounter = -1;
    _smoothFrames = addEventListener(rt::Event::ENTER_FRAME,
                                     utils::ownerCallback(*this, [](HighlightText& h, const rt::Ptr<rt::Event>&) { h.smoothStep(); }));
}

// Handles at most one character per frame, so thresholds that fall on the same frame are worked
// off over the following ones.
void HighlightText::smoothStep() {
    ++_frameCounter;
    const auto k = static_cast<std::size_t>(_smoothChar - _smoothStart);
    if (k >= _smoothThresholds.size() || _frameCounter < _smoothThresholds[k]) return;
    // The length test skips positions past the text, such as the one after a closing full stop.
    if (_field && _smoothChar < _field->length()) _field->setTextFormat(_pacedFormat, _smoothChar, _smoothChar + 1);
    if (_smoothChar++ < _smoothEnd) return;
    // Disconnects before the event goes out, so a listener may call `startSmooth` for the next
    // sentence without having it stopped here.
    stopSmooth();
    _frameCounter = 0;
    dispatchEvent(SMOOTH_DONE);
}

void HighlightText::stopSmooth() { _smoothFrames.disconnect(); }

void HighlightText::cleanup() {
    stopSmooth();
    if (_field) {
        _field->setVisible(true);
        _field.reset();
    }
    // Leaves only the parent it was laid in; if it has since been moved elsewhere, it stays there.
    if (auto owner = _owner.lock(); owner && parent() == owner) owner->removeChild(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
    _owner.reset();
    removeBackgrounds();
    _sentences.clear();
    _setUpFormat = rt::TextFormat();
    _pacedFormat = rt::TextFormat();
}

}  // namespace lorvane::text
