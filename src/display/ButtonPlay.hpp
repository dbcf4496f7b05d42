#pragma once
#include "src/display/CallbackButton.hpp"

namespace lorvane::display {

/// The record panel family's play button: its click runs only `onClickFunc1`. The record panel's
/// own play control is a plain clip of four frames instead.
class ButtonPlay : public CallbackButton {
    RT_OBJECT(ButtonPlay, CallbackButton)
};

}  // namespace lorvane::display
