/*
 * Shows and hides the overlay together with the control panel's mask and frozen state. `show` and
 * `hide` must be paired, because only `hide` lifts the freeze and the mask that `show` sets.
 * Without a control panel both change just the overlay itself.
 */
#include "src/display/ExitShow.hpp"

#include "src/display/ArtChild.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::display {

void ExitShow::describe(rt::ClassBuilder<ExitShow>& b) {
    b.property("btnPlay", [](ExitShow& o) { return rt::Value(o.btnPlay()); })
        .property("btnExit", [](ExitShow& o) { return rt::Value(o.btnExit()); })
        .property("BG", [](ExitShow& o) { return rt::Value(o.BG()); })
        .method("show", [](ExitShow& o, const rt::Args&) { o.show(); return rt::Value(); })
        .method("hide", [](ExitShow& o, const rt::Args&) { o.hide(); return rt::Value(); })
        .method("gc", [](ExitShow& o, const rt::Args&) { o.gc(); return rt::Value(); });
}

void ExitShow::onCreate() {
    Clip::onCreate();
    setX(0);
    setY(0);
    setVisible(false);
    _btnPlay = artChild<ExitShowPlay>(*this, "btnPlay");
    _btnExit = artChild<ExitShowExit>(*this, "btnExit");
    _bg = artPart(*this, "BG");
}

void ExitShow::show() {
    auto panel = ControlPanelButton::panel();
    if (panel) {
        const auto& mask = panel->backMask();
        // Adding a child again moves it to the top. The mask goes first and the overlay after it;
        // the other way round the mask would cover the overlay's buttons.
        panel->addChild(mask);
        mask->setVisible(true);
        // An overlay placed in some other container keeps its parent.
        if (parent() == panel) panel->addChild(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
        panel->freeze(true);
    }
    setVisible(true);
    setMouseEnabled(true);
    setMouseChildren(true);
}

void ExitShow::hide() {
    if (auto panel = ControlPanelButton::panel()) {
        panel->backMask()->setVisible(false);
        panel->freeze(false);
    }
    setVisible(false);
}

void ExitShow::gc() { utils::Tween::killTweensOf(std::static_pointer_cast<rt::Object>(shared_from_this()), true); }

}  // namespace lorvane::display
