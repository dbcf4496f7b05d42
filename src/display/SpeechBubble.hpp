#pragma once
#include <string>
#include <vector>

#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/text/TextField.hpp"
#include "src/display/SpeechBubbleType.hpp"

namespace lorvane::text {
class TextKaraoke;
}

namespace lorvane::display {

/// A comic speech bubble drawn in code: a white body with cut corners and a dark glow around a
/// 16-point text made from text ids, and a tail whose tip is the bubble's own origin, so a bubble
/// placed at a character's mouth makes the character say it. The body is widened until the text fits
/// the wanted number of lines. `start` reads the text as karaoke, or plays its sounds, or just calls
/// back. The owner adds the bubble to the display and removes it. Main thread only.
///
///     auto bubble = rt::make<SpeechBubble>("GE_02_07_003|GE_02_07_004", SpeechBubbleType::UpperRight,
///                                          rt::Value::dict({{"line", 2}, {"x", 310}, {"y", 140}}));
///     screen->addChild(bubble);
///     bubble->callback = onSaid;
///     bubble->start();              // the sounds, then onSaid
///     bubble->gc();
///
/// Options (defaults): `name` ("no_name"), `click` ("no", the karaoke's click option), `arrowWidth` (10)
/// and `arrowHeight` (50) (a given 0 counts), `arrowOffset` (25), `gap` (15), `gapH` (10), `space` (15),
/// `line` (0), `lastLineWord` (0), `x`, `y` (0) (0 or no number: the default), `sound` (true) and
/// `karaoke` (false) (true only for true or the text "true").
class SpeechBubble : public rt::Container {
    RT_OBJECT(SpeechBubble, rt::Container)

public:
    static constexpr double FONT_SIZE = 16;
    static constexpr double START_WIDTH = 100;
    /// Points the text grows by for each line (or last-line word) too many.
    static constexpr double GROW_STEP = 5;
    static constexpr int MAX_FIT_STEPS = 159;
    static constexpr const char* NO_TEXT = "No ID No text";

    /// `ids`: a "|"-separated text (or a value whose text form is one); `orientation`: a
    /// `SpeechBubbleType` value. The bubble is built complete once made.
    explicit SpeechBubble(rt::Value ids = {}, std::string orientation = SpeechBubbleType::LowerLeft,
                          rt::Value options = {});
    ~SpeechBubble() override;
    void onCreate() override;
    static void describe(rt::ClassBuilder<SpeechBubble>& b);

    // ---- settings (changing one does not draw the bubble again)
    double arrowWidth = 10;
    double arrowHeight = 50;
    double arrowOffset = 25;
    double gap = 15;
    double gapH = 10;
    double line = 0;
    double lastLineWord = 0;
    [[nodiscard]] double midSpace() const { return _space; }
    void setSpace(double space) { _space = space; }
    /// `start` plays the sounds.
    bool Sound = true;
    /// `start` plays the text as karaoke (before the sound setting is looked at).
    bool Karaoke = false;
    /// Run when the reading ends (a function, or nothing).
    rt::Value callback;

    /// Karaoke on the text (its sounds, click replays by the `click` option, then `callback`), else the
    /// sounds as voice then `callback`, else `callback` at once. An rt::Error after `gc`.
    void start();
    /// Takes the body and the text apart; the bubble cannot start after it.
    void gc();

    [[nodiscard]] const std::vector<std::string>& ids() const { return _ids; }
    [[nodiscard]] const std::string& orientation() const { return _orientation; }
    /// Null after `gc`.
    [[nodiscard]] const rt::Ptr<rt::TextField>& textField() const { return _field; }
    [[nodiscard]] const rt::Ptr<rt::Container>& body() const { return _body; }
    [[nodiscard]] const rt::Ptr<text::TextKaraoke>& karaoke() const { return _karaoke; }

private:
    void readSettings();
    void fillText();
    void fitWidth();
    /// Lines of the field, empty ones at its end not counted.
    [[nodiscard]] int filledLines() const;
    void drawBody();
    void place();

    rt::Value _idsValue;
    rt::Value _options;
    std::vector<std::string> _ids;
    std::string _orientation;
    std::string _click = "no";
    double _space = 15;
    std::string _html;
    rt::Ptr<rt::TextField> _field;
    rt::Ptr<rt::Container> _body;
    rt::Ptr<text::TextKaraoke> _karaoke;
};

}  // namespace lorvane::display
