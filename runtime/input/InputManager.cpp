/*
 * Turns reported mouse, finger and key input into events on display objects. Mouse moves and
 * touch-point moves share one path: moveTo stores the position and hit-tests it, setOver sends the
 * out, roll and over events, and send builds and dispatches each one. Presses, releases and wheel
 * turns first catch up through moveTo when the pointer is not already at their point. Objects are
 * remembered weakly, so one that is destroyed drops out by itself. _testedRevision records the
 * display state of the last hit test and tells the exit-frame check whether another is due.
 */
#include "runtime/input/InputManager.hpp"

#include <algorithm>

#include "runtime/core/Trace.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/KeyboardEvent.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/event/TextEvent.hpp"
#include "runtime/event/TouchEvent.hpp"
#include "runtime/input/HitTester.hpp"
#include "runtime/input/Mouse.hpp"
#include "runtime/input/Multitouch.hpp"
#include "runtime/time/Loop.hpp"

namespace rt {

namespace {

constexpr InputManager::Modifiers NONE{};
constexpr double DOUBLE_CLICK_MS = 500;
constexpr unsigned TAB = 9;

// Both tables share one struct, so shared code can pick a name by role. The initialisers are
// positional and all of one type: a swapped pair would still compile and send the wrong event.
const auto& namesOf(bool touch) {
    static const struct {
        const char *over, *out, *rollOver, *rollOut, *down, *up, *move, *click;
    } mouse{MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT,
            MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::MOUSE_MOVE, MouseEvent::CLICK},
        finger{TouchEvent::TOUCH_OVER, TouchEvent::TOUCH_OUT, TouchEvent::TOUCH_ROLL_OVER, TouchEvent::TOUCH_ROLL_OUT,
               TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_END, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_TAP};
    return touch ? finger : mouse;
}

// The object and its ancestors, innermost first.
std::vector<Ptr<DisplayObject>> chainOf(const Ptr<DisplayObject>& o) {
    // Holds owning pointers, so the objects outlive listeners that take them off the display while
    // the chain is being walked. A null object gives an empty chain.
    std::vector<Ptr<DisplayObject>> chain;
    for (Ptr<DisplayObject> p = o; p; p = p->parent()) chain.push_back(p);
    return chain;
}

bool contains(const std::vector<Ptr<DisplayObject>>& chain, const DisplayObject* o) {
    return std::any_of(chain.begin(), chain.end(), [o](const auto& p) { return p.get() == o; });
}

bool showsHand(const DisplayObject& o) {
    const auto* c = dynamic_cast<const Container*>(&o);
    return c && c->buttonMode() && c->useHandCursor() && c->enabled();
}

bool onStage(const Ptr<DisplayObject>& o, const Stage* stage) {
    return o && o->stage().get() == stage;
}

}  // namespace

InputManager::InputManager(const Ptr<Stage>& stage) : _stage(stage) {
    // Something put over a still pointer ends its over: tested again after each changed frame.
    _onExitFrame = Callback::from([this] {
        if (_testedRevision != displayRevision()) refresh();
    });
    _frameConnection = stage->addEventListener(Event::EXIT_FRAME, _onExitFrame);
    // Nothing changed since the last test: its exit-frame notice does nothing (the stage's other frame
    // notices count for themselves).
    const Stage* raw = stage.get();
    // The test captures a raw pointer because a Ptr would keep the stage alive for as long as the
    // test is stored.
    FrameBroadcast::setIdleTest(stage, [this, raw] {
        return _testedRevision == displayRevision() && !raw->hasEventListener(Event::ENTER_FRAME) &&
               !raw->hasEventListener(Event::FRAME_CONSTRUCTED);
    });
}

// Both callbacks capture this, so they are detached before the members go. A stage that is already
// gone needs no clearing.
InputManager::~InputManager() {
    _frameConnection.disconnect();
    if (auto stage = _stage.lock()) FrameBroadcast::setIdleTest(stage, nullptr);
}

namespace {

// The stage is weak, so being listed here does not keep it alive; the manager is owned by the
// entry.
struct Registered {
    std::weak_ptr<Stage> stage;
    std::unique_ptr<InputManager> input;
};

std::vector<Registered>& registry() {
    static std::vector<Registered> list;
    return list;
}

}  // namespace

InputManager& InputManager::of(const Ptr<Stage>& stage) {
    auto& list = registry();
    // Managers of dead stages are dropped at each lookup. The manager itself sits on the heap, so
    // a returned reference survives the list growing or shifting, until its own entry is erased.
    std::erase_if(list, [](const Registered& r) { return r.stage.expired(); });
    for (auto& r : list)
        if (r.stage.lock() == stage) return *r.input;
    list.push_back({stage, std::make_unique<InputManager>(stage)});
    return *list.back().input;
}

// Ends the life of the manager that of() returned for this stage, so references to it must not be
// used afterwards. Entries whose stage has died go too.
void InputManager::release(const Stage& stage) {
    std::erase_if(registry(), [&](const Registered& r) {
        auto s = r.stage.lock();
        return !s || s.get() == &stage;
    });
}

Ptr<DisplayObject> InputManager::targetAt(const Point& p) const {
    auto stage = _stage.lock();
    return stage ? HitTester::targetAt(*stage, p) : nullptr;
}

void InputManager::send(const Pointer& p, const char* type, const Ptr<DisplayObject>& target, Modifiers m,
                        const Ptr<DisplayObject>& related, bool bubbles, int delta) {
    if (!target) return;
    // Local to the object the event is sent to: a roll event sent to an ancestor carries
    // coordinates in that ancestor's space, not in the space of the innermost object.
    const Point local = target->globalToLocal(p.position);
    bool update = false;
    if (p.touch) {
        auto e = make<TouchEvent>(type, bubbles);
        e->touchPointID = p.id;
        e->isPrimaryTouchPoint = p.primary;
        e->localX = local.x;
        e->localY = local.y;
        e->stageX = p.position.x;
        e->stageY = p.position.y;
        e->relatedObject = related;
        guard([&] { target->dispatchEvent(e); });
        // Read after the dispatch, since it is the listeners that ask for the update.
        update = e->updateRequested();
    } else {
        auto e = make<MouseEvent>(type, bubbles);
        e->localX = local.x;
        e->localY = local.y;
        e->stageX = p.position.x;
        e->stageY = p.position.y;
        e->buttonDown = p.down;
        e->ctrlKey = m.ctrl;
        e->altKey = m.alt;
        e->shiftKey = m.shift;
        e->delta = delta;
        e->relatedObject = related;
        guard([&] { target->dispatchEvent(e); });
        update = e->updateRequested();
    }
    if (update)
        if (auto stage = _stage.lock()) stage->updateAfterEvent();
}

// Moves a pointer from one object to another. Going from button A to button B in the same panel
// sends out and roll-out to A, then over and roll-over to B; the panel is in both chains and gets
// no roll event.
void InputManager::setOver(Pointer& p, const Ptr<DisplayObject>& now, Modifiers m) {
    auto old = p.over.lock();
    if (old == now) return;
    // Stored before any event goes out, so a listener that asks for the object under the pointer,
    // or causes another hit test, already meets the new one.
    p.over = now;
    const auto& names = namesOf(p.touch);
    // Both chains are taken before the first event, so listeners that move objects about cannot
    // change who is told of this crossing.
    const auto oldChain = chainOf(old), newChain = chainOf(now);
    if (old) {
        send(p, names.out, old, m, now);
        for (const auto& o : oldChain) {
            // The first shared ancestor ends the walk, as everything above it is shared too.
            if (contains(newChain, o.get())) break;
            // Roll events do not bubble: each object left or entered gets its own.
            send(p, names.rollOut, o, m, now, false);
        }
    }
    if (now) {
        send(p, names.over, now, m, old);
        std::vector<Ptr<DisplayObject>> entered;
        for (const auto& o : newChain) {
            if (contains(oldChain, o.get())) break;
            entered.push_back(o);
        }
        // The list was gathered innermost first; walking it backwards tells the outer containers
        // before what they hold.
        for (auto it = entered.rbegin(); it != entered.rend(); ++it) send(p, names.rollOver, *it, m, old, false);
    }
    // Button states and the cursor follow the mouse alone. The first finger reaches them through
    // the mouse calls made for it.
    if (p.touch) return;
    std::vector<Ptr<DisplayObject>> affected = oldChain;
    affected.insert(affected.end(), newChain.begin(), newChain.end());
    updateButtons(affected);
    updateCursor();
}

// Works from _mouse as it stands, so callers change over, down and pressed first. An object may be
// listed twice, because a state is set only when it differs.
void InputManager::updateButtons(const std::vector<Ptr<DisplayObject>>& affected) {
    const auto overChain = chainOf(_mouse.over.lock());
    const auto pressedChain = chainOf(_mouse.pressed.lock());
    for (const auto& o : affected) {
        auto* clip = dynamic_cast<Clip*>(o.get());
        if (!clip || !clip->buttonMode() || !clip->enabled()) continue;
        const bool over = contains(overChain, clip);
        const bool pressed = _mouse.down && contains(pressedChain, clip);
        // A button pressed and then dragged off shows Up; dragging back on with the button still
        // held shows Down again, since pressed is kept until the release.
        const auto state = !over ? Clip::ButtonState::Up : pressed ? Clip::ButtonState::Down : Clip::ButtonState::Over;
        if (clip->buttonState() != state) guard([&] { clip->setButtonState(state); });
    }
}

void InputManager::updateCursor() {
    const auto over = _mouse.over.lock();
    const auto chain = chainOf(over);
    // One hand-showing container anywhere in the chain is enough; otherwise the object itself is
    // asked about the exact point.
    const bool hand = std::any_of(chain.begin(), chain.end(), [](const auto& o) { return showsHand(*o); }) ||
                      (over && over->handCursorAt(over->globalToLocal(_mouse.position)));
    Mouse::setCursor(hand ? Mouse::Cursor::Hand : Mouse::Cursor::Arrow);
}

void InputManager::moveTo(Pointer& p, const Point& at, Modifiers m, bool sendMove) {
    p.position = at;
    p.inside = true;
    if (!p.touch) Stage::setPointerPosition(at);
    // Taken before the hit test and the listeners: if one of them changes the display, the
    // revisions differ at the next exit frame and refresh runs.
    _testedRevision = displayRevision();
    auto target = targetAt(at);
    setOver(p, target, m);
    // The cursor may change within one object too (over a field's link).
    if (!p.touch) updateCursor();
    if (sendMove) send(p, namesOf(p.touch).move, target, m);
}

void InputManager::mouseMove(const Point& p, Modifiers m) { moveTo(_mouse, p, m, true); }

void InputManager::mouseDown(const Point& p, Modifiers m) {
    // A press may arrive with no move before it. With the pointer last at 10,10, a press at 50,50
    // first sends the over and move events for 50,50.
    if (p != _mouse.position || !_mouse.inside) moveTo(_mouse, p, m, true);
    // Tested afresh, because listeners of the move may have changed what lies here.
    auto target = targetAt(p);
    // Set before the events, so that mouseDown reports buttonDown as true.
    _mouse.down = true;
    _mouse.pressed = target;
    if (auto stage = _stage.lock()) {
        stage->setFocusByKeyboard(false);
        // Pressing the bare stage clears the focus, and keyTarget then falls back to the stage.
        // The focus changes before mouseDown is sent.
        guard([&] { stage->setFocus(target.get() == stage.get() ? nullptr : target); });
    }
    send(_mouse, MouseEvent::MOUSE_DOWN, target, m);
    updateButtons(chainOf(target));
}

void InputManager::mouseUp(const Point& p, Modifiers m) {
    if (p != _mouse.position || !_mouse.inside) moveTo(_mouse, p, m, true);
    auto target = targetAt(p);
    auto pressed = _mouse.pressed.lock();
    const bool wasDown = _mouse.down;
    // The press is copied and cleared first, so mouseUp reports buttonDown as false and listeners
    // meet a finished press.
    _mouse.down = false;
    _mouse.pressed.reset();
    send(_mouse, MouseEvent::MOUSE_UP, target, m);
    if (wasDown && pressed && pressed == target) {
        send(_mouse, MouseEvent::CLICK, target, m);
        const double now = Loop::main().now();
        // Clicks on one object at 1000 and 1400 ms make a double click. Forgetting the object then
        // means a third at 1700 starts a new pair instead of doubling again.
        if (_lastClicked.lock() == target && now - _lastClickAt <= DOUBLE_CLICK_MS) {
            send(_mouse, MouseEvent::DOUBLE_CLICK, target, m);
            _lastClicked.reset();
        } else {
            _lastClicked = target;
            _lastClickAt = now;
        }
    } else if (wasDown && pressed) {
        send(_mouse, MouseEvent::RELEASE_OUTSIDE, pressed, m);
    }
    auto affected = chainOf(target);
    const auto pressedChain = chainOf(pressed);
    affected.insert(affected.end(), pressedChain.begin(), pressedChain.end());
    updateButtons(affected);
}

void InputManager::mouseWheel(const Point& p, int delta, Modifiers m) {
    if (p != _mouse.position || !_mouse.inside) moveTo(_mouse, p, m, true);
    send(_mouse, MouseEvent::MOUSE_WHEEL, targetAt(p), m, nullptr, true, delta);
}

void InputManager::mouseLeave() {
    if (!_mouse.inside) return;
    // Makes a repeated leave do nothing. The down state and pressed object stay, so a later
    // release can still be matched to its press.
    _mouse.inside = false;
    setOver(_mouse, nullptr, NONE);
    if (auto stage = _stage.lock()) guard([&] { stage->dispatchEvent(Event::MOUSE_LEAVE); });
}

void InputManager::touchBegin(int id, const Point& p) {
    // Worked out before the new entry exists, as a Pointer starts out primary and would count
    // itself. If fingers 1 and 2 are down and 1 lifts, 2 stays secondary and the next new finger
    // becomes primary.
    const bool primary = std::none_of(_touches.begin(), _touches.end(), [](const auto& t) { return t.second.primary; });
    Pointer& finger = _touches[id];
    // An id that begins again without having ended starts clean, with no old over or pressed
    // object.
    finger = Pointer{};
    finger.touch = true;
    finger.id = id;
    finger.primary = primary;
    if (Multitouch::inputMode() == Multitouch::InputMode::TouchPoint) {
        // No touchMove is sent, since touchBegin follows; the target is then read back from over.
        moveTo(finger, p, NONE, false);
        auto target = finger.over.lock();
        finger.down = true;
        finger.pressed = target;
        send(finger, TouchEvent::TOUCH_BEGIN, target, NONE);
    } else {
        // The finger stays marked as not inside, so refresh passes over it.
        finger.position = p;
    }
    if (primary) mouseDown(p);
}

void InputManager::touchMove(int id, const Point& p) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return;
    Pointer& finger = it->second;
    // Read before any listener runs, so the mouse step does not go back to the map entry.
    const bool primary = finger.primary;
    if (Multitouch::inputMode() == Multitouch::InputMode::TouchPoint) moveTo(finger, p, NONE, true);
    else finger.position = p;
    if (primary) mouseMove(p);
}

void InputManager::touchEnd(int id, const Point& p) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return;
    // Works on a copy and erases the entry before any event, so a listener that starts a new touch
    // no longer finds this one counted.
    Pointer finger = it->second;
    _touches.erase(it);
    if (Multitouch::inputMode() == Multitouch::InputMode::TouchPoint) {
        finger.position = p;
        auto target = targetAt(p);
        // Catches up with the lifting point first, so touchEnd goes to an object that has had its
        // over.
        setOver(finger, target, NONE);
        auto pressed = finger.pressed.lock();
        finger.down = false;
        send(finger, TouchEvent::TOUCH_END, target, NONE);
        if (pressed && pressed == target) send(finger, TouchEvent::TOUCH_TAP, target, NONE);
        setOver(finger, nullptr, NONE);
    }
    if (finger.primary) {
        mouseUp(p);
        // A finger that leaves the glass is no longer over anything.
        _mouse.inside = false;
        // Sends the outs without the stage's mouseLeave. With inside false, the next press goes
        // through moveTo even at the same point and so gets its over again.
        setOver(_mouse, nullptr, NONE);
    }
}

Ptr<DisplayObject> InputManager::keyTarget() const {
    auto stage = _stage.lock();
    if (!stage) return nullptr;
    auto focus = stage->focus();
    // Focus left on an object that has since been taken off this stage is ignored, and the stage
    // gets the keys.
    return onStage(focus, stage.get()) ? focus : stage;
}

Ptr<KeyboardEvent> InputManager::sendKey(const char* type, unsigned keyCode, unsigned charCode, Modifiers m) {
    auto target = keyTarget();
    if (!target) return nullptr;
    auto e = make<KeyboardEvent>(type, true, true);
    e->keyCode = keyCode;
    e->charCode = charCode;
    e->ctrlKey = m.ctrl;
    e->altKey = m.alt;
    e->shiftKey = m.shift;
    guard([&] { target->dispatchEvent(e); });
    return e;
}

void InputManager::keyDown(unsigned keyCode, unsigned charCode, Modifiers m) {
    auto e = sendKey(KeyboardEvent::KEY_DOWN, keyCode, charCode, m);
    // The focus moves only after the listeners have run, so any of them can prevent it. Shift
    // steps backwards.
    if (e && keyCode == TAB && _tabFocus && !e->isDefaultPrevented()) moveFocus(m.shift ? -1 : 1);
}

void InputManager::keyUp(unsigned keyCode, unsigned charCode, Modifiers m) { sendKey(KeyboardEvent::KEY_UP, keyCode, charCode, m); }

void InputManager::textInput(const std::string& text) {
    auto target = keyTarget();
    if (!target || text.empty()) return;
    auto e = make<TextEvent>(TextEvent::TEXT_INPUT, true, true);
    e->text = text;
    guard([&] { target->dispatchEvent(e); });
}

namespace {

// Tab-enabled objects in drawing order: button-mode containers, and objects that say so ("tabEnabled").
void collectTabStops(const Ptr<DisplayObject>& o, std::vector<Ptr<DisplayObject>>& out) {
    if (!o->visible()) return;
    const auto* c = dynamic_cast<const Container*>(o.get());
    const Value flag = o->fields().get("tabEnabled");
    // A set flag overrides the default both ways: false skips an enabled button, true adds a plain
    // object or a disabled button.
    if (flag.isNil() ? (c && c->buttonMode() && c->enabled()) : flag.toBool()) out.push_back(o);
    // Checked after the object itself, so a container can be a stop while its contents are not.
    if (!c || !c->tabChildren()) return;
    for (const auto& child : c->children()) collectTabStops(child, out);
}

}  // namespace

void InputManager::moveFocus(int step) {
    auto stage = _stage.lock();
    if (!stage) return;
    std::vector<Ptr<DisplayObject>> stops;
    for (const auto& child : stage->children()) collectTabStops(child, stops);
    if (stops.empty()) return;
    const auto focus = stage->focus();
    auto it = std::find(stops.begin(), stops.end(), focus);
    // With no current stop, forward starts at -1 and lands on 0, while backward starts at 0 and
    // wraps to the last.
    int index = it == stops.end() ? (step > 0 ? -1 : 0) : static_cast<int>(it - stops.begin());
    // Adding the size keeps the remainder from going negative: of 4 stops, 0 - 1 + 4 gives 3, and
    // 3 + 1 + 4 gives 0.
    index = (index + step + static_cast<int>(stops.size())) % static_cast<int>(stops.size());
    stage->setFocusByKeyboard(true);
    guard([&] { stage->setFocus(stops[index]); });
}

void InputManager::refresh() {
    // Recorded before the events, so changes their listeners make are tested at a later frame. No
    // move event is sent from here, as the pointers themselves stood still.
    _testedRevision = displayRevision();
    if (_mouse.inside) setOver(_mouse, targetAt(_mouse.position), NONE);
    for (auto& [id, finger] : _touches)
        if (finger.inside) setOver(finger, targetAt(finger.position), NONE);
}

}  // namespace rt
