#pragma once
#include "runtime/display/Clip.hpp"
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// The Volume button (the control panel's "btnVolume"): opens and closes the volume panel. While the
/// panel is open a click anywhere but on this button or on a part of the panel closes it. Its child
/// `vol` holds the icon `mu`: the sound icon on frame 1, the muted icon on frame 2. The button's click
/// replaces the base button's: no click callback, no click trace, no return to "_up" on touch screens.
class ButtonControlVolumn : public ControlPanelButton {
    RT_OBJECT(ButtonControlVolumn, ControlPanelButton)

public:
    static void describe(rt::ClassBuilder<ButtonControlVolumn>& b);
    void onCreate() override;

    /// The art's `vol` (an empty clip when missing).
    [[nodiscard]] const rt::Ptr<rt::Container>& vol() const { return _vol; }
    /// The icon on its muted (true) or sound frame.
    void showMuted(bool muted) const;

protected:
    void onClickButton(const rt::Ptr<rt::Event>& event) override;

private:
    void stageClicked(const rt::Ptr<rt::Event>& event);
    void setWatching(bool on);

    rt::Ptr<rt::Container> _vol;
    rt::Callback _onStageClick;
};

}  // namespace lorvane::display
