#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/Event.hpp"
#include "runtime/geom/Point.hpp"
#include "runtime/text/TextField.hpp"
#include "runtime/text/TextFormat.hpp"
#include "src/data/games/GameRoot.hpp"

namespace lorvane::text {
class TextKaraoke;
}

namespace lorvane::data::games {

/// The tap-the-right-item template ("com.lorvane.data.games.GameChoice"): a spoken question in the box
/// "question_txt" (a clip with a field `txt`), often a sentence with a blank, and up to eleven answer
/// items drawn in the art, the clip children "a" to "k" (each with a field `txt`, or a clip "mc_txt"
/// holding one; optional "checkMark" and "frontMark"), shuffled among their editor places. One try per
/// question, each question one bout:
/// - right: the blank filled with the answer in blue, its check mark, the character's (child "people")
///   "right" animation, the question's `lastAudio`, the star;
/// - wrong: `wrongAudio` and the character's "wrong" animation (with `findRight` the right answer red
///   for `delayWrong` seconds), the star passed.
/// A question ends through `Delay::timeInterval` 1000 ms after its star: the next question's texts and
/// places. A tap on an answer's "mc_txt" only reads the answer; a tap on the question box reads the
/// question again (with `needKalaok` as a karaoke that colours in step). In demonstration mode the hand
/// answers the first question after "watchMe" and the second begins with "nowYouTry".
///
/// The game symbol sets its data as editor fields before `init`:
///
///     <field name="questions" type="list"><item>CH_Q1</item><item>CH_Q2</item></field>
///     <field name="keys" type="list"><item>b</item><item>a</item></field>
///     <field name="topicOptions" type="object">
///       <item name="questionTXT1" type="object">
///         <item name="a">CH_1_A</item><item name="b">CH_1_B</item><item name="lastAudio">CH_1_END</item>
///       </item> ...
///     </field>
///
/// Entries of `topicOptions` are keyed "questionTXT" + n (n from 1): `txt` (the question's text and
/// sound id; "(pause)" marks the blank), `key`, one text id per answer name, `lastAudio`; `txt` and
/// `key` missing are taken from `questions` and `keys`, and `audios` names the right answer's id. A
/// question count above the number of questions is a content error naming the symbol.
class GameChoice : public GameRoot {
    RT_OBJECT(GameChoice, GameRoot)

public:
    static constexpr const char* ID_PREFIX = "questionTXT";
    static constexpr const char* BLANK = "_________";
    static constexpr std::uint32_t FILLED_COLOR = 0x0000FF;
    static constexpr double HELP_LIVE_TIME = 5;

    /// One answer item of the art.
    struct Answer {
        rt::Ptr<rt::Clip> clip;
        /// The clip "mc_txt" when the answers carry their text in one.
        rt::Ptr<rt::Clip> mcTxt;
        rt::Ptr<rt::TextField> txt;
        rt::Ptr<rt::DisplayObject> checkMark;
        rt::Point editorPosition;
        [[nodiscard]] std::string name() const { return clip->name(); }
    };

    static void describe(rt::ClassBuilder<GameChoice>& b);
    void onCreate() override;

    // ---- settings (editor fields)
    rt::Value questions = rt::Value::list();
    rt::Value keys;
    rt::Value audios = rt::Value::list();
    rt::Value topicOptions;
    bool randomQuestion = true;
    bool randomCoordinate = true;
    bool needClick = true;
    bool needKalaok = true;
    bool findRight = false;
    double delayWrong = 5;
    bool needReadQuestionAtWrong = false;
    bool needRepeat = false;
    std::string wrongAudio = "sfxDoing1";
    rt::Value helpMC;
    bool needHelp = false;
    rt::TextFormat txtForMat;

    // ---- run-time values
    /// The question ids in play order.
    rt::Value randomArray = rt::Value::list();
    /// Questions done: the position of the current one in `randomArray`.
    int myCount = 0;

    // ---- operations
    void init() override;
    void start() override;
    void readerGame() override;
    void gameEveryEnd(bool right = true) override;
    void gameEnd() override;
    void gc() override;
    /// Shows the current question and its answers, every clip inside the answers at `frame`.
    void fillTXT(int frame = 1);
    /// The answer takes taps as a whole and judges them (`on`), or takes none.
    void initBtn(Answer& answer, bool on = true);
    void getItRight(Answer& answer);
    void getItWrong();
    /// A tap on the question box: the question read again.
    void qustionClick(const rt::Ptr<rt::Event>& event);
    /// A tap on the character: the control panel's Help.
    void showHelp(const rt::Ptr<rt::Event>& event);

    [[nodiscard]] const std::vector<Answer>& answers() const { return _answers; }
    [[nodiscard]] Answer* answerNamed(const std::string& name);
    /// The current question's id ("questionTXT" + n), empty past the last.
    [[nodiscard]] std::string currentId() const;
    /// The current question's entry of `topicOptions` (an empty record past the last).
    [[nodiscard]] const rt::Dict& currentEntry() const;
    /// The question box's field, or null.
    [[nodiscard]] rt::Ptr<rt::TextField> questionField() const;
    [[nodiscard]] const rt::Ptr<text::TextKaraoke>& karaoke() const { return _karaoke; }

private:
    void collectAnswers();
    void completeOptions();
    void placeAnswers();
    void makeKaraoke();
    void removeKaraoke();
    void readQuestion();
    void openQuestion();
    void demonstrate();
    void answerTapped(const rt::Ptr<rt::Event>& event);
    void judge(Answer& answer);
    void fillBlank(const Answer& answer);
    void wrongPartEnded();
    void questionEndDue();
    void setAnswersOn(bool on);
    /// The character at `label` playing its animation of that name once; then `then`.
    void playPeople(const std::string& label, std::function<void()> then);
    [[nodiscard]] std::string answerText(const Answer& answer) const;
    [[nodiscard]] rt::Ptr<rt::TextField> answerField(const Answer& answer) const;
    [[nodiscard]] rt::Ptr<rt::Object> helpButton() const;

    std::vector<Answer> _answers;
    bool _useMcTxt = false;
    std::vector<rt::Point> _positions;
    rt::Ptr<rt::Clip> _questionBox;
    rt::Ptr<rt::Clip> _people;
    rt::Ptr<rt::Clip> _picture;
    rt::Ptr<text::TextKaraoke> _karaoke;
    bool _readerCalled = false;
    bool _nowYouTryDone = false;
    /// The parts of a wrong tap still running (the sound, the animation, the re-reading).
    bool _wrongSoundDone = false;
    bool _wrongAnimationDone = false;
    bool _rereadDone = true;
    bool _wrongTapPending = false;
    rt::Callback _onAnswerTap;
    rt::Callback _onQuestionTap;
    rt::Callback _onPeopleTap;
    rt::Callback _onQuestionEnd;
    rt::Callback _onWrongShown;
};

}  // namespace lorvane::data::games
