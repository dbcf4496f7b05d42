#pragma once
#include "src/data/games/GameChoiceClass.hpp"

namespace lorvane::data::games {

/// The listed-choice template with one right answer per question
/// ("com.lorvane.data.games.GameSingleChoice"; the question's `key` names one answer item). Each tap is
/// judged at once: a right one shows its tick and the question ends 1000 ms after the pointer leaves
/// it; a wrong one says "tryAgain", greys that answer (0x666666) and takes it out of the question; once
/// only the right answer is left, "correctAnswer" plays and the right answer is shown.
class GameSingleChoice : public GameChoiceClass {
    RT_OBJECT(GameSingleChoice, GameChoiceClass)

public:
    static constexpr std::uint32_t HIGHLIGHT_COLOR = 0x54C1FF;
    static constexpr std::uint32_t GREY = 0x666666;

    static void describe(rt::ClassBuilder<GameSingleChoice>& b);

    void init() override;
    void readerGame() override;
    void pressChoice(Answer& answer) override;
    /// Taps of the current question, right or wrong.
    [[nodiscard]] int tries() const { return _tries; }

private:
    void greyOut(Answer& answer);

    int _tries = 0;
};

}  // namespace lorvane::data::games
