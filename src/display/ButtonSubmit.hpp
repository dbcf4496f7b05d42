#pragma once
#include "src/display/CallbackButton.hpp"

namespace lorvane::display {

/// The record panel's button that stores the typed reflection: its click runs only `onClickFunc1`.
class ButtonSubmit : public CallbackButton {
    RT_OBJECT(ButtonSubmit, CallbackButton)
};

}  // namespace lorvane::display
