#pragma once
#include "src/display/CallbackButton.hpp"

namespace lorvane::display {

/// The cancel button of the app's dialogs: its click runs only `onClickFunc1`.
class CancelButton : public CallbackButton {
    RT_OBJECT(CancelButton, CallbackButton)
};

}  // namespace lorvane::display
