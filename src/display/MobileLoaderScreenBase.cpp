/*
 * Carries out what both module menus do alike, from finding a part to handing a press to the menu
 * app. `onCreate` keeps the container, makes the input blocker and builds the three exit handlers;
 * `setExitButtons` then attaches those handlers, so it has to come later. Parts are looked up by
 * name at the moment they are needed, and a missing one usually just skips its step. Presses end
 * in `_clickFunc` or `_exitFunc`, both of which may be empty.
 */
#include "src/display/MobileLoaderScreenBase.hpp"

#include <algorithm>
#include <cctype>

#include "runtime/app/Application.hpp"
#include "runtime/audio/Sound.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "src/display/BtnOk.hpp"
#include "src/display/ButtonDesClose.hpp"
#include "src/display/ButtonLoaderScreenSetting.hpp"
#include "src/display/DescribeBox.hpp"
#include "src/display/MobileLoaderScreen.hpp"
#include "src/display/MobileLoaderScreen_Demo.hpp"
#include "src/utils/BlinkingManager.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/TalkingManager.hpp"

namespace lorvane::display {

using utils::Func;

void MobileLoaderScreenBase::registerClasses(rt::ClassRegistry& registry) {
    registry.add<MobileLoaderScreen>("com.lorvane.display.MobileLoaderScreen");
    registry.add<MobileLoaderScreen_Demo>("com.lorvane.display.MobileLoaderScreen_Demo");
    registry.add<DescribeBox>("com.lorvane.display.DescribeBox");
    registry.add<ButtonDesClose>("com.lorvane.display.ButtonDesClose");
    registry.add<ButtonLoaderScreenSetting>("com.lorvane.display.ButtonLoaderScreenSetting");
    registry.add<BtnOk>("com.lorvane.display.BtnOk");
}

void MobileLoaderScreenBase::describe(rt::ClassBuilder<MobileLoaderScreenBase>& b) {
    b.property("btnContainer", [](MobileLoaderScreenBase& o) { return rt::Value(o.btnContainer()); })
        .property("desMc", [](MobileLoaderScreenBase& o) { return rt::Value(o.desMc()); })
        .property("clickItem", [](MobileLoaderScreenBase& o) { return rt::Value(o.clickItem()); })
        .property("language", &MobileLoaderScreenBase::language, &MobileLoaderScreenBase::setLanguage)
        .property("languageOptions", [](MobileLoaderScreenBase&) { return languageOptions(); })
        .property("clickFunc", [](MobileLoaderScreenBase& o) { return rt::Value(o.clickFunc()); },
                  [](MobileLoaderScreenBase& o, const rt::Value& v) {
                      // A value that is no callback clears the handler, and the press code treats
                      // an empty handler as nobody listening.
                      o.setClickFunc(v.isCallback() ? v.asCallback() : rt::Callback());
                  })
        .property("exitFunc", [](MobileLoaderScreenBase& o) { return rt::Value(o.exitFunc()); },
                  [](MobileLoaderScreenBase& o, const rt::Value& v) {
                      o.setExitFunc(v.isCallback() ? v.asCallback() : rt::Callback());
                  })
        .property("gameMc", [](MobileLoaderScreenBase& o) { return rt::Value(o.gameMc()); },
                  [](MobileLoaderScreenBase& o, const rt::Value& v) { o.setGameMc(v.as<rt::DisplayObject>()); })
        .property("talkingManager", [](MobileLoaderScreenBase& o) { return rt::Value(o.talkingManager()); })
        .property("blinkingManager", [](MobileLoaderScreenBase& o) { return rt::Value(o.blinkingManager()); });
}

void MobileLoaderScreenBase::onCreate() {
    rt::Clip::onCreate();
    // Kept: the menu app moves it into its own holder.
    _btnContainer = std::dynamic_pointer_cast<rt::Container>(getChildByName("btnContainer"));
    _talkingManager = rt::make<utils::TalkingManager>();
    _blinkingManager = rt::make<utils::BlinkingManager>();
    _blocker = makeBlocker();
    // The box hides itself when made, but its placement in the editor's timeline shows it again.
    if (auto box = desMc()) box->hide();
    // The handlers are stored in this screen's own members, so holding the screen strongly here
    // would form a cycle that never frees it.
    std::weak_ptr<rt::Object> self = weak_from_this();
    auto onScreen = [self](auto step) {
        return rt::Callback([self, step](const rt::Args& args) {
            // A handler called without arguments still runs its step, with an empty value in place
            // of the event.
            if (auto screen = std::static_pointer_cast<MobileLoaderScreenBase>(self.lock()))
                step(*screen, args.empty() ? rt::Value() : args.front());
            return rt::Value();
        });
    };
    _onExitClick = onScreen([](MobileLoaderScreenBase& s, const rt::Value&) {
        auto container = s.btnContainer();
        auto confirmation = s.part("btnExitShow");
        if (!container || !confirmation) return;
        // The blocker goes in first and the confirmation after it, which puts the confirmation on
        // top: the menu below is shut off while the stay and leave buttons still take clicks.
        container->addChild(s._blocker);
        container->addChild(confirmation);
        confirmation->setVisible(true);
    });
    // Staying and leaving close the confirmation in the same way; the flag decides whether the
    // exit callback follows.
    _onStayClick = onScreen([](MobileLoaderScreenBase& s, const rt::Value& e) { s.closeExitConfirmation(e, false); });
    _onLeaveClick = onScreen([](MobileLoaderScreenBase& s, const rt::Value& e) { s.closeExitConfirmation(e, true); });
}


rt::Ptr<DescribeBox> MobileLoaderScreenBase::desMc() const {
    auto container = btnContainer();
    // The cast also gives none when a child of that name exists but is of another class.
    return container ? std::dynamic_pointer_cast<DescribeBox>(container->getChildByName("desMc")) : nullptr;
}

rt::Value MobileLoaderScreenBase::languageOptions() { return rt::Value::list({"ca", "us", "fr"}); }

bool MobileLoaderScreenBase::hidesExitButton(std::string_view osName) {
    std::string lower(osName);
    // The characters pass as `unsigned char` because `std::tolower` is undefined for negative
    // values. A name such as "iPhone OS" becomes "iphone os" and matches.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("ipad") != std::string::npos || lower.find("iphone") != std::string::npos;
}

// Walks down one name per turn. For "controlPanel.btnExit" the first turn finds `controlPanel` and
// leaves "btnExit"; the second finds the button and leaves nothing, which ends the loop. A missing
// child, or a step through something that is no container, gives none, and so does a final object
// that is not a clip. An empty path gives the container itself if it is a clip.
rt::Ptr<rt::Clip> MobileLoaderScreenBase::part(std::string_view path) const {
    rt::Ptr<rt::DisplayObject> at = btnContainer();
    while (at && !path.empty()) {
        const auto dot = path.find('.');
        auto container = std::dynamic_pointer_cast<rt::Container>(at);
        at = container ? container->getChildByName(path.substr(0, dot)) : nullptr;
        // The last name needs its own case: `npos + 1` wraps to 0, so the same name would be
        // looked up again instead of ending the walk.
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return std::dynamic_pointer_cast<rt::Clip>(at);
}

void MobileLoaderScreenBase::setButton(const rt::Ptr<rt::Clip>& clip, const rt::Callback& handler) {
    if (!clip) return;
    clip->gotoAndStop(1);
    clip->setMouseChildren(false);
    clip->setButtonMode(true);
    clip->setUseHandCursor(true);
    clip->addEventListener(rt::MouseEvent::CLICK, handler);
    // Looked up after the jump to frame 1, so it is the `hit` child present on that frame.
    if (auto hit = clip->getChildByName("hit")) clip->setHitArea(hit);
}

rt::Ptr<rt::Clip> MobileLoaderScreenBase::clipOf(const rt::Args& args) {
    if (args.empty()) return nullptr;
    auto event = args.front().as<rt::Event>();
    // `currentTarget` is the object whose listener is running, so this is the button itself even
    // if the event began deeper down.
    return event ? std::dynamic_pointer_cast<rt::Clip>(event->currentTarget()) : nullptr;
}

// `item` must not be null; `clickHandler` already drops calls without a clip. `_clickItem` is set
// before the callback runs, so the callback can read which item was pressed.
void MobileLoaderScreenBase::itemClick(const rt::Ptr<rt::Clip>& item, const std::string& id) {
    _clickItem = item;
    // The sound class is looked for in this screen's own class domain. A missing domain or sound
    // leaves the press silent but otherwise complete.
    if (auto domain = rt::ClassDomain::domainOf(*this))
        if (auto sound = std::dynamic_pointer_cast<rt::Sound>(domain->instantiate(CLICK_SOUND))) sound->play();
    if (item->get("data").toString() == "null") return;
    if (_clickFunc) _clickFunc({rt::Value(id)});
}

// Call after `onCreate`, which makes the handlers passed on here; earlier they would still be
// empty.
void MobileLoaderScreenBase::setExitButtons() {
    if (auto confirmation = part("btnExitShow")) {
        setButton(part("btnExitShow.btnPlay"), _onStayClick);
        setButton(part("btnExitShow.btnExit"), _onLeaveClick);
        confirmation->setVisible(false);
    }
    auto exit = part("controlPanel.btnExit");
    setButton(exit, _onExitClick);
    // Comes after `setButton`, so on these devices the button is wired as usual and merely not
    // shown.
    if (exit && hidesExitButton(rt::Application::current().osName())) exit->setVisible(false);
}

void MobileLoaderScreenBase::takeLanguageOf(const rt::Clip& choice) {
    const std::string& name = choice.name();
    const auto c = name.find('c');
    // For "mc1" the "c" is at index 1 and the digit at index 2, so '1' - '0' gives 1. A name with
    // no "c", or with no digit right after the first one, leaves the language unchanged. One digit
    // is read and the rest of the name is ignored.
    if (c != std::string::npos && c + 1 < name.size() && std::isdigit(static_cast<unsigned char>(name[c + 1])))
        _language = name[c + 1] - '0';
}

rt::Ptr<rt::Container> MobileLoaderScreenBase::makeBlocker() { return Func::getMask(0, 0); }

void MobileLoaderScreenBase::closeExitConfirmation(const rt::Value& event, bool leave) {
    // The blocker is taken out of whatever holds it now, and having no parent is fine. The
    // confirmation stays a child and is just hidden, so `part` finds it again at the next exit
    // press.
    if (auto holder = _blocker->parent()) holder->removeChild(_blocker);
    if (auto confirmation = part("btnExitShow")) confirmation->setVisible(false);
    // Runs last, when the menu is already usable again, so the callback does not meet a blocked
    // screen.
    if (leave && _exitFunc) _exitFunc({event});
}

}  // namespace lorvane::display
