#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Container.hpp"
#include "runtime/event/Connection.hpp"
#include "runtime/geom/Rectangle.hpp"
#include "runtime/text/TextField.hpp"
#include "runtime/text/TextFormat.hpp"

namespace lorvane::text {

/// Makes the sentences of a text field tappable ("com.lorvane.text.HighlightText"). Laid directly
/// under a field, it splits the field's text into sentences, draws one invisible background per
/// sentence from the sentences' character boxes, shows the background under the pointer and sends
/// "click" for a tap while it is active, tells which sentence was tapped, and colours one sentence.
/// The field takes no pointer input while the component lies under it: taps fall through to the
/// backgrounds.
///
///     auto sentences = rt::make<HighlightText>();
///     sentences->setTextField(field);      // under the field, in its parent
///     sentences->setActive(true);          // hand cursor, backgrounds under the pointer
///     sentences->addEventListener(HighlightText::CLICK, onTap);
///     sentences->highlightSentence(sentences->clickedItem());   // that sentence red
///     sentences->cleanup();
///
/// A sentence starts at its first non-space character and ends with ".", "?" or "!" (not the full
/// stop of "Mr."); it covers its delimiter and the character after it (the space, or a straight
/// closing quote, whose box joins its background). A text that does not end with a delimiter leaves a
/// last sentence without an end: it can be tapped but not coloured. Indices count characters.
///
/// Events: "click" (a tap on a background while active), "SMOOTH_DONE" (a paced recolouring ended).
/// Main thread only.
class HighlightText : public rt::Container {
    RT_OBJECT(HighlightText, rt::Container)

public:
    static constexpr const char* SMOOTH_DONE = "SMOOTH_DONE";
    static constexpr const char* CLICK = "click";
    static constexpr const char* DELIMITERS = ".?!";
    static constexpr std::uint32_t BACKGROUND_COLOR = 0x0099FF;
    static constexpr std::uint32_t HIGHLIGHT_COLOR = 0xFF0000;

    /// One sentence of the field's text.
    struct Sentence {
        int start = 0;
        /// One past the character after the delimiter; none for a last sentence without delimiter.
        std::optional<int> end;
        /// The boxes of its drawn characters, in the field's space.
        std::vector<rt::Rectangle> boxes;
    };
    /// The box of a character, none for a character that is not drawn.
    using CharBox = std::function<std::optional<rt::Rectangle>(int index)>;
    /// The sentences of `text` (characters; CR is the line break), their boxes from `box`.
    [[nodiscard]] static std::vector<Sentence> split(const std::u32string& text, const CharBox& box);

    HighlightText();
    ~HighlightText() override;
    static void describe(rt::ClassBuilder<HighlightText>& b);

    // ---- set-up
    [[nodiscard]] const rt::Ptr<rt::TextField>& textField() const { return _field; }
    /// Lays the component under `field` (which needs a parent): the field's format kept as the set-up
    /// format, its pointer input off, its text split, the component put at the field's position,
    /// directly below it in its parent.
    void setTextField(const rt::Ptr<rt::TextField>& field);
    [[nodiscard]] bool active() const { return _active; }
    void setActive(bool active);
    /// The colour of a highlighted sentence.
    void setTxtHColor(std::uint32_t color) { _highlightColor = color; }
    /// The colour of the backgrounds drawn from now on.
    void setBgHColor(std::uint32_t color) { _backgroundColor = color; }

    // ---- operations
    /// The first sentence whose background lies under the pointer, or -1.
    [[nodiscard]] int clickedItem() const;
    /// The whole field back to its set-up format, then sentence `index` (when there is one and it has
    /// an end) in the highlight colour; -1 only clears.
    void highlightSentence(int index);
    /// Recolours sentence `index` in black character after character, one step of `time` divided by the
    /// sentence's length apart, a step being counted in frames times the frame rate; "SMOOTH_DONE" at
    /// the end. Nothing for a negative time or an index out of range.
    void startSmooth(int index, double time);
    void stopSmooth();
    /// Stops the recolouring, shows and forgets the field, leaves the field's parent, removes the
    /// backgrounds and forgets the sentences and formats.
    void cleanup();

    // ---- state
    [[nodiscard]] const std::vector<Sentence>& sentences() const { return _sentences; }
    /// One per sentence, in the component, the first sentence's on top.
    [[nodiscard]] const std::vector<rt::Ptr<rt::Container>>& backgrounds() const { return _backgrounds; }

private:
    void drawBackgrounds();
    void removeBackgrounds();
    void smoothStep();

    rt::Ptr<rt::TextField> _field;
    std::weak_ptr<rt::Container> _owner;
    rt::TextFormat _setUpFormat;
    rt::TextFormat _pacedFormat;
    std::vector<Sentence> _sentences;
    std::vector<rt::Ptr<rt::Container>> _backgrounds;
    std::uint32_t _backgroundColor = BACKGROUND_COLOR;
    std::uint32_t _highlightColor = HIGHLIGHT_COLOR;
    bool _active = false;

    // The paced recolouring.
    int _smoothChar = 0;
    int _smoothEnd = 0;
    int _smoothStart = 0;
    std::vector<int> _smoothThresholds;
    int _frameCounter = 0;
    rt::ScopedConnection _smoothFrames;

    rt::Callback _onOver, _onOut, _onTap;
};

}  // namespace lorvane::text
