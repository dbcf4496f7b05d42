#pragma once
#include "runtime/display/Clip.hpp"
#include "src/display/ExitShowExit.hpp"
#include "src/display/ExitShowPlay.hpp"

namespace lorvane::display {

/// The exit overlay (the control panel's "btnExitShow"): asks before the learner leaves the module.
/// `show` puts the panel's stage-wide `backMask` and then the overlay on top of the panel, freezes the
/// student and teacher panels and lets the overlay take the pointer; audio and the work flow go on.
/// Play (`btnPlay`) hides it again, Exit (`btnExit`) leaves the module.
class ExitShow : public rt::Clip {
    RT_OBJECT(ExitShow, rt::Clip)

public:
    static void describe(rt::ClassBuilder<ExitShow>& b);
    /// At (0, 0), hidden; takes its children by name, bare ones standing in for missing ones.
    void onCreate() override;

    void show();
    /// Hides `backMask`, unfreezes the panels and hides the overlay.
    void hide();
    /// Completes and removes any tween of the overlay.
    void gc();

    [[nodiscard]] const rt::Ptr<ExitShowPlay>& btnPlay() const { return _btnPlay; }
    [[nodiscard]] const rt::Ptr<ExitShowExit>& btnExit() const { return _btnExit; }
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& BG() const { return _bg; }

private:
    rt::Ptr<ExitShowPlay> _btnPlay;
    rt::Ptr<ExitShowExit> _btnExit;
    rt::Ptr<rt::DisplayObject> _bg;
};

}  // namespace lorvane::display
