#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// The Help button's twin, shown in its place while Help is in its error state: every click on it is
/// passed on whole as a click on the control panel's Help button; its own hooks never run.
class ButtonControlHelp2 : public ControlPanelButton {
    RT_OBJECT(ButtonControlHelp2, ControlPanelButton)

protected:
    void onClickButton(const rt::Ptr<rt::Event>& event) override;
};

}  // namespace lorvane::display
