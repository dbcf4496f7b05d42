/*
 * Turns a click into hooks or a default action, and gives buttons short calls into the panel's
 * slide navigation. The panel and the slide control are looked up again on each call, so a button
 * keeps no pointer to either and a null one is passed over.
 */
#include "src/display/ControlPanelButton.hpp"

#include "runtime/event/MouseEvent.hpp"
#include "src/Global.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/SlideControl.hpp"

namespace lorvane::display {

rt::Ptr<ControlPanel> ControlPanelButton::panel() { return Global::controlPanel<ControlPanel>(); }

// The count comes first, so a click taken over by the main hook is counted too. That path returns
// before `defaultAction`, so `action` is not run as well.
void ControlPanelButton::handleClick(const rt::Ptr<rt::Event>& event) {
    countClick();
    if (!clickFunc().isNil()) return ButtonControl::handleClick(event);
    defaultAction(event);
}

void ControlPanelButton::defaultAction(const rt::Ptr<rt::Event>&) {
    run(clickBeforeFunc());
    action();
    run(clickAfterFunc());
}

void ControlPanelButton::run(const rt::Value& hook) { utils::Func::runFunc(rt::Value(hook)); }

void ControlPanelButton::goSlide(const std::string& name) {
    if (auto p = panel()) p->goSlideByName(name);
}

// Without a slide control this is false, so Next and Back still reach the panel.
bool ControlPanelButton::slideChanging() {
    auto control = Global::slideControl();
    return control && control->changing();
}

void ControlPanelButton::goNext() {
    if (slideChanging()) return;
    if (auto p = panel()) p->goNextSlide();
}

void ControlPanelButton::goBack() {
    if (slideChanging()) return;
    if (auto p = panel()) p->goBackSlide();
}

// Has no slide-change check, unlike `goNext` and `goBack`; `restart` and `goSlide` go straight to
// the panel too.
void ControlPanelButton::goAct() {
    if (auto p = panel()) p->goActSlide();
}

void ControlPanelButton::restart() {
    if (auto p = panel()) p->restartSlide();
}

void ControlPanelButton::setSiblingVisible(std::string_view name, bool visible) const {
    if (auto holder = parent())
        if (auto sibling = holder->getChildByName(name)) sibling->setVisible(visible);
}

void ControlPanelButton::clickOn(const rt::Ptr<rt::DisplayObject>& button) {
    if (button) button->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK));
}

}  // namespace lorvane::display
