/*
 * Chooses at each click between the function set by the owner and a default close.
 */
#include "src/display/CloseBtn.hpp"

#include "src/utils/Func.hpp"

namespace lorvane::display {

void CloseBtn::describe(rt::ClassBuilder<CloseBtn>& b) {
    // A value that is no callback becomes an empty one, which brings the default close back.
    b.property("onClickFunc1", [](CloseBtn&) { return rt::Value(); },
               [](CloseBtn& c, const rt::Value& v) { c.setOnClickFunc1(v.isCallback() ? v.asCallback() : rt::Callback()); });
}

void CloseBtn::onClickButton(const rt::Ptr<rt::Event>& event) {
    if (_onClick) {
        _onClick({rt::Value(event)});
        return;
    }
    if (auto holder = parent()) holder->setVisible(false);
    utils::Func::removeShade();
}

}  // namespace lorvane::display
