#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// The teacher panel's Back ("btnTeacherBack"): the previous slide; hidden at module start.
class ButtonControlTeacherBack : public ControlPanelButton {
    RT_OBJECT(ButtonControlTeacherBack, ControlPanelButton)

protected:
    void action() override { goBack(); }
};

}  // namespace lorvane::display
