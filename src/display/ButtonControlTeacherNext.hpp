#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// The teacher panel's Next ("btnTeacherNext"): the next slide.
class ButtonControlTeacherNext : public ControlPanelButton {
    RT_OBJECT(ButtonControlTeacherNext, ControlPanelButton)

protected:
    void action() override { goNext(); }
};

}  // namespace lorvane::display
