/*
 * Runs the clock of a timed game and the referee overlay that starts or repeats that game. A
 * showing goes from `start` or `end` through `show`, the slide-in and `say` to the karaoke, whose
 * completion calls `waitClick` and so opens the referee to taps. A tap reaches `controlClick`,
 * which starts the per-frame `tick` and picks the action from the state that `setState` stored on
 * the control. `_timer` is also the on/off switch: when `onCreate` finds no clock clip, the
 * showings return at once.
 */
#include "src/data/symbols/RefereeStopwatch.hpp"

#include <cmath>

#include "runtime/event/Event.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "src/Global.hpp"
#include "src/WorkFlow.hpp"
#include "src/data/games/GamePanel.hpp"
#include "src/data/games/GameRoot.hpp"
#include "src/text/FillText.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/MemberCallback.hpp"

namespace lorvane::data::symbols {

RefereeStopwatch::RefereeStopwatch() = default;

RefereeStopwatch::~RefereeStopwatch() = default;

void RefereeStopwatch::describe(rt::ClassBuilder<RefereeStopwatch>& b) {
    using R = RefereeStopwatch;
    // A `say` without an argument counts as "Start".
    const auto state = [](const rt::Args& a) { return a.empty() ? rt::Value(START) : a[0]; };
    b.property("timer", [](R& r) { return rt::Value(r.timer()); })
        .property("game", [](R& r) { return rt::Value(r.game()); })
        .property("startTime", [](R& r) { return rt::Value(r.startTime()); })
        .property("passTime", [](R& r) { return rt::Value(r.passTime()); })
        .method("start", [](R& r, const rt::Args& a) {
            // Without an argument the game is null; the later tap then takes the mask away and
            // starts nothing.
            return r.start(a.empty() ? nullptr : a[0].as<games::GameRoot>()), rt::Value();
        })
        .method("end", [](R& r, const rt::Args&) { return r.end(), rt::Value(); })
        .method("say", [state](R& r, const rt::Args& a) { return r.say(state(a)), rt::Value(); })
        .method("waitClick", [](R& r, const rt::Args&) { return r.waitClick(), rt::Value(); })
        .method("startFunc", [](R& r, const rt::Args&) { return r.startFunc(), rt::Value(); })
        .method("resetFunc", [](R& r, const rt::Args&) { return r.resetFunc(), rt::Value(); })
        .method("startInit", [](R& r, const rt::Args&) { return r.startInit(), rt::Value(); })
        .method("resetInit", [](R& r, const rt::Args&) { return r.resetInit(), rt::Value(); })
        .method("stopTimer", [](R& r, const rt::Args&) { return r.stopTimer(), rt::Value(); });
}

void RefereeStopwatch::onCreate() {
    RefereeBase::onCreate();
    _timer = std::dynamic_pointer_cast<rt::Clip>(getChildByName("timer"));
    // Leaves before any callback or listener exists, so a stopwatch without a clock never reacts
    // to its control.
    if (!_timer) return;
    // `fieldOf` passes a null clip through as a null field, so a missing control is simply skipped
    // here.
    for (const auto& field : {fieldOf(_timer), topicTxt(), fieldOf(control())})
        if (field) field->setAntiAliasType(rt::TextField::AntiAliasType::Normal);
    if (auto bubble = topic()) {
        bubble->setMouseEnabled(false);
        bubble->setMouseChildren(false);
    }
    // Kept as a member because `stopTimer` must hand `removeEventListener` the same callback that
    // `controlClick` added.
    _onFrame = utils::memberCallback(*this, &RefereeStopwatch::tick);
    _onOver = utils::memberCallback(*this, &RefereeStopwatch::controlOver);
    _onOut = utils::memberCallback(*this, &RefereeStopwatch::controlOut);
    _onClick = utils::memberCallback(*this, &RefereeStopwatch::controlClick);
    if (auto button = control()) {
        button->setMouseEnabled(true);
        // The text field inside must not become the pointer's target: the control as a whole is
        // the button.
        button->setMouseChildren(false);
        button->setButtonMode(true);
        button->setUseHandCursor(true);
        button->addEventListener(rt::MouseEvent::MOUSE_OVER, _onOver);
        button->addEventListener(rt::MouseEvent::MOUSE_OUT, _onOut);
        button->addEventListener(rt::MouseEvent::CLICK, _onClick);
    }
    makeKaraoke(FIRST_TEXT);
}

// Looked up on each call instead of being kept, so callers must be ready for null: there may be no
// referee, or no clip of that name in it.
rt::Ptr<rt::Clip> RefereeStopwatch::control() const {
    return referee() ? std::dynamic_pointer_cast<rt::Clip>(referee()->getChildByName("control")) : nullptr;
}

rt::Ptr<rt::TextField> RefereeStopwatch::fieldOf(const rt::Ptr<rt::Clip>& clip) {
    return clip ? std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("txt")) : nullptr;
}

// Pads to three digits and spaces them out: 42 gives "42", then "042", then "0 4 2". A negative
// count is shown as zero.
std::string RefereeStopwatch::clockText(int seconds) {
    const std::string digits = std::to_string(std::max(0, seconds));
    // Must come before the padding: with four digits the unsigned `3 - digits.size()` would wrap
    // round to a huge length.
    if (seconds >= 1000) return digits;
    const std::string padded = std::string(3 - digits.size(), '0') + digits;
    return std::string{padded[0], ' ', padded[1], ' ', padded[2]};
}

// ---- the showings

void RefereeStopwatch::start(const rt::Ptr<games::GameRoot>& game) {
    if (!_timer) return;
    // The qualified call reaches the base's version; a plain `show` would enter this class's
    // override with an empty state.
    RefereeBase::show({});
    _game = game;
    show(rt::Value(START));
}

void RefereeStopwatch::end() {
    if (!_timer) return;
    // Held in a local across the base's `show` and stored again afterwards, so the game to repeat
    // survives whatever that call does to `_game`.
    auto game = _game;
    RefereeBase::show({});
    _game = game;
    show(rt::Value(RESET));
}

void RefereeStopwatch::show(const rt::Value& state) {
    if (!_timer || !referee()) return;
    resetReferee(state.toString());
    if (_karaokeObj) _karaokeObj->clear();
    referee()->setX(START_X);
    referee()->setY(0);
    setVisible(true);
    referee()->setVisible(true);
    // The referee stays deaf to the pointer while it slides and reads; `waitClick` lifts this.
    referee()->setMouseEnabled(false);
    referee()->setMouseChildren(false);
    // Set before the slide so the bubble and the control already carry the right text as they come
    // in. `say` sets it once more because it can also be called on its own.
    setState(state.toString());
    // A weak pointer, so a slide still under way does not keep the stopwatch alive; if it is gone
    // by the end, nothing is read.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    slideInReferee(START_X, [weak, state] {
        if (auto self = std::static_pointer_cast<RefereeStopwatch>(weak.lock())) self->say(state);
    });
}

void RefereeStopwatch::say(const rt::Value& state) {
    if (!_timer) return;
    setState(state.toString());
    if (_karaokeObj) _karaokeObj->replay();
    else waitClick();
}

// The "param" field written here is what `controlClick` reads back. A state other than the two
// known ones changes only the control, not the bubble or the clock.
void RefereeStopwatch::setState(const std::string& state) {
    if (auto button = control()) {
        if (auto field = fieldOf(button)) field->setText(state);
        button->fields().set("param", state);
    }
    if (state == START) startInit();
    else if (state == RESET) resetInit();
}

void RefereeStopwatch::startInit() {
    setTopicId(START_TEXT);
    pointKaraokeAt(START_TEXT);
    if (auto clock = fieldOf(_timer)) clock->setText(clockText(0));
}

// Keeps the current topic id and leaves the clock alone, so the time of the finished game stays
// readable.
void RefereeStopwatch::resetInit() { pointKaraokeAt(topicId()); }

void RefereeStopwatch::pointKaraokeAt(const std::string& id) {
    auto field = topicTxt();
    // Past this check the bubble has a field, so `makeKaraoke` leaves a usable karaoke and the
    // calls below need no null test.
    if (!field) return;
    text::FillText::fill(rt::Value(id), field);
    makeKaraoke(id);
    _karaokeObj->setId({id});
    // The reading ends by restoring the field: to the text just filled, not to an earlier one.
    _karaokeObj->setOriginHtmlText(field->htmlText());
    // Set on every pass, since the karaoke may have just been made anew.
    _karaokeObj->setOnComplete(rt::Value(utils::memberCallback(*this, &RefereeStopwatch::waitClick)));
}

void RefereeStopwatch::makeKaraoke(const std::string& id) {
    // A slide change removes every karaoke for good: the stopwatch, kept for the run, makes its own
    // again.
    if (auto field = topicTxt(); field && (!_karaokeObj || _karaokeObj->isRemove()))
        _karaokeObj = rt::make<text::TextKaraoke>(rt::Value(id), field, rt::Value::dict({{"fill", "no"}, {"click", "no"}}));
}

// Both flags are needed: the control is a child of the referee and gets no taps while the
// referee's children are shut off.
void RefereeStopwatch::waitClick() {
    if (!referee()) return;
    referee()->setMouseEnabled(true);
    referee()->setMouseChildren(true);
}

// ---- the control

void RefereeStopwatch::controlOver() {
    if (auto field = fieldOf(control())) field->setTextColor(OVER_COLOR);
}

void RefereeStopwatch::controlOut() {
    if (auto field = fieldOf(control())) field->setTextColor(OUT_COLOR);
}

void RefereeStopwatch::controlClick() {
    auto button = control();
    if (!button) return;
    referee()->setVisible(false);
    // Taken before the frame listener is added, so the first `tick` already measures from this
    // tap.
    _startTime = static_cast<double>(Global::getTimer());
    _passTime = 0;
    addEventListener(rt::Event::ENTER_FRAME, _onFrame);
    const std::string state = button->fields().get("param").toString();
    if (state == START) startFunc();
    else if (state == RESET) resetFunc();
}

void RefereeStopwatch::tick() {
    // Whole seconds, rounded down: a tap at 5000 ms and a frame at 12999 ms give 7.999, so 7,
    // shown as "0 0 7".
    _passTime = static_cast<int>(std::floor((static_cast<double>(Global::getTimer()) - _startTime) / 1000));
    if (auto clock = fieldOf(_timer)) clock->setText(clockText(_passTime));
}

void RefereeStopwatch::startFunc() {
    remove_bg_mask();
    if (_game) _game->start();
}

void RefereeStopwatch::resetFunc() {
    for (const char* button : {"btnNext", "btnReplay"})
        if (auto found = games::GamePanel::child(button)) found->call("hide");
    // Done before the game check, so the mask comes off even when there is no game to repeat.
    remove_bg_mask();
    if (!_game) return;
    // The cast gives null when the slot holds no `WorkFlow`, and the index is then left alone. A
    // game with `wfIndex` 4 sets it to 5.
    if (auto flow = std::dynamic_pointer_cast<WorkFlow>(Global::workFlowSlot().made()))
        flow->setIndex(static_cast<int>(_game->wfIndex()) + 1);
    // The local pointer keeps the game alive and reachable for `start`, even if `init` leads to
    // `_game` being reset.
    const auto game = _game;
    game->init();
    game->start();
}

// Touches neither `_passTime` nor the clock's text, so the last time stays on show.
void RefereeStopwatch::stopTimer() {
    resetReferee("");
    removeEventListener(rt::Event::ENTER_FRAME, _onFrame);
}

void RefereeStopwatch::gc() {
    if (!_timer) return;
    _game.reset();
    stopTimer();
    RefereeBase::gc();
}

}  // namespace lorvane::data::symbols
