#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// The exit overlay's Exit button ("btnExit" of `ExitShow`): without a main hook it runs its before
/// hook, hides the overlay and leaves the module as the hosting mode asks (`Func::handleExit`).
class ExitShowExit : public ControlPanelButton {
    RT_OBJECT(ExitShowExit, ControlPanelButton)

protected:
    void defaultAction(const rt::Ptr<rt::Event>& event) override;
};

}  // namespace lorvane::display
