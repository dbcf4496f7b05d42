#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::utils {

/// A fill-the-gap text ("com.lorvane.utils.AnswerSheet"): turns the gap markers of a text into gaps of
/// underscores, reads the text aloud (as karaoke, or as a plain sound with a tap on the text's parent
/// to hear it again), lays drop boxes over the gaps, and, when the screen has judged an answer right,
/// writes the answer's text into its gap in the answer colour and moves the other boxes to where their
/// gaps now are. Editor-made screens make it, hand it a field and call it; it is never shown itself.
///
///     auto sheet = rt::make<AnswerSheet>(true, false);        // tap to re-read, plain sound
///     sheet->fillGap(field, "ES_01_01_004", true, onRead);    // "The cat (pause) on the mat."
///     sheet->fillMoreGap(field, "", boxes);                   // one box per gap, over it
///     ...                                                     // the learner drops "sat" on box 1
///     sheet->isRight();                                       // "The cat sat on the mat."
///
/// A gap marker is a search pattern (a regular expression), "(pause)" by default: every match becomes a
/// gap, and then every "(" and ")" of the text goes, so the default turns "(pause)" and a bare "pause"
/// alike into a gap. A gap is at most 50 characters long. A content of exactly 13 characters, or one
/// that begins with "E", is a text id. The pressed object is the last object pressed anywhere under the
/// field's topmost ancestor whose bounds miss every gap: the answer being moved. A tap on the text
/// raises the input-blocking shade and the sheet never lifts it: the screen's completion does. A sound
/// the bank lacks counts as ended at once, with a warning.
///
/// Events: "right" (sent by `isRight`; the sheet itself listens to it). Main thread only.
class AnswerSheet : public rt::Container {
    RT_OBJECT(AnswerSheet, rt::Container)

public:
    static constexpr const char* RIGHT = "right";
    static constexpr const char* DEFAULT_MARKER = "(pause)";
    static constexpr int DEFAULT_GAP_LENGTH = 9;
    static constexpr int MAX_GAP_LENGTH = 50;
    static constexpr std::uint32_t DEFAULT_COLOR = 0x0000FF;
    static constexpr std::uint32_t GAP_AREA_COLOR = 0x3E3E3E;

    /// A run of "_" in the field's text; `start` counts characters.
    struct Gap {
        std::string text;
        int start = 0;
    };

    explicit AnswerSheet(bool needClick = true, bool needKaraoke = true, std::uint32_t color = DEFAULT_COLOR);
    ~AnswerSheet() override;
    static void describe(rt::ClassBuilder<AnswerSheet>& b);

    // ---- the text
    /// `text` with every match of `marker` turned into `gap` and every parenthesis removed. An invalid
    /// pattern is an rt::Error.
    [[nodiscard]] static std::string markGaps(const std::string& text, const std::string& marker, const std::string& gap);
    /// The runs of "_" of `text`, in order.
    [[nodiscard]] static std::vector<Gap> findGaps(const std::string& text);
    /// Whether `content` names a text: exactly 13 characters, or a first character "E".
    [[nodiscard]] static bool isTextId(const std::string& content);
    /// `length` underscores, at most 50.
    [[nodiscard]] static std::string gapOf(int length);

    // ---- operations
    /// Shows the text of `textId` with gaps and reads it: as karaoke (its colour the sheet's; a tap on
    /// the field's parent reads it again with `needClick`; `needFill` fills the field anew from the id,
    /// formatted and without gaps), or as a plain sound, with every tap on the field's parent raising
    /// the shade and playing it again. `completion` runs at the end of each reading; with `readNow`
    /// false the first reading waits for a tap.
    void fillGap(const rt::Ptr<rt::TextField>& field, const std::string& textId = "", bool readNow = true,
                 const rt::Value& completion = {}, bool needFill = false, int gapLength = DEFAULT_GAP_LENGTH,
                 const std::string& marker = DEFAULT_MARKER);
    /// Shows the text with gaps (the text of `content` when it is a text id, else the field's own) and
    /// places `boxes` (a list, shared: the sheet shortens it as gaps are filled) one per gap over them;
    /// from now on presses are watched.
    void fillMoreGap(const rt::Ptr<rt::TextField>& field, const std::string& content = "", const rt::Value& boxes = {},
                     int gapLength = DEFAULT_GAP_LENGTH, std::uint32_t answerColor = DEFAULT_COLOR,
                     const std::string& marker = DEFAULT_MARKER);
    /// Sends "right": the pressed answer goes into the gap of the open box it overlaps.
    void isRight();
    /// Forgets the gaps, boxes, pressed object, content and field, takes the gap areas off, and stops
    /// watching presses, taps and "right".
    void gc();

    // ---- settings and state
    bool needClick = true;
    bool needKaraoke = true;
    /// Every box handed to `fillMoreGap`, in the order given.
    rt::Value allDropBoxs = rt::Value::list();
    [[nodiscard]] std::uint32_t color() const { return _color; }
    [[nodiscard]] const std::string& content() const { return _content; }
    [[nodiscard]] const rt::Ptr<rt::TextField>& field() const { return _field; }
    [[nodiscard]] const std::vector<Gap>& gaps() const { return _gaps; }
    [[nodiscard]] const std::vector<rt::Ptr<rt::DisplayObject>>& gapAreas() const { return _gapAreas; }
    /// The boxes still open; undefined before `fillMoreGap` and after `gc`.
    [[nodiscard]] const rt::Value& boxes() const { return _boxes; }
    [[nodiscard]] rt::Ptr<rt::DisplayObject> pressedObject() const { return _pressed.lock(); }

private:
    void readPlain();
    void onTap();
    void onPress(const rt::Ptr<rt::Event>& event);
    void onRight();
    /// The field's markers (`_marker`) turned into gaps of `_gapLength` (its text set only when that changes it), the gaps found,
    /// their areas made and the open boxes placed.
    void layOut();
    void removeGapAreas();
    void watchPresses();
    void stopWatching();

    std::uint32_t _color = DEFAULT_COLOR;
    std::uint32_t _answerColor = DEFAULT_COLOR;
    std::string _content;
    rt::Ptr<rt::TextField> _field;
    std::vector<Gap> _gaps;
    std::vector<rt::Ptr<rt::DisplayObject>> _gapAreas;
    rt::Value _boxes;
    int _gapLength = DEFAULT_GAP_LENGTH;
    std::string _marker = DEFAULT_MARKER;
    std::weak_ptr<rt::DisplayObject> _pressed;
    std::weak_ptr<rt::DisplayObject> _top;
    /// The plain reading: the id and completion of the last `fillGap`, and the tapped parent.
    std::string _readId;
    rt::Value _readCompletion;
    std::weak_ptr<rt::Container> _tapTarget;
    rt::Callback _onTap, _onPress, _onRight;
};

}  // namespace lorvane::utils
