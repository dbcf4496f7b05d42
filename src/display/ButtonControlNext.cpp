/*
 * Keeps the button, its disabled image and the attention clip in step. Changes of visibility pass
 * through `setVisible`, which turns `_attention` on and restarts the clip, while `show` and `hide`
 * add the swap of the disabled image. The pointer handlers then read `_attention` to decide
 * whether the clip resumes or stays still.
 */
#include "src/display/ButtonControlNext.hpp"

#include "src/Global.hpp"
#include "src/display/ControlPanel.hpp"

namespace lorvane::display {

void ButtonControlNext::describe(rt::ClassBuilder<ButtonControlNext>& b) {
    b.property("up_mc", [](ButtonControlNext& o) { return rt::Value(o.upMc()); })
        .method("autoShow", [](ButtonControlNext& o, const rt::Args&) { o.autoShow(); return rt::Value(); });
}

void ButtonControlNext::onCreate() {
    ControlPanelButton::onCreate();
    _ownUpMc = rt::make<rt::Clip>();
}

rt::Ptr<rt::Clip> ButtonControlNext::upMc() const {
    // Looked up each time: the art may rebuild it as the button changes frames.
    if (auto art = std::dynamic_pointer_cast<rt::Clip>(getChildByName("up_mc"))) return art;
    return _ownUpMc;
}

void ButtonControlNext::setVisible(bool visible) {
    // An unchanged value stops here, so a second `show` neither restarts the animation nor marks
    // the slide again.
    if (visible == this->visible()) return;
    ControlPanelButton::setVisible(visible);
    _attention = true;
    if (auto clip = upMc()) clip->gotoAndPlay(1);
    if (visible)
        if (auto p = panel()) p->markCurrentSlideSeen();
}

void ButtonControlNext::show() {
    if (ControlPanel::onLastSlide()) return;
    setVisible(true);
    setSiblingVisible("btnNextDisable", false);
}

void ButtonControlNext::hide() {
    setVisible(false);
    setSiblingVisible("btnNextDisable", true);
}

void ButtonControlNext::autoShow() {
    show();
    // Must follow `show`, whose `setVisible` turns `_attention` on; cleared earlier, it could be
    // set again and a roll-out would play the clip.
    _attention = false;
    if (auto clip = upMc()) clip->gotoAndStop(1);
}

void ButtonControlNext::gc() {
    ControlPanelButton::gc();
    hide();
}

void ButtonControlNext::onRollOverButton(const rt::Ptr<rt::Event>& event) {
    ControlPanelButton::onRollOverButton(event);
    if (auto clip = upMc()) clip->gotoAndStop(1);
}

void ButtonControlNext::onRollOutButton(const rt::Ptr<rt::Event>& event) {
    ControlPanelButton::onRollOutButton(event);
    auto clip = upMc();
    if (!clip) return;
    if (_attention) clip->play();
    else clip->gotoAndStop(1);
}

}  // namespace lorvane::display
