#pragma once
#include "src/display/CallbackButton.hpp"

namespace lorvane::display {

/// The record panel's button that starts a recording: its click runs only `onClickFunc1`.
class ButtonRecord : public CallbackButton {
    RT_OBJECT(ButtonRecord, CallbackButton)
};

}  // namespace lorvane::display
