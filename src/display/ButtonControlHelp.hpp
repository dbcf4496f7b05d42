#pragma once
#include <string>

#include "src/display/ControlPanelButton.hpp"

namespace lorvane::display {

class ButtonControlHelp2;

/// Help (the control panel's "btnHelp") and its twin: the twin (`btnHelp2`, the sibling "btnHelp2" of
/// the art) stands in for Help while Help is in its error state. Showing the pair shows Help while
/// `statusClose` is true and the twin otherwise; `reset` and `errShow` switch between them, keeping the
/// pair shown or hidden. A click counts "btnHelpPressed" on the screen; without a main hook it shows the
/// help picture on top of the module root: a fade in over `showTime` seconds, a hold of `liveTime`
/// seconds and a fade out, with Help and Back hidden meanwhile. The picture is the module's own when the
/// common animations bring one (class `HELP_PICTURE` + module id in the package item "HelpPictures"),
/// else `backGround`, the art's child of that name.
///
///     help->reset();              // the normal button
///     help->show();
///     help->setClickFunc(cb);     // a game's own help instead of the picture
///     help->gc();                 // picture taken off, both hidden, hooks and the panel's arrHelpObj cleared
class ButtonControlHelp : public ControlPanelButton {
    RT_OBJECT(ButtonControlHelp, ControlPanelButton)

public:
    /// The common animations' item that holds the modules' help pictures, and their class prefix.
    static constexpr const char* HELP_PICTURES = "HelpPictures";
    static constexpr const char* HELP_PICTURE = "art.HelpPicture_";

    static void describe(rt::ClassBuilder<ButtonControlHelp>& b);
    void onCreate() override;

    /// True: the normal button is current; false (at first): the twin.
    [[nodiscard]] bool statusClose() const { return _statusClose; }
    /// The twin: the art's sibling "btnHelp2", else a bare one of its own that is never shown.
    [[nodiscard]] rt::Ptr<ButtonControlHelp2> btnHelp2() const;
    /// The help picture that shows: the module's own, else the art's (an empty container when the art
    /// has none).
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& backGround() const { return _backGround; }
    /// Seconds of each fade (0.5) and of the hold (5).
    double showTime = 0.5;
    double liveTime = 5;

    /// Showing shows the current one of the pair; hiding hides both.
    void setVisible(bool visible) override;
    /// Either of the pair shows.
    [[nodiscard]] bool pairVisible() const;
    /// The twin becomes current.
    void errShow();
    /// The normal button becomes current.
    void reset();
    /// Takes the help picture off the module root and stops its fades and hold.
    void clean();
    /// `clean`, both hidden, the control panel's `arrHelpObj` cleared, hooks cleared.
    void gc() override;

protected:
    void countClick() override;
    void defaultAction(const rt::Ptr<rt::Event>& event) override;

private:
    void setCurrent(bool statusClose);
    /// Makes the picture to show the current module's own, once per module.
    void takeModulePicture();
    void hold();
    void fadeOut();
    void finished();

    bool _statusClose = false;
    rt::Ptr<rt::DisplayObject> _backGround;
    rt::Ptr<rt::DisplayObject> _artPicture;
    /// The module whose picture `_backGround` is (none yet: empty).
    std::string _pictureOf;
    rt::Ptr<ButtonControlHelp2> _ownTwin;
    rt::Callback _onShown;
    rt::Callback _onHeld;
    rt::Callback _onHidden;
};

}  // namespace lorvane::display
