/*
 * Runs a drag-and-count game about the perimeter of a rectangle. On the go screen, fillTopic
 * chooses a picture, whose child name gives the width and height, and the learner drags sticks of
 * matching length to its four sides. stickCheck then leads to counterPhase, where held buttons set
 * a sum that perimeterCheck compares with twice the width plus twice the height. Wrong checks of
 * both parts go through checkWrong, which shares wrongNum. The show screen plays the same two
 * parts with a moving hand, through demonstrateSide and then demonstrateCount. The shade goes up
 * while a check is answered and comes off when input is wanted again.
 */
#include "src/data/games/ME_04_08_G001.hpp"

#include <algorithm>

#include "runtime/core/Error.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/data/games/ModuleGame.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

using utils::Func;
using utils::Tween;
using utils::weakCallback;

namespace {

// The part before the $ is the clip name that setButton wires for the same task, so the two must
// change together. checkWrong gets one of these strings to ask the same task again.
constexpr const char* STICK_TASK = "ME_04_08_007$clickBtnDone";
constexpr const char* COUNTER_TASK = "ME_04_08_008$clickBtnDone";
// saveGameData writes the picture's frame under this key and readGameData reads it back, which
// lets the show screen use the picture that was stored.
constexpr const char* HANDED_KEY = "picCurrentFrame";
/// The sticks in the order of the drag items; each name is its side's letter and its length.
constexpr std::array<const char*, 12> STICKS{"l8", "l12", "l4", "r8", "r12", "r4", "t8", "t12", "t4", "b8", "b12", "b4"};

// Any letter other than l, r or t falls to the bottom spot, so callers must pass a real side
// letter.
const char* spotOf(char side) {
    switch (side) {
        case 'l': return "leftSpot";
        case 'r': return "rightSpot";
        case 't': return "topSpot";
        default: return "botSpot";
    }
}

// Top and bottom sticks are measured against the picture's width, left and right ones against its
// height; this test makes that choice wherever a stick's length matters.
bool horizontal(char side) { return side == 't' || side == 'b'; }

/// The game's speeches: each shows the clip of the screen's box named by its first id.
GameSpeech byFirstId(GameSpeech speech) {
    speech.clipByFirstId = true;
    return speech;
}

// Does nothing when the clip is null, is no container or has no text field named "txt", so callers
// can pass the result of a child lookup unchecked.
void setText(const rt::Ptr<rt::DisplayObject>& clip, const std::string& text) {
    auto box = std::dynamic_pointer_cast<rt::Container>(clip);
    if (auto txt = box ? std::dynamic_pointer_cast<rt::TextField>(box->getChildByName("txt")) : nullptr) txt->setText(text);
}

// The bounds are taken in the coordinates of `space`, so the result can be used as a position
// there: bounds starting at x 100 with width 40 give a centre x of 120.
rt::Point centreOf(const rt::DisplayObject& object, const rt::DisplayObject& space) {
    const rt::Rectangle r = object.getBounds(&space);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Text that doesn't start with a number, or one too large for int, gives 0. Digits followed by
// other text still count, since std::stoi stops at the first character it can't use.
int toInt(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

void ME_04_08_G001::describe(rt::ClassBuilder<ME_04_08_G001>& b) {
    // Wraps a method without arguments or result: the call's arguments are ignored and an empty
    // Value is returned.
    const auto op = [&b](const char* name, void (G_::*fn)()) {
        b.method(name, [fn](G_& g, const rt::Args&) { return (g.*fn)(), rt::Value(); });
    };
    op("fillTopic", &G_::fillTopic);
    op("stickCheck", &G_::stickCheck);
    op("perimeterCheck", &G_::perimeterCheck);
    ModuleGame::describeSpeech(b, &byFirstId);
    b.field("picCurrentFrame", &G_::picCurrentFrame);
    b.field("dropNum", &G_::dropNum);
    b.field("currentNum", &G_::currentNum);
    b.field("maxNum", &G_::maxNum);
    b.field("increaseNum", &G_::increaseNum);
    b.field("wrongNum", &G_::wrongNum);
    b.field("correctNum", &G_::correctNum);
    b.field("showCurrentClickNum", &G_::showCurrentClickNum);
    // The size strings are registered through getters, as they are derived from the picture by
    // choosePicture.
    b.property("picCurrentName", [](G_& g) { return rt::Value(g.picCurrentName); })
        .property("picWid", [](G_& g) { return rt::Value(g.picWid); })
        .property("picHei", [](G_& g) { return rt::Value(g.picHei); });
}

// A null `in` means the game itself, not "nothing found". A nested call such as clip("sum",
// clip("perimeter")) therefore searches the game's own children when the panel is absent.
rt::Ptr<rt::Clip> ME_04_08_G001::clip(const std::string& name, const rt::Ptr<rt::Container>& in) const {
    return std::dynamic_pointer_cast<rt::Clip>(in ? in->getChildByName(name) : getChildByName(name));
}

rt::Ptr<rt::Container> ME_04_08_G001::speechClip(const std::string& id) const {
    auto box = ModuleGame::speechBox(*this);
    return box ? std::dynamic_pointer_cast<rt::Container>(box->getChildByName(id)) : nullptr;
}

rt::Ptr<rt::Clip> ME_04_08_G001::rule(char side) const { return clip(std::string("rule") + side, clip("picture")); }

// Finds a stick by its full name, such as "t12". The result is null when no stick has the wanted
// length, which demonstrateSide uses to pass over a side.
GameDrag::Item ME_04_08_G001::stick(const std::string& name) const {
    for (const auto& item : items())
        if (item->mainMc()->name() == name) return item;
    return nullptr;
}

rt::Ptr<rt::Clip> ME_04_08_G001::counterButton(bool up) const { return clip(up ? "upBtn" : "downBtn", clip("perimeter")); }

// An empty callback stores an empty value and so takes the earlier click handler away. A missing
// speech clip or button is passed over.
void ME_04_08_G001::setButton(const std::string& speech, const char* button, const rt::Callback& click) const {
    if (auto c = speechClip(speech))
        if (auto b = c->getChildByName(button)) b->set("clickFunc", click ? rt::Value(click) : rt::Value());
}

void ME_04_08_G001::init() {
    _bag.emptyBag();
    _bag.fillBag(1, PICTURES);
    setScreenName(GO);
    for (const char* name : {"introBox", "showBox", "goBox"})
        if (auto b = getChildByName(name)) b->setVisible(false);
    if (auto b = ModuleGame::speechBox(*this)) b->setVisible(true);

    setEveryBoutNumber(1);
    setCount(5);
    // The spots and sticks are collected before ModuleDragGame::init(), while showSticks and
    // fillTopic, which walk items(), are called after it. A missing spot or stick throws here
    // instead of failing in the middle of a question.
    rt::List spots, sticks;
    for (char side : {'l', 'r', 't', 'b'}) {
        auto spot = getChildByName(spotOf(side));
        if (!spot) throw rt::Error(std::string("ME_04_08_G001: no ") + spotOf(side));
        spots.emplace_back(spot);
    }
    topicOptions = rt::Value::dict();
    for (const char* name : STICKS) {
        auto s = getChildByName(name);
        if (!s) throw rt::Error(std::string("ME_04_08_G001: no stick ") + name);
        sticks.emplace_back(s);
        // The first letter of a stick's name ties it to its spot: "l8", "l12" and "l4" all get
        // leftSpot. Length plays no part here; onDragReleaseRight checks it after the drop.
        topicOptions.asDict().set(name, rt::Value::dict({{"mySpot", rt::Value(getChildByName(spotOf(name[0])))}, {"audio", ""}}));
    }
    spotBoxArray = rt::Value::list(spots);
    dropBoxArray = rt::Value::list(sticks);

    for (int i = 0; i < numChildren(); ++i)
        if (auto c = std::dynamic_pointer_cast<rt::Clip>(getChildAt(i))) Func::stopAnimation(c, 1);
    auto panel = clip("perimeter");
    if (panel) {
        setText(panel, Global::fillTextHook ? Global::fillTextHook("ME_04_08_009") : std::string());
        setText(panel->getChildByName("units"), Global::fillTextHook ? Global::fillTextHook("ME_04_08_012") : std::string());
    }
    for (bool up : {true, false}) {
        auto button = counterButton(up);
        if (!button) continue;
        // The callbacks hold the direction and look the button up again when they run, so they
        // keep neither the game nor the button alive.
        const auto press = weakCallback(*this, [up](G_& g, const rt::Args&) { g.counterPress(g.counterButton(up)); });
        const auto release = weakCallback(*this, [up](G_& g, const rt::Args&) { g.counterRelease(g.counterButton(up)); });
        button->addEventListener(rt::MouseEvent::MOUSE_DOWN, press);
        // A hold must end however the pointer leaves the button. Without the roll-out and
        // outside-release events the value would go on stepping after the learner had moved away.
        for (const char* type : {rt::MouseEvent::MOUSE_UP, rt::MouseEvent::ROLL_OUT, rt::MouseEvent::RELEASE_OUTSIDE})
            button->addEventListener(type, release);
        button->setButtonMode(true);
        button->setUseHandCursor(true);
        button->setMouseChildren(false);
    }

    ModuleDragGame::init();

    // Each question draws a picture from a bag filled with 1 to PICTURES, so the count is cut to
    // that number. The trace is written for the go screen alone, but the limit holds on every
    // screen.
    if (count() > PICTURES) {
        if (screenName() == GO)
            rt::trace("ME_04_08_G001: numCounter " + rt::numberToString(count()) + " asks for more questions than the " +
                      std::to_string(PICTURES) + " pictures; the go screen asks " + std::to_string(PICTURES));
        limitCount(PICTURES);
    }
    if (auto feedbackClip = getChildByName("avatar_mc")) feedbackClip->setVisible(false);
    // An empty clip stands in when there is no avatar, so the visibility calls here and in the
    // intro branch have an object to work on.
    if (!avatar()) setAvatar(rt::make<rt::Clip>());
    avatar()->setVisible(true);
    hideSpeech();
    if (panel) panel->setVisible(false);
    ModuleGame::prepareSpeechBox(*this);

    const std::string screen = screenName();
    if (screen == "intro") {
        setAllDragsLockStatus(true);
        if (auto p = getChildByName("picture")) p->setVisible(false);
        avatar()->setVisible(false);
    } else if (screen == "show") {
        // The learner can't work the counter during the demonstration. demonstratePress calls
        // counterPress directly, so the hand's presses don't depend on mouse input.
        if (panel) panel->setMouseChildren(false);
        setAllDragsLockStatus(true);
        dropNum = 0;
        showSticks(true);
        // A frame of 0 means that no usable picture was handed over, and one is drawn from the
        // bag. readGameData has to run before this point for its frame to be used.
        choosePicture(_handedFrame > 0 ? _handedFrame : _bag.getRandomItem());
        if (auto c = speechClip("ME_04_08_003"))
            if (auto b = c->getChildByName("btnContinue")) b->setVisible(false);
        // Continue is wired before the speech starts but stays hidden until demonstrateSide has
        // gone through the sides. It swaps the sticks for the counter panel and wires the next
        // speech's Continue, which starts demonstrateCount.
        setButton("ME_04_08_003", "btnContinue", weakCallback(*this, [](G_& g, const rt::Args&) {
                      g.showSticks(false);
                      g.fillCounter();
                      if (auto p = g.getChildByName("perimeter")) p->setVisible(true);
                      g.setButton("ME_04_08_004", "btnContinue", weakCallback(g, [](G_& g2, const rt::Args&) { g2.demonstrateCount(); }));
                      g.showSpeech("ME_04_08_004", true, {}, true);
                  }));
        showSpeech("ME_04_08_003", true, weakCallback(*this, [](G_& g, const rt::Args&) {
                       ModuleGame::showReplay({"ME_04_08_003"});
                       g.demonstrateSide(0);
                   }));
    } else if (screen == GO) {
        fillTopic();
    }
    rightSpotDisable = false;
}

// The shade goes up before the base starts the game, and readerGame takes it off once isRander()
// is true.
void ME_04_08_G001::start() {
    Func::addShade();
    ModuleDragGame::start();
}

void ME_04_08_G001::readerGame() {
    ModuleDragGame::readerGame();
    if (isRander()) {
        Func::removeShade();
        // init has already filled the first question, at index 0. Filling it again here would draw
        // a second picture and restart its speech.
        if (currentIndex() >= 1) fillTopic();
        return;
    }
    setMouseEnabled(false);
    setMouseChildren(false);
    setAllDragsLockStatus(true);
}

void ME_04_08_G001::gameEnd() {
    ModuleDragGame::gameEnd();
    hideSpeech();
    Func::removeShade();
    setMouseEnabled(false);
    setMouseChildren(false);
}

// The question's speech is hidden before the base handles the result.
void ME_04_08_G001::gameEveryEnd(bool right) {
    hideSpeech();
    ModuleDragGame::gameEveryEnd(right);
}

void ME_04_08_G001::saveGameData() {
    ModuleDragGame::saveGameData();
    const std::string screen = screenName();
    if ((screen == "show" || screen == GO) && picCurrentFrame > 0)
        ModuleGame::storeText(HANDED_KEY, std::to_string(picCurrentFrame));
}

void ME_04_08_G001::readGameData() {
    if (screenName() != "show") return;
    const int frame = toInt(ModuleGame::storedText(HANDED_KEY));
    // Stored text that is not a number, or a frame outside 1 to PICTURES, becomes 0, which init
    // takes as "no picture handed over".
    _handedFrame = frame >= 1 && frame <= PICTURES ? frame : 0;
}

// ---- a question

void ME_04_08_G001::fillTopic() {
    Func::removeShade();
    stopHold();
    currentNum = 0;
    if (auto sum = clip("sum", clip("perimeter"))) setText(sum, "0");
    if (auto panel = getChildByName("perimeter")) panel->setVisible(false);
    wrongNum = 0;
    dropNum = 0;
    // Both ends of the link between spot and stick are cleared, the spot's aAbove and the item's
    // final object. Otherwise a side filled in the last question would still look taken.
    for (const auto& spot : {"leftSpot", "rightSpot", "topSpot", "botSpot"})
        if (auto s = getChildByName(spot)) s->set("aAbove", rt::Value::null);
    for (const auto& item : items()) {
        item->setFinalObject(nullptr);
        item->setMaxHitObj(nullptr);
        item->snapToTarget(rt::Value("origin"));
    }
    // Sticks dropped correctly were hidden by onDragReleaseRight, so they must be shown again.
    showSticks(true);
    choosePicture(_bag.getRandomItem());
    setButton("ME_04_08_007", "btnDone", weakCallback(*this, [](G_& g, const rt::Args&) { g.stickCheck(); }));
    showSpeech(STICK_TASK, true, {}, true);
}

void ME_04_08_G001::choosePicture(int frame) {
    auto picture = clip("picture");
    // With no picture clip or a frame below 1, nothing changes, and the size of the earlier
    // picture stays in force.
    if (!picture || frame < 1) return;
    picture->gotoAndStop(frame);
    picCurrentFrame = frame;
    for (const auto& child : picture->children()) {
        const std::string& name = child->name();
        // Children whose names don't begin with "mc" are hidden. That includes the rule clips,
        // which are shown again one at a time as their sides are filled.
        if (name.rfind("mc", 0) != 0) {
            child->setVisible(false);
            continue;
        }
        picCurrentName = name;
        // The size is read from the name: "mc12x8" gives a width of "12" and a height of "8". The
        // search starts after "mc". Without an x, the whole rest becomes the width and the height
        // is left empty.
        const std::size_t x = name.find('x', 2);
        picWid = name.substr(2, x == std::string::npos ? std::string::npos : x - 2);
        picHei = x == std::string::npos ? std::string() : name.substr(x + 1);
    }
}

void ME_04_08_G001::showSticks(bool shown) {
    for (const auto& item : items()) item->mainMc()->setVisible(shown);
}

void ME_04_08_G001::fillCounter() {
    auto panel = clip("perimeter");
    if (!panel) return;
    // The four addends go round the rectangle, so a 12 by 8 picture shows 12, 8, 12, 8.
    for (int k = 1; k <= 4; ++k) setText(panel->getChildByName("add" + std::to_string(k)), k % 2 == 1 ? picWid : picHei);
    setText(panel->getChildByName("sum"), std::to_string(currentNum));
}

void ME_04_08_G001::counterPhase() {
    showSticks(false);
    fillCounter();
    if (auto panel = getChildByName("perimeter")) panel->setVisible(true);
    Func::removeShade();
    setButton("ME_04_08_008", "btnDone", weakCallback(*this, [](G_& g, const rt::Args&) { g.perimeterCheck(); }));
    showSpeech(COUNTER_TASK, true, {}, true);
}

void ME_04_08_G001::stickCheck() {
    hideSpeech();
    Func::addShade();
    // dropNum rises only when a stick of the right length lands, so four means that the sides are
    // done. wrongNum goes back to 0 so that mistakes with the sticks don't bring the hint earlier
    // in the counting part.
    if (dropNum >= 4) {
        wrongNum = 0;
        ModuleGame::feedback(*this, 1, weakCallback(*this, [](G_& g, const rt::Args&) {
                                 g.showSpeech("fantastic", true, weakCallback(g, [](G_& g2, const rt::Args&) { g2.counterPhase(); }));
                             }));
        return;
    }
    checkWrong(STICK_TASK);
}

void ME_04_08_G001::perimeterCheck() {
    hideSpeech();
    Func::addShade();
    // A picture of 12 by 8 gives 24 + 16 = 40. The sum must match exactly.
    correctNum = 2 * toInt(picWid) + 2 * toInt(picHei);
    if (currentNum == correctNum) {
        ModuleGame::feedback(*this, 1, weakCallback(*this, [](G_& g, const rt::Args&) {
                                 g.showSpeech("ME_04_08_005", true, weakCallback(g, [](G_& g2, const rt::Args&) { g2.gameEveryEnd(true); }));
                             }));
        return;
    }
    checkWrong(COUNTER_TASK);
}

void ME_04_08_G001::checkWrong(const std::string& task) {
    ++wrongNum;
    // The last step of a wrong answer: the task's speech returns and the shade comes off, so the
    // learner can't act while the feedback is playing.
    const auto again = weakCallback(*this, [task](G_& g, const rt::Args&) {
        g.showSpeech(task, false, {}, true);
        Func::removeShade();
    });
    // The first two wrong checks go from ME_04_08_006 straight back to the task. From the third
    // on, ME_04_08_002 is played in between, until the next part or question resets wrongNum.
    const bool hint = wrongNum > 2;
    ModuleGame::feedback(*this, 2, weakCallback(*this, [again, hint](G_& g, const rt::Args&) {
                             const auto next = hint ? weakCallback(g, [again](G_& g2, const rt::Args&) {
                                 g2.showSpeech("ME_04_08_002", true, again);
                             })
                                                    : again;
                             g.showSpeech("ME_04_08_006", true, next);
                         }));
}

// ---- the counter

void ME_04_08_G001::counterPress(const rt::Ptr<rt::Clip>& button) {
    if (!button) return;
    ModuleGame::clearKaraoke();
    // A press ends any wait still running, so two waits never step the value together. _pressed
    // must be set before holdWait's callback runs, as the callback stops when it is empty.
    stopHold();
    _pressed = button;
    button->gotoAndStop(2);
    increaseNum = 1;
    changeNum(button == counterButton(true));
    holdWait();
}

void ME_04_08_G001::holdWait() {
    // Each wait starts the next, so a held button repeats until stopHold kills the wait. At a
    // multiple of 5 the step becomes 5. Elsewhere counterPress takes one step and starts the next
    // wait, and the changeNum after it takes another. Holding up from 0 thus shows 1, 3, 5, 10,
    // 15, as far as maxNum allows.
    _hold = Tween::delayedCall(HOLD_WAIT, weakCallback(*this, [](G_& g, const rt::Args&) {
                                   auto button = g._pressed;
                                   if (!button) return;
                                   const bool up = button == g.counterButton(true);
                                   if (g.currentNum % 5 == 0) {
                                       g.increaseNum = 5;
                                       g.holdWait();
                                       g.changeNum(up);
                                       return;
                                   }
                                   g.counterPress(button);
                                   g.changeNum(up);
                               }));
}

void ME_04_08_G001::stopHold() {
    if (_hold) _hold->kill();
    _hold = nullptr;
}

void ME_04_08_G001::counterRelease(const rt::Ptr<rt::Clip>& button) {
    if (button) button->gotoAndStop(1);
    // Rolling out of one button must not end a hold on the other. The button's own frame is reset
    // in any case, but _pressed and the wait are left alone.
    if (button && _pressed && button != _pressed) return;
    _pressed = nullptr;
    stopHold();
}

void ME_04_08_G001::changeNum(bool up) {
    // The sum stays from 0 to maxNum, so pressing down at 0 leaves it at 0.
    currentNum = std::clamp(currentNum + (up ? increaseNum : -increaseNum), 0, maxNum);
    if (auto sum = clip("sum", clip("perimeter"))) setText(sum, std::to_string(currentNum));
    if (screenName() != "show") return;
    // On the show screen each step is counted, and its delayed call lets the button up and plans
    // the next press. The demonstration runs on by itself until the count reaches correctNum, then
    // hides the hand and pauses the game.
    ++showCurrentClickNum;
    Tween::delayedCall(PRESS_TIME, weakCallback(*this, [](G_& g, const rt::Args&) {
                           g.counterRelease(g.counterButton(true));
                           if (g.showCurrentClickNum < g.correctNum) {
                               Tween::delayedCall(PRESS_TIME, weakCallback(g, [](G_& g2, const rt::Args&) { g2.demonstratePress(); }));
                               return;
                           }
                           if (auto hand = g.mcHand ? g.mcHand : g.getHand()) hand->setVisible(false);
                           g.hideSpeech();
                           g.sendGamePauseEvent();
                       }));
}

// ---- drop rules

void ME_04_08_G001::onDragPress(const Item& item) {
    ModuleDragGame::onDragPress(item);
    const char side = item->mainMc()->name().front();
    // Both spots of the stick's direction are raised, not just its own: a top stick raises the top
    // and bottom spots.
    for (const char* spot : horizontal(side) ? std::array{"topSpot", "botSpot"} : std::array{"leftSpot", "rightSpot"})
        ModuleGame::raise(getChildByName(spot));
}

void ME_04_08_G001::onDragReleaseRight(const Item& item) {
    const std::string& name = item->mainMc()->name();
    const char side = name.front();
    // The right spot is not enough, as the length must fit too. For a 12 by 8 picture t12, b12, l8
    // and r8 pass, while l12 is refused even on the left spot. The refusal clears the spot and the
    // item first, so the side can be tried again.
    if (name.substr(1) != (horizontal(side) ? picWid : picHei)) {
        if (auto spot = item->finalObject()) spot->set("aAbove", rt::Value::null);
        item->setFinalObject(nullptr);
        onDragReleaseWrongErr(item);
        return;
    }
    ++dropNum;
    // The stick itself doesn't stay on the side: it goes back hidden to its origin, and the
    // picture's rule clip is shown in its place.
    item->mainMc()->setVisible(false);
    item->snapToTarget(rt::Value("origin"));
    if (auto r = rule(side)) r->setVisible(true);
    Func::removeShade();
}

void ME_04_08_G001::onDragReleaseErr(const Item& item) { onDragReleaseWrongErr(item); }

void ME_04_08_G001::onDragReleaseWrongErr(const Item& item) {
    item->snapToTarget(rt::Value("origin"));
    Func::removeShade();
}

// ---- the show screen

void ME_04_08_G001::demonstrateSide(std::size_t k) {
    auto hand = mcHand ? mcHand : getHand();
    if (k >= SIDES.size()) {
        hand->setVisible(false);
        if (auto c = speechClip("ME_04_08_003"))
            if (auto b = c->getChildByName("btnContinue")) b->setVisible(true);
        return;
    }
    const char side = SIDES[k];
    const auto item = stick(side + (horizontal(side) ? picWid : picHei));
    const auto r = rule(side);
    if (!item || !r) {
        demonstrateSide(k + 1);
        return;
    }
    const auto& mc = item->mainMc();
    hand->setVisible(true);
    ModuleGame::moveTo(hand, HAND_TIME, {mc->x() + mc->width() / 2, mc->y() + mc->height() / 2},
                       weakCallback(*this, [k, side](G_& g, const rt::Args&) {
                           // The stick, hand and rule are looked up again, as the callback carries
                           // only the side and its index.
                           const auto item2 = g.stick(side + (horizontal(side) ? g.picWid : g.picHei));
                           auto h = g.mcHand ? g.mcHand : g.getHand();
                           const auto r2 = g.rule(side);
                           if (!item2 || !r2) return;
                           const auto& s = item2->mainMc();
                           // The hand is raised after the stick so that it stays in front while
                           // both move.
                           ModuleGame::raise(s);
                           ModuleGame::raise(h);
                           const auto parent = s->parent();
                           // The rule sits inside the picture, so its origin is converted to the
                           // coordinates of the stick's parent. The hand aims at the same point
                           // plus half the stick's size, which keeps it on the stick's middle.
                           const rt::Point to = parent ? parent->globalToLocal(r2->localToGlobal({0, 0})) : rt::Point{};
                           ModuleGame::moveTo(s, HAND_TIME, to);
                           ModuleGame::moveTo(h, HAND_TIME, {to.x + s->width() / 2, to.y + s->height() / 2},
                                              weakCallback(g, [k, side](G_& g2, const rt::Args&) {
                                                  if (auto r3 = g2.rule(side)) r3->setVisible(true);
                                                  if (auto it = g2.stick(side + (horizontal(side) ? g2.picWid : g2.picHei)))
                                                      it->mainMc()->setVisible(false);
                                                  g2.demonstrateSide(k + 1);
                                              }));
                       }));
}

void ME_04_08_G001::demonstrateCount() {
    hideSpeech();
    auto hand = mcHand ? mcHand : getHand();
    hand->setVisible(true);
    ModuleGame::raise(hand);
    // The press count starts from 0 and correctNum is worked out before the first press, because
    // changeNum compares the two to decide when to stop. A 12 by 8 picture sets the limit at 40.
    correctNum = 2 * toInt(picWid) + 2 * toInt(picHei);
    showCurrentClickNum = 0;
    auto up = counterButton(true);
    if (!up) return;
    ModuleGame::moveTo(hand, HAND_TIME, centreOf(*up, *this), weakCallback(*this, [](G_& g, const rt::Args&) { g.demonstratePress(); }));
}

void ME_04_08_G001::demonstratePress() { counterPress(counterButton(true)); }

// ---- speeches

void ME_04_08_G001::hideSpeech() { ModuleGame::hideSpeech(*this); }

// Packs the arguments in the order speechOf is given them, with an empty value for a missing
// callback. byFirstId is applied here as well as in describe, so calls from this code choose the
// clip in the same way.
void ME_04_08_G001::showSpeech(const std::string& ids, bool sound, const rt::Callback& then, bool replay, const rt::Value& options) {
    ModuleGame::showSpeech(*this, ids,
                           byFirstId(ModuleGame::speechOf(rt::Args{rt::Value(ids), rt::Value(sound),
                                                                   then ? rt::Value(then) : rt::Value(), rt::Value(replay), options})));
}

}  // namespace lorvane::data::games
