#pragma once
#include <string>
#include <string_view>

#include "runtime/core/Callback.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/Event.hpp"
#include "runtime/load/ClassRegistry.hpp"

namespace lorvane::utils {
class BlinkingManager;
class TalkingManager;
}  // namespace lorvane::utils

namespace lorvane::display {

class DescribeBox;

/// What the two module menus share: the outward contract the menu app reads and writes, the clip
/// buttons, the module item press, the exit confirmation and the device rule. Everything the menu
/// shows lies in the editor child `btnContainer`, which the menu app moves into its own holder; the
/// screen finds its parts there by name and drives them by frame number. Lives as long as the app.
///
///     screen->setClickFunc(onModuleChosen);   // called with the module id
///     screen->setExitFunc(exitApp);           // called with the click event once leaving is confirmed
///
/// Parts expected in `btnContainer`: `controlPanel.btnExit` (the exit button), `btnExitShow` with
/// `btnPlay` (stay) and `btnExit` (leave), `spelling_mc` with the choices `mc0` (Canadian) and `mc1`
/// (US), and the description box `desMc`. A module item whose dynamic value `data` is the text "null"
/// only plays the click sound.
class MobileLoaderScreenBase : public rt::Clip {
    RT_OBJECT(MobileLoaderScreenBase, rt::Clip)

public:
    /// The menu package's sound class of a module item press.
    static constexpr const char* CLICK_SOUND = "clickedSound";

    /// Registers the menu's code classes: both screens, the description box and the menu's buttons.
    static void registerClasses(rt::ClassRegistry& registry);
    static void describe(rt::ClassBuilder<MobileLoaderScreenBase>& b);
    /// Needs the symbol's frame-1 children.
    void onCreate() override;

    // ---- the contract with the menu app
    /// The editor child holding everything the menu shows, kept wherever the menu app puts it.
    [[nodiscard]] const rt::Ptr<rt::Container>& btnContainer() const { return _btnContainer; }
    [[nodiscard]] rt::Ptr<DescribeBox> desMc() const;
    /// The module item or button pressed last, or none.
    [[nodiscard]] const rt::Ptr<rt::Clip>& clickItem() const { return _clickItem; }
    /// Index into `languageOptions`.
    [[nodiscard]] int language() const { return _language; }
    void setLanguage(int language) { _language = language; }
    /// "ca", "us", "fr"; only the first two can be chosen on the screens.
    [[nodiscard]] static rt::Value languageOptions();
    [[nodiscard]] const rt::Callback& clickFunc() const { return _clickFunc; }
    void setClickFunc(rt::Callback f) { _clickFunc = std::move(f); }
    [[nodiscard]] const rt::Callback& exitFunc() const { return _exitFunc; }
    void setExitFunc(rt::Callback f) { _exitFunc = std::move(f); }
    /// The tour game the menu app hands over; the screens' own steps do not use it.
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& gameMc() const { return _gameMc; }
    void setGameMc(rt::Ptr<rt::DisplayObject> game) { _gameMc = std::move(game); }
    /// The screen's own lip-sync and blinking managers, made with it.
    [[nodiscard]] const rt::Ptr<utils::TalkingManager>& talkingManager() const { return _talkingManager; }
    [[nodiscard]] const rt::Ptr<utils::BlinkingManager>& blinkingManager() const { return _blinkingManager; }

    /// True when the operating-system name, in lower case, contains "ipad" or "iphone".
    [[nodiscard]] static bool hidesExitButton(std::string_view osName);

protected:
    /// The clip `path` (dotted child names) below `btnContainer`, or none.
    [[nodiscard]] rt::Ptr<rt::Clip> part(std::string_view path) const;
    /// Makes `clip` a clip button: frame 1, children deaf to the pointer, the hand cursor, a click that
    /// runs `handler` with the click event (a handler made once and set up again stays one listener),
    /// and its child `hit` as hit area. None does nothing.
    static void setButton(const rt::Ptr<rt::Clip>& clip, const rt::Callback& handler);
    /// A click handler that calls `step` on this screen with the clicked clip; it holds the screen
    /// weakly. Make each once.
    template <class Screen>
    [[nodiscard]] rt::Callback clickHandler(void (Screen::*step)(const rt::Ptr<rt::Clip>&)) {
        std::weak_ptr<rt::Object> self = weak_from_this();
        return rt::Callback([self, step](const rt::Args& args) {
            auto screen = std::static_pointer_cast<Screen>(self.lock());
            auto clip = clipOf(args);
            if (screen && clip) (screen.get()->*step)(clip);
            return rt::Value();
        });
    }
    /// The press of a module item: it becomes `clickItem`, the click sound plays, and unless its `data`
    /// is "null" `clickFunc` gets `id`.
    void itemClick(const rt::Ptr<rt::Clip>& item, const std::string& id);
    /// Sets up the exit button (hidden for good on iPad and iPhone) and the exit confirmation, hidden.
    void setExitButtons();
    /// `language` becomes the digit after the "c" of a spelling choice's name ("mc0": 0, "mc1": 1).
    void takeLanguageOf(const rt::Clip& choice);
    /// A clear rectangle the size of the stage that takes all input.
    [[nodiscard]] static rt::Ptr<rt::Container> makeBlocker();

    /// The clip a click handler was called with.
    [[nodiscard]] static rt::Ptr<rt::Clip> clipOf(const rt::Args& args);

    int _language = 0;

private:
    void closeExitConfirmation(const rt::Value& event, bool leave);

    rt::Ptr<rt::Container> _btnContainer;
    rt::Ptr<rt::Clip> _clickItem;
    rt::Callback _clickFunc;
    rt::Callback _exitFunc;
    rt::Ptr<rt::DisplayObject> _gameMc;
    rt::Ptr<utils::TalkingManager> _talkingManager;
    rt::Ptr<utils::BlinkingManager> _blinkingManager;
    rt::Ptr<rt::Container> _blocker;
    rt::Callback _onExitClick, _onStayClick, _onLeaveClick;
};

}  // namespace lorvane::display
