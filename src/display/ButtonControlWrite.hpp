#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// Write (student panel "btnWrite"): the slide "write"; hidden at module start when there is none.
class ButtonControlWrite : public ControlPanelButton {
    RT_OBJECT(ButtonControlWrite, ControlPanelButton)

protected:
    void action() override { goSlide("write"); }
};

}  // namespace lorvane::display
