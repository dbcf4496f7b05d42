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

namespace lorvane::data::games {

class AnswerMessage;
class ButtonMultiChoice;
class Done_btn;

/// Tick the answers, then Done, with a score ("com.lorvane.data.games.GameMultiChoiceV2"), the base of
/// editor-made game symbols. The symbol's children:
/// - "question_txt" (optional): the question box, a clip with a field `txt`;
/// - the answers: every timeline-clip child whose name begins with "answer" (at most 8 characters,
///   at most 15 of them), each with a field `txt`;
/// - "done_btn" (`Done_btn`), required; "answer_message" (`AnswerMessage`), required with
///   `mustChoiceAnsNum`;
/// - "choice_txt" and "score_txt" (optional): boxes (clips with `txt`) for the count of ticked answers
///   and for the score.
///
/// The symbol sets its data as editor fields before `init`:
///
///     <field name="questions" type="list"><item>Q1</item></field>     <!-- played in this order -->
///     <field name="topicOptions" type="object">
///       <item name="Q1" type="object">
///         <item name="answer_a">A1</item><item name="answer_b">A2</item>
///         <item name="key" type="list"><item>answer_b</item></item>   <!-- the right answers -->
///       </item>
///     </field>
///
/// Per question (one bout each): the question is read with input blocked; a tap on an answer or its
/// check box ("click_" + name, holding the tick "tick_" + name) ticks or unticks it and the count box
/// reads "- two jot note(s) selected"; Done (with `mustChoiceAnsNum`, only with exactly
/// `mustChoiceNum` ticks, else "mustChoice" is spoken and Done comes back) highlights the right answers
/// ("sprite_" + name, the answer's bottom-most child), scores every answer judged correctly (ticked and
/// right, or unticked and wrong) as "Your score: 3/5" and ends the question 1000 ms later with its
/// star. Done is taken once per question (`gameState`). A new question starts unticked.
///
/// Content errors (rt::Error naming the symbol): no Done button, no feedback panel with
/// `mustChoiceAnsNum`, more than 15 answers, a question count above the number of questions.
class GameMultiChoiceV2 : public GameRoot {
    RT_OBJECT(GameMultiChoiceV2, GameRoot)

public:
    static constexpr std::size_t NAME_LENGTH = 8;
    static constexpr std::size_t MAX_ANSWERS = 15;
    static constexpr double LINE_HEIGHT = 29.1;
    static constexpr double CHECK_DX = -30;
    static constexpr double CHECK_DY = 6.2;
    static constexpr double TICK_WIDTH = 22;
    static constexpr double TICK_HEIGHT = 22.15;
    static constexpr const char* CHOICE_TEXT = "jot note(s) selected";
    static constexpr const char* SCORE_TEXT = "Your score: ";

    /// One answer item and what the game made for it.
    struct Answer {
        rt::Ptr<rt::Clip> clip;
        rt::Ptr<rt::TextField> txt;
        rt::Ptr<ButtonMultiChoice> check;
        rt::Ptr<rt::Clip> tick;
        /// The right-answer highlight once drawn.
        rt::Ptr<rt::Clip> sprite;
        /// The check box's click function, and the answer's click listener that forwards to it.
        rt::Callback onTap;
        rt::Callback onForward;
        [[nodiscard]] std::string name() const { return clip->name(); }
        [[nodiscard]] bool ticked() const { return tick->visible(); }
    };

    static void describe(rt::ClassBuilder<GameMultiChoiceV2>& b);

    // ---- settings (editor fields)
    rt::Value questions = rt::Value::list();
    rt::Value topicOptions = rt::Value::dict();
    bool answerRandom = true;
    bool showMaxLight = true;
    double spaceNum = 12;
    bool mustChoiceAnsNum = true;
    int mustChoiceNum = 1;
    std::uint32_t correctChoiceColor = 0x52D757;
    /// The top-left of the answer column; `init` sets it to the first answer item's position.
    rt::Point beginPoint;

    // ---- operations
    void init() override;
    void readerGame() override;
    void gameLogic(const rt::Value&) override {}
    void gc() override;
    /// Shows question `index` (the shade lies on the module until it has been read).
    void fillQusTxt(int index);
    /// Adds the answer's highlight as its bottom-most child.
    void drawHighlight(double width, double height, rt::Point point, Answer& answer);
    void removeHighlight();
    /// A tap on an answer's check box: ticks or unticks the answer.
    void toggle(Answer& answer);
    /// The Done button's click.
    void checkAnswer();

    /// The number word of 0 to 15 ("zero" ... "fifteen").
    [[nodiscard]] static const char* numberWord(std::size_t n);

    [[nodiscard]] const std::vector<Answer>& answers() const { return _answers; }
    [[nodiscard]] Answer* answerNamed(const std::string& name);
    /// The answers in the order of the current layout, top first.
    [[nodiscard]] std::vector<const Answer*> column() const;
    [[nodiscard]] int score() const { return _score; }
    /// The number of ticked answers.
    [[nodiscard]] std::size_t ticked() const;

private:
    void makeAnswerParts();
    void setAnswerPoint(int index);
    void showAnswers();
    void stopTakingTaps();
    void mustChoiceDone();
    void untickAll();
    [[nodiscard]] rt::Dict& optionsAt(int index) const;
    [[nodiscard]] std::string questionAt(int index) const;
    [[nodiscard]] static rt::Ptr<rt::TextField> boxField(const rt::Ptr<rt::Clip>& box);

    std::vector<Answer> _answers;
    /// The layout order (indices into `_answers`); a shuffle replaces it with a shuffled copy.
    std::vector<std::size_t> _order;
    /// The answers that are not right answers of the current question.
    std::vector<std::string> _wrong;
    int _score = 0;
    /// The tallest line count and the widest answer seen so far in the game; they only grow.
    int _tallest = 1;
    double _widest = 0;

    rt::Ptr<rt::Clip> _questionBox;
    rt::Ptr<Done_btn> _done;
    rt::Ptr<AnswerMessage> _answerMessage;
    rt::Ptr<rt::Clip> _choiceBox;
    rt::Ptr<rt::Clip> _scoreBox;
};

}  // namespace lorvane::data::games
