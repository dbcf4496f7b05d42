#pragma once
#include "runtime/display/Clip.hpp"
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// Next (student panel "btnNext"): the next slide. Never shown on the last slide; while it is hidden
/// its disabled image, the sibling "btnNextDisable", shows. Becoming visible marks the current slide as
/// seen on the control panel and starts its attention animation `up_mc` (a child clip of the art),
/// which pauses while the pointer is over the button; `autoShow` shows it without the animation.
///
///     panel->btnNext()->show();       // at a game's end: pulses
///     panel->btnNext()->autoShow();   // on a slide seen before: still
class ButtonControlNext : public ControlPanelButton {
    RT_OBJECT(ButtonControlNext, ControlPanelButton)

public:
    static void describe(rt::ClassBuilder<ButtonControlNext>& b);
    void onCreate() override;

    /// A change of visibility turns the attention on and restarts `up_mc`; becoming visible marks the
    /// slide as seen.
    void setVisible(bool visible) override;
    /// Visible, the disabled image hidden; nothing on the last slide.
    void show() override;
    /// Hidden, the disabled image shown.
    void hide() override;
    /// `show` without the attention animation.
    void autoShow();
    /// Hooks cleared, then `hide`.
    void gc() override;

    /// The attention clip: the art's child "up_mc", else an empty clip of its own.
    [[nodiscard]] rt::Ptr<rt::Clip> upMc() const;
    [[nodiscard]] bool attention() const { return _attention; }

protected:
    void action() override { goNext(); }
    void onRollOverButton(const rt::Ptr<rt::Event>& event) override;
    void onRollOutButton(const rt::Ptr<rt::Event>& event) override;

private:
    rt::Ptr<rt::Clip> _ownUpMc;
    bool _attention = false;
};

}  // namespace lorvane::display
