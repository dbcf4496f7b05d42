#pragma once
#include <string>

#include "runtime/core/Ptr.hpp"
#include "src/display/ButtonControl.hpp"

namespace lorvane::display {

class ControlPanel;

/// The base of the control panel's buttons: one click contract for the whole family. A click first
/// makes the button's tracking count (whatever hooks are set); then, with a main hook (`clickFunc`),
/// the before, main and after hooks run and nothing else; without one the button's default action runs,
/// by default the before hook, `action` and the after hook.
///
///     class ButtonControlBack : public ControlPanelButton {
///         void action() override { panel()->goBackSlide(); }
///     };
///
/// The navigation helpers reach the hub's control panel (`Global::controlPanel()`), which does nothing
/// while no module root exists. Next and Back ignore a press while a slide change is under way (a
/// double tap moves one slide).
class ControlPanelButton : public ButtonControl {
    RT_OBJECT(ControlPanelButton, ButtonControl)

public:
    /// The hub's control panel, made on first read (null while the hub can not make one).
    [[nodiscard]] static rt::Ptr<ControlPanel> panel();
    /// Sends `button` a click as the pointer would (its own checks and counts apply).
    static void clickOn(const rt::Ptr<rt::DisplayObject>& button);

protected:
    /// The contract above; subclasses change `countClick`, `defaultAction` or `action`.
    void handleClick(const rt::Ptr<rt::Event>& event) override;
    /// The tracking count of a click; none by default.
    virtual void countClick() {}
    /// The click without a main hook: before hook, `action`, after hook.
    virtual void defaultAction(const rt::Ptr<rt::Event>& event);
    virtual void action() {}

    /// Runs a hook from a copy (a hook may clear its own field).
    static void run(const rt::Value& hook);
    // ---- the panel's entry points (each does nothing without a panel)
    static void goSlide(const std::string& name);
    static void goNext();
    static void goBack();
    /// True while the slide switching's change has not yet started the new slide's flow.
    [[nodiscard]] static bool slideChanging();
    static void goAct();
    static void restart();
    /// Shows or hides the sibling of that name (a disabled image beside the button), when there is one.
    void setSiblingVisible(std::string_view name, bool visible) const;
};

}  // namespace lorvane::display
