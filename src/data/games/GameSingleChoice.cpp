/*
 * Judges taps on a choice question and limits the wrong ones by counting them. `readerGame` resets
 * the count and the label colours, and `pressChoice` compares the tapped answer with the
 * question's key. A wrong tap plays a message whose callback greys the answer out, then either
 * lifts the shade for another try or shows the correct answer.
 */
#include "src/data/games/GameSingleChoice.hpp"

#include "src/Global.hpp"
#include "src/data/games/GamePanel.hpp"
#include "src/data/games/AnswerMessage.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::data::games {

using utils::Func;

void GameSingleChoice::describe(rt::ClassBuilder<GameSingleChoice>& b) {
    b.property("tries", [](GameSingleChoice& g) { return rt::Value(g.tries()); });
}

void GameSingleChoice::init() {
    GamePanel::setHelpScreen(rt::Value::null);
    choiceColor = HIGHLIGHT_COLOR;
    correctChoiceColor = HIGHLIGHT_COLOR;
    GameChoiceClass::init();
}

void GameSingleChoice::readerGame() {
    _tries = 0;
    if (auto audio = Global::audio()) audio->stopAllAudio();
    // The answer texts get their colour back by being filled again; the labels are only moved.
    for (const auto& label : _labels) label->setTextColor(_labelColor);
    GameChoiceClass::readerGame();
}

void GameSingleChoice::pressChoice(Answer& answer) {
    ++_tries;
    Func::addShade();
    answer.sprite->setAlpha(1);
    if (answer.name() == currentOptions().get("key").toString()) {
        // The shade put up above is left in place: this method lifts it only after a wrong tap.
        answer.clicked = true;
        answer.tick->setVisible(true);
        return;
    }
    answer.falseClick = true;
    // A wrong answer takes no second tap, which would otherwise raise `_tries` without ruling out
    // another answer.
    answer.sprite->setMouseEnabled(false);
    answer.sprite->setButtonMode(false);
    answer.sprite->setUseHandCursor(false);
    // The name is captured instead of the reference, and the answer is looked up again when the
    // message ends, since it may be gone by then.
    const std::string tapped = answer.name();
    std::weak_ptr<rt::Object> weak = weak_from_this();
    const auto after = [weak, tapped](bool last) {
        return rt::Value(rt::Callback::from([weak, tapped, last] {
            auto self = std::static_pointer_cast<GameSingleChoice>(weak.lock());
            if (!self) return;
            if (auto* answer = self->answerNamed(tapped)) self->greyOut(*answer);
            if (last) self->showCorrectAnswer();
            else Func::removeShade();
        }));
    };
    // One untried answer is left, the right one: with four answers, the third wrong tap makes
    // `_tries` 3 and reveals it.
    if (_tries == static_cast<int>(_answers.size()) - 1) answerMessage()->correctAnswerShow(after(true));
    else answerMessage()->tryAgainShow(after(false));
}

void GameSingleChoice::greyOut(Answer& answer) {
    answer.txt->setTextColor(GREY);
    answer.label->setTextColor(GREY);
    if (answer.sprite) answer.sprite->setAlpha(0);
}

}  // namespace lorvane::data::games
