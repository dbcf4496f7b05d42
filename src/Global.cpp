/*
 * Keeps the state of the running module and hands out shared objects made on demand. Each object
 * sits behind a slot whose factory is installed from elsewhere; the first get() makes it and later
 * ones return the same object. On leaving a module, gc() lets the objects clean up while they are
 * still held, and resetVar() then drops the module's state and some of the slots. That order
 * matters, because resetVar() also clears the bank table and module name that gc() still uses.
 */
#include "src/Global.hpp"

#include <cmath>

#include "runtime/app/Application.hpp"
#include "runtime/core/Error.hpp"
#include "runtime/display/DropShadowFilter.hpp"
#include "runtime/time/Loop.hpp"
#include "src/TrackingData.hpp"
#include "src/load/SlideObject.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"

namespace lorvane {
namespace {

using utils::Debug;
using utils::Func;

std::vector<rt::Ptr<load::SlideObject>>& slides() {
    static std::vector<rt::Ptr<load::SlideObject>> list;
    return list;
}

}  // namespace

// After forget() the next call makes a fresh object, since the factory stays. A factory that
// returns null is tried again on the next read.
rt::Ptr<rt::Object> Global::Singleton::get() {
    if (!_object && _factory) _object = _factory();
    return _object;
}

// Cleans the object but keeps it in the slot, and never makes one just to clean it.
void Global::Singleton::gc() {
    if (_object && _cleanUp) _cleanUp(*_object);
}

// Each slot is a static inside its function, built on the first call, so it can be used whatever
// the order in which static objects are initialised.
#define LORVANE_SLOT(name)             \
    Global::Singleton& Global::name() { \
        static Singleton slot;         \
        return slot;                   \
    }
LORVANE_SLOT(loadingScreenSlot)
LORVANE_SLOT(introScreenSlot)
LORVANE_SLOT(audioSlot)
LORVANE_SLOT(subTitleSlot)
LORVANE_SLOT(workFlowSlot)
LORVANE_SLOT(slideControlSlot)
LORVANE_SLOT(talkingManagerSlot)
LORVANE_SLOT(blinkingManagerSlot)
LORVANE_SLOT(speechKaraokeSlot)
LORVANE_SLOT(controlPanelSlot)
LORVANE_SLOT(slideInformationSlot)
LORVANE_SLOT(softKeyboardSlot)
#undef LORVANE_SLOT

rt::FilterList Global::DRAG_ITEM_FILTERS() { return {rt::make<rt::DropShadowFilter>(3, 45, 0x000000, 1, 5, 5, 0.75)}; }

// The first non-null container wins; later calls are ignored until resetVar() empties the field.
void Global::setBaseContainer(rt::Ptr<rt::Container> container) {
    if (!_baseContainer) _baseContainer = std::move(container);
}

void Global::setModuleName(const std::string& name) {
    if (!_moduleName.empty() || name.empty()) return;
    // A host sets the name, and it becomes part of file addresses.
    if (Func::refuseUnsafeName("module name", name)) return;
    _moduleName = name;
}

void Global::setMainDomain(rt::Ptr<rt::ClassDomain> domain) {
    if (!_mainDomain) _mainDomain = std::move(domain);
}

void Global::setModuleDomain(rt::Ptr<rt::ClassDomain> domain) {
    if (!_moduleDomain) _moduleDomain = std::move(domain);
}

// Empty counts as unset: after storing "" a later "../../" is still taken, but after "../../"
// nothing replaces it until resetVar().
void Global::setRelativePath(const std::optional<std::string>& path) {
    if (_relativePath.empty()) _relativePath = path.value_or("");
}

void Global::setLoadPattern(const std::optional<std::string>& pattern) {
    if (_loadPattern.empty()) _loadPattern = pattern.value_or("");
}

// Anything that is not an ActivityRoot container, null included, also clears a root stored before.
void Global::setModule(const rt::Ptr<rt::DisplayObject>& root) {
    auto container = std::dynamic_pointer_cast<rt::Container>(root);
    _module = container && Func::isA(*container, "ActivityRoot") ? container : nullptr;
}

void Global::setIdSldObj(int index) {
    if (!_module) throw rt::Error("Global.idSldObj needs a module root.");
    // The old screen's speeches are cleaned before the index changes. A root without a speeches
    // object, or one without "clean", skips this step.
    if (auto speeches = _module->get("speeches").as<rt::Object>(); speeches && speeches->has("clean"))
        speeches->call("clean");
    _idSldObj = index;
}

std::vector<rt::Ptr<load::SlideObject>>& Global::moduleSlide() { return slides(); }

rt::Ptr<rt::Object> Global::softKeyboardObject() {
    auto keyboard = softKeyboardSlot().get();
    auto view = std::dynamic_pointer_cast<rt::DisplayObject>(keyboard);
    // The keyboard's slot outlives resetVar(), so a keyboard left in an earlier module's container
    // moves to the new one here.
    if (view && _baseContainer && view->parent() != _baseContainer) _baseContainer->addChild(view);
    return keyboard;
}

void Global::initialize() {
    Debug::traceX("[Global] -- Initialize global data.\n");
    _moduleTracker = std::make_shared<TrackingData>();
    // Reading the slot makes the player if there is none yet, for instance after resetVar()
    // dropped the last one.
    if (auto player = audioSlot().get()) player->set("volume", 1);
}

void Global::gc() {
    Debug::traceX("[Global] -- Run garbage collection of [" + _moduleName + "].\n");
    controlPanelSlot().gc();
    slideInformationSlot().gc();
    audioSlot().gc();
    loadingScreenSlot().gc();
    introScreenSlot().gc();
    if (cleanUps.reward) cleanUps.reward();
    if (cleanUps.messageBox) cleanUps.messageBox();
    Func::gc();
    if (cleanUps.loadManager) cleanUps.loadManager();
}

// Slots not named here, such as the loading screen, talking manager and soft keyboard, keep their
// objects for the next module, as do the load pattern and bankCommon.
void Global::resetVar() {
    Debug::traceX("[Global] -- Reset public variables.\n");
    bank.reset();
    loadSuccess = true;
    numSlideLoaded = 0;
    _baseContainer.reset();
    _module.reset();
    _moduleName.clear();
    _mainDomain.reset();
    _moduleDomain.reset();
    slides().clear();
    controlPanelSlot().forget();
    audioSlot().forget();
    subTitleSlot().forget();
    workFlowSlot().forget();
    tSlideObject.reset();
    _idSldObj = 0;
    slideControlSlot().forget();
    _relativePath.clear();
    _moduleTracker.reset();
}

// A non-empty touchscreenType overrides what the platform reports; "stylus" and "none" both give
// false.
bool Global::touchType() {
    const std::string kind = touchscreenType.empty()
                                 ? rt::touchscreenTypeName(rt::Application::current().touchscreenType())
                                 : touchscreenType;
    return kind == "finger";
}

// The loop's time is rounded down before the subtraction: 12345.9 ms with a disableTime of 2000
// gives 10345.
std::int64_t Global::getTimer() {
    return static_cast<std::int64_t>(std::floor(rt::Loop::main().now())) - disableTime;
}

// Does nothing until the karaoke code has set its hook.
void Global::speechKaraObj(const rt::Value& settings) {
    if (speechKaraObjHook) speechKaraObjHook(settings);
}

}  // namespace lorvane
