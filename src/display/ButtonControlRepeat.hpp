#pragma once
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// Repeat (student panel "btnRepeat"): plays its stored sounds again as one effect sequence, with
/// the module root's input blocked by the shared shade while they play; it shows itself again
/// afterwards only while a game runs (the control panel's `inGame`).
///
///     panel->btnRepeat()->setAudio(rt::Value::list({"NO_02_01_010", "NO_02_01_011"}), afterHook);
class ButtonControlRepeat : public ControlPanelButton {
    RT_OBJECT(ButtonControlRepeat, ControlPanelButton)

public:
    static void describe(rt::ClassBuilder<ButtonControlRepeat>& b);
    void onCreate() override;

    /// Stores a sound name or list of names, makes `after` the after hook and shows the button.
    void setAudio(const rt::Value& sounds, const rt::Value& after = {});
    [[nodiscard]] const rt::Value& audio() const { return _audio; }
    /// Hooks cleared, then hidden.
    void gc() override;

protected:
    /// Hides itself, puts up the shade, runs the before hook and plays the sounds; when they have
    /// played: the after hook, the shade taken down, shown again while in game.
    void defaultAction(const rt::Ptr<rt::Event>& event) override;

private:
    void played();

    rt::Value _audio;
    rt::Callback _onPlayed;
};

}  // namespace lorvane::display
