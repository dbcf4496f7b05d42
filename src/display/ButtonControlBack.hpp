#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// Back (student panel "btnBack"): the previous slide. While it is hidden its disabled image, the
/// sibling "btnBackDisable", shows; the control panel hides it on slide 0.
class ButtonControlBack : public ControlPanelButton {
    RT_OBJECT(ButtonControlBack, ControlPanelButton)

public:
    void show() override;
    void hide() override;

protected:
    void action() override { goBack(); }
};

}  // namespace lorvane::display
