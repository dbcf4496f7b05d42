/*
 * Lets the learner toggle answers and judges the chosen set against the question's `key` when Done
 * is pressed. `pressChoice` only flips a flag and the highlight; `checkAnswer` gathers the flagged
 * answers and either ends the question, shows the right answers or opens a message. It first lays
 * the shade and hides Done, and `reopen`, the callback of the retry messages, undoes both. The
 * count of wrong tries starts again with `readerGame`.
 */
#include "src/data/games/GameMultiChoice.hpp"

#include <algorithm>

#include "runtime/core/Error.hpp"
#include "src/data/games/GamePanel.hpp"
#include "src/data/games/AnswerMessage.hpp"
#include "src/data/games/Done_btn.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/MemberCallback.hpp"

namespace lorvane::data::games {

using utils::Func;

void GameMultiChoice::describe(rt::ClassBuilder<GameMultiChoice>& b) {
    using G = GameMultiChoice;
    b.property("choice", [](G& g) { return rt::Value(g.choice); }, [](G& g, const rt::Value& v) { g.choice = v.toBool(); })
        .property("wrongTries", [](G& g) { return rt::Value(g.wrongTries()); })
        .method("checkAnswer", [](G& g, const rt::Args&) { return g.checkAnswer(), rt::Value(); });
}

void GameMultiChoice::init() {
    GamePanel::setHelpScreen(rt::Value::null);
    choiceColor = HIGHLIGHT_COLOR;
    correctChoiceColor = HIGHLIGHT_COLOR;
    _done = std::dynamic_pointer_cast<Done_btn>(getChildByName("done_btn"));
    if (!_done) throw rt::Error(name() + ": the multiple-choice game needs its Done button \"done_btn\"");
    _done->setClickFunc(rt::Value(utils::memberCallback(*this, &GameMultiChoice::checkAnswer)));
    GameChoiceClass::init();
}

void GameMultiChoice::readerGame() {
    _wrongTries = 0;
    GameChoiceClass::readerGame();
    if (isRander()) _done->show();
}

void GameMultiChoice::pressChoice(Answer& answer) {
    answer.clicked = !answer.clicked;
    answer.sprite->setAlpha(answer.clicked ? 1 : 0);
}

void GameMultiChoice::checkAnswer() {
    Func::addShade();
    _done->hide();
    std::vector<Answer*> chosen;
    for (auto& answer : _answers)
        if (answer.clicked) chosen.push_back(&answer);
    const rt::Value& key = currentOptions().get("key");
    const rt::List right = key.isList() ? key.asList() : rt::List{key};
    // Equal sizes plus membership make the two sets equal, whatever their order: with the key {a,
    // c}, choosing a alone fails on size and choosing a and b fails on b.
    const bool allRight = chosen.size() == right.size() &&
                          std::all_of(chosen.begin(), chosen.end(), [&right](const Answer* a) {
                              return std::any_of(right.begin(), right.end(), [a](const rt::Value& k) { return k.toString() == a->name(); });
                          });
    if (allRight) {
        for (Answer* answer : chosen) {
            answer->tick->fields().set("showFlag", true);
            answer->tick->setVisible(true);
        }
        endQuestionLater();
        return;
    }
    const rt::Value reopen(utils::memberCallback(*this, &GameMultiChoice::reopen));
    // The order of these branches decides the answer. `choice` comes before the messages, and the
    // try count before the empty set, so "moreTodo" needs fewer than two counted tries. Wrong sets
    // raise the count from 0 to 1 and from 1 to 2; the next failed check finds 2 and shows the
    // solution.
    if (choice) {
        clearChosen();
        showCorrectAnswer();
    } else if (_wrongTries > 1) {
        // The weak pointer lets the message outlive the game: its callback then does nothing.
        answerMessage()->correctAnswerShow(rt::Value(rt::Callback::from([weak = weak_from_this()] {
            if (auto self = std::static_pointer_cast<GameMultiChoice>(weak.lock())) {
                self->clearChosen();
                self->showCorrectAnswer();
            }
        })));
    } else if (chosen.empty()) {
        answerMessage()->moreTodoShow(reopen);
    } else {
        ++_wrongTries;
        answerMessage()->tryAgainShow(reopen);
    }
}

void GameMultiChoice::reopen() {
    _done->show();
    Func::removeShade();
}

// Only the highlights go; the `clicked` flags keep their values.
void GameMultiChoice::clearChosen() {
    for (auto& answer : _answers)
        if (answer.clicked && answer.sprite) answer.sprite->setAlpha(0);
}

void GameMultiChoice::showCorrectAnswer() {
    const rt::Value& key = currentOptions().get("key");
    const rt::List right = key.isList() ? key.asList() : rt::List{key};
    for (const auto& entry : right)
        if (Answer* answer = answerNamed(entry.toString()); answer && answer->sprite)
            drawCorrectHighLight(answer->sprite->width(), answer->sprite->height(), {0, 4}, *answer);
    endQuestionLater();
}

}  // namespace lorvane::data::games
