#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// Replay (student panel "btnReplay"): replays the slide from its first game item (the control
/// panel's `slideGameReplay`), then hides Next and itself. Counts "btnReplayPressed" on the screen.
class ButtonControlReplay : public ControlPanelButton {
    RT_OBJECT(ButtonControlReplay, ControlPanelButton)

public:
    /// Hooks cleared, then hidden.
    void gc() override;

protected:
    void countClick() override;
    void action() override;
};

}  // namespace lorvane::display
