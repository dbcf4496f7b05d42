/*
 * Toggles the volume panel from the button and closes it on clicks elsewhere. Opening puts a click
 * listener on the stage through `setWatching`, and `stageClicked` sorts those clicks by the name
 * of the target and of its parent. `_onStageClick` is built once, so that adding and removing the
 * listener use the same callback.
 */
#include "src/display/ButtonControlVolumn.hpp"

#include "runtime/display/Stage.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "src/display/ArtChild.hpp"
#include "src/display/AudioPanel.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/utils/MemberCallback.hpp"

namespace lorvane::display {

void ButtonControlVolumn::describe(rt::ClassBuilder<ButtonControlVolumn>& b) {
    b.property("vol", [](ButtonControlVolumn& o) { return rt::Value(o.vol()); });
}

void ButtonControlVolumn::onCreate() {
    ControlPanelButton::onCreate();
    _vol = artChild<rt::Container>(*this, "vol");
    _onStageClick = utils::memberCallback(*this, &ButtonControlVolumn::stageClicked);
}

void ButtonControlVolumn::showMuted(bool muted) const {
    if (auto mu = std::dynamic_pointer_cast<rt::Clip>(_vol->getChildByName("mu"))) mu->gotoAndStop(muted ? 2 : 1);
}

void ButtonControlVolumn::onClickButton(const rt::Ptr<rt::Event>& event) {
    // A click callback set on the button takes over, and the toggle below is skipped.
    if (!clickFunc().isNil()) return ButtonControl::handleClick(event);
    auto p = panel();
    if (!p) return;
    const auto& audioPanel = p->audioPanel();
    if (audioPanel->visible()) {
        setWatching(false);
        audioPanel->setVisible(false);
    } else {
        setWatching(true);
        audioPanel->setVisible(true);
    }
}

void ButtonControlVolumn::setWatching(bool on) {
    auto stage = this->stage();
    if (!stage) return;
    if (on) stage->addEventListener(rt::MouseEvent::CLICK, _onStageClick);
    else stage->removeEventListener(rt::MouseEvent::CLICK, _onStageClick);
}

// Clicks on the button itself are left to `onClickButton`; closing here as well would undo an
// opening it has just made.
void ButtonControlVolumn::stageClicked(const rt::Ptr<rt::Event>& event) {
    auto target = event ? std::dynamic_pointer_cast<rt::DisplayObject>(event->target()) : nullptr;
    // A drawn part of the panel (a shape) leaves the panel itself as the target.
    if (target && (target->name() == "btnVolume" || target->name() == "audioPanel")) return;
    if (target)
        if (auto holder = target->parent(); holder && holder->name() == "audioPanel") return;
    if (auto p = panel()) p->audioPanel()->setVisible(false);
}

}  // namespace lorvane::display
