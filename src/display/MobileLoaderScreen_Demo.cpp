/*
 * Runs the single-page menu by showing and hiding named parts and setting mark frames. `onCreate`
 * lets the base prepare the container, makes the handlers, and then wires the parts and puts them
 * in their starting state. From there the button handlers lead to the step methods: the settings
 * box opens one of two panels, a spelling choice ends in `_language`, and a module press goes to
 * the base's `itemClick`.
 */
#include "src/display/MobileLoaderScreen_Demo.hpp"

#include "src/display/MenuButton.hpp"
#include "src/text/FillText.hpp"
#include "src/utils/Delay.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/ScrollBar.hpp"

namespace lorvane::display {

using utils::Delay;
using utils::Func;

// Constructor and destructor are defined here because the header only forward-declares
// `ScrollBar`, and the `unique_ptr` member needs the complete type to destroy it.
MobileLoaderScreen_Demo::MobileLoaderScreen_Demo() = default;
MobileLoaderScreen_Demo::~MobileLoaderScreen_Demo() = default;

void MobileLoaderScreen_Demo::describe(rt::ClassBuilder<MobileLoaderScreen_Demo>& b) {
    b.property("moduleNameList", [](MobileLoaderScreen_Demo&) { return moduleNameList(); });
}

rt::Value MobileLoaderScreen_Demo::moduleNameList() {
    // The names are turned into runtime values in a new list on each call.
    rt::List ids(MODULES.begin(), MODULES.end());
    return rt::Value::list(std::move(ids));
}

void MobileLoaderScreen_Demo::onCreate() {
    // Has to come first: `part` finds nothing until the base has stored the container, and
    // `setExitButtons` needs the handlers made there.
    MobileLoaderScreenBase::onCreate();
    _onSpell = clickHandler(&MobileLoaderScreen_Demo::spellClick);
    _onInfo = clickHandler(&MobileLoaderScreen_Demo::infoClick);
    _onClose = clickHandler(&MobileLoaderScreen_Demo::closeSettings);
    _onSpelling = clickHandler(&MobileLoaderScreen_Demo::spellingClick);
    _onModule = clickHandler(&MobileLoaderScreen_Demo::moduleClick);
    _onInfoBg = clickHandler(&MobileLoaderScreen_Demo::hideInfo);
    std::weak_ptr<rt::Object> self = weak_from_this();
    auto onScreen = [self](void (MobileLoaderScreen_Demo::*step)()) {
        return rt::Callback::from([self, step] {
            if (auto screen = std::static_pointer_cast<MobileLoaderScreen_Demo>(self.lock())) (screen.get()->*step)();
        });
    };
    // The panel is looked up when the callback fires, not now, because it runs after a delay in
    // which the screen may have gone.
    _onHideSpelling = rt::Callback::from([self] {
        auto screen = std::static_pointer_cast<MobileLoaderScreen_Demo>(self.lock());
        if (auto panel = screen ? screen->part("spelling_mc") : nullptr) panel->setVisible(false);
    });

    Func::stopAnimation(std::static_pointer_cast<rt::Clip>(shared_from_this()), 1);
    if (auto box = part("setUpBox")) box->setVisible(false);
    setButton(part("setUpBox.btnSpell"), _onSpell);
    setButton(part("setUpBox.btnInfo"), _onInfo);
    // A `MenuButton` takes its click through its own `setClickFunc`, so `setButton` is not used on
    // it. If the part is of another class, the settings button stays unwired.
    if (auto settings = std::dynamic_pointer_cast<MenuButton>(part("btnSetUp")))
        settings->setClickFunc(rt::Value(onScreen(&MobileLoaderScreen_Demo::toggleSettings)));
    setExitButtons();

    if (auto info = part("infoMc")) {
        auto field = std::dynamic_pointer_cast<rt::TextField>(info->getChildByName("txt"));
        auto bar = std::dynamic_pointer_cast<rt::Container>(info->getChildByName("scrollBarMc"));
        // The scroll bar needs both the field and the bar. With the field alone the text is still
        // filled in, and `_infoScroll` stays empty.
        if (field && bar) _infoScroll = std::make_unique<utils::ScrollBar>(field, bar, INFO_TRACK_HEIGHT);
        if (field) {
            text::FillText::fill("information", field);
            // Filled fields take no pointer input; this one must, for the wheel over it to scroll it.
            field->setMouseEnabled(true);
        }
        info->setVisible(false);
        if (auto ok = std::dynamic_pointer_cast<MenuButton>(info->getChildByName("btn")))
            ok->setClickFunc(rt::Value(rt::Callback::from([self] {
                if (auto screen = std::static_pointer_cast<MobileLoaderScreen_Demo>(self.lock())) screen->hideInfo();
            })));
        setButton(std::dynamic_pointer_cast<rt::Clip>(info->getChildByName("bg")), _onInfoBg);
    }

    for (const char* choice : {"spelling_mc.mc0", "spelling_mc.mc1"}) setButton(part(choice), _onSpelling);
    // The two marks count in opposite ways: chosen is frame 1 on `mc` but frame 2 on `mc1`. These
    // frames show `mc1`, the US choice, as chosen and must agree with the `_language` set below.
    const std::pair<const char*, int> marks[] = {
        {"spelling_mc.mc0.mc", 2}, {"spelling_mc.mc0.mc1", 1}, {"spelling_mc.mc1.mc", 1}, {"spelling_mc.mc1.mc1", 2}};
    for (const auto& [mark, frame] : marks)
        if (auto clip = part(mark)) clip->gotoAndStop(frame);
    setButton(part("spelling_mc.bg"), _onClose);
    // The page background and the panel's own background share one handler, so a press on either
    // closes both the settings box and the spelling panel.
    setButton(part("bg"), _onClose);
    if (auto panel = part("spelling_mc")) panel->setVisible(false);

    // Index 1 of `languageOptions` is "us".
    _language = 1;
    // The buttons carry the module ids as their names, so an id serves directly as the path. An id
    // without a clip is skipped by `setButton`.
    for (const char* id : MODULES) setButton(part(id), _onModule);
}

void MobileLoaderScreen_Demo::toggleSettings() {
    if (auto box = part("setUpBox")) box->setVisible(!box->visible());
}

void MobileLoaderScreen_Demo::togglePanel(const char* name) {
    auto panel = part(name);
    if (!panel) return;
    // Closing a panel leaves the settings box as it is; opening one hides the box.
    if (panel->visible()) {
        panel->setVisible(false);
        return;
    }
    panel->setVisible(true);
    if (auto box = part("setUpBox")) box->setVisible(false);
}

void MobileLoaderScreen_Demo::spellClick(const rt::Ptr<rt::Clip>&) { togglePanel("spelling_mc"); }

void MobileLoaderScreen_Demo::infoClick(const rt::Ptr<rt::Clip>&) { togglePanel("infoMc"); }

void MobileLoaderScreen_Demo::hideInfo(const rt::Ptr<rt::Clip>&) {
    if (auto info = part("infoMc")) info->setVisible(false);
}

// The clip is unused. The parameter lets this serve as a click handler, and its default lets
// `spellingClick` call it directly.
void MobileLoaderScreen_Demo::closeSettings(const rt::Ptr<rt::Clip>&) {
    if (auto box = part("setUpBox")) box->setVisible(false);
    Delay::timeInterval(_onHideSpelling, SPELLING_HIDE_DELAY);
}

// First resets the marks of both choices to not chosen, then marks the pressed one, so one choice
// at most is shown as chosen. Pressing `mc0` ends with its `mc` on frame 1, its `mc1` on frame 2
// and `_language` at 0.
void MobileLoaderScreen_Demo::spellingClick(const rt::Ptr<rt::Clip>& choice) {
    for (const char* name : {"spelling_mc.mc0", "spelling_mc.mc1"}) {
        if (auto mark = part(std::string(name) + ".mc")) mark->gotoAndStop(2);
        if (auto mark = part(std::string(name) + ".mc1")) mark->gotoAndStop(1);
    }
    closeSettings();
    if (auto mark = std::dynamic_pointer_cast<rt::Clip>(choice->getChildByName("mc"))) mark->gotoAndStop(1);
    if (auto mark = std::dynamic_pointer_cast<rt::Clip>(choice->getChildByName("mc1"))) mark->gotoAndStop(2);
    takeLanguageOf(*choice);
}

// The button's name doubles as the module id, so pressing "DA_01_02" hands that text to the click
// callback.
void MobileLoaderScreen_Demo::moduleClick(const rt::Ptr<rt::Clip>& button) { itemClick(button, button->name()); }

}  // namespace lorvane::display
