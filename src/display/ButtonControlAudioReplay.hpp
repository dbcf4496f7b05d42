#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// Audio replay (student panel "btnAudioReplay"): reads the last speech again, the shared karaoke
/// (`Global::speechKaraoke()`) replayed without its completion callback, so the work flow does not move
/// on. Hidden at every slide change and when a speech item starts; the flow function `sAudioReplay`
/// and games show it and may give it a main hook.
class ButtonControlAudioReplay : public ControlPanelButton {
    RT_OBJECT(ButtonControlAudioReplay, ControlPanelButton)

public:
    static void describe(rt::ClassBuilder<ButtonControlAudioReplay>& b);

    /// The sound names of the speech to replay: only stored (a list, or none).
    rt::Value audioName;

protected:
    void action() override;
};

}  // namespace lorvane::display
