#pragma once
#include "src/display/CallbackButton.hpp"

namespace lorvane::display {

/// The record panel's button that ends a recording or a playback: its click runs only `onClickFunc1`.
class ButtonStop : public CallbackButton {
    RT_OBJECT(ButtonStop, CallbackButton)
};

}  // namespace lorvane::display
