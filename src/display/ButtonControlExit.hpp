#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// Exit (student panel "btnExit"): opens the exit overlay, or, while the control panel's
/// `directlyExit` is set, clicks the overlay's Exit button at once (the module is left without asking).
class ButtonControlExit : public ControlPanelButton {
    RT_OBJECT(ButtonControlExit, ControlPanelButton)

protected:
    void action() override;
};

}  // namespace lorvane::display
