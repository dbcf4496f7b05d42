/*
 * Runs questions whose answers are ticked and then scored together. `init` finds the answer clips
 * and builds a check box and a tick for each; `readerGame` resets the state, shows the question
 * and lays out the column. A tick's visibility is the sole record of a selection: `toggle` flips
 * it, and `ticked` and `showAnswers` read it. `gameState` gates both tapping and Done, from
 * `readerGame` until `showAnswers` closes it. Shuffling changes only the indices in `_order`, so
 * an answer keeps its place in `_answers` and the index held by its callbacks stays valid.
 */
#include "src/data/games/GameMultiChoiceV2.hpp"

#include <algorithm>
#include <array>

#include "runtime/core/Error.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "src/data/games/AnswerMessage.hpp"
#include "src/data/games/ButtonMultiChoice.hpp"
#include "src/data/games/Done_btn.hpp"
#include "src/data/games/TemplateSound.hpp"
#include "src/text/FillText.hpp"
#include "src/utils/Delay.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/MemberCallback.hpp"
#include "src/utils/Random.hpp"

namespace lorvane::data::games {

using utils::Func;

namespace {

constexpr const char* ANSWER_PREFIX = "answer";
constexpr const char* CHECK_CLASS = "com.lorvane.data.games.ButtonMultiChoice";
constexpr const char* TICK_CLASS = "TickV2";

/// The names of the right answers: a list of names, or one name.
std::vector<std::string> keyNames(const rt::Dict& options) {
    // A missing key gives an empty list, and then each answer counts as one to leave unticked.
    const rt::Value& key = options.get("key");
    std::vector<std::string> names;
    if (key.isList())
        for (const auto& entry : key.asList()) names.push_back(entry.toString());
    else if (!key.isNil())
        names.push_back(key.toString());
    return names;
}

}  // namespace

void GameMultiChoiceV2::describe(rt::ClassBuilder<GameMultiChoiceV2>& b) {
    using G = GameMultiChoiceV2;
    b.field("questions", &G::questions);
    b.field("topicOptions", &G::topicOptions);
    b.field("answerRandom", &G::answerRandom);
    b.field("showMaxLight", &G::showMaxLight);
    b.field("mustChoiceAnsNum", &G::mustChoiceAnsNum);
    b.property("spaceNum", [](G& g) { return rt::Value(g.spaceNum); }, [](G& g, const rt::Value& v) { g.spaceNum = v.toNumber(); })
        .property("mustChoiceNum", [](G& g) { return rt::Value(g.mustChoiceNum); },
                  [](G& g, const rt::Value& v) { g.mustChoiceNum = v.toInt(); })
        .property("correctChoiceColor", [](G& g) { return rt::Value(static_cast<double>(g.correctChoiceColor)); },
                  [](G& g, const rt::Value& v) { g.correctChoiceColor = static_cast<std::uint32_t>(v.toNumber()); })
        .property("beginPoint", [](G& g) { return rt::Value::dict({{"x", g.beginPoint.x}, {"y", g.beginPoint.y}}); },
                  [](G& g, const rt::Value& v) {
                      if (v.isDict()) g.beginPoint = {v.asDict().get("x").toNumber(), v.asDict().get("y").toNumber()};
                  })
        .method("fillQusTxt", [](G& g, const rt::Args& a) { return g.fillQusTxt(a.empty() ? 0 : a[0].toInt()), rt::Value(); })
        .method("removeHighlight", [](G& g, const rt::Args&) { return g.removeHighlight(), rt::Value(); })
        .method("checkAnswer", [](G& g, const rt::Args&) { return g.checkAnswer(), rt::Value(); });
}

// The table has `MAX_ANSWERS` + 1 entries because zero is a count too. A larger number gives an
// empty string, which `makeAnswerParts` prevents by refusing more than `MAX_ANSWERS` answers.
const char* GameMultiChoiceV2::numberWord(std::size_t n) {
    static constexpr std::array<const char*, MAX_ANSWERS + 1> words{
        "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
        "eleven", "twelve", "thirteen", "fourteen", "fifteen"};
    return n < words.size() ? words[n] : "";
}

// ---- set-up

void GameMultiChoiceV2::init() {
    _scoreBox = std::dynamic_pointer_cast<rt::Clip>(getChildByName("score_txt"));
    _choiceBox = std::dynamic_pointer_cast<rt::Clip>(getChildByName("choice_txt"));
    _answerMessage = std::dynamic_pointer_cast<AnswerMessage>(getChildByName("answer_message"));
    _done = std::dynamic_pointer_cast<Done_btn>(getChildByName("done_btn"));
    _questionBox = std::dynamic_pointer_cast<rt::Clip>(getChildByName("question_txt"));
    if (!_done) throw rt::Error(name() + ": the multi-select game needs its Done button \"done_btn\"");
    // `checkAnswer` uses the panel without a null test when `mustChoiceAnsNum` is set, so its
    // absence has to stop the set-up here.
    if (mustChoiceAnsNum && !_answerMessage)
        throw rt::Error(name() + ": with \"mustChoiceAnsNum\" the multi-select game needs its feedback panel \"answer_message\"");
    // `fillQusTxt` relies on this check and uses the field without testing it again. A symbol with
    // no question box at all is accepted.
    if (_questionBox && !boxField(_questionBox))
        throw rt::Error(name() + ": the question box \"question_txt\" has no field \"txt\"");
    _done->setClickFunc(rt::Value(utils::memberCallback(*this, &GameMultiChoiceV2::checkAnswer)));
    for (const auto& box : {_scoreBox, _choiceBox})
        if (box) box->setVisible(false);
    // This has to come before `setAnswerPoint`, which works on the answers and the order made
    // here.
    makeAnswerParts();
    if (!questions.asList().empty()) {
        fillQusTxt(0);
        setAnswerPoint(0);
    }
    setEveryBoutNumber(1);
    GameRoot::init();
    requireQuestions(questions.asList().size(), "in \"questions\"");
}

void GameMultiChoiceV2::makeAnswerParts() {
    // A second set-up (a timed game run again) makes the check boxes anew.
    for (const auto& answer : _answers)
        if (answer.check->parent()) answer.check->parent()->removeChild(answer.check);
    _answers.clear();
    std::vector<rt::Ptr<rt::Clip>> items;
    for (const auto& child : children()) {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(child);
        // "answer_a" has exactly the 8 characters allowed, while "answer_message" shares the
        // prefix but is too long. The type test below also keeps out a feedback panel with a short
        // name.
        if (!clip || !clip->name().starts_with(ANSWER_PREFIX) || clip->name().size() > NAME_LENGTH) continue;
        if (std::dynamic_pointer_cast<AnswerMessage>(clip)) continue;
        items.push_back(clip);
    }
    // Thrown before any new check box is added to the symbol.
    if (items.size() > MAX_ANSWERS)
        throw rt::Error(name() + ": " + std::to_string(items.size()) + " answers, but the count of ticks reads at most " +
                        std::to_string(MAX_ANSWERS));
    if (!items.empty()) beginPoint = {items.front()->x(), items.front()->y()};
    // The callbacks are stored in the game's own answers, so a strong pointer would form a cycle
    // and keep the game alive. They hold an index instead of an address because `_answers` may
    // move its elements while it grows in this loop; the bounds test covers taps that arrive after
    // `gc` has emptied it.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    for (std::size_t k = 0; k < items.size(); ++k) {
        Answer answer;
        answer.clip = items[k];
        answer.txt = std::dynamic_pointer_cast<rt::TextField>(answer.clip->getChildByName("txt"));
        if (!answer.txt) throw rt::Error(name() + ": the answer \"" + answer.name() + "\" has no field \"txt\"");
        answer.check = makeSymbol<ButtonMultiChoice>(CHECK_CLASS);
        answer.check->setName("click_" + answer.name());
        answer.check->setVisible(false);
        addChild(answer.check);
        answer.tick = makeSymbol<rt::Clip>(TICK_CLASS);
        answer.tick->setName("tick_" + answer.name());
        answer.tick->setWidth(TICK_WIDTH);
        answer.tick->setHeight(TICK_HEIGHT);
        answer.tick->setVisible(false);
        answer.onTap = rt::Callback::from([weak, k] {
            auto self = std::static_pointer_cast<GameMultiChoiceV2>(weak.lock());
            if (self && k < self->_answers.size()) self->toggle(self->_answers[k]);
        });
        // A tap on the answer counts as a tap on its check box.
        answer.onForward = rt::Callback::from([weak, k] {
            auto self = std::static_pointer_cast<GameMultiChoiceV2>(weak.lock());
            if (self && k < self->_answers.size())
                self->_answers[k].check->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK, false));
        });
        _answers.push_back(std::move(answer));
    }
    _order.resize(_answers.size());
    for (std::size_t k = 0; k < _order.size(); ++k) _order[k] = k;
    // Zero is safe as a start: `setAnswerPoint` raises the line count to at least 1 with its first
    // row, before a gap is computed from it.
    _tallest = 0;
    _widest = 0;
    untickAll();
}

// ---- the questions

rt::Dict& GameMultiChoiceV2::optionsAt(int index) const {
    // One shared empty dictionary stands in for a question without options. The returned reference
    // is mutable, so callers must only read it: an entry written here would show up for all
    // questions that lack options.
    static rt::Value none = rt::Value::dict();
    const rt::Value& entry = topicOptions.isDict() ? topicOptions.asDict().get(questionAt(index)) : none;
    return entry.isDict() ? entry.asDict() : none.asDict();
}

// An index outside the list gives an empty name, not an error.
std::string GameMultiChoiceV2::questionAt(int index) const {
    const rt::List& list = questions.asList();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
    return list[static_cast<std::size_t>(index)].toString();
}

GameMultiChoiceV2::Answer* GameMultiChoiceV2::answerNamed(const std::string& answerName) {
    for (auto& answer : _answers)
        if (answer.name() == answerName) return &answer;
    return nullptr;
}

std::vector<const GameMultiChoiceV2::Answer*> GameMultiChoiceV2::column() const {
    std::vector<const Answer*> list;
    for (const std::size_t k : _order) list.push_back(&_answers[k]);
    return list;
}

rt::Ptr<rt::TextField> GameMultiChoiceV2::boxField(const rt::Ptr<rt::Clip>& box) {
    return box ? std::dynamic_pointer_cast<rt::TextField>(box->getChildByName("txt")) : nullptr;
}

// Resets what the previous question left behind before showing the next one. The shade has to be
// lifted before `fillQusTxt`, which lays it again for the reading, and the score must be zero
// because `showAnswers` only adds to it. When there is no question to show, the method returns
// before touching any of this.
void GameMultiChoiceV2::readerGame() {
    GameRoot::readerGame();
    if (_answerMessage) _answerMessage->hideAll();
    const int index = static_cast<int>(currentIndex());
    if (!isRander() || index < 0 || static_cast<std::size_t>(index) >= questions.asList().size()) return;
    Func::removeShade();
    removeHighlight();
    if (_scoreBox) _scoreBox->setVisible(false);
    _score = 0;
    _done->show();
    untickAll();
    setGameState(true);
    fillQusTxt(index);
    setAnswerPoint(index);
}

// Without a question box nothing is read and no shade is laid. Otherwise the shade stays until the
// sound's callback lifts it; that callback captures nothing, so it does not depend on this game
// still existing.
void GameMultiChoiceV2::fillQusTxt(int index) {
    if (!_questionBox) return;
    Func::addShade();
    const std::string id = questionAt(index);
    auto field = boxField(_questionBox);
    field->setMouseEnabled(false);
    blockQuestionBox(*_questionBox);
    fillQuestionField(field, id, index + 1);
    TemplateSound::effect(name(), id, [] { Func::removeShade(); });
}

// Lays out the column for one question and makes the answers tappable; `stopTakingTaps` is the
// counterpart. `_wrong` is collected here from all answers and is used later by `showAnswers` for
// the score.
void GameMultiChoiceV2::setAnswerPoint(int index) {
    const rt::Dict& options = optionsAt(index);
    if (answerRandom) _order = utils::Random::disorder(_order);
    const std::vector<std::string> right = keyNames(options);
    _wrong.clear();
    for (const auto& answer : _answers)
        if (std::find(right.begin(), right.end(), answer.name()) == right.end()) _wrong.push_back(answer.name());

    double y = beginPoint.y;
    int previousLines = 1;
    for (std::size_t p = 0; p < _order.size(); ++p) {
        Answer& answer = _answers[_order[p]];
        answer.clip->addEventListener(rt::MouseEvent::CLICK, answer.onForward);
        answer.clip->setButtonMode(true);
        answer.clip->setUseHandCursor(true);
        answer.clip->setMouseChildren(false);
        // Wrapping and sizing are set before the text, since the line count and width measured
        // below depend on them. Without wrapping, only breaks in the text itself add lines.
        answer.txt->setWordWrap(false);
        answer.txt->setAutoSize(rt::TextField::AutoSize::Left);
        const rt::Value& id = options.get(answer.name());
        // An answer without an entry is blanked, so text from an earlier question cannot remain,
        // but it still takes a row.
        if (id.isNil()) answer.txt->setText("");
        else text::FillText::fill(id, answer.txt);
        // Filling turns the field's pointer input off; the answer is tapped through its text.
        answer.txt->setMouseEnabled(true);

        if (p > 0) y += spaceNum + LINE_HEIGHT * (showMaxLight ? _tallest : previousLines);
        answer.clip->setX(beginPoint.x);
        answer.clip->setY(y);
        // An empty field still counts as one line, so rows never collapse onto each other.
        previousLines = std::max(1, answer.txt->numLines());
        _tallest = std::max(_tallest, previousLines);
        _widest = std::max(_widest, answer.txt->textWidth());

        // The check box is a child of the game like the answer clip, so both share coordinates: it
        // sits 30 to the left and 6.2 lower. The tick lies inside the box and therefore goes to 0,
        // 0.
        answer.check->setX(answer.clip->x() + CHECK_DX);
        answer.check->setY(y + CHECK_DY);
        answer.check->addChild(answer.tick);
        answer.tick->setX(0);
        answer.tick->setY(0);
        answer.check->setVisible(true);
        answer.check->setOnClickFunc1(rt::Value(answer.onTap));
    }
}

// ---- ticking and judging

std::size_t GameMultiChoiceV2::ticked() const {
    return static_cast<std::size_t>(std::count_if(_answers.begin(), _answers.end(), [](const Answer& a) { return a.ticked(); }));
}

// Hiding the count box along with the ticks keeps an old count from showing; the next accepted tap
// brings it back.
void GameMultiChoiceV2::untickAll() {
    for (auto& answer : _answers) answer.tick->setVisible(false);
    if (_choiceBox) _choiceBox->setVisible(false);
}

// The count is taken after the flip. Ticking a second answer reads "- two jot note(s) selected",
// and unticking the last one leaves the box visible with "zero".
void GameMultiChoiceV2::toggle(Answer& answer) {
    if (!gameState()) return;
    answer.tick->setVisible(!answer.ticked());
    if (auto field = boxField(_choiceBox)) {
        _choiceBox->setVisible(true);
        field->setText(std::string("- ") + numberWord(ticked()) + " " + CHOICE_TEXT);
    }
}

// Done is hidden first in both outcomes. A wrong number of ticks leaves `gameState` on, so the
// learner can change the selection and press again; a fitting number goes on to `showAnswers`, and
// the shade laid here then stays until `readerGame` lifts it.
void GameMultiChoiceV2::checkAnswer() {
    if (!gameState()) return;
    _done->hide();
    if (mustChoiceAnsNum) {
        Func::addShade();
        // The number must match exactly: with 1 required, both zero and two ticks bring the
        // message. A negative setting is raised to 0 first, as the cast would otherwise turn it
        // into a huge count.
        if (ticked() != static_cast<std::size_t>(std::max(0, mustChoiceNum))) {
            _answerMessage->mustChoiceShow(rt::Value(utils::memberCallback(*this, &GameMultiChoiceV2::mustChoiceDone)));
            return;
        }
    }
    if (_scoreBox) _scoreBox->setVisible(true);
    showAnswers();
}

// Undoes the shade and the hidden Done of `checkAnswer`; the ticks are kept.
void GameMultiChoiceV2::mustChoiceDone() {
    Func::removeShade();
    _answerMessage->hideAll();
    _done->show();
}

// Takes back the listeners and click functions given out by `setAnswerPoint`. It needs the stored
// callbacks, so it has to run while `_answers` is still filled.
void GameMultiChoiceV2::stopTakingTaps() {
    for (auto& answer : _answers) {
        answer.clip->removeEventListener(rt::MouseEvent::CLICK, answer.onForward);
        answer.clip->setButtonMode(false);
        answer.clip->setUseHandCursor(false);
        answer.check->setOnClickFunc1(rt::Value());
        answer.check->setMouseEnabled(false);
    }
}

// Closes the question, marks the right answers and scores. With five answers, a and b right, and a
// and c ticked, a earns one point here, and d and e earn one each in the second loop for staying
// unticked: 3/5. A key name that matches no answer is skipped, while the total remains the number
// of answers.
void GameMultiChoiceV2::showAnswers() {
    setGameState(false);
    stopTakingTaps();
    for (const auto& right : keyNames(optionsAt(static_cast<int>(currentIndex())))) {
        Answer* answer = answerNamed(right);
        if (!answer) continue;
        // With `showMaxLight` all highlights share one size, taken from the widest and tallest
        // answers so far: two lines give 58.2 - 3 = 55.2 in height. Otherwise each fits its own
        // text.
        const double width = showMaxLight ? _widest : answer->txt->textWidth();
        const double height = showMaxLight ? LINE_HEIGHT * _tallest : answer->txt->textHeight();
        drawHighlight(width, height - 3, {answer->txt->x() - 2, answer->txt->y() + 4}, *answer);
        if (answer->ticked()) ++_score;
    }
    for (const auto& wrong : _wrong)
        if (const Answer* answer = answerNamed(wrong); answer && !answer->ticked()) ++_score;
    endQuestionLater();
    if (auto field = boxField(_scoreBox))
        field->setText(SCORE_TEXT + std::to_string(_score) + "/" + std::to_string(_answers.size()));
}

// The point is relative to the answer clip, which holds both the text and the highlight. An
// earlier highlight is removed first, so an answer has one at most, and index 0 puts the new one
// beneath the text.
void GameMultiChoiceV2::drawHighlight(double width, double height, rt::Point point, Answer& answer) {
    auto sprite = answerHighlight(answer.name(), correctChoiceColor, width, height);
    sprite->setX(point.x);
    sprite->setY(point.y);
    sprite->setButtonMode(true);
    sprite->setUseHandCursor(true);
    if (answer.sprite) answer.clip->removeChild(answer.sprite);
    answer.sprite = sprite;
    answer.clip->addChildAt(sprite, 0);
}

void GameMultiChoiceV2::removeHighlight() {
    for (auto& answer : _answers) {
        if (answer.sprite) answer.clip->removeChild(answer.sprite);
        // Dropping the pointer as well keeps a later `drawHighlight` from removing a child that is
        // already gone.
        answer.sprite.reset();
    }
}

// Listeners are taken off before the answers are cleared, because the clips and callbacks are
// reached through them. Emptying `_answers` also makes any callback still held elsewhere fail its
// index test.
void GameMultiChoiceV2::gc() {
    utils::Delay::clearTimeIntervalDelay();
    stopTakingTaps();
    if (_done) _done->setClickFunc(rt::Value());
    _answers.clear();
    _order.clear();
    _wrong.clear();
    GameRoot::gc();
}

}  // namespace lorvane::data::games
