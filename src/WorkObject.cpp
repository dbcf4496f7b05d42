/*
 * Runs one item of a slide's flow on its target object and reports the end of it. start branches
 * on the type text; the speech, animation, game and static speech branches lead to onComplete,
 * directly or through callbacks and a timed wait, while the func branch only calls its function.
 * Callbacks handed to buttons, sounds and games come from step and hold the item weakly, so gc
 * turns late ones into no-ops. Each item has at most one pending wait, and a shared list of
 * waiting items lets them all be paused and resumed together.
 */
#include "src/WorkObject.hpp"

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

#include "runtime/core/Error.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/WorkFlow.hpp"
#include "src/WorkFlowType.hpp"
#include "src/display/SubTitle.hpp"
#include "src/events/GameEvent.hpp"
#include "src/events/WorkFlowEvent.hpp"
#include "src/media/Audio.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/Delay.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Member.hpp"
#include "src/utils/SlideControl.hpp"
#include "src/utils/TextSplit.hpp"

namespace lorvane {
namespace {

using utils::Func;
using utils::Member;
using utils::speechIds;

rt::Ptr<rt::Object> controlPanel() { return Global::controlPanelSlot().get(); }

/// The module root's `sAudioReplay` with the replay names.
void showAudioReplay(const std::string& names) {
    if (const auto& root = Global::module()) Member::call(root, "sAudioReplay", {names});
}

}  // namespace

// A param that is not a dict becomes an empty one, so every attribute then counts as missing and
// takes its default.
WorkObject::WorkObject(rt::Value obj, std::string type, rt::Value param)
    : _obj(std::move(obj)), _type(std::move(type)), _param(param.isDict() ? std::move(param) : rt::Value::dict()) {}

// Only the timer is dropped here; detaching listeners and removing the object from its parent is
// left to gc, which the owner has to call.
WorkObject::~WorkObject() { cancelWait(); }

void WorkObject::describe(rt::ClassBuilder<WorkObject>& b) {
    b.property("obj", [](WorkObject& o) { return o.obj(); })
        .property("type", [](WorkObject& o) { return rt::Value(o.type()); })
        .property("param", [](WorkObject& o) { return o.param(); })
        .property("workflow", [](WorkObject& o) { return rt::Value(o.workflow()); })
        .property("isSendEvent", [](WorkObject& o) { return o.isSendEvent; },
                  [](WorkObject& o, const rt::Value& v) { o.isSendEvent = v.toBool(); })
        .property("callback", [](WorkObject& o) { return o.callback; },
                  [](WorkObject& o, const rt::Value& v) { o.callback = v; })
        .method("start", [](WorkObject& o, const rt::Args&) { o.start(); return rt::Value(); })
        .method("onComplete", [](WorkObject& o, const rt::Args&) { o.onComplete(); return rt::Value(); })
        .method("gc", [](WorkObject& o, const rt::Args&) { o.gc(); return rt::Value(); });
}

rt::Ptr<rt::DisplayObject> WorkObject::display() const { return _obj.as<rt::DisplayObject>(); }

// Missing and empty attributes both give empty text; use hasAttribute where the difference
// matters.
std::string WorkObject::attribute(std::string_view name) const {
    return hasAttribute(name) ? _param.asDict().get(name).toString() : std::string();
}

// A nil value counts as missing. The isDict test also covers the time after gc, when the parameter
// set is nil.
bool WorkObject::hasAttribute(std::string_view name) const {
    return _param.isDict() && _param.asDict().has(name) && !_param.asDict().get(name).isNil();
}

// The fallback applies only to a missing attribute: with a fallback of true, hideAfter="1" still
// gives false, because only the text "true" counts.
bool WorkObject::flag(std::string_view name, bool fallback) const {
    return hasAttribute(name) ? WorkFlow::bl(_param.asDict().get(name)) : fallback;
}

// The weak pointer keeps a button or game that stores the callback from keeping the item alive.
// The item must already be owned by a shared pointer, so this cannot be used in the constructor.
rt::Callback WorkObject::step(void (WorkObject::*fn)()) {
    std::weak_ptr<WorkObject> self = std::static_pointer_cast<WorkObject>(shared_from_this());
    return rt::Callback::from([self, fn] {
        if (auto item = self.lock(); item && !item->_cleaned) ((*item).*fn)();
    });
}

namespace {

/// The items that have a wait pending, and whether the app is inactive.
std::vector<std::weak_ptr<WorkObject>>& waitingItems() {
    static std::vector<std::weak_ptr<WorkObject>> items;
    return items;
}
// While this is set, a new wait is recorded but gets no timer until resumeWaits.
bool waitsPaused = false;

}  // namespace

// Replaces any wait the item already has, so only the latest step runs. The item is first erased
// from the list, along with dead and finished entries, so that it is not listed twice.
void WorkObject::wait(double ms, void (WorkObject::*fn)()) {
    cancelWait();
    _waitStep = fn;
    _waitLeft = ms;
    auto& items = waitingItems();
    std::erase_if(items, [this](const std::weak_ptr<WorkObject>& entry) {
        auto item = entry.lock();
        return !item || item.get() == this || item->_cleaned || !item->_waitStep;
    });
    items.push_back(std::static_pointer_cast<WorkObject>(shared_from_this()));
    if (!waitsPaused) scheduleWait();
}

void WorkObject::scheduleWait() {
    // The due time is kept so that pauseWait can work out how much is left.
    _waitDue = rt::Loop::main().now() + _waitLeft;
    std::weak_ptr<WorkObject> self = std::static_pointer_cast<WorkObject>(shared_from_this());
    _wait = rt::Loop::main().schedule(_waitLeft, [self] {
        auto item = self.lock();
        if (!item || item->_cleaned) return;
        // Handle and step are cleared before the step runs, because the step may call wait again
        // and that new wait must not be wiped.
        item->_wait = 0;
        if (auto fn = std::exchange(item->_waitStep, nullptr)) ((*item).*fn)();
    });
}

// Keeps the step and stores the remaining time: a 500 ms wait paused after 200 ms resumes with 300
// ms. Overdue waits are held at 0, and without a timer the stored time stays as it is.
void WorkObject::pauseWait() {
    if (!_wait) return;
    _waitLeft = std::max(0.0, _waitDue - rt::Loop::main().now());
    rt::Loop::main().cancel(_wait);
    _wait = 0;
}

// Unlike pauseWait this also forgets the step, which is how the list clean-up and resumeWaits
// recognise an entry that no longer waits.
void WorkObject::cancelWait() {
    if (_wait) rt::Loop::main().cancel(_wait);
    _wait = 0;
    _waitStep = nullptr;
}

void WorkObject::pauseWaits() {
    // Set first, so that a wait started from here on is only recorded.
    waitsPaused = true;
    auto& items = waitingItems();
    std::erase_if(items, [](const std::weak_ptr<WorkObject>& entry) {
        auto item = entry.lock();
        return !item || item->_cleaned || !item->_waitStep;
    });
    for (const auto& entry : items)
        if (auto item = entry.lock()) item->pauseWait();
}

void WorkObject::resumeWaits() {
    // Clears the flag before the loop, so waits started while resuming get a timer at once;
    // without a preceding pause nothing happens.
    if (!std::exchange(waitsPaused, false)) return;
    // A copy: a wait that falls due at once may start another item's wait.
    const auto items = std::exchange(waitingItems(), {});
    for (const auto& entry : items) {
        auto item = entry.lock();
        if (!item || item->_cleaned || !item->_waitStep) continue;
        waitingItems().push_back(item);
        // An item that started a new wait during this loop already has a timer; scheduling again
        // would overwrite its handle and the first timer could no longer be cancelled.
        if (!item->_wait) item->scheduleWait();
    }
}

// ---- running

void WorkObject::start() {
    if (_cleaned) return;
    auto flow = workflow();
    // Only items of the flow the hub currently holds refresh the slide information; items run
    // outside it leave it alone.
    if (flow && flow == Global::workFlowSlot().made()) {
        if (const auto& information = Global::slideInformationSlot().made()) {
            auto control = Global::slideControl();
            Member::call(information, "refresh",
                         {_param, (control ? control->getCurrentSlideName() : std::string()) + " : " + attribute("name")});
        }
    }
    if (_type == WorkFlowType::SPEECH) startSpeech();
    else if (_type == WorkFlowType::ANIMATION) startAnimation();
    else if (_type == WorkFlowType::FUNC) startFunc();
    else if (_type == WorkFlowType::GAME) startGame();
    else if (_type == WorkFlowType::STATIC_SPEECH) startStaticSpeech();
    else throw rt::Error("Wrong type.");
}

// Sending the event takes precedence: with isSendEvent set the callback is not run, even when the
// flow is gone. The event can start the next item inside this call, so callers finish their own
// changes first.
void WorkObject::onComplete() {
    if (_cleaned) return;
    if (isSendEvent) {
        if (auto flow = workflow()) flow->dispatchEvent(rt::make<events::WorkFlowEvent>(events::WorkFlowEvent::WORKFLOW_PART_FINISH));
    } else if (callback.isCallback() || callback.isDict()) {
        Func::runFunc(callback);
    }
}

// ---- speech

void WorkObject::startSpeech() {
    auto clip = display();
    if (!clip) return;
    bool delayDisplay = flag("delayDisplay", true);
    _sound = flag("sound", true);
    // play overrides both other flags: "true" means delayed and with sound, any other text means
    // shown at once and silent.
    if (hasAttribute("play")) delayDisplay = _sound = flag("play", false);
    if (delayDisplay) {
        wait(SPEECH_DISPLAY_DELAY, &WorkObject::startSpeechShown);
        return;
    }
    clip->setVisible(true);
    beginSpeech(_sound);
}

// Wait steps take no arguments, so the sound choice made in startSpeech comes through the _sound
// field.
void WorkObject::startSpeechShown() {
    if (auto clip = display()) clip->setVisible(true);
    beginSpeech(_sound);
}

// Decides what ends the speech: a click when the clip has a btnContinue, else the karaoke when
// sound is on and a "txt" field exists, else nothing is waited for and it finishes at once.
void WorkObject::beginSpeech(bool sound) {
    auto clip = std::dynamic_pointer_cast<rt::Container>(display());
    if (!clip) return;
    Member::callPart(controlPanel(), "btnAudioReplay", "hide");
    const rt::Value audioField = clip->fields().get("audio");
    const bool hasAudio = clip->fields().has("audio") && !audioField.isNil();
    const std::string replayNames = hasAudio && !audioField.toString().empty() ? audioField.toString() : clip->name();
    auto button = std::dynamic_pointer_cast<rt::Object>(clip->getChildByName("btnContinue"));
    // Made once and shared by button and karaoke, also when the item is started again.
    if (!_finishSpeech) _finishSpeech = step(&WorkObject::finishSpeech);
    if (!button) {
        if (attribute("showAudioReplay") == "true") showAudioReplay(replayNames);
    } else if (button->get("clickFunc").isNil()) {
        // A click function that is already there is kept, and in that case the replay is not
        // offered here either.
        button->set("clickFunc", _finishSpeech);
        showAudioReplay(replayNames);
    }
    if (sound) {
        auto karaoke = Global::speechKaraoke();
        auto txt = std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("txt"));
        if (karaoke && txt) {
            // With a button the karaoke gets no end callback, so the end of the sound does not
            // finish the speech before the click.
            karaoke->setUpSpeech(txt, clip->getChildByName("txtHit"), speechIds(hasAudio ? audioField.toString() : clip->name()),
                                 button ? rt::Value() : rt::Value(_finishSpeech));
            karaoke->replay();
            return;
        }
    }
    if (!button) finishSpeech();
}

// Stops the sound and puts the button away, then leaves hiding and completion to endSpeech. A
// second click during the delay restarts the wait, so the item still completes once.
void WorkObject::finishSpeech() {
    if (_cleaned) return;
    auto clip = std::dynamic_pointer_cast<rt::Container>(display());
    if (!clip) return;
    if (auto karaoke = Global::speechKaraoke()) karaoke->clear();
    if (attribute("showAudioReplay") == "true") showAudioReplay(clip->name());
    const bool hideAfter = flag("hideAfter", true);
    auto audio = Global::audio();
    if (auto button = clip->getChildByName("btnContinue")) {
        Member::call(button, "hide");
        // A button without a hide member of its own is made invisible directly.
        if (!button->has("hide")) button->setVisible(false);
        if (hideAfter && audio) audio->stopAllAudio();
    } else if (audio) {
        audio->stopAllAudio();
    }
    const double delay = hasAttribute("hideAfterDelay") ? _param.asDict().get("hideAfterDelay").toNumber() : 0;
    if (attribute("name") == "clickBtnBelow") {
        if (auto go = std::dynamic_pointer_cast<rt::Clip>(Member::object(controlPanel(), "btnGo"))) {
            // The jump comes before the lookup of "fla", since a clip's children can differ from
            // frame to frame.
            go->gotoAndStop("_flash");
            if (auto fla = std::dynamic_pointer_cast<rt::Clip>(go->getChildByName("fla"))) Func::playAnimation(fla, 1);
        }
    }
    // Even a zero or negative delay goes through wait, so a pause or gc can still hold back the
    // completion.
    wait(delay > 0 ? delay : 0, &WorkObject::endSpeech);
}

void WorkObject::endSpeech() {
    auto clip = display();
    if (!clip) return;
    if (flag("hideAfter", true)) {
        Member::callPart(controlPanel(), "btnAudioReplay", "hide");
        clip->setVisible(false);
    } else {
        clip->setVisible(true);
    }
    // Comes after the visibility change, because the next item may start in here and show the same
    // clip.
    onComplete();
}

// ---- animation

void WorkObject::startAnimation() {
    auto object = display();
    if (!object) return;
    bool play = flag("play", true);
    // goLabel wins over play, even over play="true".
    if (hasAttribute("goLabel")) play = false;
    const bool isReturn = flag("isReturn", false);
    if (hasAttribute("showStaticSpeech")) {
        if (auto sub = Global::subTitle()) sub->showSub(rt::Value::dict({{"name", attribute("showStaticSpeech")}}));
    }
    auto clip = std::dynamic_pointer_cast<rt::Clip>(object);
    auto finish = step(&WorkObject::finishAnimation);
    // A one-frame clip with an "eyes" child has nothing to play through, so it finishes at once.
    if (clip && clip->totalFrames() == 1 && clip->getChildByName("eyes")) {
        clip->setVisible(true);
        finishAnimation();
    } else if (clip && play) {
        // With isReturn the flow moves on while the clip is handled: the clip gets an empty
        // callback and finishAnimation is called directly, so completion is reported once.
        // hideAfter is then applied right away too.
        utils::Delay::handleClip(clip, isReturn ? rt::Callback() : finish);
        if (isReturn) finishAnimation();
    } else if (clip && hasAttribute("goLabel")) {
        utils::Delay::handleClip(clip, isReturn ? rt::Callback() : finish, attribute("goLabel"), true);
        if (isReturn) finishAnimation();
    } else {
        object->setVisible(true);
        finishAnimation();
    }
}

void WorkObject::finishAnimation() {
    if (_cleaned) return;
    auto object = display();
    if (!object) return;
    object->setVisible(!flag("hideAfter", true));
    if (hasAttribute("showGame") && Global::module()) {
        if (auto shown = Global::module()->getChildByName(attribute("showGame"))) shown->setVisible(true);
    }
    // The avatar of the slide's first game takes the object's place, which hides the object even
    // with hideAfter="false".
    if (attribute("changeAvatar") == "true") {
        auto flow = workflow();
        if (auto game = flow ? flow->firstGameObject() : nullptr) {
            if (auto avatar = game->get("avatar").as<rt::DisplayObject>()) {
                avatar->setVisible(true);
                object->setVisible(false);
            }
        }
    }
    onComplete();
}

// ---- func

void WorkObject::startFunc() {
    // There is no onComplete in this branch: the flow stays on the item until something else
    // reports the finish, such as the flow's next.
    if (!_obj.isCallback()) return;
    const std::string param = attribute("param");
    if (!param.empty()) _obj.asCallback()({param});
    else _obj.asCallback()();
}

// ---- game

void WorkObject::startGame() {
    auto game = _obj.as<rt::EventDispatcher>();
    if (!game) return;
    // Both callbacks are kept in fields because removing a listener later needs the same callback
    // that was added.
    if (!_gameFinish) _gameFinish = step(&WorkObject::onGameFinish);
    if (!_gamePause) _gamePause = step(&WorkObject::onComplete);
    // Listening starts before the game is set going, so an event sent during its start call is not
    // missed.
    game->addEventListener(events::GameEvent::GAME_FINISH, _gameFinish);
    // A pause also completes the item. This listener stays on until gc, whereas the finish
    // listener is removed by onGameFinish.
    game->addEventListener(events::GameEvent::GAME_PAUSE, _gamePause);
    auto view = display();
    if (flag("showMode", false)) {
        if (view) view->setVisible(true);
        // In show mode a named exec method goes first; without one, the screen name "intro" or
        // "show" picks the init call, and for other names the game is only made visible.
        const std::string exec = attribute("exec");
        const std::string screen = game->get("screenName").toString();
        if (!exec.empty()) game->call(exec);
        else if (screen == "intro") Member::call(game, "introInit");
        else if (screen == "show") Member::call(game, "showInit");
    } else if (game->has("isStart")) {
        if (view) view->setVisible(true);
        game->call("isStart");
    }
}

void WorkObject::onGameFinish() {
    auto game = _obj.as<rt::EventDispatcher>();
    if (game) game->removeEventListener(events::GameEvent::GAME_FINISH, _gameFinish);
    // Removal comes before the completion, so the game is off the module when the next item
    // starts.
    if (flag("gameEndRemove", false)) Func::removeModuleItem(display());
    onComplete();
}

// ---- static speech

void WorkObject::startStaticSpeech() {
    auto sub = _obj.as<display::SubTitle>();
    if (!sub) return;
    sub->start();
    sub->nextTitle();
    // With isReturn the item finishes straight after the first title; otherwise the subtitle's
    // endFunc reports the end.
    if (flag("isReturn", false)) finishStaticSpeech();
    else sub->endFunc = step(&WorkObject::finishStaticSpeech);
}

void WorkObject::finishStaticSpeech() {
    if (_cleaned) return;
    auto sub = _obj.as<display::SubTitle>();
    if (!sub) return;
    sub->setVisible(!flag("hideAfter", true));
    // Cleared before onComplete, as the next item may set its own endFunc on the same subtitle.
    sub->endFunc = rt::Value();
    onComplete();
}

// ---- clean-up

void WorkObject::gc() {
    if (_cleaned) return;
    // Set before anything else, so callbacks triggered by the object's own gc below find the item
    // cleaned and do nothing. A second call returns early.
    _cleaned = true;
    cancelWait();
    auto object = _obj.as<rt::Object>();
    if (auto source = std::dynamic_pointer_cast<rt::EventDispatcher>(object)) {
        if (_gameFinish) source->removeEventListener(events::GameEvent::GAME_FINISH, _gameFinish);
        if (_gamePause) source->removeEventListener(events::GameEvent::GAME_PAUSE, _gamePause);
    }
    if (object && object->has("gc")) object->call("gc");
    // The target of a func item is never taken off the display list; other display objects leave
    // their parent.
    if (_type != WorkFlowType::FUNC) {
        if (auto view = std::dynamic_pointer_cast<rt::DisplayObject>(object); view && view->parent())
            view->parent()->removeChild(view);
    }
    _obj = rt::Value();
    _type.clear();
    _param = rt::Value();
    _workflow.reset();
}

}  // namespace lorvane
