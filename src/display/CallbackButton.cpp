#include "src/display/CallbackButton.hpp"

#include "src/utils/Func.hpp"

namespace lorvane::display {

void CallbackButton::describe(rt::ClassBuilder<CallbackButton>& b) {
    b.property("onClickFunc1", [](CallbackButton&) { return rt::Value(); },
               [](CallbackButton& o, const rt::Value& v) { o.setOnClickFunc1(v); });
}

void CallbackButton::onClickButton(const rt::Ptr<rt::Event>& event) {
    // A copy: the function may set another one, or hand the button's owner over to somebody else.
    const rt::Value callback = _onClickFunc1;
    if (callback.isCallback()) callback.asCallback()({rt::Value(event)});
    else utils::Func::runFunc(callback);
}

}  // namespace lorvane::display
