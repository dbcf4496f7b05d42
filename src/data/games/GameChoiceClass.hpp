#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/geom/Point.hpp"
#include "runtime/text/TextField.hpp"
#include "src/data/games/GameRoot.hpp"

namespace lorvane::display {
class Speaker;
}

namespace lorvane::data::games {

class AnswerMessage;

/// The base of the listed-choice templates ("com.lorvane.data.games.GameChoiceClass"): a numbered
/// question in the child "question_txt" (a clip with a field `txt`), a column of answer items (every
/// timeline-clip child whose name begins with "answer", at most 8 characters, each with a field `txt`)
/// labelled "a)", "b)", ... from the top, each with a speaker, a tick and a tap highlight, and the
/// feedback panel "answer_message". It judges nothing: a tap goes to `pressChoice`.
///
/// The game symbol sets its data as editor fields before `init`:
///
///     <field name="questions" type="list"><item>Q1</item><item>Q2</item></field>
///     <field name="topicOptions" type="object">
///       <item name="Q1" type="object">
///         <item name="answer_a">A1</item><item name="answer_b">A2</item><item name="key">answer_a</item>
///       </item> ...
///     </field>
///
/// Each question is one bout; a question always ends through `Delay::timeInterval` 1000 ms after its
/// answer (or its shown right answer) with `gameEveryEnd()`, so every question fills its star. The
/// children made per answer are "speaker_", "tick_" and "label_" plus the answer's name (on the game)
/// and "sprite_" plus the name (the highlight, the answer's bottom-most child).
///
/// A question count above the number of questions is a content error: `init` throws an rt::Error
/// naming the symbol. The question boxes' input blockers are taken off the module root in `gc`.
class GameChoiceClass : public GameRoot {
    RT_OBJECT(GameChoiceClass, GameRoot)

public:
    static constexpr std::size_t NAME_LENGTH = 8;

    /// One answer item and what the game made for it.
    struct Answer {
        rt::Ptr<rt::Clip> clip;
        rt::Ptr<rt::TextField> txt;
        rt::Ptr<display::Speaker> speaker;
        rt::Ptr<rt::Clip> tick;
        /// The label now inside the answer: the one of its position in the column.
        rt::Ptr<rt::TextField> label;
        /// The tap highlight of the current question, and the right-answer highlight when drawn.
        rt::Ptr<rt::Clip> sprite;
        rt::Ptr<rt::Clip> correctSprite;
        rt::Point editorPosition;
        bool clicked = false;
        bool falseClick = false;
        [[nodiscard]] std::string name() const { return clip->name(); }
    };

    static void describe(rt::ClassBuilder<GameChoiceClass>& b);

    // ---- settings (editor fields)
    rt::Value questions = rt::Value::list();
    rt::Value topicOptions = rt::Value::dict();
    rt::Value keys = rt::Value::list();
    bool isRandom = true;
    bool answerRandom = true;
    bool randomAnswerTxt = false;
    bool qustionNumFlag = true;
    bool showQusSpeaker = true;
    bool automaticPosition = true;
    rt::Point beginPoint;
    double betweenSpace = 12;
    bool showMax = true;
    std::uint32_t choiceColor = 0xFFFF00;
    std::uint32_t correctChoiceColor = 0x0000FF;
    rt::Value helpMc = rt::Value::list();

    // ---- operations
    void init() override;
    void start() override;
    void readerGame() override;
    void gameLogic(const rt::Value& value) override;
    void gc() override;
    /// Shows the current question's right answer; the question ends 1000 ms later.
    virtual void showCorrectAnswer();
    void fillQusTxt(int index);
    void setAnswerPoint(int index);
    void removeHighlight();
    void helpClickAfter();
    void resetHelpScreen();
    void showHelp();
    void hasHelp(bool show = true);
    static void stopEndAnimation(const rt::Ptr<rt::Clip>& clip);

    // ---- events (by name too: "pressChoice", "overChoice", "outChoice")
    virtual void pressChoice(Answer& answer) { (void)answer; }
    virtual void overChoice(Answer& answer);
    virtual void outChoice(Answer& answer);

    [[nodiscard]] const std::vector<Answer>& answers() const { return _answers; }
    [[nodiscard]] const rt::Ptr<AnswerMessage>& answerMessage() const { return _answerMessage; }
    /// The entry of the current question in `topicOptions` (an empty dict when it has none).
    [[nodiscard]] rt::Dict& currentOptions() const;
    [[nodiscard]] rt::Dict& optionsAt(int index) const;
    [[nodiscard]] std::string currentQuestion() const;
    [[nodiscard]] std::string questionAt(int index) const;
    /// The answer named `name`, or null.
    [[nodiscard]] Answer* answerNamed(const std::string& name);

protected:
    void drawHighlight(double width, double height, rt::Point point, Answer& answer);
    void drawCorrectHighLight(double width, double height, rt::Point point, Answer& answer);
    void hideTicks();
    void stopTakingInput();
    std::vector<Answer> _answers;
    /// The labels "a)", "b)", ... by position in the column, and the colour they were made with.
    std::vector<rt::Ptr<rt::TextField>> _labels;
    std::uint32_t _labelColor = 0;

private:
    void makeAnswerParts();
    void setSpeakerAndButtonChoice(std::vector<Answer*>& items, int index);
    void listenToHighlight(const rt::Ptr<rt::Clip>& sprite, std::size_t answerIndex);
    void readingDone();
    /// Runs the question's `func` (a callback, or the name of an operation of the game) with `params`.
    void runQuestionFunc(int index);
    [[nodiscard]] rt::Ptr<rt::Object> helpButton() const;

    rt::Ptr<AnswerMessage> _answerMessage;
    rt::Ptr<rt::Clip> _questionBox;
    rt::Ptr<display::Speaker> _questionSpeaker;
    /// The current order of the answers (indices into `_answers`).
    std::vector<std::size_t> _order;
    double _lineHeight = 0;
};

}  // namespace lorvane::data::games
