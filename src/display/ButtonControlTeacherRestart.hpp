#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// The teacher panel's Restart ("btnTeacherRestart"): the module again from slide 1, without a count.
class ButtonControlTeacherRestart : public ControlPanelButton {
    RT_OBJECT(ButtonControlTeacherRestart, ControlPanelButton)

protected:
    void action() override { restart(); }
};

}  // namespace lorvane::display
