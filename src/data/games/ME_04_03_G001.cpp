/*
 * Runs a thermometer game in which the learner sets a number with a plus and a minus button to
 * match the column. `init` prepares the go, intro or show screen. In play, `readerGame` draws a
 * temperature, `press` and `holdStep` change `jiajia`, and `check` judges the displayed number;
 * speeches and animations then lead on to `gameEveryEnd` or back through `askAgain`. The show
 * screen runs `funcyanshi` and `funcstep1` to `funcstep6` as a chain, each step started by the end
 * of the one before or by a button. Delayed steps hold the game weakly, so they lapse once it is
 * gone.
 */
#include "src/data/games/ME_04_03_G001.hpp"

#include <cstdlib>

#include "runtime/core/Trace.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Random.hpp"
#include "src/utils/Tween.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

using utils::Func;
using utils::Tween;
using utils::weakCallback;

namespace {

constexpr double HAND_SECONDS = 0.6;
// The pause between the end of the wrong-answer speeches and the return of the question.
constexpr double ASK_AGAIN_SECONDS = 0.5;
/// The show screen's scene, the temperature it falls to, and the column's fall.
constexpr int SHOW_SCENE = 6;
constexpr int SHOW_VALUE = -10;
constexpr double COLUMN_SECONDS = 1;
/// The column's height on a fresh screen.
constexpr int START_VALUE = 20;
/// From the third wrong check of a question on, the learner is pointed to the Show button.
constexpr int WRONG_BEFORE_SHOW = 3;

// Without an audio object the follow-up runs at once, inside this call; otherwise the
// demonstration would stop at its first click sound.
void playEffect(const char* name, const rt::Callback& then) {
    if (auto audio = Global::audio()) audio->playEffect(rt::Value(name), then ? rt::Value(then) : rt::Value());
    else if (then) then();
}

void stopAudio() {
    if (auto audio = Global::audio()) audio->stopAllAudio();
}

void setFrame(const rt::Ptr<rt::Clip>& clip, int frame) {
    if (clip) clip->gotoAndStop(frame);
}

}  // namespace

void ME_04_03_G001::describe(rt::ClassBuilder<ME_04_03_G001>& b) {
    using G = ME_04_03_G001;
    // Registers a method that takes no arguments and returns nil to scripts.
    const auto op = [&b](const char* name, void (G::*fn)()) {
        b.method(name, [fn](G& g, const rt::Args&) { return (g.*fn)(), rt::Value(); });
    };
    // Only the first entry spells out `std::pair`; the braces after it take their type from it, so
    // whichever entry comes first must name it.
    for (const auto& [name, fn] : {std::pair{"funcyanshi", &G::funcyanshi},
                                   {"funcstep1", &G::funcstep1},
                                   {"funcstep2", &G::funcstep2},
                                   {"funcstep3", &G::funcstep3},
                                   {"funcstep4", &G::funcstep4},
                                   {"funcstep5", &G::funcstep5},
                                   {"funcstep6", &G::funcstep6},
                                   {"freeze", &G::freeze},
                                   {"unFreeze", &G::unFreeze}})
        op(name, fn);
    // Speeches started from scripts get the same `inBox` settings as those started by
    // `showSpeech`.
    ModuleGame::describeSpeech(b, &G::inBox);
    b.method("hideAnimation", [](G& g, const rt::Args& a) { return g.hideAnimation(!a.empty() && a[0].toBool()), rt::Value(); })
        .property("rightIndex", [](G& g) { return rt::Value(g.rightIndex); }, [](G& g, const rt::Value& v) { g.rightIndex = v.toInt(); })
        .property("jiajia", [](G& g) { return rt::Value(g.jiajia); })
        .property("tiaodongnum", [](G& g) { return rt::Value(g.tiaodongnum); })
        .property("wrongNum", [](G& g) { return rt::Value(g.wrongNum); })
        .property("numArr", [](G& g) {
            // Built anew on each read, so a script that changes the list does not change the order
            // of the scenes.
            rt::Value list = rt::Value::list();
            for (int scene : g.numArr) list.asList().push_back(scene);
            return list;
        })
        .property("topic", [](G& g) {
            rt::Value table = rt::Value::dict();
            for (const auto& [scene, temperatures] : g.topic) {
                rt::Value list = rt::Value::list();
                for (int t : temperatures) list.asList().push_back(t);
                // Scene numbers become string keys: scene 4 is found under "4".
                table.asDict().set(std::to_string(scene), list);
            }
            return table;
        })
        .property("thermArr", [](G& g) {
            rt::Value list = rt::Value::list();
            for (const auto& t : g.thermArr) list.asList().push_back(rt::Value(t));
            return list;
        });
}

rt::Ptr<rt::Clip> ME_04_03_G001::clip(const std::string& name) const {
    return std::dynamic_pointer_cast<rt::Clip>(getChildByName(name));
}

// A speech is a child of the box, named by its id; without the box, or when the child is no
// container, the result is null.
rt::Ptr<rt::Container> ME_04_03_G001::speechClip(const std::string& id) const {
    auto box = std::dynamic_pointer_cast<rt::Container>(getChildByName(BOX));
    return box ? std::dynamic_pointer_cast<rt::Container>(box->getChildByName(id)) : nullptr;
}

rt::Ptr<rt::DisplayObject> ME_04_03_G001::speechButton(const std::string& id, const char* button) const {
    auto speech = speechClip(id);
    return speech ? speech->getChildByName(button) : nullptr;
}

void ME_04_03_G001::setShown(const char* name, bool shown) const {
    if (auto child = getChildByName(name)) child->setVisible(shown);
}

rt::Ptr<rt::TextField> ME_04_03_G001::display() const {
    auto holder = std::dynamic_pointer_cast<rt::Container>(getChildByName("mcWenben"));
    return holder ? std::dynamic_pointer_cast<rt::TextField>(holder->getChildByName("txt")) : nullptr;
}

void ME_04_03_G001::showValue(int value) const {
    if (auto txt = display()) txt->setText(std::to_string(value));
}

int ME_04_03_G001::sceneOf(int index) const {
    // A question index outside the shuffled list falls back to the first scene instead of reading
    // past the end.
    return index >= 0 && static_cast<std::size_t>(index) < numArr.size() ? numArr[static_cast<std::size_t>(index)] : FIRST_SCENE;
}

// ---- set-up

void ME_04_03_G001::init() {
    setAvatar(clip("mcSpeak"));
    setScreenName("show");
    std::vector<int> scenes;
    // Consecutive scene numbers, shuffled below; question k then takes its scene from `numArr[k]`
    // through `sceneOf`.
    for (int k = 0; k < SCENES; ++k) scenes.push_back(FIRST_SCENE + k);
    numArr = utils::Random::disorder(scenes);
    Func::stopAnimation(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()), 1);
    // Everything is hidden first, so each screen further down names only what it shows.
    for (const char* name : {"mcSpeak", "mcAnimation", "thermometer", "mcPic", "redButton", "blueButton", "mcWenben"}) setShown(name, false);
    const auto range = [](int low, int high) {
        std::vector<int> temperatures;
        for (int t = low; t <= high; ++t) temperatures.push_back(t);
        return temperatures;
    };
    // Scene number to the temperatures it may ask for, both ends included. Scene 2 always asks for
    // 40, while scene 4 draws one of the 16 values from 15 to 30.
    topic = {{2, {40}}, {3, {0}}, {4, range(15, 30)}, {5, range(20, 25)}, {6, {-10}}, {7, range(0, 10)}, {8, range(20, 30)}};
    thermArr.clear();
    if (auto scale = Thermometer::bind(getChildByName("thermometer"))) {
        thermArr.push_back(scale);
        scale->setHeightByDial(START_VALUE, 0);
    }
    getHand(rt::Point{400, 620});
    // These defaults are set ahead of the base `init`; the count is read again after it, since the
    // cap must apply to the final value.
    setCount(5);
    setEveryBoutNumber(1);
    hideSpeech();
    GameRoot::init();
    // The go screen shows each scene once: a longer count would ask for scenes that are not there.
    if (count() > SCENES) {
        rt::trace("ME_04_03_G001: numCounter " + rt::numberToString(count()) + " asks for more questions than the " +
                  std::to_string(SCENES) + " scenes; the game asks " + std::to_string(SCENES));
        limitCount(SCENES);
    }
    // Taps stay off until `start`, or on the show screen until `funcstep1`.
    freeze();

    const std::string screen = screenName();
    auto picture = clip("mcPic");
    if (screen == GO) {
        for (const char* name : {"mcPic", "thermometer", "redButton", "blueButton", "mcWenben"}) setShown(name, true);
        // The first question's picture is set here, because `readerGame` changes the frame only
        // from the second question on.
        setFrame(picture, sceneOf(0));
        // The scene's animation is a child named after its number, such as "f4". It waits on its
        // first frame until `readerGame` plays it.
        if (auto scene = picture ? picture->getChildByName("f" + std::to_string(sceneOf(0))) : nullptr) Func::stopAnimation(scene, 1);
        hideAnimation(true);
    } else if (screen == "intro") {
        setShown("mcPic", true);
        setFrame(picture, 1);
        setShown("thermometer", true);
    } else if (screen == "show") {
        setShown("thermometer", true);
        setShown("mcPic", true);
        setFrame(picture, SHOW_SCENE);
        setShown("mcSpeak", true);
        // The column starts at `START_VALUE`, so it is seen falling from 20 to -10 while the first
        // speech begins.
        if (auto scale = thermometer()) scale->setHeightByDial(SHOW_VALUE, COLUMN_SECONDS);
        funcyanshi();
    }
    ModuleGame::prepareSpeechBox(std::dynamic_pointer_cast<rt::Container>(getChildByName(BOX)));
}

void ME_04_03_G001::start() {
    GameRoot::start();
    unFreeze();
    wireButtons();
}

void ME_04_03_G001::wireButtons() {
    // A second `start` must not add the listeners again, or one press would count twice.
    if (_wired) return;
    _wired = true;
    _onPlus = weakCallback(*this, [](G_& g, const rt::Args&) { g.press(true); });
    _onMinus = weakCallback(*this, [](G_& g, const rt::Args&) { g.press(false); });
    _onRelease = weakCallback(*this, [](G_& g, const rt::Args&) { g.release(); });
    _onCheck = weakCallback(*this, [](G_& g, const rt::Args&) { g.check(); });
    for (const auto& [name, onPress] : {std::pair{"redButton", _onPlus}, {"blueButton", _onMinus}}) {
        auto button = clip(name);
        if (!button) continue;
        button->setButtonMode(true);
        button->setUseHandCursor(true);
        // With its children out of play, the button as a whole receives the pointer events, so
        // moving across its parts does not count as leaving it.
        button->setMouseChildren(false);
        button->addEventListener(rt::MouseEvent::MOUSE_DOWN, onPress);
        button->addEventListener(rt::MouseEvent::MOUSE_UP, _onRelease);
        // Leaving the button ends the hold as well: a pointer let go elsewhere sends this button
        // no MOUSE_UP, and the number would keep running.
        button->addEventListener(rt::MouseEvent::ROLL_OUT, _onRelease);
    }
    if (auto done = speechButton(QUESTION, "btnDone")) done->addEventListener(rt::MouseEvent::CLICK, _onCheck);
}

void ME_04_03_G001::gameLogic(const rt::Value& answer) {
    (void)answer;
    // The value is not used; answers are judged in `check`, and this only closes the game state if
    // it is still open.
    if (gameState()) setGameState(false);
}

// ---- a question

void ME_04_03_G001::readerGame() {
    GameRoot::readerGame();
    // Past the last question nothing is set up; sound and speech are only cleared away.
    if (!isRander()) {
        stopAudio();
        hideSpeech();
        return;
    }
    // Lifts the shade that `check` put up for the previous answer.
    Func::removeShade();
    showValue(0);
    wrongNum = 0;
    // Must be reset together with the displayed 0: `press` counts on from this member, while
    // `check` reads the text.
    jiajia = 0;
    const int index = static_cast<int>(currentIndex());
    const int scene = sceneOf(index);
    auto picture = clip("mcPic");
    if (index >= 1) setFrame(picture, scene);
    setShown(BOX, true);
    showSpeech(QUESTION, true, {}, true);
    if (auto animation = picture ? picture->getChildByName("f" + std::to_string(scene)) : nullptr) Func::playAnimation(animation, 1);
    // Shuffling and taking the first is the random draw. A scene without temperatures would ask
    // for 0.
    const std::vector<int> temperatures = utils::Random::disorder(topic[scene]);
    rightIndex = temperatures.empty() ? 0 : temperatures.front();
    // The column moves to the answer itself; the learner has to read it there.
    if (auto scale = thermometer()) scale->setHeightByDial(rightIndex, COLUMN_SECONDS);
}

void ME_04_03_G001::check() {
    hideSpeech();
    // The shade blocks further taps while the feedback runs. It is lifted by `readerGame` after a
    // right answer and by `askAgain` after a wrong one.
    Func::addShade();
    const auto txt = display();
    // The judged number is the one on display; text that is no number, or no field at all, counts
    // as 0.
    const int value = txt ? std::atoi(txt->text().c_str()) : 0;
    if (isRight(rightIndex, value)) {
        feedback(1, "right");
        // The praise starts along with the animation, and the question ends when the speech does.
        // After a wrong answer the speech waits for the animation instead.
        showSpeech("fantastic", true, weakCallback(*this, [](G_& g, const rt::Args&) { g.gameEveryEnd(true); }));
        return;
    }
    // Counted before the feedback, so `afterWrong` already sees this attempt: the third wrong
    // check arrives there as 3 and gets the extra speech.
    ++wrongNum;
    feedback(2, "wrong", weakCallback(*this, [](G_& g, const rt::Args&) {
                 g.showSpeech(WRONG, true, weakCallback(g, [](G_& g2, const rt::Args&) { g2.afterWrong(); }));
             }));
}

void ME_04_03_G001::afterWrong() {
    if (wrongNum < WRONG_BEFORE_SHOW) return askAgain();
    showSpeech("clickBtnShow", true, weakCallback(*this, [](G_& g, const rt::Args&) { g.askAgain(); }));
}

void ME_04_03_G001::askAgain() {
    // The shade goes only as the question returns, silently this time. The number and `jiajia` are
    // left alone, so the learner goes on from the last try.
    Tween::delayedCall(ASK_AGAIN_SECONDS, weakCallback(*this, [](G_& g, const rt::Args&) {
                           Func::removeShade();
                           g.showSpeech(QUESTION, false, {}, true);
                       }));
}

void ME_04_03_G001::feedback(int frame, const char* animation, const rt::Callback& then) {
    auto holder = clip("mcAnimation");
    hideAnimation(false);
    // The frame is set before the child is looked up, since the named animation belongs to that
    // frame.
    setFrame(holder, frame);
    auto played = holder ? std::dynamic_pointer_cast<rt::Clip>(holder->getChildByName(animation)) : nullptr;
    ModuleGame::playToEnd(played, weakCallback(*this, [then](G_& g, const rt::Args&) {
                              // Rewound before it is hidden, so the next feedback does not begin
                              // with a leftover picture.
                              if (auto h = g.clip("mcAnimation")) Func::stopAnimation(h, 1);
                              g.hideAnimation(true);
                              if (then) then();
                          }));
}

void ME_04_03_G001::hideAnimation(bool idle) {
    // The two clips take turns in the same role: one is shown exactly when the other is hidden.
    setShown("mcSpeak", idle);
    setShown("mcAnimation", !idle);
}

void ME_04_03_G001::freeze() {
    // Switching off the container alone would still let its children take taps, so both switches
    // are needed.
    setMouseEnabled(false);
    setMouseChildren(false);
}

void ME_04_03_G001::unFreeze() {
    setMouseEnabled(true);
    setMouseChildren(true);
}

// ---- the buttons

void ME_04_03_G001::press(bool up) {
    ModuleGame::clearKaraoke();
    // Drops a repeat that is still waiting, so two holds cannot count at the same time.
    stopHold();
    setFrame(clip(up ? "redButton" : "blueButton"), 2);
    // The number stops at the ends of the range instead of wrapping round.
    if (up) jiajia = jiajia < HIGHEST ? jiajia + 1 : HIGHEST;
    else jiajia = jiajia > LOWEST ? jiajia - 1 : LOWEST;
    showValue(jiajia);
    _holdUp = up;
    // Made once and kept, because `stopHold` finds the waiting call by this very object. It reads
    // `_holdUp` when it fires, so one callback serves both buttons.
    if (!_firstWait) _firstWait = weakCallback(*this, [](G_& g, const rt::Args&) { g.holdStep(g._holdUp); });
    Tween::delayedCall(HOLD_SECONDS, _firstWait);
}

void ME_04_03_G001::holdStep(bool up) {
    // Single steps lead to the next multiple of 5, then strides take over: a hold that starts at 2
    // shows 3, 4, 5, 10, 15. It works below zero too, where -3 % 5 is -3 and -5 % 5 is 0.
    if (jiajia % 5 != 0) return press(up);
    // On a multiple of 5 the held button strides by 5, and its last stride lands on the end of the range.
    const bool stride = up ? jiajia < 100 : jiajia > LOWEST + 5;
    // At the end of the range no new wait is set, so the hold stops by itself.
    if (!stride) {
        jiajia = up ? HIGHEST : LOWEST;
        showValue(jiajia);
        return;
    }
    jiajia += up ? 5 : -5;
    showValue(jiajia);
    if (!_repeatWait) _repeatWait = weakCallback(*this, [](G_& g, const rt::Args&) { g.holdStep(g._holdUp); });
    Tween::delayedCall(HOLD_SECONDS, _repeatWait);
}

void ME_04_03_G001::release() {
    // Both buttons are reset, since the shared release callback does not say which one was held.
    setFrame(clip("redButton"), 1);
    setFrame(clip("blueButton"), 1);
    stopHold();
}

void ME_04_03_G001::stopHold() {
    // Before the first press or stride there is no callback yet, hence the tests.
    if (_firstWait) Tween::killTweensOf(rt::Value(_firstWait));
    if (_repeatWait) Tween::killTweensOf(rt::Value(_repeatWait));
}

// ---- the show screen

void ME_04_03_G001::funcyanshi() {
    showSpeech("ME_04_03_003", true, weakCallback(*this, [](G_& g, const rt::Args&) { g.funcstep1(); }));
}

void ME_04_03_G001::funcstep1() {
    // No follow-up is given: the chain waits here for the learner to press the continue button.
    showSpeech("ME_04_03_004", true);
    // The continue button needs the pointer, so the screen is opened and the plus and minus
    // buttons are closed one by one.
    unFreeze();
    for (const char* name : {"redButton", "blueButton"})
        if (auto button = clip(name)) {
            button->setMouseEnabled(false);
            button->setMouseChildren(false);
        }
    if (auto next = speechButton("ME_04_03_004", "btnContinue"))
        next->set("clickFunc", rt::Value(weakCallback(*this, [](G_& g, const rt::Args&) { g.funcstep2(); })));
}

void ME_04_03_G001::funcstep2() {
    for (const char* name : {"redButton", "blueButton", "mcWenben"}) setShown(name, true);
    showSpeech("ME_04_03_005", true, weakCallback(*this, [](G_& g, const rt::Args&) { g.funcstep3(); }));
}

void ME_04_03_G001::funcstep3() {
    auto hand = getHand();
    auto minus = clip("blueButton");
    // Without the minus button there is nothing to demonstrate, and the chain moves on.
    if (!minus) return funcstep4();
    hand->setVisible(true);
    ModuleGame::raise(hand);
    setFrame(minus, 1);
    const auto pressed = weakCallback(*this, [](G_& g, const rt::Args&) {
        playEffect("sfxclick", weakCallback(g, [](G_& g2, const rt::Args&) {
                       --g2.tiaodongnum;
                       g2.showValue(g2.tiaodongnum);
                       auto button = g2.clip("blueButton");
                       setFrame(button, 2);
                       // The step repeats itself once per degree: at -9 the hand presses again, at
                       // -10 the button is let go and the next step begins.
                       if (g2.tiaodongnum > SHOW_VALUE) return g2.funcstep3();
                       setFrame(button, 1);
                       g2.getHand()->setVisible(false);
                       g2.funcstep4();
                   }));
    });
    ModuleGame::moveTo(hand, HAND_SECONDS, {minus->x() + 31, minus->y() + 7}, pressed);
}

void ME_04_03_G001::funcstep4() {
    // Stays up for the rest of the demonstration; `funcstep6` lifts it.
    Func::addShade();
    showSpeech("ME_04_03_006", true, weakCallback(*this, [](G_& g, const rt::Args&) { g.funcstep5(); }));
}

void ME_04_03_G001::funcstep5() {
    auto hand = getHand();
    auto box = getChildByName(BOX);
    auto speech = speechClip("ME_04_03_006");
    hand->setVisible(true);
    ModuleGame::raise(hand);
    // The speech's y counts from the box, so the two are added; a part that is absent counts as 0.
    const rt::Point to{(box ? box->x() : 0) + 70, (box ? box->y() : 0) + (speech ? speech->y() : 0) + 50};
    ModuleGame::moveTo(hand, HAND_SECONDS, to, weakCallback(*this, [](G_& g, const rt::Args&) {
                           // Fetched before the sound starts: without audio the sound's callback
                           // runs at once and is already in `funcstep6` when the click is sent.
                           const auto done = g.speechButton("ME_04_03_006", "btnDone");
                           playEffect("sfxclick", weakCallback(g, [](G_& g2, const rt::Args&) {
                                          g2.getHand()->setVisible(false);
                                          if (auto button = g2.speechButton("ME_04_03_006", "btnDone")) button->setVisible(false);
                                          g2.funcstep6();
                                      }));
                           // A click sent by code reaches the button's listeners as a learner's
                           // click would.
                           if (done) done->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK));
                       }));
}

void ME_04_03_G001::funcstep6() {
    showSpeech("ME_04_03_007", true, weakCallback(*this, [](G_& g, const rt::Args&) {
                   g.showSpeech("nowYourTurn", true, weakCallback(g, [](G_& g2, const rt::Args&) {
                                    // The demonstration ends only after both speeches: the screen
                                    // is freed and the box cleared before the pause event goes
                                    // out.
                                    Func::removeShade();
                                    g2.hideSpeech();
                                    g2.sendGamePauseEvent();
                                }));
               }));
}

// ---- speeches

GameSpeech ME_04_03_G001::inBox(GameSpeech speech) {
    // Speeches are set to stay up when they end, so callers such as `check` hide them explicitly.
    // The argument is a copy, so the caller's settings do not change.
    speech.hideAfter = false;
    speech.box = BOX;
    speech.clipByFirstId = true;
    return speech;
}

void ME_04_03_G001::showSpeech(const std::string& ids, bool sound, const rt::Callback& then, bool replay, const rt::Value& options) {
    // The list is read by position, so its order matters. An empty callback goes in as nil, which
    // keeps it distinct from a real follow-up.
    ModuleGame::showSpeech(*this, ids, inBox(ModuleGame::speechOf({rt::Value(), rt::Value(sound), then ? rt::Value(then) : rt::Value(),
                                                                  rt::Value(replay), options})));
}

void ME_04_03_G001::hideSpeech() { ModuleGame::hideSpeech(*this, BOX); }

}  // namespace lorvane::data::games
