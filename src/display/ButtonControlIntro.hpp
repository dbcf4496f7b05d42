#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// Intro (the game debug panel's "btnIntro"): the slide "intro". A game package run by itself gives it
/// a main hook.
class ButtonControlIntro : public ControlPanelButton {
    RT_OBJECT(ButtonControlIntro, ControlPanelButton)

protected:
    void action() override { goSlide("intro"); }
};

}  // namespace lorvane::display
