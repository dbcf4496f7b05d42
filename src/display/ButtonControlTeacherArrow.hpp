#pragma once
#include "runtime/display/Clip.hpp"
#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

/// The arrow of the older teacher panel: a click runs its main hook only (no before or after hook, no
/// action of its own). Its children "ArrowDown" and "ArrowUp" show which way the panel will move.
class ButtonControlTeacherArrow : public ControlPanelButton {
    RT_OBJECT(ButtonControlTeacherArrow, ControlPanelButton)

public:
    static void describe(rt::ClassBuilder<ButtonControlTeacherArrow>& b);
    void onCreate() override;
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& ArrowDown() const { return _down; }
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& ArrowUp() const { return _up; }

protected:
    void handleClick(const rt::Ptr<rt::Event>& event) override;

private:
    rt::Ptr<rt::DisplayObject> _down;
    rt::Ptr<rt::DisplayObject> _up;
};

}  // namespace lorvane::display
