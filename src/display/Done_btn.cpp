/*
 * Drives a timeline button whose current frame label doubles as its state. Pointer listeners are
 * added once in `onCreate` and stay for good; enabling and disabling only switch pointer input and
 * jump to a frame. Hover and press frames go through `showState`, which leaves a disabled button
 * alone.
 */
#include "src/display/Done_btn.hpp"

#include "runtime/event/MouseEvent.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::display {

void Done_btn::describe(rt::ClassBuilder<Done_btn>& b) {
    b.property("clickFunc", [](Done_btn& d) { return d.clickFunc(); }, [](Done_btn& d, const rt::Value& v) { d.setClickFunc(v); })
        .method("checkButtonEnable", [](Done_btn& d, const rt::Args&) { return d.checkButtonEnable(), rt::Value(); })
        .method("checkButtonDisable", [](Done_btn& d, const rt::Args&) { return d.checkButtonDisable(), rt::Value(); })
        .method("show", [](Done_btn& d, const rt::Args&) { return d.show(), rt::Value(); })
        .method("hide", [](Done_btn& d, const rt::Args&) { return d.hide(), rt::Value(); });
}

void Done_btn::onCreate() {
    Clip::onCreate();
    using utils::weakCallback;
    // The callback is read at click time, so `setClickFunc` may replace it whenever needed.
    addEventListener(rt::MouseEvent::CLICK,
                     weakCallback(*this, [](Done_btn& d, const rt::Args&) { utils::Func::runFunc(d._clickFunc); }));
    addEventListener(rt::MouseEvent::MOUSE_OVER, weakCallback(*this, [](Done_btn& d, const rt::Args&) { d.showState(OVER); }));
    const auto up = weakCallback(*this, [](Done_btn& d, const rt::Args&) { d.showState(UP); });
    for (const char* type : {rt::MouseEvent::MOUSE_DOWN, rt::MouseEvent::MOUSE_UP, rt::MouseEvent::MOUSE_OUT})
        addEventListener(type, up);
    setMouseChildren(false);
    checkButtonEnable();
}

// Jumps to its frame directly, since `showState` refuses to leave "disable".
void Done_btn::checkButtonEnable() {
    setMouseEnabled(true);
    setButtonMode(true);
    setUseHandCursor(true);
    gotoAndStop(ENABLE);
    stop();
}

// Button mode stays on; without pointer input it has no effect until the button is enabled again.
void Done_btn::checkButtonDisable() {
    setMouseEnabled(false);
    setUseHandCursor(false);
    gotoAndStop(DISABLE);
    stop();
}

void Done_btn::showState(const char* label) {
    if (currentFrameLabel() == DISABLE || currentLabel() == DISABLE) return;
    // A label that is not on the timeline has no frame above 0, so no jump is tried.
    if (frameOfLabel(label) > 0) gotoAndStop(label);
}

}  // namespace lorvane::display
