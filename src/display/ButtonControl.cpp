/*
 * Adds three replaceable click hooks and a label format to the base button. A click first runs the
 * base steps, `onClickFunc` and any touch-screen roll-out included, then the virtual
 * `handleClick`, where subclasses put their default action. The hooks therefore run after a tap
 * has already ended the over.
 */
#include "src/display/ButtonControl.hpp"

#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::display {

using utils::Debug;
using utils::Func;

void ButtonControl::describe(rt::ClassBuilder<ButtonControl>& b) {
    b.property("clickBeforeFunc", [](ButtonControl& o) { return o.clickBeforeFunc(); },
               [](ButtonControl& o, const rt::Value& v) { o.setClickBeforeFunc(v); })
        .property("clickFunc", [](ButtonControl& o) { return o.clickFunc(); },
                  [](ButtonControl& o, const rt::Value& v) { o.setClickFunc(v); })
        .property("clickAfterFunc", [](ButtonControl& o) { return o.clickAfterFunc(); },
                  [](ButtonControl& o, const rt::Value& v) { o.setClickAfterFunc(v); })
        .method("gc", [](ButtonControl& o, const rt::Args&) { o.gc(); return rt::Value(); });
}

void ButtonControl::onCreate() {
    ButtonBase::onCreate();
    // The label is optional: a missing "txt", or one that is no text field, is skipped.
    if (auto label = std::dynamic_pointer_cast<rt::TextField>(getChildByName("txt"))) {
        rt::TextFormat format;
        format.font = Global::FONT_DEFAULT;
        format.bold = true;
        format.align = rt::TextAlign::Center;
        label->setTextFormat(format);
    }
}

void ButtonControl::gc() {
    _clickBeforeFunc = rt::Value();
    _clickFunc = rt::Value();
    _clickAfterFunc = rt::Value();
}

void ButtonControl::onClickButton(const rt::Ptr<rt::Event>& event) {
    ButtonBase::onClickButton(event);
    Debug::traceX(name(), "on handleClick.");
    handleClick(event);
}

void ButtonControl::handleClick(const rt::Ptr<rt::Event>&) {
    // Each is read when its turn comes (a callback may take the button over or give it back), and run
    // from a copy, since it may clear its own field.
    Func::runFunc(rt::Value(_clickBeforeFunc));
    // If the before hook calls `gc`, this field and the next are nil by now and neither hook runs;
    // if it sets a new main hook, that one runs in this same click.
    Func::runFunc(rt::Value(_clickFunc));
    Func::runFunc(rt::Value(_clickAfterFunc));
}

}  // namespace lorvane::display
