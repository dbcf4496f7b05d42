/*
 * Turns pointer events into frame changes and script callbacks for an editor-drawn button.
 * `onCreate` sets the flags and registers listeners that lead to the virtual `on...Button`
 * methods, where subclasses step in. Until the first frame event sets `_ready`, enabling or
 * disabling changes flags but not the frame. A click on a touch screen also dispatches a roll-out,
 * and two flags steer it: `_sendingTapOut` lets it through a disabled button, `_tapEndedOver`
 * drops the real one that follows.
 */
#include "src/display/ButtonBase.hpp"

#include "runtime/event/MouseEvent.hpp"
#include "src/Global.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::display {

using utils::Func;

namespace {

/// A listener of this button's events that runs `hook` while the button lives.
template <class Hook>
rt::Callback buttonListener(ButtonBase& button, Hook hook) {
    // Held weakly because the button keeps its own listeners: a strong capture would form a cycle
    // and the button would never be freed. `weak_from_this` needs an owning pointer, so this works
    // from `onCreate` but not from a constructor.
    std::weak_ptr<rt::Object> weak = button.weak_from_this();
    return rt::Callback([weak, hook](const rt::Args& args) -> rt::Value {
        auto self = std::static_pointer_cast<ButtonBase>(weak.lock());
        if (self) hook(*self, args.empty() ? nullptr : args[0].as<rt::Event>());
        return {};
    });
}

/// The same for the input layer's pointer events, which a disabled button ignores altogether (the
/// input layer still sends the out of an over that began before the button was disabled).
template <class Hook>
rt::Callback pointerListener(ButtonBase& button, Hook hook) {
    return buttonListener(button, [hook](ButtonBase& b, const rt::Ptr<rt::Event>& e) {
        if (b.enabled() || b.sendingTapOut()) hook(b, e);
    });
}

}  // namespace

void ButtonBase::describe(rt::ClassBuilder<ButtonBase>& b) {
    const auto none = [](ButtonBase&) { return rt::Value(); };
    b.property("onOverFunc", none, [](ButtonBase& o, const rt::Value& v) { o.setOnOverFunc(v); })
        .property("onOutFunc", none, [](ButtonBase& o, const rt::Value& v) { o.setOnOutFunc(v); })
        .property("onClickFunc", [](ButtonBase& o) { return o.onClickFunc(); },
                  [](ButtonBase& o, const rt::Value& v) { o.setOnClickFunc(v); })
        .property("buttonEnabled", none, [](ButtonBase& o, const rt::Value& v) { o.setButtonEnabled(v.toBool()); })
        .method("show", [](ButtonBase& o, const rt::Args&) { o.show(); return rt::Value(); })
        .method("hide", [](ButtonBase& o, const rt::Args&) { o.hide(); return rt::Value(); })
        .method("enable", [](ButtonBase& o, const rt::Args&) { o.enable(); return rt::Value(); })
        .method("disable", [](ButtonBase& o, const rt::Args&) { o.disable(); return rt::Value(); });
}

void ButtonBase::onCreate() {
    Clip::onCreate();
    setMouseChildren(false);
    _ready = false;
    // With `_ready` still false this sets the flags and leaves the timeline alone; `onFirstFrame`
    // picks the frame.
    enable();
    if (auto hit = std::dynamic_pointer_cast<rt::Container>(getChildByName(HIT))) {
        setHitArea(hit);
        hit->setVisible(false);
    }
    // Kept in a member so that `onFirstFrame` can remove this same callback. It is no
    // `pointerListener`, so a button disabled before its first frame still becomes ready.
    _onEnterFrame = buttonListener(*this, [](ButtonBase& b, const rt::Ptr<rt::Event>&) { b.onFirstFrame(); });
    addEventListener(rt::Event::ENTER_FRAME, _onEnterFrame);
    addEventListener(rt::MouseEvent::ROLL_OVER, pointerListener(*this, [](ButtonBase& b, const rt::Ptr<rt::Event>& e) {
                         b._tapEndedOver = false;
                         b.onRollOverButton(e);
                     }));
    addEventListener(rt::MouseEvent::ROLL_OUT, pointerListener(*this, [](ButtonBase& b, const rt::Ptr<rt::Event>& e) {
                         // Over, tap, finger lifted: the tap's own out runs the callback, then the
                         // lifted finger's out stops here. A second click without a new over sends
                         // an out that stops here too.
                         if (b._tapEndedOver) return;
                         b.onRollOutButton(e);
                     }));
    addEventListener(rt::MouseEvent::CLICK, pointerListener(*this, [](ButtonBase& b, const rt::Ptr<rt::Event>& e) {
                         b.onClickButton(e);
                     }));
}

void ButtonBase::onFirstFrame() {
    _ready = true;
    showUp();
    removeEventListener(rt::Event::ENTER_FRAME, _onEnterFrame);
}

void ButtonBase::showUp() {
    if (totalFrames() == 1) gotoAndStop(1);
    else gotoAndStop(UP);
}

void ButtonBase::setButtonEnabled(bool enabled) {
    setUseHandCursor(enabled);
    setButtonMode(enabled);
    setEnabled(enabled);
    setMouseEnabled(enabled);
    // Also takes a highlighted button from "_over" back to "_up", even when the enabled state does
    // not change.
    if (_ready) showUp();
}

void ButtonBase::onRollOverButton(const rt::Ptr<rt::Event>&) {
    gotoAndStop(OVER);
    // Looked up after the jump, since `t` may exist only on the over frame. The stop sits on its
    // last frame, so a clip of 12 frames halts on 12 instead of looping.
    if (auto t = std::dynamic_pointer_cast<rt::Clip>(getChildByName("t")))
        t->setFrameAction(t->totalFrames(), [](rt::Clip& c) { c.stop(); });
    Func::runFunc(_overFunc);
}

void ButtonBase::onRollOutButton(const rt::Ptr<rt::Event>&) { Func::runFunc(_outFunc); }

void ButtonBase::onClickButton(const rt::Ptr<rt::Event>&) {
    Func::runFunc(_clickFunc);
    if (!Global::touchType()) return;
    // The button's own out: it runs even when the click callback disabled the button.
    _sendingTapOut = true;
    // The destructor clears the flag even when a listener throws; otherwise a disabled button
    // would go on taking pointer events.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_sendingTapOut};
    dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::ROLL_OUT, false));
    // Set only after the dispatch: set earlier, it would make the roll-out listener drop the
    // button's own out.
    _tapEndedOver = true;
    showUp();
}

}  // namespace lorvane::display
