#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// Start again (student panel "btnStartAgain"): the module again from slide 1 (the control panel's
/// `restartSlide`). Counts "btnStartAgainPressed" on the module, a count the restart keeps.
class ButtonControlStartAgain : public ControlPanelButton {
    RT_OBJECT(ButtonControlStartAgain, ControlPanelButton)

public:
    /// Hooks cleared, then hidden.
    void gc() override;

protected:
    void countClick() override;
    void action() override { restart(); }
};

}  // namespace lorvane::display
