#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// Show (student panel "btnShow"): the slide "show"; hidden at module start when there is none.
class ButtonControlShow : public ControlPanelButton {
    RT_OBJECT(ButtonControlShow, ControlPanelButton)

protected:
    void action() override { goSlide("show"); }
};

}  // namespace lorvane::display
