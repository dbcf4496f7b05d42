#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// The teacher panel's Test ("btnTeacherTest"): the slide "act".
class ButtonControlTeacherTest : public ControlPanelButton {
    RT_OBJECT(ButtonControlTeacherTest, ControlPanelButton)

protected:
    void action() override { goAct(); }
};

}  // namespace lorvane::display
