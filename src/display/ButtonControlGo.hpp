#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// Go (student panel "btnGo"): the slide "go". Its frame "_flash", with the child clip `fla` playing, is
/// its attention state; the control panel puts it back on "_up" at every slide change.
class ButtonControlGo : public ControlPanelButton {
    RT_OBJECT(ButtonControlGo, ControlPanelButton)

protected:
    void action() override { goSlide("go"); }
};

}  // namespace lorvane::display
