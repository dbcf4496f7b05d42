#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/Value.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/geom/Point.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::data::games {

/// A row or a column of one-letter input boxes, each underlined, in which the learner spells the
/// answer ("com.lorvane.data.games.TextQueue"): one box per character of the answer, each taking one
/// Latin letter, accented or not; case is folded accents and all ("É" and "é"). The caret runs on from box to box as letters are typed;
/// Backspace and the left and right arrows move back and forth; every change of the last box judges
/// the typed word and sends "Input_Right" or "Input_Wrong" (events::TextQueueEvent) on the boxes, then
/// runs `callFuncRight` or `callFuncWrong`.
///
///     auto boxes = TextQueue::make("CAT", game, {100, 200}, rt::Value::dict({{"textGap", 4}}));
///     boxes->addEventListener(events::TextQueueEvent::INPUT_RIGHT, onRight);
///
/// The options are public fields of the same names; a change takes effect at the next `render`.
class TextQueue : public rt::Container {
    RT_OBJECT(TextQueue, rt::Container)

public:
    static constexpr const char* DIR_HORIZONTAL = "horizontal";
    static constexpr const char* DIR_VERTICAL = "vertical";
    static constexpr const char* TEXT_CASE_UPPER = "uppercase";
    static constexpr const char* TEXT_CASE_LOWER = "lowercase";
    static constexpr const char* TEXT_CASE_NORMAL = "normal";
    /// The remembered key codes besides a key's own.
    static constexpr int KEY_BACKSPACE = 8, BACKSPACE_EMPTIED = 0, BACKSPACE_MOVED_BACK = -1, KEY_DELETE = 46;
    static constexpr unsigned KEY_LEFT = 37, KEY_RIGHT = 39;

    /// Reads the options, keeps the answer, stands at `position` in `parent` and builds the boxes.
    static rt::Ptr<TextQueue> make(const std::string& text, const rt::Ptr<rt::Container>& parent, rt::Point position,
                                   const rt::Value& options = rt::Value::null);
    static void describe(rt::ClassBuilder<TextQueue>& b);

    // ---- options
    double textWidth = 18, textHeight = 28, textGap = 0, fontSize = 18;
    std::uint32_t textColor = 0x000000;
    std::string textCase = TEXT_CASE_LOWER;
    bool caseSensitive = false;
    double lineThickness = 2, lineAlpha = 1, lineIndent = 2;
    std::uint32_t lineColor = 0x000000;
    std::string direction = DIR_HORIZONTAL;
    rt::Value callFuncRight = rt::Value::null;
    rt::Value callFuncWrong = rt::Value::null;
    /// Sets the options the object names (others keep their values).
    void setOptions(const rt::Value& options);

    [[nodiscard]] const std::string& text() const { return _text; }
    /// The answer; the boxes follow at the next `render`.
    void setText(const std::string& text) { _text = text; }
    [[nodiscard]] const rt::Ptr<rt::Container>& Sp() const { return _sp; }
    /// The last value written to `enabled` (by name): the boxes editable and selectable, or read-only.
    [[nodiscard]] bool boxesEnabled() const { return _enabled; }
    void setBoxesEnabled(bool on);

    void render();
    void fillCorrectText();
    void clearText();
    void gc();

    /// Box `index`, null outside the answer.
    [[nodiscard]] rt::Ptr<rt::TextField> box(int index) const;
    /// The boxes' texts joined in order.
    [[nodiscard]] std::string typedWord() const;
    /// The remembered code of the last key pressed in a box.
    [[nodiscard]] int rememberedKey() const { return _key; }

private:
    [[nodiscard]] int indexOf(const rt::Ptr<rt::TextField>& field) const;
    void onEvent(const rt::Value& value);
    void backspaceRule(int index);
    void onTextChange(int index);
    void judge();
    static void focusAndSelect(const rt::Ptr<rt::TextField>& field);

    std::string _text;
    rt::Ptr<rt::Container> _sp;
    std::vector<rt::Ptr<rt::TextField>> _boxes;
    bool _enabled = true;
    int _key = 0;
    rt::Callback _onEvent;
};

}  // namespace lorvane::data::games
