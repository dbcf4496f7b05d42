#include "src/data/ActivityLoaderBase.hpp"

#include "runtime/display/BitmapData.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/LoadType.hpp"
#include "src/TrackingData.hpp"
#include "src/data/SpeechesRoot.hpp"
#include "src/data/symbols/Transitions.hpp"
#include "src/display/LoadingScreen.hpp"
#include "src/events/LoadEvent.hpp"
#include "src/load/BankType.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Member.hpp"
#include "src/utils/SlideControl.hpp"

namespace lorvane::data {
namespace {

using utils::Func;
using utils::Member;

rt::Ptr<load::Bank> moduleBank(const char* type) {
    if (!Global::bank) return nullptr;
    auto it = Global::bank->find(type);
    return it == Global::bank->end() ? nullptr : it->second;
}

rt::Ptr<rt::DisplayObject> loadingScreen() { return display::LoadingScreen::fromHub(); }

constexpr const char* TRANSITIONS = "com.lorvane.data.symbols.Transitions";

}  // namespace

ActivityLoaderBase::ActivityLoaderBase(bool autoStart) : LoadBase("", autoStart) {}

void ActivityLoaderBase::onCreate() {
    Global::setLoadPattern(std::string(LoadType::ACT));
    if (_moduleName.empty()) _moduleName = Func::getModuleName(this);
    LoadBase::onCreate();
}

const rt::Ptr<TrackingData>& ActivityLoaderBase::moduleTracker() const { return Global::moduleTracker(); }

void ActivityLoaderBase::loadComplete() {
    LoadBase::loadComplete();
    const auto& root = Global::module();
    if (!root) {
        // Without its root class the module can not start: the warning box, not the loading screen for
        // ever.
        Global::loadSuccess = false;
        if (const auto& base = Global::baseContainer())
            base->dispatchEvent(rt::make<events::LoadEvent>(events::LoadEvent::LOAD_ERROR));
        return;
    }
    const auto& base = Global::baseContainer();
    const std::string name = Global::moduleName();
    load::XmlNode script = Func::getBankText(moduleBank(load::BankType::SCRIPT), name);
    Global::avatar = script ? script.child("slide").attribute("avatar") : std::string();

    const std::string speechesName = name + Config::speechesSuffix;
    auto speeches = std::dynamic_pointer_cast<SpeechesRoot>(
        Func::getBankAnimation(moduleBank(load::BankType::ANIMATION), speechesName, "com.lorvane.data.speeches." + speechesName));
    if (speeches) root->set("speeches", rt::Value(speeches));

    auto control = Global::slideControl();
    rt::Ptr<rt::Object> intro;
    if (Config::sameIntroScreen && Global::avatar != "None") intro = Global::introScreenSlot().get();
    if (intro) {
        // The snapshot before the loading animation hides: the intro opens on the loading screen.
        Member::call(intro, "takeSnapshot", {rt::Value(std::static_pointer_cast<rt::Object>(base))});
        std::weak_ptr<utils::SlideControl> weakControl = control;
        intro->set("callFunc", rt::Callback::from([weakControl] {
            if (auto c = weakControl.lock()) c->exeWorkFlow();
        }));
        intro->set("midFunc", rt::Callback::from([weakControl] {
            if (auto c = weakControl.lock()) c->initSlide();
        }));
    }

    auto panel = std::dynamic_pointer_cast<rt::DisplayObject>(Global::controlPanelSlot().get());
    if (panel) Func::addBaseContainerItem(panel, loadingScreen());
    auto speechesView = std::dynamic_pointer_cast<rt::DisplayObject>(root->get("speeches").as<rt::Object>());
    if (speechesView) Func::addBaseContainerItem(speechesView, panel ? panel : loadingScreen());
    Member::call(panel, "initiateSlide", {Func::getSlideCounter()});
    if (Config::debug && Config::debug->slideInformation) {
        if (auto information = std::dynamic_pointer_cast<rt::DisplayObject>(Global::slideInformationSlot().get()))
            Func::addBaseContainerItem(information, loadingScreen());
    }
    display::LoadingScreen::fromHub()->hideLoadingAnimation();
    Global::transitions.reset();

    auto mask = Func::getMask(0, 1, {1067, 600}, -(1067.0 - 800) / 2, 0);
    base->addChild(mask);
    base->setMask(mask);

    display::LoadingScreen::fromHub()->hide();
    if (auto introView = std::dynamic_pointer_cast<rt::DisplayObject>(intro)) {
        Func::addBaseContainerItem(introView, loadingScreen());
        if (auto clip = std::dynamic_pointer_cast<rt::Clip>(introView)) clip->gotoAndPlay(1);
    } else {
        control->gotoCurSlide();
    }
    auto transition = Func::getBankAnimation(moduleBank(load::BankType::ANIMATION), "Transitions", TRANSITIONS);
    // Only the transition's own class ends it and builds the slide: a symbol drawn without it would
    // leave every later slide unbuilt.
    if (transition && !std::dynamic_pointer_cast<symbols::Transitions>(transition)) {
        utils::Debug::traceX(std::string("<Warning> - The module's transition is not bound to ") + TRANSITIONS +
                             ": slides change without it.");
        transition.reset();
    }
    Global::transitions = transition;
}

}  // namespace lorvane::data
