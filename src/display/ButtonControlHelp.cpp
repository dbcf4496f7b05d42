/*
 * Shows a help picture over the module as a timed chain: `defaultAction` fades it in, `hold`
 * waits, `fadeOut` fades it out and `finished` brings buttons back and runs the after hook. The
 * callbacks made in `onCreate` link these steps, and `clean` can break the chain at any of them.
 * Separately, `_statusClose` decides which button of the pair a show request reaches.
 */
#include "src/display/ButtonControlHelp.hpp"

#include "src/Global.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/load/Bank.hpp"
#include "src/load/BankType.hpp"
#include "src/display/ButtonControlBack.hpp"
#include "src/display/ButtonControlHelp2.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/MemberCallback.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::display {

using utils::Func;
using utils::Tween;

void ButtonControlHelp::describe(rt::ClassBuilder<ButtonControlHelp>& b) {
    b.property("statusClose", [](ButtonControlHelp& o) { return o.statusClose(); })
        .property("btnHelp2", [](ButtonControlHelp& o) { return rt::Value(o.btnHelp2()); })
        .property("backGround", [](ButtonControlHelp& o) { return rt::Value(o.backGround()); })
        .property("showTime", [](ButtonControlHelp& o) { return o.showTime; },
                  [](ButtonControlHelp& o, const rt::Value& v) { o.showTime = v.toNumber(); })
        .property("liveTime", [](ButtonControlHelp& o) { return o.liveTime; },
                  [](ButtonControlHelp& o, const rt::Value& v) { o.liveTime = v.toNumber(); })
        .method("errShow", [](ButtonControlHelp& o, const rt::Args&) { o.errShow(); return rt::Value(); })
        .method("reset", [](ButtonControlHelp& o, const rt::Args&) { o.reset(); return rt::Value(); })
        .method("clean", [](ButtonControlHelp& o, const rt::Args&) { o.clean(); return rt::Value(); });
}

void ButtonControlHelp::onCreate() {
    ControlPanelButton::onCreate();
    // The picture is drawn inside the button's art but shown on the module root.
    _backGround = getChildByName("backGround");
    // Taken out, or replaced by an empty container, so that `_backGround` is never null for the
    // fades and `clean`.
    if (_backGround) removeChild(_backGround);
    else _backGround = rt::make<rt::Container>();
    _artPicture = _backGround;
    _ownTwin = rt::make<ButtonControlHelp2>();
    _ownTwin->ButtonBase::setVisible(false);
    _onShown = utils::memberCallback(*this, &ButtonControlHelp::hold);
    // `clean` cancels a pending hold by this same callback object, so it has to be a member.
    _onHeld = utils::memberCallback(*this, &ButtonControlHelp::fadeOut);
    _onHidden = utils::memberCallback(*this, &ButtonControlHelp::finished);
}

rt::Ptr<ButtonControlHelp2> ButtonControlHelp::btnHelp2() const {
    if (auto holder = parent())
        if (auto twin = std::dynamic_pointer_cast<ButtonControlHelp2>(holder->getChildByName("btnHelp2"))) return twin;
    return _ownTwin;
}

void ButtonControlHelp::setVisible(bool visible) {
    // `_statusClose` starts false, so a show request before any `reset` hides this button and
    // shows the twin.
    ControlPanelButton::setVisible(visible && _statusClose);
    if (auto twin = btnHelp2()) twin->setVisible(visible && !_statusClose);
}

bool ButtonControlHelp::pairVisible() const {
    auto twin = btnHelp2();
    return visible() || (twin && twin->visible());
}

void ButtonControlHelp::setCurrent(bool statusClose) {
    // With the twin showing, `reset` finds true here, and `setVisible(true)` then shows Help and
    // hides the twin. With both hidden it finds false and both stay hidden.
    const bool shown = pairVisible();
    _statusClose = statusClose;
    setVisible(shown);
}

void ButtonControlHelp::errShow() { setCurrent(false); }

void ButtonControlHelp::reset() { setCurrent(true); }

void ButtonControlHelp::countClick() {
    Func::incrementTrackingScreenItem(TrackingDataItem::BTN_HELP_PRESSED);
}

void ButtonControlHelp::defaultAction(const rt::Ptr<rt::Event>&) {
    setVisible(false);
    if (auto p = panel()) p->btnBack()->hide();
    run(clickBeforeFunc());
    takeModulePicture();
    // Made transparent before it joins the module root, so it cannot flash at full strength.
    _backGround->setAlpha(0);
    if (Global::module()) Func::addModuleItem(_backGround);
    // With the default times the chain lasts 0.5 + 5 + 0.5 = 6 seconds. Each step reads its time
    // as it starts, so a change made meanwhile affects the later steps. Without a module the
    // picture is not added, but the chain still runs to `finished`.
    Tween::to(_backGround, showTime,
              rt::Value::dict({{"alpha", 1}, {"ease", Tween::easeNormal()}, {"onComplete", _onShown}}));
}

void ButtonControlHelp::takeModulePicture() {
    const std::string& module = Global::moduleName();
    if (module == _pictureOf) return;
    // Stored before the lookup, so a module without a picture is not searched again until the
    // module name changes. For a module "m3" the class sought is "art.HelpPicture_m3".
    _pictureOf = module;
    rt::Ptr<load::Bank> common;
    if (Global::bankCommon)
        if (auto found = Global::bankCommon->find(load::BankType::ANIMATION); found != Global::bankCommon->end()) common = found->second;
    rt::Ptr<rt::DisplayObject> own = Func::getBankAnimation(common, HELP_PICTURES, HELP_PICTURE + module);
    // Must come before the switch: `clean` works on `_backGround`, so the old picture would
    // otherwise keep its place and its fades.
    clean();
    _backGround = own ? own : _artPicture;
}

void ButtonControlHelp::hold() { Tween::delayedCall(liveTime, _onHeld); }

void ButtonControlHelp::fadeOut() {
    Tween::to(_backGround, showTime,
              rt::Value::dict({{"alpha", 0}, {"ease", Tween::easeNormal()}, {"onComplete", _onHidden}}));
}

void ButtonControlHelp::finished() {
    if (auto p = panel()) {
        // Help comes back only in a game, Back only when `idSldObj` is not 0; without a panel
        // neither is shown here.
        if (p->inGame()) setVisible(true);
        if (Global::idSldObj() != 0) p->btnBack()->show();
    }
    // The picture is off the root before the after hook runs, so the hook may start another one.
    clean();
    run(clickAfterFunc());
}

void ButtonControlHelp::clean() {
    if (auto holder = _backGround->parent(); holder && holder == Global::module()) Func::removeModuleItem(_backGround);
    else if (holder) holder->removeChild(_backGround);
    Tween::killTweensOf(_backGround);
    // The hold is a delayed call tied to the callback, not to the picture, so it needs a kill of
    // its own.
    Tween::killTweensOf(_onHeld);
}

void ButtonControlHelp::gc() {
    // Stops the chain first, so that a late `finished` cannot show the buttons again.
    // `_statusClose` stays as it was, so a later show request reaches the same one of the pair.
    clean();
    setVisible(false);
    if (auto p = panel()) p->setArrHelpObj(rt::Value::null);
    ControlPanelButton::gc();
}

}  // namespace lorvane::display
