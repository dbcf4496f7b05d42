/*
 * Runs a multiple-choice question game inside an art clip. `init` checks the art, builds a
 * speaker, tick and letter label for each answer clip and fills in the first question;
 * `readerGame` then refills the same clips for later questions. Filling goes through `fillQusTxt`
 * for the question and `setAnswerPoint` for the answers, which chooses texts and order before
 * `setSpeakerAndButtonChoice` lays them out. The layout draws a mouse-sensitive highlight behind
 * each answer, and its events come back to `pressChoice`, `overChoice` and `outChoice`. The
 * per-question records in `topicOptions`, looked up by the ids in `questions`, are the data these
 * steps share.
 */
#include "src/data/games/GameChoiceClass.hpp"

#include <algorithm>

#include "runtime/core/Error.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/Fonts.hpp"
#include "runtime/text/TextFormat.hpp"
#include "src/Global.hpp"
#include "src/data/games/GamePanel.hpp"
#include "src/data/games/AnswerMessage.hpp"
#include "src/display/Speaker.hpp"
#include "src/media/Audio.hpp"
#include "src/text/FillText.hpp"
#include "src/utils/Delay.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/MemberCallback.hpp"
#include "src/utils/Random.hpp"

namespace lorvane::data::games {

using utils::Func;

namespace {

// The feedback panel "answer_message" starts with this prefix too, so a name match alone does not
// make a child an answer.
constexpr const char* ANSWER_PREFIX = "answer";

// A value that is not a record gives a default point instead of an error, so a script may assign
// `beginPoint` anything.
rt::Point pointOf(const rt::Value& v) {
    if (!v.isDict()) return {};
    return {v.asDict().get("x").toNumber(), v.asDict().get("y").toNumber()};
}

}  // namespace

// Publishes the settings and operations to scripts by name. Arguments may be left out: a missing
// index counts as 0, `hasHelp` without one means true, and `stopEndAnimation` without one gets a
// null clip.
void GameChoiceClass::describe(rt::ClassBuilder<GameChoiceClass>& b) {
    using G = GameChoiceClass;
    // Colours travel through script values as doubles, which hold every 32-bit unsigned integer
    // exactly, so 0xFFFFFF reads back unchanged.
    const auto color = [&b](const char* name, std::uint32_t G::*member) {
        b.property(name, [member](G& g) { return rt::Value(static_cast<double>(g.*member)); },
                   [member](G& g, const rt::Value& v) { g.*member = static_cast<std::uint32_t>(v.toNumber()); });
    };
    b.field("questions", &G::questions);
    b.field("topicOptions", &G::topicOptions);
    b.field("keys", &G::keys);
    b.field("helpMc", &G::helpMc);
    b.field("isRandom", &G::isRandom);
    b.field("answerRandom", &G::answerRandom);
    b.field("randomAnswerTxt", &G::randomAnswerTxt);
    b.field("qustionNumFlag", &G::qustionNumFlag);
    b.field("showQusSpeaker", &G::showQusSpeaker);
    b.field("automaticPosition", &G::automaticPosition);
    b.field("showMax", &G::showMax);
    color("choiceColor", &G::choiceColor);
    color("correctChoiceColor", &G::correctChoiceColor);
    b.property("betweenSpace", [](G& g) { return rt::Value(g.betweenSpace); },
               [](G& g, const rt::Value& v) { g.betweenSpace = v.toNumber(); })
        .property("beginPoint", [](G& g) { return rt::Value::dict({{"x", g.beginPoint.x}, {"y", g.beginPoint.y}}); },
                  [](G& g, const rt::Value& v) { g.beginPoint = pointOf(v); })
        .property("answerMessage", [](G& g) { return rt::Value(g.answerMessage()); })
        .method("showCorrectAnswer", [](G& g, const rt::Args&) { return g.showCorrectAnswer(), rt::Value(); })
        .method("removeHighlight", [](G& g, const rt::Args&) { return g.removeHighlight(), rt::Value(); })
        .method("fillQusTxt", [](G& g, const rt::Args& a) { return g.fillQusTxt(a.empty() ? 0 : a[0].toInt()), rt::Value(); })
        .method("setAnswerPoint", [](G& g, const rt::Args& a) { return g.setAnswerPoint(a.empty() ? 0 : a[0].toInt()), rt::Value(); })
        .method("helpClickAfter", [](G& g, const rt::Args&) { return g.helpClickAfter(), rt::Value(); })
        .method("resetHelpScreen", [](G& g, const rt::Args&) { return g.resetHelpScreen(), rt::Value(); })
        .method("showHelp", [](G& g, const rt::Args&) { return g.showHelp(), rt::Value(); })
        .method("hasHelp", [](G& g, const rt::Args& a) { return g.hasHelp(a.empty() || a[0].toBool()), rt::Value(); })
        .method("stopEndAnimation", [](G&, const rt::Args& a) {
            return stopEndAnimation(a.empty() ? nullptr : a[0].as<rt::Clip>()), rt::Value();
        });
    // Wraps an operation on one answer as a script method. A call with no argument, or with a name
    // that matches no answer, does nothing.
    const auto event = [&b](const char* name, void (G::*op)(Answer&)) {
        b.method(name, [op](G& g, const rt::Args& a) {
            if (a.empty()) return rt::Value();
            // The answer by its name or as its clip.
            auto clip = a[0].as<rt::DisplayObject>();
            if (auto* answer = g.answerNamed(clip ? clip->name() : a[0].toString())) (g.*op)(*answer);
            return rt::Value();
        });
    };
    event("pressChoice", &G::pressChoice);
    event("overChoice", &G::overChoice);
    event("outChoice", &G::outChoice);
}

// ---- set-up

void GameChoiceClass::init() {
    // The shuffle has to come before the first question is filled in below, because index 0 then
    // means the first id of the shuffled list.
    if (isRandom) {
        rt::List shuffled = questions.asList();
        utils::Random::disorder(shuffled, true);
        questions = rt::Value::list(std::move(shuffled));
    }
    _answerMessage = std::dynamic_pointer_cast<AnswerMessage>(getChildByName("answer_message"));
    _questionBox = std::dynamic_pointer_cast<rt::Clip>(getChildByName("question_txt"));
    // `fillQusTxt` uses the box and its field without a null test, so art lacking either is
    // refused here.
    if (!_questionBox || !_questionBox->getChildByName("txt"))
        throw rt::Error(name() + ": the choice game needs a question box \"question_txt\" with a field \"txt\"");
    // `readerGame` calls the panel without a null test and relies on this check.
    if (!_answerMessage) throw rt::Error(name() + ": the choice game needs its feedback panel \"answer_message\"");
    makeAnswerParts();
    // Gives each question a record, even when the content has none, and defaults to shown text
    // that is not read aloud. Values already set by the content are kept.
    for (const auto& id : questions.asList()) {
        if (!topicOptions.asDict().get(id.toString()).isDict()) topicOptions.asDict().set(id.toString(), rt::Value::dict());
        rt::Dict& options = topicOptions.asDict().get(id.toString()).asDict();
        if (!options.has("isShowText")) options.set("isShowText", true);
        if (!options.has("isReadAudio")) options.set("isReadAudio", false);
    }
    if (!questions.asList().empty()) {
        fillQusTxt(0);
        setAnswerPoint(0);
        runQuestionFunc(0);
    }
    setEveryBoutNumber(1);
    // Must follow `fillQusTxt(0)`: a first question that is not read aloud reaches `readingDone`
    // at once, and that can show the button again.
    if (auto help = helpButton()) help->call("hide");
    GameRoot::init();
    requireQuestions(questions.asList().size(), "in \"questions\"");
}

// Builds `_answers` and `_labels` in child order, which fixes both the letters and the places.
// Called again, it starts from empty lists, so pointers into `_answers` taken earlier no longer
// hold.
void GameChoiceClass::makeAnswerParts() {
    _answers.clear();
    _labels.clear();
    // The answer clips are gathered before anything is added, because the speakers and ticks below
    // become children of this same clip and would lengthen the list while it is being walked.
    std::vector<rt::Ptr<rt::Clip>> items;
    for (int i = 0; i < numChildren(); ++i) {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(getChildAt(i));
        if (!clip || clip->name().rfind(ANSWER_PREFIX, 0) != 0 || clip->name().size() > NAME_LENGTH) continue;
        if (std::dynamic_pointer_cast<AnswerMessage>(clip)) continue;
        items.push_back(clip);
    }
    const bool embedded = rt::Fonts::isRegistered(Global::FONT_DEFAULT);
    for (std::size_t k = 0; k < items.size(); ++k) {
        Answer answer;
        answer.clip = items[k];
        answer.txt = std::dynamic_pointer_cast<rt::TextField>(answer.clip->getChildByName("txt"));
        if (!answer.txt) throw rt::Error(name() + ": the answer \"" + answer.clip->name() + "\" has no field \"txt\"");
        // Kept because the layout moves the clips: without `automaticPosition`, these saved points
        // are the places among which the answers are dealt out.
        answer.editorPosition = {answer.clip->x(), answer.clip->y()};

        answer.speaker = makeSymbol<display::Speaker>(display::Speaker::CLASS);
        answer.speaker->setName("speaker_" + answer.name());
        answer.speaker->setVisible(false);
        addChild(answer.speaker);

        answer.tick = makeSymbol<rt::Clip>("TickV3");
        answer.tick->setName("tick_" + answer.name());
        answer.tick->setWidth(36);
        answer.tick->setHeight(30);
        answer.tick->setVisible(false);
        addChild(answer.tick);

        auto label = rt::make<rt::TextField>();
        label->setName("label_" + answer.name());
        rt::TextFormat format;
        format.font = Global::FONT_DEFAULT;
        format.size = 20;
        label->setDefaultTextFormat(format);
        label->setEmbedFonts(embedded);
        label->setSelectable(false);
        label->setMouseEnabled(false);
        label->setAutoSize(rt::TextField::AutoSize::Left);
        // The letter comes from the index: k = 0 gives "a)" and k = 2 gives "c)".
        label->setText(std::string(1, static_cast<char>('a' + k)) + ")");
        label->setVisible(false);
        // The labels share one format, so the colour of the last one stands for all of them.
        _labelColor = label->textColor();
        _labels.push_back(label);
        _answers.push_back(std::move(answer));
    }
    // Place p starts out holding answer p. This order stays in force unless `answerRandom`
    // shuffles it.
    _order.resize(_answers.size());
    for (std::size_t k = 0; k < _order.size(); ++k) _order[k] = k;
}

// Installs the first help screen if there is a panel. Only with two or more screens is the button
// given `helpClickAfter`, which needs `screens[1]`.
void GameChoiceClass::start() {
    const rt::List& screens = helpMc.asList();
    if (auto panel = GamePanel::panel(); panel && !screens.empty()) {
        GamePanel::setHelpScreen(screens[0]);
        if (screens.size() > 1)
            if (auto help = helpButton()) help->set("clickAfterFunc", rt::Value(utils::memberCallback(*this, &GameChoiceClass::helpClickAfter)));
    }
    GameRoot::start();
}

// ---- the questions

rt::Dict& GameChoiceClass::optionsAt(int index) const {
    static rt::Value none = rt::Value::dict();
    const rt::List& list = questions.asList();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return none.asDict();
    const rt::Value& entry = topicOptions.asDict().get(list[static_cast<std::size_t>(index)].toString());
    return entry.isDict() ? entry.asDict() : none.asDict();
}

rt::Dict& GameChoiceClass::currentOptions() const { return optionsAt(static_cast<int>(currentIndex())); }

std::string GameChoiceClass::questionAt(int index) const {
    const rt::List& list = questions.asList();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
    return list[static_cast<std::size_t>(index)].toString();
}

std::string GameChoiceClass::currentQuestion() const { return questionAt(static_cast<int>(currentIndex())); }

// The pointer leads into `_answers` and is good only until `makeAnswerParts` or `gc` empties that
// list. An unknown name gives null.
GameChoiceClass::Answer* GameChoiceClass::answerNamed(const std::string& answerName) {
    for (auto& answer : _answers)
        if (answer.name() == answerName) return &answer;
    return nullptr;
}

// Runs the question's optional hook. A non-empty string names a method of this game, and a
// callback goes through `Func::runFunc`; other values are ignored.
void GameChoiceClass::runQuestionFunc(int index) {
    const rt::Dict& options = optionsAt(index);
    const rt::Value& func = options.get("func");
    if (func.isString() && !func.toString().empty()) {
        const rt::Value& params = options.get("params");
        // A list is spread over the method's arguments, while any other value, nil included, is
        // passed as a single argument.
        call(func.toString(), params.isList() ? params.asList() : rt::Args{params});
    } else if (func.isCallback()) {
        Func::runFunc(rt::Value::dict({{"func", func}, {"params", options.get("params")}}));
    }
}

void GameChoiceClass::readerGame() {
    GameRoot::readerGame();
    // Read after the base call, so that a change the base makes to the index counts here.
    const int index = static_cast<int>(currentIndex());
    if (isRander()) {
        // Question 0 was already filled in by `init`. For later ones the old highlights must go
        // before `setAnswerPoint`, which draws the new ones; the other way round, the new ones
        // would be removed.
        if (index > 0) {
            _answerMessage->hideAll();
            removeHighlight();
            fillQusTxt(index);
            setAnswerPoint(index);
            hideTicks();
        }
        runQuestionFunc(index);
        return;
    }
    Func::removeShade();
    stopTakingInput();
    // Steps back one question: from an index of 5 with five questions, `currentOptions` finds the
    // last record, at 4, again instead of the empty one.
    setCurrentIndex(currentIndex() - 1);
    hasHelp(false);
}

// Turns the mouse off for every descendant, using a stack in place of recursion. A speaker is
// skipped together with everything inside it, so its sound can still be asked for.
void GameChoiceClass::stopTakingInput() {
    std::vector<rt::Ptr<rt::DisplayObject>> stack;
    for (int i = 0; i < numChildren(); ++i) stack.push_back(getChildAt(i));
    while (!stack.empty()) {
        auto child = stack.back();
        stack.pop_back();
        if (std::dynamic_pointer_cast<display::Speaker>(child)) continue;
        child->setMouseEnabled(false);
        if (auto container = std::dynamic_pointer_cast<rt::Container>(child))
            for (int i = 0; i < container->numChildren(); ++i) stack.push_back(container->getChildAt(i));
    }
}

// Shows the question at `index` and, if its record asks for it, reads it aloud. Both paths end in
// `readingDone`, so help returns and the shade is lifted whether or not there is sound.
void GameChoiceClass::fillQusTxt(int index) {
    const std::string id = questionAt(index);
    const rt::Dict& options = optionsAt(index);
    auto field = std::static_pointer_cast<rt::TextField>(_questionBox->getChildByName("txt"));
    if (options.get("isShowText").toBool()) {
        field->setMouseEnabled(false);
        blockQuestionBox(*_questionBox);
        // The displayed number counts from 1, so index 2 passes 3; 0 is passed when numbering is
        // off.
        fillQuestionField(field, id, qustionNumFlag ? index + 1 : 0);
        if (showQusSpeaker) {
            // The speaker is made for the first question that needs it and reused afterwards, with
            // only its sound and place set anew.
            if (!_questionSpeaker) {
                _questionSpeaker = makeSymbol<display::Speaker>(display::Speaker::CLASS);
                _questionSpeaker->setName("speaker_question");
                addChild(_questionSpeaker);
            }
            _questionSpeaker->setAudio(rt::Value(id));
            _questionSpeaker->setX(_questionBox->x() - _questionSpeaker->width());
            _questionSpeaker->setY(_questionBox->y());
            _questionSpeaker->setVisible(true);
        }
    } else {
        field->setText("");
    }
    auto audio = Global::audio();
    // With sound, `readingDone` is handed over as the callback of the effect; without an audio
    // object it is called directly, or the shade would stay.
    if (options.get("isReadAudio").toBool() && audio)
        audio->playEffect(rt::Value(id), rt::Value(utils::memberCallback(*this, &GameChoiceClass::readingDone)));
    else
        readingDone();
}

void GameChoiceClass::readingDone() {
    hasHelp(true);
    Func::removeShade();
}

// ---- the answers

void GameChoiceClass::setAnswerPoint(int index) {
    rt::Dict& options = optionsAt(index);
    const bool named = std::all_of(_answers.begin(), _answers.end(),
                                   [&options](const Answer& a) { return options.has(a.name()); });
    if (!named && !randomAnswerTxt) return;
    // Shuffles places, not answers: `_answers` keeps its order, so indexes held by the mouse
    // handlers stay right.
    if (answerRandom) utils::Random::disorder(_order, true);
    if (randomAnswerTxt && !keys.asList().empty()) {
        // With random texts, "answer_a" holds the right answer and is never overwritten. Its id is
        // kept out of the pool so that it cannot appear a second time as a wrong one.
        const std::string right = options.get("answer_a").toString();
        rt::List pool;
        for (const auto& id : keys.asList())
            if (id.toString() != right) pool.push_back(id);
        utils::Random::disorder(pool, true);
        // Hands the shuffled pool to the answers from the second on. With four answers and a pool
        // of five ids, "answer_b" to "answer_d" take the first three; with a pool of two,
        // "answer_d" keeps what its record had.
        for (std::size_t k = 1; k < _answers.size() && k - 1 < pool.size(); ++k)
            options.set(std::string("answer_") + static_cast<char>('a' + k), pool[k - 1]);
    }
    std::vector<Answer*> items;
    for (const std::size_t k : _order) items.push_back(&_answers[k]);
    setSpeakerAndButtonChoice(items, index);
}

// `items[p]` is the answer for place p. The work takes two passes because the tallest and widest
// text must be known before the first answer can be placed under `showMax`.
void GameChoiceClass::setSpeakerAndButtonChoice(std::vector<Answer*>& items, int index) {
    const rt::Dict& options = optionsAt(index);
    int tallest = 1;
    double widest = 0;
    for (Answer* answer : items) {
        answer->txt->setWordWrap(false);
        answer->txt->setAutoSize(rt::TextField::AutoSize::Left);
        const rt::Value& id = options.get(answer->name());
        // A missing entry empties the field; otherwise the text of the question before would
        // remain.
        if (id.isNil()) answer->txt->setText("");
        else text::FillText::fill(id, answer->txt);
        tallest = std::max(tallest, answer->txt->numLines());
        widest = std::max(widest, answer->txt->width());
    }
    if (!items.empty()) {
        // The height of one line is measured on the last item and used for all, so the layout
        // expects the answers to share one text size.
        const auto& last = items.back()->txt;
        _lineHeight = last->height() / std::max(1, last->numLines());
    }
    double y = beginPoint.y;
    for (std::size_t p = 0; p < items.size(); ++p) {
        Answer& answer = *items[p];
        if (automaticPosition) {
            // Each answer starts below the one before it. With a line height of 30, a
            // `betweenSpace` of 10 and two lines above, y grows by 70; under `showMax` the tallest
            // answer's line count is used for every step.
            if (p > 0) y += betweenSpace + _lineHeight * (showMax ? tallest : std::max(1, items[p - 1]->txt->numLines()));
            answer.clip->setX(beginPoint.x);
            answer.clip->setY(y);
        } else {
            // Here p is the place, not the answer: with `_order` {2, 0, 1}, answer 2 moves to the
            // editor position of answer 0.
            answer.clip->setX(_answers[p].editorPosition.x);
            answer.clip->setY(_answers[p].editorPosition.y);
        }
        // The label of the position, not of the item: the top answer always reads "a)".
        const auto& label = _labels[p];
        answer.label = label;
        answer.clip->addChild(label);
        label->setX(0);
        label->setY((_lineHeight - label->height()) / 2);
        label->setVisible(true);
        answer.txt->setX(label->width());
        const double lines = showMax ? tallest : std::max(1, answer.txt->numLines());
        // The extra 10 leaves 5 on either side, as the highlight starts 5 left of the label. A
        // label 20 wide and a text of 100 give 130, reaching from -5 to 125.
        const double width = (showMax ? widest + label->width() : answer.txt->width() + label->width()) + 10;
        drawHighlight(width, _lineHeight * lines, {label->x() - 5, label->y() + 4}, answer);

        answer.speaker->setAudio(options.get(answer.name()));
        // Runs leftwards from the answer: for a clip at x = 200 and a speaker 30 wide, the speaker
        // stands at 167 and the tick, 36 wide, at 131.
        answer.speaker->setX(answer.clip->x() - answer.speaker->width() - 3);
        answer.speaker->setY(answer.clip->y());
        answer.speaker->setVisible(true);
        answer.tick->setX(answer.speaker->x() - answer.tick->width());
        answer.tick->setY(answer.clip->y() + 7);
    }
}

// Replaces the answer's mouse highlight. `answer` must be an element of `_answers` itself, not a
// copy, because its index is worked out from its address.
void GameChoiceClass::drawHighlight(double width, double height, rt::Point point, Answer& answer) {
    auto sprite = answerHighlight(answer.name(), choiceColor, width, height);
    sprite->setX(point.x);
    sprite->setY(point.y);
    // Starts out invisible but still has to receive the mouse, since `overChoice` is what makes it
    // show.
    sprite->setAlpha(0);
    sprite->setButtonMode(true);
    sprite->setUseHandCursor(true);
    if (answer.sprite) answer.clip->removeChild(answer.sprite);
    answer.sprite = sprite;
    // Goes to the bottom of the clip so that the text and label stay in front of the colour.
    answer.clip->addChildAt(sprite, 0);
    listenToHighlight(sprite, static_cast<std::size_t>(&answer - _answers.data()));
}

void GameChoiceClass::listenToHighlight(const rt::Ptr<rt::Clip>& sprite, std::size_t answerIndex) {
    // The handlers hold the game weakly, because a strong pointer in a child's listener would keep
    // the game alive. They store an index rather than a pointer and check it, so an event arriving
    // after `gc` has emptied `_answers` does nothing.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    const auto handler = [weak, answerIndex](void (GameChoiceClass::*op)(Answer&)) {
        return rt::Callback::from([weak, answerIndex, op] {
            auto self = std::static_pointer_cast<GameChoiceClass>(weak.lock());
            if (self && answerIndex < self->_answers.size()) ((*self).*op)(self->_answers[answerIndex]);
        });
    };
    sprite->addEventListener(rt::MouseEvent::CLICK, handler(&GameChoiceClass::pressChoice));
    sprite->addEventListener(rt::MouseEvent::MOUSE_OVER, handler(&GameChoiceClass::overChoice));
    sprite->addEventListener(rt::MouseEvent::MOUSE_OUT, handler(&GameChoiceClass::outChoice));
}

void GameChoiceClass::drawCorrectHighLight(double width, double height, rt::Point point, Answer& answer) {
    auto sprite = answerHighlight(answer.name(), correctChoiceColor, width, height);
    // The shift of 5 lines it up horizontally with the mouse highlight when the caller passes x =
    // 0, as `showCorrectAnswer` does.
    sprite->setX(point.x - 5);
    sprite->setY(point.y);
    // This sprite only marks the answer; clicks belong to the one from `drawHighlight`.
    sprite->setMouseEnabled(false);
    if (answer.correctSprite) answer.clip->removeChild(answer.correctSprite);
    answer.correctSprite = sprite;
    answer.clip->addChildAt(sprite, 0);
}

// Returns the answers to their untouched state. The pointers are reset as well, so that the next
// `drawHighlight` does not try to remove a sprite that has already left the clip.
void GameChoiceClass::removeHighlight() {
    for (auto& answer : _answers) {
        answer.clicked = false;
        answer.falseClick = false;
        for (auto* sprite : {&answer.sprite, &answer.correctSprite}) {
            if (*sprite) answer.clip->removeChild(*sprite);
            sprite->reset();
        }
    }
}

void GameChoiceClass::hideTicks() {
    for (auto& answer : _answers) answer.tick->setVisible(false);
}

void GameChoiceClass::overChoice(Answer& answer) {
    if (!answer.falseClick && answer.sprite) answer.sprite->setAlpha(0.5);
}

// For an answer not yet clicked, this only hides the highlight. Once it is clicked, the highlight
// stays, and the mouse leaving it leads on to `endQuestionLater`.
void GameChoiceClass::outChoice(Answer& answer) {
    if (!answer.clicked) {
        if (answer.sprite) answer.sprite->setAlpha(0);
        return;
    }
    endQuestionLater();
}

// Reveals the solution in one of two ways, then lets the question end. A list in `key` gives each
// named answer a tick and a highlight in the correct colour; a single name lights that answer's
// own highlight fully and hides the others.
void GameChoiceClass::showCorrectAnswer() {
    const rt::Value& key = currentOptions().get("key");
    if (key.isList()) {
        for (const auto& entry : key.asList()) {
            Answer* answer = answerNamed(entry.toString());
            // Names that match no answer, and answers without a highlight to take the size from,
            // are passed over.
            if (!answer || !answer->sprite) continue;
            answer->tick->setVisible(true);
            drawCorrectHighLight(answer->sprite->width(), answer->sprite->height(), {0, 4}, *answer);
        }
    } else {
        for (auto& answer : _answers) {
            answer.clicked = answer.name() == key.toString();
            if (answer.sprite) answer.sprite->setAlpha(answer.clicked ? 1 : 0);
        }
    }
    endQuestionLater();
}

void GameChoiceClass::gameLogic(const rt::Value& value) {
    (void)value;
    if (gameState()) setGameState(false);
}

// ---- help

rt::Ptr<rt::Object> GameChoiceClass::helpButton() const { return GamePanel::child("btnHelp"); }

// Moves from the first help screen to the second and opens it. Together with `resetHelpScreen` it
// forms a cycle of two, each installing the other as the button's `clickAfterFunc`.
void GameChoiceClass::helpClickAfter() {
    const rt::List& screens = helpMc.asList();
    auto panel = GamePanel::panel();
    auto help = helpButton();
    if (!panel || !help || screens.size() < 2) return;
    GamePanel::setHelpScreen(screens[1]);
    // Set before `showHelp` sends its click, so that click finds `resetHelpScreen` and not this
    // method again.
    help->set("clickAfterFunc", rt::Value(utils::memberCallback(*this, &GameChoiceClass::resetHelpScreen)));
    showHelp();
}

void GameChoiceClass::resetHelpScreen() {
    const rt::List& screens = helpMc.asList();
    auto panel = GamePanel::panel();
    if (!panel || screens.empty()) return;
    GamePanel::setHelpScreen(screens[0]);
    if (auto help = helpButton(); help && screens.size() > 1)
        help->set("clickAfterFunc", rt::Value(utils::memberCallback(*this, &GameChoiceClass::helpClickAfter)));
}

// Opens help by sending the button a click event, the same route a user's tap takes.
void GameChoiceClass::showHelp() {
    if (auto help = std::dynamic_pointer_cast<rt::DisplayObject>(helpButton()))
        help->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK, true));
}

// Shows or hides the help button only if there is something behind it: a description on the panel
// or a `clickFunc` on the button. With neither, the button is left as it is.
void GameChoiceClass::hasHelp(bool show) {
    auto panel = GamePanel::panel();
    auto help = helpButton();
    if (!panel || !help) return;
    const rt::Value described = panel->has("arrHelpObj") ? panel->get("arrHelpObj") : rt::Value();
    // A description given as a record counts only if its "obj" is set; any other value counts
    // unless it is nil.
    const bool hasDescription = described.isDict() ? !described.asDict().get("obj").isNil() : !described.isNil();
    const bool hasCallback = help->has("clickFunc") && !help->get("clickFunc").isNil();
    if (hasDescription || hasCallback) help->call(show ? "show" : "hide");
}

// Stops the clip only if it stands on its last frame; on an earlier frame it plays on, and a null
// clip is ignored.
void GameChoiceClass::stopEndAnimation(const rt::Ptr<rt::Clip>& clip) {
    if (clip && clip->currentFrame() == clip->totalFrames()) clip->stop();
}

void GameChoiceClass::gc() {
    // Pending delays are cleared first, before the answers they might refer to are dropped; the
    // base class cleans up last.
    utils::Delay::clearTimeIntervalDelay();
    _answers.clear();
    _labels.clear();
    _order.clear();
    GameRoot::gc();
}

}  // namespace lorvane::data::games
