#pragma once
#include "src/data/games/GameChoiceClass.hpp"

namespace lorvane::data::games {

class Done_btn;

/// The listed-choice template with several right answers per question
/// ("com.lorvane.data.games.GameMultiChoice"; the question's `key` is a list of answer names). Taps
/// toggle answers; the Done button "done_btn" judges the chosen set: nothing chosen says "moreTodo"
/// (no try used), a wrong set says "tryAgain" twice and the third shows the right answers; with
/// `choice` a wrong set shows them at once.
class GameMultiChoice : public GameChoiceClass {
    RT_OBJECT(GameMultiChoice, GameChoiceClass)

public:
    static constexpr std::uint32_t HIGHLIGHT_COLOR = 0xFFF18E;

    static void describe(rt::ClassBuilder<GameMultiChoice>& b);

    /// A wrong set shows the right answers at once, without messages.
    bool choice = false;

    void init() override;
    void readerGame() override;
    void pressChoice(Answer& answer) override;
    void overChoice(Answer&) override {}
    void outChoice(Answer&) override {}
    void showCorrectAnswer() override;
    /// The Done button's judging step.
    void checkAnswer();
    /// Wrong sets of the current question.
    [[nodiscard]] int wrongTries() const { return _wrongTries; }

private:
    void reopen();
    void clearChosen();

    rt::Ptr<Done_btn> _done;
    int _wrongTries = 0;
};

}  // namespace lorvane::data::games
