/*
 * Installs, on creation, a click function that hides the button's holder.
 */
#include "src/display/ButtonDesClose.hpp"

namespace lorvane::display {

void ButtonDesClose::onCreate() {
    ButtonBase::onCreate();
    // Held weakly: the button keeps this function, and a strong pointer back to itself could keep
    // it from being freed.
    std::weak_ptr<rt::Object> self = weak_from_this();
    setOnClickFunc(rt::Value(rt::Callback::from([self] {
        auto button = std::static_pointer_cast<ButtonDesClose>(self.lock());
        if (!button) return;
        if (auto holder = button->parent()) holder->setVisible(false);
    })));
}

}  // namespace lorvane::display
