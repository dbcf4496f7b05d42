/*
 * Stores whatever value is set and checks at click time whether it is a function; scripts reading
 * `onClickFunc1` get an empty value.
 */
#include "src/display/ButtonMultiChoice.hpp"

namespace lorvane::display {

void ButtonMultiChoice::describe(rt::ClassBuilder<ButtonMultiChoice>& b) {
    b.property("onClickFunc1", [](ButtonMultiChoice&) { return rt::Value(); },
               [](ButtonMultiChoice& o, const rt::Value& v) { o.setOnClickFunc1(v); });
}

void ButtonMultiChoice::onClickButton(const rt::Ptr<rt::Event>& event) {
    if (_onClick.isCallback()) _onClick.asCallback()({rt::Value(event)});
}

}  // namespace lorvane::display
