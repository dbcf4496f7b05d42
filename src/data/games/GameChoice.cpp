/*
 * Runs a multiple-choice game, one question at a time. init collects the answer clips, merges the
 * lists into topicOptions and shows the first question; myCount indexes randomArray, and
 * currentEntry turns it into the entry that the other methods read. readerGame has the question
 * spoken, openQuestion then lets the answers be tapped, and answerTapped passes one tap to judge.
 * The right and the wrong branch each raise myCount and call gameEveryEnd, whose delayed
 * questionEndDue puts up the next question. Much of the flow runs in sound and animation
 * callbacks, so state is set before they are started.
 */
#include "src/data/games/GameChoice.hpp"

#include <algorithm>

#include "runtime/core/Error.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/StyledText.hpp"
#include "src/Global.hpp"
#include "src/data/games/GamePanel.hpp"
#include "src/data/games/TemplateSound.hpp"
#include "src/media/Audio.hpp"
#include "src/text/FillText.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/Delay.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/MemberCallback.hpp"
#include "src/utils/Random.hpp"
#include "src/utils/Tween.hpp"
#include "src/utils/TweenEx.hpp"

namespace lorvane::data::games {

using utils::Func;

namespace {

// A clip's name is also the key of its text in the question's entry and the value that the entry's
// "key" is compared with.
constexpr const char* ANSWER_NAMES[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"};

// Gives null for a missing box, a missing child or a child that is no text field, so callers can
// chain it.
rt::Ptr<rt::TextField> fieldOf(const rt::Ptr<rt::Container>& box) {
    return box ? std::dynamic_pointer_cast<rt::TextField>(box->getChildByName("txt")) : nullptr;
}

/// The clips directly inside `box`.
std::vector<rt::Ptr<rt::Clip>> innerClips(const rt::Container& box) {
    std::vector<rt::Ptr<rt::Clip>> clips;
    for (const auto& child : box.children())
        if (auto clip = std::dynamic_pointer_cast<rt::Clip>(child)) clips.push_back(clip);
    return clips;
}

}  // namespace

void GameChoice::describe(rt::ClassBuilder<GameChoice>& b) {
    using G = GameChoice;
    b.field("questions", &G::questions);
    b.field("keys", &G::keys);
    b.field("audios", &G::audios);
    b.field("topicOptions", &G::topicOptions);
    b.field("helpMC", &G::helpMC);
    b.field("randomArray", &G::randomArray);
    b.field("randomQuestion", &G::randomQuestion);
    b.field("randomCoordinate", &G::randomCoordinate);
    b.field("needClick", &G::needClick);
    b.field("needKalaok", &G::needKalaok);
    b.field("findRight", &G::findRight);
    b.field("needReadQuestionAtWrong", &G::needReadQuestionAtWrong);
    b.field("needRepeat", &G::needRepeat);
    b.field("needHelp", &G::needHelp);
    b.property("delayWrong", [](G& g) { return rt::Value(g.delayWrong); }, [](G& g, const rt::Value& v) { g.delayWrong = v.toNumber(); })
        .property("wrongAudio", [](G& g) { return rt::Value(g.wrongAudio); }, [](G& g, const rt::Value& v) { g.wrongAudio = v.toString(); })
        .property("myCount", [](G& g) { return rt::Value(g.myCount); }, [](G& g, const rt::Value& v) { g.myCount = v.toInt(); })
        .property("txtForMat", [](G& g) { return rt::Value(rt::make<rt::TextFormat>(g.txtForMat)); },
                  [](G& g, const rt::Value& v) {
                      // The getter hands out a fresh copy, so a symbol has to assign the format
                      // back for a change to count. A value of another type leaves the old format
                      // in place.
                      if (auto format = v.as<rt::TextFormat>()) g.txtForMat = *format;
                  })
        .method("fillTXT", [](G& g, const rt::Args& a) { return g.fillTXT(a.empty() ? 1 : a[0].toInt()), rt::Value(); })
        .method("getItWrong", [](G& g, const rt::Args&) { return g.getItWrong(), rt::Value(); });
}

void GameChoice::onCreate() {
    GameRoot::onCreate();
    txtForMat.color = 0xFF0000;
    // Made once and kept, because gc and initBtn must pass the same callbacks to the removing
    // calls that were passed to the adding ones.
    _onAnswerTap = utils::memberCallback(*this, &GameChoice::answerTapped);
    _onQuestionTap = utils::memberCallback(*this, &GameChoice::qustionClick);
    _onPeopleTap = utils::memberCallback(*this, &GameChoice::showHelp);
    _onQuestionEnd = utils::memberCallback(*this, &GameChoice::questionEndDue);
    _onWrongShown = utils::memberCallback(*this, &GameChoice::getItWrong);
}

// ---- set-up

void GameChoice::init() {
    _questionBox = std::dynamic_pointer_cast<rt::Clip>(getChildByName("question_txt"));
    _people = std::dynamic_pointer_cast<rt::Clip>(getChildByName("people"));
    _picture = std::dynamic_pointer_cast<rt::Clip>(getChildByName("picture_mc"));
    if (_questionBox && needClick) {
        _questionBox->setButtonMode(true);
        _questionBox->setUseHandCursor(true);
        _questionBox->setMouseChildren(false);
        _questionBox->addEventListener(rt::MouseEvent::CLICK, _onQuestionTap);
    }
    collectAnswers();
    completeOptions();
    for (auto& answer : _answers) {
        // Noted before placeAnswers moves anything: later shuffles start from these positions, not
        // from the last ones.
        answer.editorPosition = {answer.clip->x(), answer.clip->y()};
        if (answer.checkMark) answer.checkMark->setVisible(false);
    }
    placeAnswers();
    if (_people) _people->gotoAndStop(1);
    // fillTXT needs the order built by completeOptions. An empty list skips it, and
    // requireQuestions is told the size further down.
    if (myCount < static_cast<int>(randomArray.asList().size())) fillTXT();
    auto hand = getHand(Global::HAND_START_LEFT);
    hand->setVisible(true);
    setEveryBoutNumber(1);
    GameRoot::init();
    requireQuestions(randomArray.asList().size(), "in \"questions\"");
}

void GameChoice::collectAnswers() {
    _answers.clear();
    for (const char* answerName : ANSWER_NAMES) {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(getChildByName(answerName));
        if (!clip) continue;
        Answer answer;
        answer.clip = clip;
        answer.mcTxt = std::dynamic_pointer_cast<rt::Clip>(clip->getChildByName("mc_txt"));
        answer.txt = fieldOf(clip);
        answer.checkMark = clip->getChildByName("checkMark");
        _answers.push_back(std::move(answer));
    }
    // The index 1 used next depends on this check. Gaps between the names are allowed: with "a"
    // and "c" present, "c" is the second answer.
    if (_answers.size() < 2) throw rt::Error(name() + ": the game needs at least two answers (\"a\" to \"k\")");
    // The second item tells where every answer keeps its text.
    _useMcTxt = static_cast<bool>(_answers[1].mcTxt);
    // Once this loop has passed, answerField gives a field for each collected answer; fillTXT
    // writes to it without a check.
    for (const auto& answer : _answers)
        if (!answerField(answer))
            throw rt::Error(name() + ": the answer \"" + answer.name() + "\" has no field \"txt\"" + (_useMcTxt ? " in \"mc_txt\"" : ""));
}

void GameChoice::completeOptions() {
    if (!topicOptions.isDict()) topicOptions = rt::Value::dict();
    const rt::List& ids = questions.asList();
    const rt::List keyList = keys.isList() ? keys.asList() : rt::List{};
    const rt::List& sounds = audios.isList() ? audios.asList() : rt::List{};
    rt::List order;
    // Ids count from 1 while the lists count from 0, so id number 1 takes ids[0] and keyList[0].
    for (std::size_t n = 1; n <= ids.size(); ++n) {
        const std::string id = ID_PREFIX + std::to_string(n);
        order.emplace_back(id);
        if (!topicOptions.asDict().get(id).isDict()) topicOptions.asDict().set(id, rt::Value::dict());
        // An entry may hold the answers only: its question and key come from the lists.
        rt::Dict& entry = topicOptions.asDict().get(id).asDict();
        if (!entry.has("txt")) entry.set("txt", ids[n - 1]);
        if (!entry.has("key") && n <= keyList.size()) entry.set("key", keyList[n - 1]);
        // Stores the sound id under the key's name: with the key "b", sounds[0] becomes entry "b"
        // of the first question, replacing what stood there. "txt" and "key", in contrast, are
        // filled in only where they are missing.
        if (!sounds.empty() && n <= keyList.size() && n <= sounds.size()) entry.set(keyList[n - 1].toString(), sounds[n - 1]);
    }
    // The ids are shuffled, not the entries, so question, key and answers stay together.
    if (randomQuestion) utils::Random::disorder(order, true);
    randomArray = rt::Value::list(std::move(order));
}

// Deals the editor positions out again as a permutation: with "a" at 10 and "b" at 50, the
// shuffled list 50, 10 swaps the two. An answer may also draw its own place. Without
// randomCoordinate the clips are not moved.
void GameChoice::placeAnswers() {
    _positions.clear();
    for (const auto& answer : _answers) _positions.push_back(answer.editorPosition);
    utils::Random::disorder(_positions, true);
    if (!randomCoordinate) return;
    for (std::size_t k = 0; k < _answers.size(); ++k) {
        _answers[k].clip->setX(_positions[k].x);
        _answers[k].clip->setY(_positions[k].y);
    }
}

void GameChoice::start() {
    Func::addShade();
    // A help clip set by the symbol switches the help on, whatever needHelp said; gc later relies
    // on the flag to take the help down.
    if (!helpMC.isNil()) needHelp = true;
    if (needHelp) {
        if (auto help = helpMC.as<rt::Container>())
            for (const auto& clip : innerClips(*help)) clip->gotoAndStop(1);
        GamePanel::setHelpScreen(helpMC, HELP_LIVE_TIME);
        if (_people) _people->addEventListener(rt::MouseEvent::CLICK, _onPeopleTap);
    }
    GameRoot::start();
}

// ---- the questions

std::string GameChoice::currentId() const {
    // Gives an empty string when myCount is outside the order, as it is after the last question.
    const rt::List& order = randomArray.asList();
    return myCount >= 0 && static_cast<std::size_t>(myCount) < order.size() ? order[static_cast<std::size_t>(myCount)].toString() : "";
}

const rt::Dict& GameChoice::currentEntry() const {
    // Stands in for a missing entry, so callers can look up a key without a check. Which entry
    // comes back depends on myCount at the moment of the call.
    static const rt::Value none = rt::Value::dict();
    const std::string id = currentId();
    if (id.empty() || !topicOptions.isDict()) return none.asDict();
    const rt::Value& entry = topicOptions.asDict().get(id);
    return entry.isDict() ? entry.asDict() : none.asDict();
}

rt::Ptr<rt::TextField> GameChoice::questionField() const { return fieldOf(_questionBox); }

rt::Ptr<rt::TextField> GameChoice::answerField(const Answer& answer) const {
    return _useMcTxt ? fieldOf(answer.mcTxt) : answer.txt;
}

std::string GameChoice::answerText(const Answer& answer) const {
    auto field = answerField(answer);
    return field ? field->text() : "";
}

// The pointer leads into _answers and ends with that vector's contents, so callbacks keep the name
// and look the answer up again.
GameChoice::Answer* GameChoice::answerNamed(const std::string& answerName) {
    for (auto& answer : _answers)
        if (answer.name() == answerName) return &answer;
    return nullptr;
}

// Puts the question at myCount on show: first the marks, frames and picture go back to a neutral
// state, then the texts are written, as the frames hold the fields.
void GameChoice::fillTXT(int frame) {
    const rt::Dict& entry = currentEntry();
    for (auto& answer : _answers) {
        if (answer.checkMark) answer.checkMark->setVisible(false);
        // The answer itself back from its "right" frame too, not only the clips inside it.
        Func::stopAnimation(answer.clip, frame);
    }
    if (_people) _people->gotoAndStop(1);
    // A label that is not found gives no positive frame, so a picture without one for this
    // question stays as it is.
    if (_picture && _picture->frameOfLabel(currentId()) > 0) {
        _picture->gotoAndStop(std::string_view(currentId()));
        for (const auto& clip : innerClips(*_picture))
            if (clip->frameOfLabel(currentId()) > 0) clip->gotoAndStop(std::string_view(currentId()));
    }
    if (auto field = questionField()) {
        text::FillText::fill(entry.get("txt"), field);
        std::string question = field->text();
        // The marker is seven characters long, and its first occurrence gives way to BLANK, which
        // fillBlank later looks for in the field.
        if (const auto pause = question.find("(pause)"); pause != std::string::npos) question.replace(pause, 7, BLANK);
        // myCount starts from 0 but the learner counts from 1: index 0 shows "1. ".
        field->setText(std::to_string(myCount + 1) + ". " + question);
    }
    for (const auto& answer : _answers) {
        auto field = answerField(answer);
        // A question with fewer answers empties the remaining fields, or the previous question's
        // text would stay in them.
        const rt::Value& id = entry.get(answer.name());
        if (id.isNil()) field->setText("");
        else text::FillText::fill(id, field);
    }
}

void GameChoice::makeKaraoke() {
    auto field = questionField();
    if (!field) return;
    // The text must already be in the field. onComplete lifts the shade that qustionClick raises
    // when the box is tapped.
    _karaoke = text::TextKaraoke::play(currentEntry().get("txt"), field,
                                       rt::Value::dict({{"noStart", true},
                                                        {"fill", "no"},
                                                        {"color", FILLED_COLOR},
                                                        {"hit", rt::Value(_questionBox)},
                                                        {"onComplete", rt::Callback::from([] { Func::removeShade(); })}}));
}

void GameChoice::removeKaraoke() {
    if (_karaoke) _karaoke->removeEvent();
    _karaoke.reset();
}

void GameChoice::readerGame() {
    // The first question gets its karaoke here; the later ones get theirs in questionEndDue, right
    // after their text is filled in.
    if (!_readerCalled) {
        _readerCalled = true;
        if (_questionBox && needKalaok) makeKaraoke();
    }
    if (needHelp)
        if (auto help = helpButton()) help->call("show");
    Func::addShade();
    // Past the last question the game ends here (`gameEnd`); a count below the number of questions
    // ends it as well, before another question is read.
    GameRoot::readerGame();
    if (!isRander()) return;
    readQuestion();
}

void GameChoice::readQuestion() {
    // Taken by value, since the callbacks run later, when currentEntry could already give another
    // question.
    const std::string id = currentEntry().get("txt").toString();
    // In modelling mode the question at index 0 is demonstrated and the one at index 1 is the
    // learner's first, so "nowYouTry" comes before its reading. The flag keeps that to a single
    // time.
    if (gameModelling && myCount == 1 && !_nowYouTryDone) {
        _nowYouTryDone = true;
        TemplateSound::speech(name(), "nowYouTry", later(*this, [id](GameChoice& g) {
                                  TemplateSound::speech(g.name(), id, later(g, [](GameChoice& game) { game.openQuestion(); }));
                              }));
        return;
    }
    TemplateSound::speech(name(), id, later(*this, [](GameChoice& g) {
                              // The question is opened before the demonstration because the hand's
                              // click takes the learner's own path: it needs the listeners and the
                              // game state that openQuestion sets. The shade lifted there goes up
                              // again for "watchMe".
                              g.openQuestion();
                              if (gameModelling && g.myCount == 0) {
                                  Func::addShade();
                                  TemplateSound::speech(g.name(), "watchMe", later(g, [](GameChoice& game) { game.demonstrate(); }));
                              }
                          }));
}

void GameChoice::openQuestion() {
    // Asked again, as the speech that leads here may end after the game has moved on.
    if (!isRander()) return;
    if (needRepeat)
        if (auto audio = Global::audio()) audio->repeatSound(currentEntry().get("txt"));
    Func::removeShade();
    setAnswersOn(true);
    setGameState(true);
}

void GameChoice::demonstrate() {
    Answer* right = answerNamed(currentEntry().get("key").toString());
    auto hand = getHand();
    if (!right || !hand) return;
    rt::Ptr<rt::DisplayObject> mark = right->clip->getChildByName("frontMark");
    // Adding the hand again brings it to the front, above the answers.
    addChild(hand);
    hand->setVisible(true);
    const std::string target = right->name();
    utils::TweenEx::to(hand, mark ? mark : right->clip, rt::Callback::from(later(*this, [target](GameChoice& g) {
                           TemplateSound::speech(g.name(), "sfxClickShort", later(g, [target](GameChoice& game) {
                                                     // The click goes through answerTapped and judge like
                                                     // a real one, so the demonstrated question is
                                                     // counted and left in the usual way.
                                                     if (Answer* answer = game.answerNamed(target))
                                                         answer->clip->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK, true));
                                                 }));
                       })),
                       rt::Value::dict({{"moveObjAlign", "ct"}, {"toObjAlign", "cc"}}));
}

void GameChoice::setAnswersOn(bool on) {
    for (auto& answer : _answers) initBtn(answer, on);
}

void GameChoice::initBtn(Answer& answer, bool on) {
    for (const auto& clip : innerClips(*answer.clip)) {
        clip->setMouseEnabled(true);
        clip->setMouseChildren(false);
    }
    answer.clip->setButtonMode(on);
    answer.clip->setUseHandCursor(on);
    if (on) answer.clip->addEventListener(rt::MouseEvent::CLICK, _onAnswerTap);
    else answer.clip->removeEventListener(rt::MouseEvent::CLICK, _onAnswerTap);
}

// ---- the taps

void GameChoice::answerTapped(const rt::Ptr<rt::Event>& event) {
    // currentTarget is the answer that carries the listener, while target may be a clip inside it.
    auto clip = event ? std::dynamic_pointer_cast<rt::DisplayObject>(event->currentTarget()) : nullptr;
    Answer* answer = clip ? answerNamed(clip->name()) : nullptr;
    if (!answer) return;
    // By the point, not the target: a text field that takes no input is no target of its own.
    const auto pointer = std::dynamic_pointer_cast<rt::MouseEvent>(event);
    const auto target = std::dynamic_pointer_cast<rt::DisplayObject>(event->target());
    const bool onText = answer->mcTxt && (pointer ? answer->mcTxt->hitTestPoint(pointer->stageX, pointer->stageY)
                                                  : answer->mcTxt->contains(target.get()));
    // A tap on the text inside "mc_txt" has the answer read aloud and chooses nothing. It comes
    // before the game state check, so it also works once the question has been answered.
    if (_useMcTxt && onText) {
        Func::addShade();
        TemplateSound::speech(name(), currentEntry().get(answer->name()).toString(), [] { Func::removeShade(); });
        return;
    }
    if (auto audio = Global::audio()) audio->repeatSoundStop();
    // One answer per question.
    if (!gameState()) return;
    // Lowered before judging, so a second tap is turned away while sounds and animations run. The
    // click listeners stay on; openQuestion raises the state for the next question.
    setGameState(false);
    judge(*answer);
}

void GameChoice::judge(Answer& answer) {
    const rt::Dict& entry = currentEntry();
    if (answer.name() == entry.get("key").toString()) {
        Func::stopAnimation(answer.clip, 2);
        fillBlank(answer);
        if (answer.checkMark) answer.checkMark->setVisible(true);
        if (auto field = answerField(answer)) {
            text::FillText::fill(entry.get(answer.name()), field);
            rt::TextFormat blue;
            blue.color = FILLED_COLOR;
            field->setTextFormat(blue);
        }
        getItRight(answer);
        return;
    }
    Func::addShade();
    // Both places where the right answer may keep its text are coloured, and absent ones are
    // skipped.
    if (findRight)
        if (Answer* right = answerNamed(entry.get("key").toString()))
            for (const auto& field : {fieldOf(right->mcTxt), right->txt})
                if (field) field->setTextFormat(txtForMat);
    // These flags must be set before playPeople, which calls back at once when there is no
    // animation; set afterwards, they would wipe out that report and the question would never end.
    // _rereadDone starts as true when no second reading is wanted.
    _wrongTapPending = true;
    _wrongSoundDone = _wrongAnimationDone = false;
    _rereadDone = !needReadQuestionAtWrong;
    playPeople("wrong", later(*this, [](GameChoice& g) {
                   g._wrongAnimationDone = true;
                   g.wrongPartEnded();
               }));
    const std::string question = entry.get("txt").toString();
    // The second reading starts when the wrong sound has ended, and wrongPartEnded is asked after
    // each of the two.
    TemplateSound::speech(name(), wrongAudio, later(*this, [question](GameChoice& g) {
                              g._wrongSoundDone = true;
                              if (g.needReadQuestionAtWrong)
                                  TemplateSound::speech(g.name(), question, later(g, [](GameChoice& game) {
                                                            game._rereadDone = true;
                                                            game.wrongPartEnded();
                                                        }));
                              g.wrongPartEnded();
                          }));
}

void GameChoice::fillBlank(const Answer& answer) {
    auto field = questionField();
    if (!field) return;
    // Counted in characters, not UTF-8 bytes, because the field's positions are characters: an
    // accented letter before the blank would otherwise shift the range.
    const std::u32string shown = rt::utf8ToChars(field->text());
    const auto begin = shown.find(U"___");
    if (begin == std::u32string::npos) return;
    auto end = begin;
    while (end < shown.size() && shown[end] == U'_') ++end;
    // The blank's own range is coloured: the answer's text may also stand earlier in the question
    // (an answer "1" and the question's number).
    const std::string filled = answerText(answer);
    // In "1. I ___ it" the blank runs from 5 to 8; "like" replaces it, and the range 5 to 9 is
    // coloured. A longer run of underscores is replaced whole, and an empty answer leaves nothing
    // to colour.
    field->replaceText(static_cast<int>(begin), static_cast<int>(end), filled);
    rt::TextFormat blue;
    blue.color = FILLED_COLOR;
    const auto length = rt::utf8ToChars(filled).size();
    if (length > 0) field->setTextFormat(blue, static_cast<int>(begin), static_cast<int>(begin + length));
    // A replay of the karaoke, and its removal, put back the filled question, not the blank.
    if (_karaoke) _karaoke->setOriginHtmlText(field->htmlText());
}

void GameChoice::getItRight(Answer& answer) {
    (void)answer;
    Func::addShade();
    playPeople("right", {});
    // myCount rises after this speech, since currentEntry still has to give the answered question
    // here, and before gameEveryEnd, whose questionEndDue shows the question at the new index. The
    // "right" animation is not waited for.
    TemplateSound::speech(name(), currentEntry().get("lastAudio").toString(), later(*this, [](GameChoice& g) {
                              ++g.myCount;
                              g.gameEveryEnd(true);
                          }));
}

// Called by each part of the wrong branch as it ends; the last one needed moves on, and
// _wrongTapPending keeps that to one time per tap. With findRight it also waits for the second
// reading and then for delayWrong, so the coloured answer can be seen; without it, sound and
// animation are enough.
void GameChoice::wrongPartEnded() {
    if (!_wrongTapPending || !_wrongSoundDone || !_wrongAnimationDone) return;
    if (!findRight) {
        _wrongTapPending = false;
        getItWrong();
        return;
    }
    if (!_rereadDone) return;
    _wrongTapPending = false;
    // The stored callback is used so that gc can cancel the wait by the same object.
    utils::Tween::delayedCall(delayWrong, _onWrongShown);
}

void GameChoice::getItWrong() {
    ++myCount;
    gameEveryEnd(false);
}

// Plays the character's reaction and then runs `then`. With no character, label or clip to play,
// `then` still runs, at once, because the wrong branch waits for it.
void GameChoice::playPeople(const std::string& label, std::function<void()> then) {
    if (!_people || _people->frameOfLabel(label) == 0) {
        if (then) then();
        return;
    }
    _people->gotoAndStop(std::string_view(label));
    auto animation = std::dynamic_pointer_cast<rt::Clip>(_people->getChildByName(label));
    if (!animation) {
        // A frame without a clip named after the label falls back on the first clip inside the
        // character.
        const auto inside = innerClips(*_people);
        animation = inside.empty() ? nullptr : inside.front();
    }
    // Held weakly, so a pending animation does not keep the character alive.
    std::weak_ptr<rt::Clip> people = _people;
    auto ended = rt::Callback::from([people, then = std::move(then)] {
        if (auto clip = people.lock()) clip->gotoAndStop(1);
        if (then) then();
    });
    if (!animation) {
        ended();
        return;
    }
    utils::Delay::handleClip(animation, {}, {}, false, ended);
}

void GameChoice::gameEveryEnd(bool right) {
    GameRoot::gameEveryEnd(right);
    utils::Delay::timeInterval(_onQuestionEnd, QUESTION_END_MS);
}

void GameChoice::questionEndDue() {
    // The karaoke goes first: its removal writes the old question back, which would overwrite the
    // new one if it came after fillTXT.
    removeKaraoke();
    // The last question stays on show when the list or the count is used up: with 5 questions and
    // a count of 3, nothing new is filled in at myCount 3.
    if (myCount >= static_cast<int>(randomArray.asList().size()) || myCount >= count()) return;
    if (randomCoordinate) placeAnswers();
    fillTXT();
    if (_questionBox && needKalaok) makeKaraoke();
}

void GameChoice::qustionClick(const rt::Ptr<rt::Event>& event) {
    (void)event;
    // One shade per tap, lifted by the karaoke's onComplete or, without a karaoke, by the speech
    // callback below.
    Func::addShade();
    // The karaoke replays the reading with its colouring at this same tap, and lifts the shade.
    if (_karaoke && !_karaoke->isRemove()) return;
    TemplateSound::speech(name(), currentEntry().get("txt").toString(), [] { Func::removeShade(); });
}

void GameChoice::showHelp(const rt::Ptr<rt::Event>& event) {
    (void)event;
    // The character stands in for the help button by sending it a click.
    if (auto help = std::dynamic_pointer_cast<rt::DisplayObject>(helpButton()))
        help->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK, true));
}

// May be null when the panel has no such button, so callers test it.
rt::Ptr<rt::Object> GameChoice::helpButton() const { return GamePanel::child("btnHelp"); }

// ---- the end

void GameChoice::gameEnd() {
    setAnswersOn(false);
    if (auto help = helpButton()) help->call("hide");
    GameRoot::gameEnd();
}

void GameChoice::gc() {
    if (needHelp) {
        if (auto help = helpButton()) {
            // Hidden before its own gc, which is called if the button has one; the panel then lets
            // go of the help clip.
            help->call("hide");
            if (help->has("gc")) help->call("gc");
        }
        GamePanel::setHelpScreen(rt::Value());
    }
    if (auto audio = Global::audio()) {
        audio->stopAllAudio();
        audio->repeatSoundStop();
    }
    // A question end still due finds nothing to show.
    utils::Delay::clearTimeIntervalDelay();
    // Without this, a wrong answer still waiting out delayWrong would run getItWrong and count a
    // question after the clean-up.
    utils::Tween::killTweensOf(rt::Value(_onWrongShown));
    removeKaraoke();
    // The listeners come off while _answers still holds the clips; once the list is cleared they
    // could not be reached.
    for (auto& answer : _answers) initBtn(answer, false);
    if (_questionBox) _questionBox->removeEventListener(rt::MouseEvent::CLICK, _onQuestionTap);
    if (_people) _people->removeEventListener(rt::MouseEvent::CLICK, _onPeopleTap);
    _answers.clear();
    GameRoot::gc();
}

}  // namespace lorvane::data::games
