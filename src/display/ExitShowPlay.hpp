#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// The exit overlay's Play button ("btnPlay" of `ExitShow`): without a main hook it hides the overlay
/// and the lesson goes on.
class ExitShowPlay : public ControlPanelButton {
    RT_OBJECT(ExitShowPlay, ControlPanelButton)

protected:
    void defaultAction(const rt::Ptr<rt::Event>& event) override;
};

}  // namespace lorvane::display
