#pragma once
#include "src/display/CallbackButton.hpp"

namespace lorvane::display {

/// The confirm button of the app's dialogs: its click runs only `onClickFunc1`.
class OKButton : public CallbackButton {
    RT_OBJECT(OKButton, CallbackButton)
};

}  // namespace lorvane::display
